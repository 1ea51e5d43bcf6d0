/*
 * Turns clicks and remote commands into calls on the current meeting session. A box's state
 * handler writes its mode straight to the session, while showEvent reads the modes back with
 * m_updating set so that those handlers return early. The synchronisation boxes take a longer way:
 * each change starts one short timer, and applySync then sends their final states together. The
 * hands-up poll runs from its button, collects answers in two counters and shows them in a bubble.
 * The rotation button only opens a dialog or asks the main window to stop, and its look follows
 * StartLoopVideo and StopLoopVideo.
 */
#include "moderatorCtlWidget.h"

#include <algorithm>

#include <QPainter>
#include <QTimer>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "collab/LocalAddresses.h"
#include "collab/QRCodeWidget.h"
#include "collab/telephonekey.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/menuArea.h"
#include "network/CreateSignDlg.h"
#include "network/QRCodeGenerator.h"
#include "tlui/tlbutton.h"
#include "tlui/tlcheckbox.h"
#include "tlui/tllabel.h"
#include "video/SettingsLook.h"
#include "video/VideoLoopWidget.h"

namespace {

TLCheckBox* box(QWidget* parent, const QString& text)
{
    auto* check = new TLCheckBox(parent, text);
    check->setButtonStyle(SettingsLook::button(QStringLiteral("#checkbox.button")));
    return check;
}

TLButton* boldButton(QWidget* parent, const QString& text)
{
    return new TLButton(parent, SettingsLook::button(QStringLiteral("#general.blod.button")), text);
}

} // namespace

moderatorCtlWidget::moderatorCtlWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(245, 249, 252)))
    , m_keypad(new telephonekey(this))
    , m_lockBox(box(this, LngTexts::lng_moderatorctl_chk_lock))
    , m_layoutBox(box(this, LngTexts::lng_ixomeeting_layoutfollow))
    , m_videoBox(box(this, LngTexts::lng_ixomeeting_videofollow))
    , m_globalBox(box(this, QStringLiteral("全局同步")))
    , m_manualBox(box(this, QStringLiteral("手动同步")))
    , m_freeBox(box(this, LngTexts::lng_freemode_btn))
    , m_mainSpeakBox(box(this, LngTexts::lng_mainspeakmode_btn))
    , m_recordBox(box(this, LngTexts::lng_free_record_btn))
    , m_loopDialog(new VideoLoopWidget())
    , m_loopBtn(boldButton(this, LngTexts::lng_ixomeeting_videoloop))
    , m_title(new TLLabel(LngTexts::lng_moderatorctl_lab_title, this,
                          SettingsLook::label(QStringLiteral("#general.label"))))
    , m_exitBtn(new TLButton(this, SettingsLook::button(QStringLiteral("#moderator.exit.button")),
                             LngTexts::lng_moderatorctl_exit))
    , m_handsUpBtn(boldButton(this, LngTexts::lng_moderatorctl_starthandsup))
    , m_ctrlCodeBtn(boldButton(this, QStringLiteral("内网控制码")))
    , m_signCodeBtn(boldButton(this, QStringLiteral("创建签到码")))
    , m_qrCode(new QRCodeWidget())
    , m_resultBubble(new BubbleWidget(this, QString(), 5000))
{
    // These initial states are set before the signals are connected below, so no handler runs and
    // nothing is sent to a session while the panel is being built.
    m_layoutBox->hide();
    m_videoBox->hide();
    m_freeBox->setChecked(true);
    m_mainSpeakBox->setChecked(true);
    m_loopBtn->setCheckable(true);
    m_handsUpBtn->setCheckable(true);
    m_title->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_resultBubble->hide();
    m_qrCode->setAnchor(this);

    connect(m_lockBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::lockStateChanged);
    connect(m_layoutBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::layoutStateChanged);
    connect(m_videoBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::videoStateChanged);
    connect(m_globalBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::globalStateChanged);
    connect(m_manualBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::manualStateChanged);
    connect(m_freeBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::freeStateChanged);
    connect(m_mainSpeakBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::mainSpeakStateChanged);
    connect(m_recordBox, &TLCheckBox::stateChanged, this, &moderatorCtlWidget::recordStateChanged);
    connect(m_loopBtn, &TLButton::clicked, this, &moderatorCtlWidget::VideoLoopClick);
    connect(m_handsUpBtn, &TLButton::clicked, this, &moderatorCtlWidget::HandUpClick);
    connect(m_ctrlCodeBtn, &TLButton::clicked, this, &moderatorCtlWidget::OnClickCtrlCode);
    connect(m_signCodeBtn, &TLButton::clicked, this, &moderatorCtlWidget::OnClickSignCode);
    // closeClicked exists with and without a parameter, so the overload has to be named for the
    // connect to compile.
    connect(m_exitBtn, &TLButton::clicked, this, qOverload<bool>(&moderatorCtlWidget::closeClicked));

    m_loopDialog->hide();
    m_keypad->show();
    m_signCodeBtn->hide();
    // Paired with Uninitialize in the destructor; keep the two together.
    QRCodeGenerator::Initialize();
}

