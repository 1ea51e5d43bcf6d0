/*
 * Keeps the chat target and lays out the strip of buttons that chooses it. m_targetId holds the
 * choice, 0 for everyone, and setChatTarget() brings the radio buttons and the caption in line
 * with it. The picker holds the attendees on offer, and m_selectableCount has to match its rows,
 * because it decides whether the private button is enabled. The picker and the translation pop-up
 * are windows without a parent, owned here. Changes of caption or visibility call resizeEvent()
 * with a null event to lay out the row again, and rowWidths() supplies the widths both for that
 * and for barHeight().
 */
#include "chatMenuBar.h"

#include "AppAccessors.h"
#include "CUser.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "ServerConfig.h"
#include "gui/UiUtilities.h"
#include "collab/AttendeeItem.h"
#include "collab/AttendeeWidget.h"
#include "collab/ChatRecordAddress.h"
#include "collab/TranslateWidget.h"
#include "gui/LngTexts.h"
#include "platform/UrlOpener.h"
#include "tlui/stylelookup.h"
#include "tlui/tlradiobutton.h"
#include "UserProperties.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Also applied to the sample button in rowWidths(), so that the measured width is that of the real
// button.
void styleRadio(TLRadioButton* radio)
{
    TLButtonStyle style = buttonStyle(QStringLiteral("#radio.button"));
    style.font.fontsize = scaledPixels(style.font.fontsize);
    radio->setButtonStyle(style);
    radio->setCheckable(true);
    Utilities::ScaleButton(radio);
}

TLButtonStyle pictureButtonStyle()
{
    const TLStateColors none(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
    const QPixmap up = themePixmap(QStringLiteral("#translate_up"));
    const QPixmap over = themePixmap(QStringLiteral("#translate_over"));
    return TLButtonStyle(TLStatePixmaps(up, over, up, over, up, up), none, none);
}

// The record button keeps off the panel's right edge as far as the target
// buttons keep off its left one.
constexpr int kEdgeMargin = 15;

// Half of a difference, computed in floating point and rounded.
int half(double value)
{
    // At a scale of 1.25, a height of 45 and a button of 31.25 leave 13.75, and half of it rounds
    // to 7.
    return int(std::lround(value / 2));
}

bool isOfferedAsTarget(int userId, const SharedRef<CUser>& user)
{
    // Streams, telephone users, negative ids and users of type 5 are not offered. The user must
    // not be null; addTargetUser() checks that before it calls.
    const int type = user->GetType();
    return userId >= 0 && !isStreamUserId(userId) && !UserKind::isTelephone(type) && type != 5;
}

} // namespace

chatMenuBar::chatMenuBar(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(255, 255, 255), 0, 0, Qt::transparent)),
      m_historyButton(new TLButton(this, buttonStyle(QStringLiteral("#general.blod.button")),
                                   LngTexts::lng_chat_history)),
      m_allButton(new TLRadioButton(this, LngTexts::lng_chat_all)),
      m_privateButton(new TLRadioButton(this, LngTexts::lng_chat_selattendee)),
      m_picker(new AttendeeWidget(nullptr)),
      m_translateButton(new TLButton(this, pictureButtonStyle()))
{
    styleRadio(m_allButton);
    styleRadio(m_privateButton);
    m_allButton->setChecked(true);
    // There is nobody to choose yet; addTargetUser() enables the button with the first attendee.
    m_privateButton->setDisabled(true);
    m_picker->setAnchorWidget(m_privateButton);
    m_translateButton->hide();
    connect(m_privateButton, &TLButton::clicked, this, &chatMenuBar::onClickSingleBtn);
    connect(m_allButton, &TLButton::clicked, this, &chatMenuBar::onClickSingleAll);
    connect(m_picker, &AttendeeWidget::retSelId, this, &chatMenuBar::setChatTarget);
    connect(m_historyButton, &TLButton::clicked, this, &chatMenuBar::clickhistory);
    connect(m_translateButton, &TLButton::clicked, this, &chatMenuBar::onClickTranslate);
    connect(m_picker, &AnomalyWidget::sig_WidgetHide, this, &chatMenuBar::onPickerClosed);
}

chatMenuBar::~chatMenuBar()
{
    // Neither window has a parent that would delete it. The pop-up may still be null, which delete
    // allows.
    delete m_picker;
    delete m_translatePopup;
}

void chatMenuBar::showEveryone()
{
    m_allButton->setChecked(true);
    m_privateButton->setChecked(false);
}

void chatMenuBar::setChatTarget(int userId)
{
    // The picker is hidden before the new id is stored. Should its closing be reported at once
    // while no target is set, onPickerClosed() resets to everyone first and the lines below then
    // apply the choice.
    m_picker->hide();
    m_targetId = userId;
    // The id 0 is never looked up; it takes the same branch as a user that cannot be found.
    SharedRef<CUser> user = userId != 0 ? getUserById(userId) : SharedRef<CUser>();
    if (user) {
        m_allButton->setChecked(false);
        m_privateButton->setChecked(true);
        m_privateButton->setText(QString::fromUtf8(user->GetName()));
    } else {
        showEveryone();
        m_privateButton->setText(LngTexts::lng_chat_selattendee);
    }
    // The caption has changed, and with it the width the button wants.
    resizeEvent(nullptr);
}

