/*
 * Provides a dial pad that starts and ends telephone calls through the meeting session. The digit
 * buttons only edit the number field; the call button either hangs up or starts a call, depending
 * on whether m_calledNumber is empty. A new call is dialled at once or, when a video user has to
 * be chosen first, after the picker window returns a suitable one. setTelStatus then carries the
 * call's progress back into the label, the button and m_calledNumber, so these three have to be
 * changed together.
 */
#include "telephonekey.h"

#include <QCloseEvent>
#include <QPainter>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "ScaleFactor.h"
#include "collab/TelNumber.h"
#include "collab/userlistwidget.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "meeting/IxoMeeting.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tllineedit.h"
#include "video/SettingsLook.h"

namespace {

// The bytes live in a temporary, so a constData() pointer taken from it within a call's arguments
// stays valid until that call has returned, but no longer.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

telephonekey::telephonekey(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(245, 249, 252)))
    , m_number(new TLLineEdit(this, lineEditStyle(QStringLiteral("#general.lineedit"))))
    , m_name(new TLLineEdit(this, lineEditStyle(QStringLiteral("#general.lineedit"))))
    , m_back(nullptr)
    , m_call(nullptr)
    , m_status(new TLLabel(this, SettingsLook::label(QStringLiteral("#moderatorctl.label"))))
{
    const TLButtonStyle style = SettingsLook::button(QStringLiteral("#general.button"));
    // Each button's index is its digit; the connections below and the grid in resizeEvent rely on
    // that.
    for (int digit = 0; digit < 10; ++digit)
        m_digits[digit] = new TLButton(this, style, QString::number(digit));
    m_back = new TLButton(this, style, QStringLiteral("<-"));
    m_call = new TLButton(this, style, LngTexts::lng_ixomeeting_btn_calltip);
    m_status->setAlignment(Qt::AlignCenter);
    // Names and numbers are what the user typed: never markup.
    m_status->setTextFormat(Qt::PlainText);
    // The size is fixed because the surrounding panel places the pad by its height, measured from
    // the panel's bottom edge.
    setFixedSize(scaledPixels(220), scaledPixels(350));
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_status->show();

    // The slot for 0 takes a bool, so its type does not fit the array of slots without parameters.
    // It is connected on its own, and entry 0 of the array stays null.
    connect(m_digits[0], &TLButton::clicked, this, &telephonekey::slot_recBtn0);
    void (telephonekey::*digitSlots[])() = {nullptr,
                                            &telephonekey::slot_recBtn1,
                                            &telephonekey::slot_recBtn2,
                                            &telephonekey::slot_recBtn3,
                                            &telephonekey::slot_recBtn4,
                                            &telephonekey::slot_recBtn5,
                                            &telephonekey::slot_recBtn6,
                                            &telephonekey::slot_recBtn7,
                                            &telephonekey::slot_recBtn8,
                                            &telephonekey::slot_recBtn9};
    // Starts at 1 to skip the null entry.
    for (int digit = 1; digit < 10; ++digit)
        connect(m_digits[digit], &TLButton::clicked, this, digitSlots[digit]);
    connect(m_back, &TLButton::clicked, this, &telephonekey::slot_recBtnBack);
    connect(m_call, &TLButton::clicked, this, &telephonekey::slot_recBtnCall);
}

// An open picker belongs to a separate window and not to this widget, so it has to be taken down
// by hand.
telephonekey::~telephonekey()
{
    discardPicker();
}

userlistwidget* telephonekey::pickList() const
{
    return m_pickList;
}

// ---------------------------------------------------------------------------
// Digits

void telephonekey::appendDigit(int digit)
{
    // Appends at the end of the text, wherever the cursor stands in the field.
    m_number->setText(m_number->text() + QString::number(digit));
}

void telephonekey::slot_recBtn0(bool)
{
    appendDigit(0);
}

void telephonekey::slot_recBtn1()
{
    appendDigit(1);
}

void telephonekey::slot_recBtn2()
{
    appendDigit(2);
}

void telephonekey::slot_recBtn3()
{
    appendDigit(3);
}

void telephonekey::slot_recBtn4()
{
    appendDigit(4);
}

void telephonekey::slot_recBtn5()
{
    appendDigit(5);
}

void telephonekey::slot_recBtn6()
{
    appendDigit(6);
}

void telephonekey::slot_recBtn7()
{
    appendDigit(7);
}

void telephonekey::slot_recBtn8()
{
    appendDigit(8);
}

void telephonekey::slot_recBtn9()
{
    appendDigit(9);
}

void telephonekey::slot_recBtnBack()
{
    QString text = m_number->text();
    // Removes the last character; on an empty text chop does nothing.
    text.chop(1);
    m_number->setText(text);
}

// ---------------------------------------------------------------------------
// Calling