// The rotation dialog and the QR code widget were created without a parent, so Qt does not delete
// them with the panel and they must be deleted here. The other widgets are children of the panel
// and go with it. Uninitialize comes last, when the QR code widget no longer exists.
moderatorCtlWidget::~moderatorCtlWidget()
{
    delete m_loopDialog;
    delete m_qrCode;
    QRCodeGenerator::Uninitialize();
}

// Emits stateChanged by hand, whatever the box showed before, so the handler runs even when the
// box already has the wanted state. It does not look at whether the box is enabled, which lets one
// synchronisation box switch off the other. The handlers run before it returns, so callers may
// rely on their effects.
void moderatorCtlWidget::announce(TLCheckBox* box, bool on)
{
    box->setChecked(on);
    emit box->stateChanged(on ? Qt::Checked : Qt::Unchecked);
}

// Lets the main window refresh after a mode has changed. Without a main window there is nobody to
// tell and it does nothing.
void moderatorCtlWidget::guiUpdate()
{
    if (IxoMeeting* main = getMainWindow())
        emit main->sig_OnGuiUpdate();
}

// ---------------------------------------------------------------------------
// The remote control's setters and getter

void moderatorCtlWidget::setLockState(bool on)
{
    announce(m_lockBox, on);
}

void moderatorCtlWidget::setFreeState(bool on)
{
    announce(m_freeBox, on);
}

void moderatorCtlWidget::setMainSpeakState(bool on)
{
    announce(m_mainSpeakBox, on);
}

void moderatorCtlWidget::setRecordState(bool on)
{
    announce(m_recordBox, on);
}

void moderatorCtlWidget::setGlobalState(bool on)
{
    announce(m_globalBox, on);
}

// Works while global sync is on, although the manual box is disabled then: manualStateChanged
// first switches global sync off, which enables the manual box again, and then locks the global
// box.
void moderatorCtlWidget::setManualState(bool on)
{
    announce(m_manualBox, on);
}

void moderatorCtlWidget::getStates(QList<bool>& states) const
{
    // The list is not cleared, so a list that is used again keeps its old entries in front of
    // these six. The order must stay as the header promises, since the entries carry no names.
    for (const TLCheckBox* check : {m_lockBox, m_freeBox, m_mainSpeakBox, m_recordBox, m_globalBox, m_manualBox})
        states.append(check->isChecked());
}

// ---------------------------------------------------------------------------
// Room modes

void moderatorCtlWidget::lockStateChanged(int state)
{
    // During showEvent the box only repeats what the session already holds; sending it back would
    // be a needless change of the room.
    CMeetingSession* session = getMeetingSession();
    if (m_updating || !session)
        return;
    if (state == Qt::Unchecked)
        session->SetLockRoom(false);
    else if (state == Qt::Checked)
        session->SetLockRoom(true);
    guiUpdate();
}

// The session counts the other way round from the box: checked sends 0, unchecked sends 1.
// showEvent reads it with the same rule, so the two must change together.
void moderatorCtlWidget::freeStateChanged(int state)
{
    CMeetingSession* session = getMeetingSession();
    if (m_updating || !session)
        return;
    session->SetSpeakMode(state == Qt::Checked ? 0 : 1);
    guiUpdate();
}

// Same inverted values as the speak mode: checked is 0 and anything else is 1, matched by the
// comparison with 0 in showEvent.
void moderatorCtlWidget::mainSpeakStateChanged(int state)
{
    CMeetingSession* session = getMeetingSession();
    if (m_updating || !session)
        return;
    session->SetControlMode(state == Qt::Checked ? 0 : 1);
    guiUpdate();
}

// Checked sends 0 here too, so a box that is ticked when the panel opens stands for record mode 0
// in the session.
void moderatorCtlWidget::recordStateChanged(int state)
{
    CMeetingSession* session = getMeetingSession();
    if (m_updating || !session)
        return;
    session->SetRecordMode(state == Qt::Checked ? 0 : 1);
    guiUpdate();
}

// ---------------------------------------------------------------------------
// Synchronisation: the hidden follow boxes carry what is applied; global
// and manual sync drive them and exclude each other.