void chatMenuBar::onClickSingleAll(bool)
{
    setChatTarget(0);
    showEveryone();
}

void chatMenuBar::onClickSingleBtn(bool)
{
    m_allButton->setChecked(false);
    m_privateButton->setChecked(true);
    if (m_picker->isVisible()) {
        m_picker->hide();
        // Closing the picker without a choice must not leave the private button checked.
        if (m_targetId == 0)
            showEveryone();
        return;
    }
    // The picker is centred on the button and shifted left by 20 scaled pixels, with its bottom
    // edge on the button's top. At scale 1, a button of 100 and a picker of 200 give an x of -70.
    const QPoint corner(int((m_privateButton->width() - m_picker->width() - 40 * scaleFactor) * 0.5),
                        -m_picker->height());
    m_picker->move(m_privateButton->mapToGlobal(corner));
    m_picker->show();
}

void chatMenuBar::onPickerClosed(int)
{
    // A picker closed while a target is set keeps that target; without one the strip falls back to
    // everyone.
    if (m_targetId != 0)
        return;
    setChatTarget(0);
    showEveryone();
}

void chatMenuBar::addTargetUser(int userId)
{
    SharedRef<CUser> user = getUserById(userId);
    // A user already in the picker is refused, since counting one twice would keep the private
    // button enabled after the last row is gone.
    if (!user || !isOfferedAsTarget(userId, user) || m_picker->findItem(userId))
        return;
    if (++m_selectableCount == 1)
        m_privateButton->setEnabled(true);
    m_picker->addItem(userId, QString::fromUtf8(user->GetName()), getUserAvatar(userId));
}

void chatMenuBar::removeTargetUser(int userId)
{
    // The count goes down only for a user who has a row, so removing someone who was never offered
    // changes nothing.
    if (m_picker->findItem(userId) && --m_selectableCount == 0)
        m_privateButton->setDisabled(true);
    // When the chosen attendee leaves, or nobody is left to choose, the next message goes to
    // everyone again.
    if (m_selectableCount == 0 || userId == m_targetId)
        setChatTarget(0);
    m_picker->removeItem(userId);
}

void chatMenuBar::updateTargetUser(int userId, const QString& name)
{
    if (AttendeeItem* row = m_picker->findItem(userId)) {
        row->setName(name);
        row->setAvatar(getUserAvatar(userId));
    }
    // The caption follows the chosen user's new name, apart from the row in the picker.
    if (userId == m_targetId) {
        m_privateButton->setText(name);
        resizeEvent(nullptr);
    }
}

void chatMenuBar::resetTargets()
{
    m_targetId = 0;
    // The count is reset together with the rows. With an old value left in it, the next
    // addTargetUser() would not reach 1 and the button would stay disabled.
    m_selectableCount = 0;
    m_privateButton->setChecked(false);
    m_privateButton->setDisabled(true);
    m_privateButton->setText(LngTexts::lng_chat_selattendee);
    m_allButton->setChecked(true);
    m_picker->clearItems();
    resizeEvent(nullptr);
}

void chatMenuBar::onInitModule()
{
    // In these cases there is neither a private target nor a chat record. The "01" edition also
    // loses the button for everyone and gets the translation button instead.
    const bool hide = getUserType() == UserRole::Observer || isFixedProfileMeetingType() || isVersionType01();
    m_privateButton->setVisible(!hide);
    m_historyButton->setVisible(!hide);
    if (isVersionType01()) {
        m_allButton->hide();
        m_privateButton->hide();
        m_translateButton->show();
    }
    resizeEvent(nullptr);
}

void chatMenuBar::clickhistory(bool)
{
    const QUrl address = ChatRecordAddress::forMeeting();
    if (address.isEmpty()) {
        qWarning("chat record: the launch data give no valid address on the meeting server");
        return;
    }
    UrlOpener::instance()->open(address);
}

void chatMenuBar::onClickTranslate(bool)
{
    emit translateClicked();
    // The pop-up is made at the first click and then kept, so its texts are still there when it is
    // opened again.
    if (!m_translatePopup)
        m_translatePopup = new TranslateWidget(nullptr);
    // The size has to be set before the position, which is worked out from the pop-up's height and
    // width.
    m_translatePopup->setFixedSize(m_translatePopup->fittingSize());
    m_translatePopup->setAnchorWidget(m_translateButton);
    // A second click on the button closes the pop-up.
    if (m_translatePopup->isVisible()) {
        m_translatePopup->hide();
        return;
    }
    QPoint at = mapToGlobal(
        QPoint(m_translateButton->x(), m_translateButton->y() - m_translatePopup->height() - 5));
    // A pop-up widened for its captions stays on the screen, its arrow still
    // on the button.
    if (QScreen* screen = QGuiApplication::screenAt(at))
        at.setX(std::max(screen->availableGeometry().left(),
                         std::min(at.x(), screen->availableGeometry().right() + 1 - m_translatePopup->width())));
    // The arrow's place is counted from the pop-up's left edge after the shift. On a screen 1920
    // wide a pop-up of 260 wanted at 1800 moves to 1660, and a button centred at 1811 gives an
    // arrow at 151.
    const int buttonCentre = mapToGlobal(m_translateButton->geometry().center()).x();
    m_translatePopup->move(at);
    m_translatePopup->setArrow(1, buttonCentre - at.x(), 5);
    m_translatePopup->show();
}