void telephonekey::slot_recBtnCall()
{
    CMeetingSession* session = getMeetingSession();
    // A remembered number means that a call is being set up, so this press ends it. The remembered
    // number is used because the field may have been edited since dialling.
    if (!m_calledNumber.isEmpty()) {
        if (session)
            session->CallTel(utf8(m_calledNumber).constData(), "", 1);
        m_status->clear();
        m_calledNumber.clear();
        m_call->setText(LngTexts::lng_ixomeeting_btn_calltip);
        return;
    }
    const QString number = m_number->text();
    if (number.isEmpty()) {
        showBubble(m_number, LngTexts::lng_ixomeeting_emptynumber);
        return;
    }
    const QString name = TelNumber::displayName(number, m_name->text());
    // Stored before the choice below, because the picker returns later and onPickerUserSelected
    // dials from these two members.
    m_calledNumber = number;
    m_calledName = name;
    if (session && session->IsTelCalling(number)) {
        showBubble(m_call, LngTexts::lng_ixomeeting_recall);
        // Without this, the next press would be taken as a hang-up of a call that this pad did not
        // start.
        m_calledNumber.clear();
        return;
    }
    IxoMeeting* main = getMainWindow();
    // An id of 0 stands for no chosen user. With that, or without a main window, the reference
    // stays empty and only a direct number avoids the picker.
    SharedRef<CUser> sipUser = main && main->getSipVideoUserId() != 0 ? getUserById(main->getSipVideoUserId())
                                                                       : SharedRef<CUser>();
    if ((sipUser && IxoMeeting::isAttendeeType(sipUser->GetType())) || TelNumber::isDirect(number))
        dial(number, name);
    else
        openPicker();
}

// Reached directly from the call button or after a choice in the picker. The caption changes to
// hang up here, and both callers have set m_calledNumber beforehand, so the next press does hang
// up.
void telephonekey::dial(const QString& number, const QString& name)
{
    if (CMeetingSession* session = getMeetingSession())
        session->CallTel(utf8(number).constData(), utf8(name).constData(), 0);
    m_status->setText(LngTexts::lng_ixomeeting_calling);
    m_call->setText(LngTexts::lng_ixomeeting_btn_handuptip);
}

void telephonekey::openPicker()
{
    // Only one picker exists at a time, since m_pickList is the only handle to it.
    discardPicker();
    m_pickList = new userlistwidget(nullptr, true, 63);
    PopUpWindow* window =
        PopUpWindow::popUp(m_pickList, LngTexts::lng_title_selectfocustitle, true, Qt::FramelessWindowHint);
    window->setTitleColor(Qt::white);
    window->setTitleFontSize(scaledPixels(14));
    window->setTitleBackground(QColor(42, 178, 241));
    // Keeps input away from the pad while a choice is open: m_calledNumber is already set, so a
    // press on the call button would count as a hang-up.
    window->setModal(true);
    // Both run after the list's or the window's own event is handled: each
    // deletes the window and the list.
    connect(window, qOverload<bool>(&GeneralDialog::close), this, &telephonekey::closePicker, Qt::QueuedConnection);
    connect(m_pickList, &userlistwidget::sig_selectUser, this, &telephonekey::onPickerUserSelected,
            Qt::QueuedConnection);
    window->resize(280, 525);
    window->show();
}

// Takes down the window and the list but leaves m_calledNumber alone, since after a successful
// choice it is still needed for dialling.
void telephonekey::discardPicker()
{
    if (!m_pickList)
        return;
    userlistwidget* list = m_pickList;
    // Cleared first, so that anything running during the teardown already sees that no picker is
    // open.
    m_pickList = nullptr;
    // Detached from its window before that is destroyed. As a child the list would be deleted with
    // the window, and the delete below would free it a second time.
    list->setParent(nullptr);
    PopUpWindow::destroyFor(list);
    list->clearUserlistWidget();
    delete list;
}

void telephonekey::closePicker()
{
    // The call is queued and may arrive after a selection has already removed the picker. Going on
    // would then wipe the number of the call just dialled.
    if (!m_pickList)
        return;
    discardPicker();
    m_status->clear();
    // Giving up the choice gives up the call, so the next press starts a new one instead of
    // hanging up.
    m_calledNumber.clear();
}

void telephonekey::onPickerUserSelected(int userId, int cameraIndex)
{
    // A queued selection can also arrive after the window was closed; there is nothing left to
    // dial then.
    if (!m_pickList)
        return;
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return;
    PopUpWindow* window = PopUpWindow::findFor(m_pickList);
    // An unsuitable user leaves the picker open with a red hint, and the remembered number stays,
    // so another user can be picked.
    if (!IxoMeeting::isAttendeeType(user->GetType())) {
        if (window)
            window->setHintText(LngTexts::lng_title_cannotasfocus_tip, QColor(255, 0, 0));
        return;
    }
    if (!user->HasVideo()) {
        if (window)
            window->setHintText(LngTexts::lng_camera_tip, QColor(255, 0, 0));
        return;
    }
    // Not closePicker, which would clear the number that dial needs below. The window pointer must
    // not be used after this line.
    discardPicker();
    IxoMeeting* main = getMainWindow();
    if (main)
        main->setVideoForSip(true, userId, cameraIndex);
    dial(m_calledNumber, m_calledName);
    if (main)
        emit main->signal_controlVideo(userId, cameraIndex, true);
}