void moderatorCtlWidget::layoutStateChanged(int)
{
    if (!m_updating)
        scheduleSyncApply();
}

void moderatorCtlWidget::videoStateChanged(int)
{
    if (!m_updating)
        scheduleSyncApply();
}

// Switching on clears and locks the manual box, then ticks both follow boxes. Switching off frees
// the manual box and unticks them.
void moderatorCtlWidget::globalStateChanged(int state)
{
    if (m_updating)
        return;
    if (state == Qt::Unchecked) {
        m_manualBox->setEnabled(true);
    } else if (state == Qt::Checked) {
        // This must come before the loop below. Announcing the manual box runs manualStateChanged,
        // which unticks the layout box and enables the manual box; the loop then ticks the layout
        // box again, and the next line disables the manual box.
        announce(m_manualBox, false);
        m_manualBox->setDisabled(true);
    }
    const bool follow = state > 0;
    for (TLCheckBox* check : {m_layoutBox, m_videoBox}) {
        // Only boxes that really change are announced. For a tick, both end up checked and
        // applySync picks video mode 1.
        if (check->isChecked() != follow) {
            check->setChecked(follow);
            emit check->stateChanged(state);
        }
    }
    scheduleSyncApply();
    guiUpdate();
}

// Switching on leaves the layout box ticked and the video box unticked, so applySync arrives at
// mode 2 with a layout. Switching off frees the three boxes and unticks the layout box, which
// gives layout mode None.
void moderatorCtlWidget::manualStateChanged(int state)
{
    if (m_updating)
        return;
    if (state == Qt::Unchecked) {
        m_globalBox->setEnabled(true);
        m_videoBox->setEnabled(true);
        m_layoutBox->setEnabled(true);
        announce(m_layoutBox, false);
    } else if (state == Qt::Checked) {
        // Global sync goes first because its handler unticks both follow boxes. With the two
        // announcements swapped, the layout tick would be lost again.
        announce(m_globalBox, false);
        announce(m_layoutBox, true);
        m_globalBox->setDisabled(true);
        m_videoBox->setDisabled(true);
        m_layoutBox->setDisabled(true);
    }
    scheduleSyncApply();
    guiUpdate();
}

// A non-null m_applyTimer means an apply is pending. Further changes within the 100 ms do not
// restart the timer; they are simply included, because applySync reads the boxes when it runs. One
// click on global sync, which changes several boxes, therefore reaches the room as one final
// state.
void moderatorCtlWidget::scheduleSyncApply()
{
    if (m_applyTimer)
        return;
    m_applyTimer = new QTimer(this);
    m_applyTimer->setSingleShot(true);
    connect(m_applyTimer, &QTimer::timeout, this, &moderatorCtlWidget::applySync);
    m_applyTimer->start(100);
    guiUpdate();
}

void moderatorCtlWidget::applySync()
{
    if (m_applyTimer) {
        // Applied now: a timer still running until its deletion would apply
        // the same again, to whatever session is current by then.
        m_applyTimer->stop();
        m_applyTimer->deleteLater();
        m_applyTimer = nullptr;
    }
    // The timer has been cleared before this check, so a missing session does not block later
    // changes from being scheduled.
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    // The video box wins over the manual box: video ticked gives 1, only manual ticked gives 2,
    // neither gives 0.
    const int mode = m_videoBox->isChecked() ? 1 : m_manualBox->isChecked() ? 2 : 0;
    session->SetSyncVideoMode(mode);
    if (mode == 2)
        session->PubMsg(RoomMsg::HideSidebar, 0, getMyUserId(), RoomMsg::HideSidebar, "", TLVariant(true));
    IxoMeeting* main = getMainWindow();
    // The room follows the layout the main window has at this moment, not the one it had when the
    // box was ticked. Without a main window, Integrated is used.
    if (m_layoutBox->isChecked())
        session->SetLayoutMode(main ? main->getLayout() : MeetingLayout::Integrated);
    else
        session->SetLayoutMode(MeetingLayout::None);
}

// ---------------------------------------------------------------------------
// Showing

void moderatorCtlWidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    // Holds back every state handler until the boxes match the session. It must be reset on all
    // ways out, or the panel would stop reacting to clicks.
    m_updating = true;
    if (CMeetingSession* session = getMeetingSession()) {
        m_freeBox->setChecked(session->GetSpeakMode() == 0);
        m_mainSpeakBox->setChecked(session->GetControlMode() == 0);
        m_recordBox->setChecked(session->GetRecordMode() == 0);
        m_layoutBox->setChecked(session->HasLayoutMode());
        m_videoBox->setChecked(session->GetSyncVideoMode() == 1);
        m_lockBox->setChecked(session->IsRoomLocked());
    }
    m_keypad->setVisible(isFeatureSwitch21());
    // hideEvent took the bubble away; while a poll is still running, its present count comes back
    // with the panel.
    if (m_handsUpBtn->isChecked())
        showHandsUpResult();
    m_updating = false;
    m_layoutBox->hide();
    m_videoBox->hide();
}