void chatMenuBar::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    // Only a configuration that says "S" hides the record: without one the
    // product type is not "S".
    if (!serverConfig().config.isEmpty() && !isNotProductTypeS())
        m_historyButton->hide();
    // The space the record button leaves when hidden goes to the private button.
    resizeEvent(nullptr);
}

chatMenuBar::RowWidths chatMenuBar::rowWidths(int width) const
{
    // Each caption gets the width its language needs where the usual one
    // would cut it.
    RowWidths widths;
    widths.all = std::max(roundedScaledPixels(60), m_allButton->widthForWholeText());
    widths.privateX = std::max(roundedScaledPixels(100), 15 + widths.all + roundedScaledPixels(10));
    // The real button may show a chosen name. Measuring a sample with the standard caption keeps a
    // long name from changing whether the row is stacked.
    TLRadioButton sample(nullptr, LngTexts::lng_chat_selattendee);
    styleRadio(&sample);
    widths.privateCaption = std::max(roundedScaledPixels(85), sample.widthForWholeText());
    widths.history = std::max(roundedScaledPixels(60), m_historyButton->widthForWholeText());
    widths.stacked = false;
    // With one of the two buttons hidden there is nothing to collide with. isHidden() tells of the
    // button's own state, even while the strip itself is not on screen.
    if (m_historyButton->isHidden() || m_privateButton->isHidden())
        return widths;
    // Where the row is tight the target buttons close up before the record
    // button takes a row of its own.
    const auto fits = [&widths, width](int privateX) {
        return privateX + widths.privateCaption + roundedScaledPixels(5) + widths.history + kEdgeMargin <= width;
    };
    // With the least widths at scale 1 the usual row needs 100 + 85 + 5 + 60 + 15 = 265. Closed
    // up, the private button starts at 85 and 250 is enough; below that the row is stacked.
    const int closedUp = 15 + widths.all + roundedScaledPixels(10);
    if (!fits(widths.privateX) && fits(closedUp))
        widths.privateX = closedUp;
    widths.stacked = !fits(widths.privateX);
    return widths;
}

bool chatMenuBar::isStacked(int width) const
{
    return rowWidths(width).stacked;
}

int chatMenuBar::barHeight(int width) const
{
    // The second row adds 30 to the 36 of the first. resizeEvent() decides on stacking by the same
    // rowWidths(), so the bar should be given this height for its width.
    return roundedScaledPixels(isStacked(width) ? 66 : 36);
}

void chatMenuBar::resizeEvent(QResizeEvent*)
{
    // The event is null when other methods call this to lay out again, so it must not be read.
    const int w = width();
    const double s = scaleFactor;
    const RowWidths widths = rowWidths(w);
    const bool stacked = widths.stacked;
    // The row of the target buttons: the whole bar, or its first 36 when
    // the record button has a row of its own below.
    const int h = stacked ? roundedScaledPixels(36) : height();
    m_translateButton->setGeometry(roundedScaledPixels(15), half(h - 24 * s), roundedScaledPixels(24),
                                   roundedScaledPixels(24));
    m_allButton->setGeometry(15, half(h - 30 * s), widths.all, roundedScaledPixels(30));
    // Stacked at scale 1 the bar is 66 high: 30 remain below the first row, and the 25 high button
    // sits at 36 + 3 = 39.
    const int historyTop = stacked ? h + half(height() - h - 25 * s) : half(h - 25 * s);
    m_historyButton->setGeometry(w - kEdgeMargin - widths.history, historyTop, widths.history,
                                 roundedScaledPixels(25));
    // A chosen name longer than the caption takes what the row leaves.
    const int rowEnd = stacked || m_historyButton->isHidden() ? w : m_historyButton->x();
    const int room = rowEnd - widths.privateX - roundedScaledPixels(5);
    // With a width of 300 at scale 1 the record button starts at 225, which leaves 225 - 100 - 5 =
    // 120. A name needing 150 is held to 120, and one needing 70 still gets the caption's 85.
    const int privateWidth = std::max(widths.privateCaption, std::min(m_privateButton->widthForWholeText(), room));
    m_privateButton->setGeometry(widths.privateX, half(h - 30 * s), privateWidth, roundedScaledPixels(30));
}

void chatMenuBar::paintEvent(QPaintEvent* event)
{
    TLWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(224, 232, 240), 1));
    painter.drawLine(0, 1, width(), 1);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