// The text is ignored; only the status counts. 0 keeps the call pending, 1 means connected, and
// any other value ends it. The last two clear m_calledNumber, so the next press on the call button
// begins a new call.
void telephonekey::setTelStatus(QString, int status)
{
    if (status == 0) {
        m_status->setText(LngTexts::lng_ixomeeting_calling);
    } else if (status == 1) {
        CMeetingSession* session = getMeetingSession();
        // The number has to be handed over before it is cleared below.
        if (session && !m_calledNumber.isEmpty())
            session->AddTelCall(m_calledNumber);
        m_status->setText(LngTexts::lng_ixomeeting_connected);
        m_calledNumber.clear();
        m_call->setText(LngTexts::lng_ixomeeting_btn_calltip);
    } else {
        m_status->setText(LngTexts::lng_ixomeeting_handup);
        m_calledNumber.clear();
        m_call->setText(LngTexts::lng_ixomeeting_btn_calltip);
    }
    m_status->show();
}

void telephonekey::showBubble(QWidget* anchor, const QString& text)
{
    BubbleWidget* bubble = BubbleWidget::instance();
    bubble->setText(text);
    // Shifting up by the bubble's own height puts its lower edge at the anchor's top: a bubble 40
    // high starts 40 above it. The text is set first, so the height is read with the new text in
    // place.
    const QPoint at = anchor->mapToGlobal(QPoint(0, -bubble->height()));
    bubble->showAt(at, 1, 25, 8);
}

// ---------------------------------------------------------------------------
// Look

void telephonekey::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    const int W = width();
    m_status->setGeometry(0, scaledPixels(100), W, scaledPixels(30));
    // The left 70 units stay free for the captions that paintEvent draws beside the two fields.
    m_number->setGeometry(scaledPixels(70), scaledPixels(130), W - scaledPixels(70), scaledPixels(25));
    m_name->setGeometry(scaledPixels(70), scaledPixels(165), W - scaledPixels(70), scaledPixels(25));
    TLButton* grid[4][3] = {{m_digits[1], m_digits[2], m_digits[3]},
                            {m_digits[4], m_digits[5], m_digits[6]},
                            {m_digits[7], m_digits[8], m_digits[9]},
                            {m_back, m_digits[0], m_call}};
    // Columns are 75 apart and rows 35. The call button in row 3, column 2 starts at 150, 305 and
    // ends at 220, 330, which just fits the width of 220 and leaves 20 below.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            grid[row][column]->setGeometry(scaledPixels(75 * column), scaledPixels(200 + 35 * row), scaledPixels(70), scaledPixels(25));
    }
}

void telephonekey::paintEvent(QPaintEvent* event)
{
    TLWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(245, 249, 252));
    painter.setPen(QColor(51, 51, 51));
    QFont font = painter.font();
    font.setPixelSize(scaledPixels(20));
    painter.setFont(font);
    const int W = width();
    painter.drawText(QRect(0, scaledPixels(10), W, scaledPixels(25)), Qt::AlignLeft | Qt::AlignVCenter,
                     LngTexts::lng_ixomeeting_calltitle);
    font.setPixelSize(scaledPixels(15));
    painter.setFont(font);
    // Pairs of an unscaled top position and a text. The last two, at 135 and 170, stand beside the
    // input fields at 130 and 165, so they must move together with them.
    const std::pair<int, const QString*> lines[] = {{45, &LngTexts::lng_ixomeeting_eg_mobilenumber},
                                                    {65, &LngTexts::lng_ixomeeting_eg_telnumber},
                                                    {85, &LngTexts::lng_ixomeeting_eg_othernumber},
                                                    {135, &LngTexts::lng_ixomeeting_telnumber},
                                                    {170, &LngTexts::lng_ixomeeting_nick}};
    for (const auto& line : lines)
        painter.drawText(QRect(0, scaledPixels(line.first), W, scaledPixels(20)), Qt::AlignLeft | Qt::AlignVCenter,
                         *line.second);
}

void telephonekey::closeEvent(QCloseEvent* event)
{
    // Only the typed input is forgotten. m_calledNumber stays, so a call still being set up can be
    // ended when the pad is shown again.
    m_number->clear();
    m_name->clear();
    TLWidget::closeEvent(event);
}