void moderatorCtlWidget::hideEvent(QHideEvent* event)
{
    // The counters are kept, so a running poll goes on counting while the panel is hidden.
    m_resultBubble->hide();
    TLWidget::hideEvent(event);
}

// ---------------------------------------------------------------------------
// Hands-up poll

void moderatorCtlWidget::HandUpClick(bool checked)
{
    CMeetingSession* session = getMeetingSession();
    // The button is checkable, so checked tells its new state: true starts a poll with fresh
    // counters, false ends it and shows the final count.
    if (checked) {
        m_handsYes = 0;
        m_handsNo = 0;
        if (session)
            session->CallClientFunction(ClientFunc::HandsUp, -1, TLVariant(true));
        m_handsUpBtn->setText(LngTexts::lng_moderatorctl_stophandsup);
        return;
    }
    if (session)
        session->CallClientFunction(ClientFunc::StopHands, -1, TLVariant(true));
    m_handsUpBtn->setText(LngTexts::lng_moderatorctl_starthandsup);
    showHandsUpResult();
}

// Answers that arrive after the poll has ended are dropped, so the final count no longer moves.
// Each accepted answer refreshes the bubble at once.
void moderatorCtlWidget::HandsUpACK(bool answer)
{
    if (!m_handsUpBtn->isChecked())
        return;
    if (answer)
        ++m_handsYes;
    else
        ++m_handsNo;
    showHandsUpResult();
}

void moderatorCtlWidget::showHandsUpResult()
{
    const QString text = QString(LngTexts::lng_moderatorctl_handsresult)
                             .replace(QLatin1String("%1"), QString::number(m_handsYes))
                             .replace(QLatin1String("%2"), QString::number(m_handsNo));
    m_resultBubble->setText(text);
    // Under the hands-up button and ending with it, inside the panel's
    // margin rather than on its edge, the arrow at the button's middle.
    const QRect button = m_handsUpBtn->geometry();
    const int bubbleWidth = m_resultBubble->width();
    // For example, a button at x 115 and 90 wide with a bubble 150 wide gives left = 115 + 90 -
    // 150 = 55, and the arrow sits at 159 - 55 = 104. A bubble wider than the space to the
    // button's right end starts at 0 instead of outside the panel.
    const int left = std::max(0, button.x() + button.width() - bubbleWidth);
    const QPoint at = mapToGlobal(QPoint(left, button.bottom()));
    m_resultBubble->showAt(at, 0, button.center().x() - left, 8);
}

// Acts only on the client whose user has just lost the chair: it ends the poll and the rotation
// that this user may have started. Unchecking the button also makes HandsUpACK ignore late
// answers.
void moderatorCtlWidget::OnChairManChange(int oldChairman, int)
{
    if (oldChairman != getMyUserId())
        return;
    if (CMeetingSession* session = getMeetingSession())
        session->CallClientFunction(ClientFunc::StopHands, -1, TLVariant(true));
    m_handsUpBtn->setChecked(false);
    m_handsUpBtn->setText(LngTexts::lng_moderatorctl_starthandsup);
    if (IxoMeeting* main = getMainWindow())
        emit main->signal_StopLoopVideo();
}

// ---------------------------------------------------------------------------
// Rotation, codes, keypad and exit

void moderatorCtlWidget::VideoLoopClick(bool checked)
{
    if (checked) {
        // The press alone starts no rotation, it only opens the dialog. The button is checked
        // again by StartLoopVideo, so its state shows a running rotation and not an open dialog.
        m_loopBtn->setChecked(false);
        // A window of its own: it opens over the meeting, not at the screen's corner.
        if (IxoMeeting* main = getMainWindow())
            m_loopDialog->move(main->frameGeometry().center() - m_loopDialog->rect().center());
        m_loopDialog->show();
        // Brings the dialog to the front if it was already open behind another window.
        m_loopDialog->raise();
        return;
    }
    if (IxoMeeting* main = getMainWindow())
        emit main->signal_StopLoopVideo();
}

void moderatorCtlWidget::StartLoopVideo(int, int)
{
    m_loopBtn->setChecked(true);
    m_loopBtn->setText(LngTexts::lng_ixomeeting_stoploop);
}

void moderatorCtlWidget::StopLoopVideo()
{
    // Also when the rotation stopped elsewhere: the next press opens the
    // dialog again rather than stopping what no longer runs.
    m_loopBtn->setChecked(false);
    m_loopBtn->setText(LngTexts::lng_ixomeeting_videoloop);
}

void moderatorCtlWidget::OnClickCtrlCode()
{
    m_qrCode->showAddresses(localAddresses());
}

void moderatorCtlWidget::OnClickSignCode()
{
    auto* dialog = new CreateSignDlg();
    // The dialog is still inside its own signal here, so it is hidden at once and deleted only
    // later from the event loop. Each click creates a new dialog, and this connection is what
    // frees it.
    connect(dialog, qOverload<bool>(&GeneralDialog::close), dialog, [dialog] {
        dialog->hide();
        dialog->deleteLater();
    });
    dialog->show();
}

void moderatorCtlWidget::setTelStatus(QString text, int status)
{
    m_keypad->setTelStatus(text, status);
}

void moderatorCtlWidget::closeClicked(bool)
{
    closeClicked();
}

void moderatorCtlWidget::closeClicked()
{
    // The cast gives null under any other kind of parent, and the exit button then does nothing.
    if (auto* panel = qobject_cast<menuArea*>(parentWidget()))
        panel->showPopupWidget(this);
}

// ---------------------------------------------------------------------------
// Look

void moderatorCtlWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    const int W = width();
    const int H = height();
    const int b = scaledPixels(15);
    const int rowHeight = scaledPixels(30);
    m_exitBtn->setGeometry(W - b - scaledPixels(44), scaledPixels(8), scaledPixels(44), scaledPixels(24));
    // The title may use the strip up to the close button: 100 pixels hold
    // only the Chinese one.
    m_title->setGeometry(b, 0, std::max(scaledPixels(100), m_exitBtn->x() - b - scaledPixels(5)), scaledPixels(40));
    // y runs down the panel. With scaledPixels returning its argument, the boxes start at 60, six
    // rows of 30 end at 240, and the buttons begin at 250.
    int y = m_title->height() + scaledPixels(20);
    for (TLCheckBox* check : {m_freeBox, m_mainSpeakBox, m_recordBox, m_globalBox, m_manualBox, m_lockBox}) {
        check->setGeometry(b, y, W - 40, rowHeight);
        y += rowHeight;
    }
    y += scaledPixels(10);
    // Three margins are taken off: left, middle and right. For W = 250 and b = 15, half is 102 and
    // the right-hand button starts at 132.
    const int half = (W - 3 * b) / 2;
    // Side by side when both captions fit, else one above the other.
    const bool stacked = m_loopBtn->widthForWholeText() > half || m_handsUpBtn->widthForWholeText() > half;
    m_loopBtn->setGeometry(b, y, stacked ? W - 2 * b : half, rowHeight);
    // With no rotation button, the hands-up button takes over its row in full width.
    if (m_loopBtn->isHidden()) {
        m_handsUpBtn->setGeometry(b, y, W - 2 * b, rowHeight);
    } else if (stacked) {
        y += rowHeight + scaledPixels(10);
        m_handsUpBtn->setGeometry(b, y, W - 2 * b, rowHeight);
    } else {
        m_handsUpBtn->setGeometry(2 * b + half, y, half, rowHeight);
    }
    y += rowHeight + scaledPixels(10);
    m_ctrlCodeBtn->setGeometry(b, y, W - 2 * b, rowHeight);
    y += rowHeight + scaledPixels(10);
    m_signCodeBtn->setGeometry(b, y, W - 2 * b, rowHeight);
    // The keypad hangs from the bottom edge and does not take part in the running y.
    m_keypad->move(b, H - m_keypad->height());
}

void moderatorCtlWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(245, 249, 252));
    const int band = int(40 * scaleFactor);
    painter.fillRect(QRect(0, 0, width(), band), QColor(244, 252, 254));
    // At a scale below 1 the cast would give 0, so the width is held at 1 or more.
    const int pen = std::max(1, int(scaleFactor));
    painter.setPen(QPen(QColor(220, 229, 238), pen));
    const int line = int(41 * scaleFactor);
    painter.drawLine(0, line, width(), line);
    if (isFeatureSwitch21()) {
        // Uses the same switch that shows the keypad in showEvent, so the dividing line is drawn
        // only where a keypad stands below it.
        const int above = m_keypad->y() - pen;
        painter.drawLine(0, above, width(), above);
    }
}
