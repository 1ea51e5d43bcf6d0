/*
 * Builds the title bar of the meeting window and runs its buttons, pop-ups and recording state.
 * The constructor leaves the captioned buttons hidden and disabled; the window's signals then show
 * what role and feature switches allow and enable them once connected. Layout runs from the right
 * edge leftwards and skips hidden buttons, so a change of visibility needs a new layout pass. Two
 * kinds of recording share the record button: server recording, asked of the meeting window, and a
 * live push, run in one child process and tracked by m_pushing.
 */
#include "TitleWidget.h"

#include <algorithm>

#include "AppAccessors.h"
#include "Application.h"
#include "AudioDevice.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "gui/UiUtilities.h"
#include "collab/SummaryWidget.h"
#include "collab/userlistwidget.h"
#include "gui/LngTexts.h"
#include "gui/MessageBoxes.h"
#include "gui/PopUpStacking.h"
#include "gui/PopUpWindow.h"
#include "meeting/IxoMeeting.h"
#include "meeting/LayoutWidget.h"
#include "meeting/LivePushCommand.h"
#include "meeting/SignInCodeWidget.h"
#include "meeting/inviteWidget.h"
#include "network/FileCabinetWidget.h"
#include "network/FormBody.h"
#include "network/JsonReply.h"
#include "network/NetWorker.h"
#include "network/QueryLiveParamDlg.h"
#include "network/UrlPolicy.h"
#include "network/WebApiConstants.h"
#include "platform/DebugOutput.h"
#include "tlui/stylelookup.h"
#include "video/SettingWidget.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QScreen>
#include <QUrl>

namespace {

const char* const kConnectSuccess = "NetConnection.Connect.Success";

// Every pixel size of the bar is rounded to the nearest whole pixel.
int s(double pixels)
{
    // At a scale of 1.25, 30 becomes 37.5 and is rounded to 38.
    return qRound(pixels * scaleFactor);
}

// Text up to its first NUL byte, as UTF-8.
QString processText(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// Prefers the window the bar sits in and falls back to the application's main window when that is
// of another type. The result can still be null, so callers test it before use.
IxoMeeting* mainWindowOf(QWidget* bar)
{
    if (auto* window = qobject_cast<IxoMeeting*>(bar->window()))
        return window;
    return getMainWindow();
}

} // namespace

// The pop-ups are created here without a parent, so they are windows of their own and the
// destructor has to delete them. They must exist before connectWindow runs, since it connects the
// window's signals straight to them.
TitleWidget::TitleWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(47, 54, 67), 0, 0, Qt::transparent))
    , m_fileCabinetButton(captionedButton("#filecabinet.button", LngTexts::lng_title_filecabinet_tip))
    , m_inviteButton(captionedButton("#invite.button", LngTexts::lng_title_invite_tip))
    , m_settingsButton(captionedButton("#setting.button", LngTexts::lng_title_settings_tip))
    , m_minButton(windowButton("#title_min-1", "#title_min-2"))
    , m_maxButton(windowButton("#title_max-1", "#title_max-2"))
    , m_closeButton(windowButton("#title_close-1", "#title_close-2"))
    , m_layoutButton(captionedButton("#title.layout.button", LngTexts::lng_ixomeeting_layout_tip))
    , m_chatButton(captionedButton("#title.char.button", LngTexts::lng_ixomeeting_chat_tip))
    , m_spareButton(captionedButton("#eeg.button", LngTexts::lng_title_eeg_tip))
    , m_titleLabel(this, labelStyle(QStringLiteral("#titlewidget.title.label")))
    , m_unreadBadge(this,
                    TLButtonStyle(TLStateColors(Qt::red, Qt::red, Qt::red, Qt::red, Qt::red),
                                  TLStateColors(Qt::white, Qt::white, Qt::white, Qt::white, Qt::white),
                                  TLFontStyle(9, false, false, false), Qt::red, 9, 1, Qt::red),
                    QStringLiteral("0"))
    , m_recordButton(captionedButton("#title.record.button", LngTexts::lng_title_serverrecord))
    , m_signButton(captionedButton("#title.sign.button", LngTexts::lng_title_sign))
    , m_boardLabel(this, labelStyle(QStringLiteral("#titlewidget.title.label.gray")))
    , m_summaryButton(captionedButton("#title.summary.button", LngTexts::lng_title_summary_tip))
    , m_fileCabinet(new FileCabinetWidget(nullptr))
    , m_signInCode(new SignInCodeWidget(nullptr))
    , m_inviteWidget(new inviteWidget(nullptr))
    , m_summaryWidget(new SummaryWidget(nullptr))
    , m_tipLabel(new TLLabel(this, labelStyle(QStringLiteral("#titlewidget.sysmsg.label"))))
    , m_pushErrorBox(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn)
{
    stepMark(QStringLiteral("TitleWidget::TitleWidget"));
    if (isVersionType01())
        setWidgetStyle(TLWidgetStyle(QColor(238, 238, 238), 0, 0, Qt::transparent));
    restyleButtons();

    // Nothing of this shows until the role and the feature switches are known; OnInitModule then
    // shows the items that apply. The badge waits for setUnReadCount.
    for (QWidget* item : {static_cast<QWidget*>(m_layoutButton), static_cast<QWidget*>(m_chatButton),
                          static_cast<QWidget*>(&m_titleLabel), static_cast<QWidget*>(&m_boardLabel),
                          static_cast<QWidget*>(m_fileCabinetButton), static_cast<QWidget*>(&m_unreadBadge),
                          static_cast<QWidget*>(m_inviteButton), static_cast<QWidget*>(m_settingsButton),
                          static_cast<QWidget*>(m_spareButton), static_cast<QWidget*>(m_recordButton),
                          static_cast<QWidget*>(m_signButton), static_cast<QWidget*>(m_summaryButton)})
        item->hide();
    // OnConnect enables them once the connection succeeds, and OnClearData disables them again.
    for (TLButton* button : captionedButtons())
        button->setEnabled(false);
    m_fileCabinet->hide();
    m_inviteWidget->hide();

    m_titleLabel.setFocusPolicy(Qt::NoFocus);
    m_titleLabel.setTextFormat(Qt::PlainText);
    m_titleLabel.setText(QString(LngTexts::lng_mainwidget_titleandmeetingid).replace(QLatin1String("%1"), getMeetingId()));
    m_boardLabel.setFocusPolicy(Qt::NoFocus);
    m_boardLabel.setTextFormat(Qt::PlainText);
    m_boardLabel.setText(LngTexts::lng_dataarea_whiteboard);
    // A tool tip works out for itself whether its text is markup, so the text is escaped here,
    // unlike in the label, which is fixed to plain text.
    m_boardLabel.setToolTip(m_boardLabel.text().toHtmlEscaped());

    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->adjustSize();
    m_tipLabel->hide();
    m_tipTimer.setSingleShot(true);
    m_pushErrorBox.setBoxSize(500, 300);

    connect(&m_tipTimer, &QTimer::timeout, this, &TitleWidget::hideSysTip);
    connect(m_closeButton, &TLButton::clicked, this, &TitleWidget::onBtnClickCloseWidget);
    connect(m_maxButton, &TLButton::clicked, this, &TitleWidget::onBtnClickMaxAndNormalWidget);
    connect(m_minButton, &TLButton::clicked, this, &TitleWidget::onBtnClickMinWidget);
    connect(m_inviteButton, &TLButton::clicked, this, &TitleWidget::onBtnClickInvite);
    connect(m_fileCabinetButton, &TLButton::clicked, this, &TitleWidget::onBtnClickFileCabinet);
    connect(m_settingsButton, &TLButton::clicked, this, &TitleWidget::onBtnClickSettingWidget);
    connect(m_recordButton, &TLButton::clicked, this, &TitleWidget::onBtnClickRecord);
    connect(m_signButton, &TLButton::clicked, this, &TitleWidget::onBtnClickSign);
    connect(m_summaryButton, &TLButton::clicked, this, &TitleWidget::onBtnClickSummary);
    connect(m_spareButton, &TLButton::clicked, this, &TitleWidget::onBtnClickGE);
    connect(m_layoutButton, &TLButton::clicked, this, &TitleWidget::onBtnClickLayout);
    connect(m_chatButton, &TLButton::clicked, this, &TitleWidget::onBtnClickChar);
    // Qt needs these types registered before they can be passed as arguments in queued
    // connections.
    qRegisterMetaType<wb_file>("wb_file");
    qRegisterMetaType<MeetingFile>("MeetingFile");
    connectWindow(parent);

    // On hardware the window can be neither minimized nor maximized by its user.
    // layoutWindowButtons gives no room to hidden buttons, so the others move to the right.
    if (isHardware()) {
        m_minButton->hide();
        m_maxButton->hide();
    }

    // One process object serves each push in turn, so a new push can start only after the last
    // process has ended. Its signals are the way the bar learns that a push ended by itself.
    m_pushProcess = new QProcess(this);
    connect(m_pushProcess, &QProcess::readyReadStandardOutput, this, &TitleWidget::on_readoutput);
    connect(m_pushProcess, &QProcess::readyReadStandardError, this, &TitleWidget::on_readerror);
    connect(m_pushProcess, &QProcess::errorOccurred, this, &TitleWidget::on_error);
    connect(m_pushProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &TitleWidget::on_finished);
}

TitleWidget::~TitleWidget()
{
    // This comes first because waitForFinished can call on_finished, which still needs the record
    // button. The wait ends after three seconds at the latest.
    if (m_pushProcess->state() != QProcess::NotRunning) {
        m_pushProcess->kill();
        m_pushProcess->waitForFinished(3000);
    }
    // An open user picker has no parent either and is released together with its pop-up window.
    closeUserPicker();
    // These were created with a null parent, so nothing else in the bar deletes them. The layout
    // pop-up may never have been opened; deleting a null pointer does nothing.
    delete m_fileCabinet;
    delete m_signInCode;
    delete m_inviteWidget;
    delete m_layoutWidget;
    delete m_summaryWidget;
}

TLButton* TitleWidget::captionedButton(const char* style, const QString& caption)
{
    return new TLButton(this, buttonStyle(QLatin1String(style)), caption);
}

TLButton* TitleWidget::windowButton(const char* normal, const char* hover)
{
    // The width is at least 1 because scaling a pixmap to a width of 0 yields a null pixmap.
    const QPixmap a = themePixmap(QLatin1String(normal)).scaledToWidth(std::max(1, s(16)), Qt::SmoothTransformation);
    const QPixmap b = themePixmap(QLatin1String(hover)).scaledToWidth(std::max(1, s(16)), Qt::SmoothTransformation);
    const TLStateColors clear(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
    return new TLButton(this, TLButtonStyle(TLStatePixmaps(a, b, a, b, a, a), clear, clear,
                                            TLFontStyle(12, false, false, false), Qt::transparent, 2, 0, Qt::transparent));
}

// The buttons that are enabled and disabled with the connection. Minimize, maximize and close are
// left out, so the window can be controlled while there is no connection. A new captioned button
// has to be added here and in restyleButtons.
QList<TLButton*> TitleWidget::captionedButtons() const
{
    return {m_fileCabinetButton, m_inviteButton, m_settingsButton, m_recordButton, m_signButton,
            m_layoutButton, m_chatButton, m_summaryButton, m_spareButton};
}

// Starts from the style looked up by name, not from the one the button has now, so that a repeated
// call does not scale an already scaled font. At a scale of 1.25 a font size of 12 becomes 15.
void TitleWidget::restyleButtons()
{
    const QList<QPair<TLButton*, const char*>> styled{
        {m_fileCabinetButton, "#filecabinet.button"}, {m_inviteButton, "#invite.button"},
        {m_settingsButton, "#setting.button"},        {m_layoutButton, "#title.layout.button"},
        {m_chatButton, "#title.char.button"},         {m_spareButton, "#eeg.button"},
        {m_recordButton, "#title.record.button"},     {m_signButton, "#title.sign.button"},
        {m_summaryButton, "#title.summary.button"}};
    for (const auto& entry : styled) {
        TLButtonStyle style = buttonStyle(QLatin1String(entry.second));
        style.font.fontsize = s(style.font.fontsize);
        Utilities::ScaleButtonPixmaps(style);
        if (isVersionType01() && (entry.first == m_settingsButton || entry.first == m_recordButton))
            style.textcolors.over = QColor(42, 187, 241);
        entry.first->setButtonStyle(style);
    }
    const QList<QPair<TLLabel*, const char*>> labels{{&m_titleLabel, "#titlewidget.title.label"},
                                                     {m_tipLabel, "#titlewidget.sysmsg.label"}};
    for (const auto& label : labels) {
        TLLabelStyle style = labelStyle(QLatin1String(label.second));
        style.font.fontsize = s(style.font.fontsize);
        label.first->setLabelStyle(style);
    }
}

// Does nothing when the parent is not the meeting window; the bar then gets none of these signals.
// For direct connections Qt calls the slots in the order they were connected, so on a change of
// chairman the file cabinet is told first, then the bar, then the summary.
void TitleWidget::connectWindow(QWidget* parent)
{
    auto* window = qobject_cast<IxoMeeting*>(parent);
    if (!window)
        return;
    connect(window, &IxoMeeting::sig_OnFileChange, m_fileCabinet, &FileCabinetWidget::OnFileChange);
    connect(window, &IxoMeeting::sig_CheckMeetingComplete, m_inviteWidget, &inviteWidget::onMeetingInfo);
    connect(window, &IxoMeeting::sig_OnChairManChange, m_fileCabinet, &FileCabinetWidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_OnChairManChange, this, &TitleWidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_onServerRecordChange, this, &TitleWidget::OnServerRecordChange);
    connect(window, &IxoMeeting::sig_OnConnect, this, &TitleWidget::OnConnect);
    connect(window, &IxoMeeting::sig_OnConnect, m_fileCabinet, &FileCabinetWidget::OnConnect);
    connect(window, &IxoMeeting::sig_CheckMeetingComplete, this, &TitleWidget::OnInitModule);
    connect(window, &IxoMeeting::unReadCountChange, this, &TitleWidget::setUnReadCount);
    connect(window, &IxoMeeting::sig_addSysTipMsg, this, &TitleWidget::showSysTip);
    connect(window, &IxoMeeting::sig_clearData, this, &TitleWidget::OnClearData);
    connect(window, &IxoMeeting::changeTabName, this, &TitleWidget::onChangeTabName);
    connect(window, &IxoMeeting::sig_feedBack, m_summaryWidget, &SummaryWidget::OnFeedBack);
    connect(window, &IxoMeeting::sig_OnChairManChange, m_summaryWidget, &SummaryWidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_OnConnect, m_summaryWidget, &SummaryWidget::OnConnect);
    connect(window, &IxoMeeting::sig_OnUserOut, m_summaryWidget, &SummaryWidget::OnUserOut);
    connect(window, &IxoMeeting::sig_uploadProgress, m_fileCabinet, &FileCabinetWidget::OnDocumentProgress);
    connect(window, &IxoMeeting::sig_uploadComplete, m_fileCabinet, &FileCabinetWidget::OnDocumentReady);
    connect(window, &IxoMeeting::sig_uploadFailed, m_fileCabinet, &FileCabinetWidget::OnDocumentFailed);
    connect(window, &IxoMeeting::sig_getStorageSizeResult, m_fileCabinet, &FileCabinetWidget::OnGetStorageSizeAck);
}

void TitleWidget::updateSettingWidget()
{
    // The settings window exists only after its button was first clicked; before that there is
    // nothing to refresh.
    if (m_settingWidget)
        m_settingWidget->updateSettings();
}

void TitleWidget::onBtnClickSign(bool)
{
    // Encoding keeps the id in one piece within the address: an id of "a&b" is sent as "a%26b".
    const QString meetingId = QString::fromLatin1(QUrl::toPercentEncoding(getMeetingId()));
    NetWorker::fetch(getWebBaseUrl() + WebApi::kSignQrCodePage + meetingId, this,
                     [this](QNetworkReply* reply) { onSignInCodeReply(reply); });
}

// Runs when the web server has answered. A network error, an empty body or a body that does not
// parse as an object ends here with no pop-up shown.
void TitleWidget::onSignInCodeReply(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qDebug("translate error = %d", int(reply->error()));
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        qDebug("translate data = null ");
        return;
    }
    QVariantMap answer;
    if (!JsonReply::parseObject(body, &answer))
        return;
    // Only the text "0" means a sign-in activity; the number 0 does not.
    const QVariant result = answer.value(QStringLiteral("result"));
    // The type is tested as well because toString alone would turn the number 0 into the same
    // text.
    const bool hasCode = result.type() == QVariant::String && result.toString() == QLatin1String("0");
    // Centres the pop-up under the button: a button 80 wide and a pop-up 200 wide give an offset
    // of -60, so it starts 60 pixels left of the button's left edge, with its top at the button's
    // bottom edge.
    m_signInCode->move(m_signButton->mapToGlobal(
        QPoint((m_signButton->width() - m_signInCode->width()) / 2, m_signButton->height())));
    m_signInCode->showSignInCode(hasCode,
                                 hasCode ? JsonReply::toText(answer.value(QStringLiteral("qrCode"))) : QString());
}

// Takes a widget to show at the left end of the bar, or null to stop placing one. Qt hides a
// widget when its parent changes, hence the show call. The earlier widget is neither hidden nor
// deleted here.
void TitleWidget::setLeftWidget(QWidget* widget)
{
    m_leftWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    resizeEvent(nullptr);
}

// ---------------------------------------------------------------------------
// Showing and enabling

void TitleWidget::OnInitModule()
{
    // Role 2 gets the layout and chat buttons, the other roles get settings and, if switched on,
    // the summary. Settings and chat therefore never show together, which lets layoutRightSlot
    // give both the same place.
    const int t = getUserType();
    m_layoutButton->setVisible(t == 2);
    m_chatButton->setVisible(t == 2);
    m_titleLabel.setVisible(t == 2 || isVersionType01());
    m_inviteButton->setVisible(isFeatureSwitch04());
    m_summaryButton->setVisible(isFeatureSwitch32() && t != 2);
    m_fileCabinetButton->setVisible(isFeatureSwitch09());
    m_settingsButton->setVisible(t != 2);
    m_recordButton->hide();
    if (isVersionType01()) {
        TLLabelStyle style = labelStyle(QStringLiteral("#titlewidget.title.label.gray"));
        m_titleLabel.setLabelStyle(style);
        m_titleLabel.setText(getMeetingId());
        m_boardLabel.show();
    }
    // Showing or hiding a button does not resize the bar, so the layout has to be run by hand. The
    // null event is fine because resizeEvent does not use its argument.
    resizeEvent(nullptr);
}

// Success enables the buttons. With any other result the user picker is closed, but the buttons
// keep their state; disabling them is the work of OnClearData.
void TitleWidget::OnConnect(QString result, int)
{
    if (result == QLatin1String(kConnectSuccess)) {
        for (TLButton* button : captionedButtons())
            button->setEnabled(true);
        return;
    }
    closeUserPicker();
}

void TitleWidget::OnClearData()
{
    for (TLButton* button : captionedButtons())
        button->setEnabled(false);
    m_fileCabinet->clearFileList();
}

void TitleWidget::setUnReadCount(int count)
{
    // Two digits are the most the badge shows: 120 unread messages appear as 99.
    count = std::min(count, 99);
    // The badge belongs to the chat button, so it stays away while that button is hidden, whatever
    // the count.
    if (m_chatButton->isHidden() || count <= 0) {
        m_unreadBadge.hide();
        m_unreadBadge.setText(QString());
        return;
    }
    m_unreadBadge.setText(QString::number(count));
    m_unreadBadge.show();
}

// ---------------------------------------------------------------------------
// Layout

void TitleWidget::layoutWindowButtons(int* x)
{
    const int h = height();
    // Leaves in *x the left edge for the next button of this size. At scale 1 and a width of 1000,
    // close sits at 968 and *x becomes 938. Maximize takes 938 and minimize 908, leaving 878; if
    // both are hidden, *x stays 938.
    m_closeButton->setGeometry(width() - s(32), (h - s(20)) / 2, s(20), s(20));
    *x = m_closeButton->x() - m_closeButton->width() - s(10);
    for (TLButton* button : {m_maxButton, m_minButton}) {
        if (button->isHidden())
            continue;
        button->setGeometry(*x, (h - s(20)) / 2, s(20), s(20));
        *x -= button->width() + s(10);
    }
}

// Places settings or chat, whichever is shown, and returns the left edge that layoutLeftwards goes
// on from. The slot is taken off x even when both are hidden.
int TitleWidget::layoutRightSlot(int x)
{
    const int y = (height() - s(30)) / 2;
    x -= s(75);
    if (!m_settingsButton->isHidden()) {
        // A caption that needs more room grows to the left. At scale 1 with x at 803, a button
        // needing 100 moves to 783 and is 100 wide, so its right edge stays at 883.
        const int w = std::max(s(80), m_settingsButton->widthForWholeText());
        x -= w - s(80);
        m_settingsButton->setGeometry(x, y, w, s(30));
    } else if (!m_chatButton->isHidden()) {
        m_chatButton->setGeometry(x, y, s(95), s(30));
        // The badge starts 15 scaled pixels before the chat button's right edge and so overlaps
        // its corner.
        m_unreadBadge.setGeometry(x + s(95) - s(15), y, s(18), s(18));
    }
    return x;
}

void TitleWidget::layoutLeftwards(int x)
{
    const int y = (height() - s(30)) / 2;
    // Listed from right to left as they appear on the bar. The first number is the least distance
    // the position moves left, the second the least width of the button.
    const QList<std::tuple<TLButton*, int, int>> items{
        {m_layoutButton, 84, 95}, {m_inviteButton, 64, 80},      {m_signButton, 64, 80},
        {m_fileCabinetButton, 75, 95}, {m_recordButton, 75, 95}, {m_summaryButton, 75, 95},
        {m_spareButton, 75, 95}};
    for (const auto& item : items) {
        TLButton* button = std::get<0>(item);
        if (button->isHidden())
            continue;
        // The widths suit the Chinese captions; a longer one gets the room it
        // needs, without overlapping its neighbour.
        const int needed = button->widthForWholeText();
        const int w = std::max(s(std::get<2>(item)), needed);
        // With x at 803 and scale 1, a layout button needing 70 goes to 719 and is 95 wide; one
        // needing 110 goes to 693 and is 110 wide.
        const int at = x - std::max(s(std::get<1>(item)), needed);
        button->setGeometry(at, y, w, s(30));
        if (button != m_spareButton)
            x = at;
    }
}

// The three layout steps form a chain: each one hands on the x where the next begins, so their
// order cannot change.
void TitleWidget::resizeEvent(QResizeEvent*)
{
    // The parent is checked because the widget may have been moved into another one since
    // setLeftWidget; its position would then be for others to set.
    if (m_leftWidget && m_leftWidget->parentWidget() == this)
        m_leftWidget->move(20, (height() - m_leftWidget->height()) / 2);
    int x = 0;
    layoutWindowButtons(&x);
    layoutLeftwards(layoutRightSlot(x));
    m_titleLabel.setGeometry((width() - s(150)) / 2, (height() - s(40)) / 2, s(150), s(40));
    m_boardLabel.setGeometry(s(15), (height() - s(40)) / 2, s(250), s(40));
}

// ---------------------------------------------------------------------------
// Window control

bool TitleWidget::windowControlAllowed(const QMouseEvent* event) const
{
    return !isHardware() && event->button() == Qt::LeftButton;
}

void TitleWidget::mousePressEvent(QMouseEvent* event)
{
    if (!windowControlAllowed(event))
        return;
    // Both positions are in screen coordinates. The window moves under the cursor during a drag,
    // so positions relative to the bar would shift along with it.
    m_windowPositionAtPress = window()->pos();
    m_pressPosition = event->globalPos();
    m_dragging = true;
}

void TitleWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button while the left one is held does not end the drag.
    if (windowControlAllowed(event))
        m_dragging = false;
}

void TitleWidget::mouseMoveEvent(QMouseEvent* event)
{
    // During a move Qt reports the held buttons in buttons(); button() is empty then. Without
    // m_dragging, a move whose press the bar never accepted would make the window jump to a stale
    // position.
    if (!m_dragging || isHardware() || !(event->buttons() & Qt::LeftButton))
        return;
    // Measured from the press and not from the last move, so rounding or skipped events do not add
    // up. A window at (100, 100), pressed at (300, 110) with the cursor now at (340, 130), goes to
    // (140, 120).
    m_lastMoveTarget = m_windowPositionAtPress + (event->globalPos() - m_pressPosition);
    window()->move(m_lastMoveTarget);
}

void TitleWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!windowControlAllowed(event))
        return;
    IxoMeeting* meeting = mainWindowOf(this);
    QWidget* top = window();
    // A full-screen meeting is left as it is: neither maximized nor restored by a double click.
    if (meeting && meeting->isFullScreen())
        return;
    if (!top->isMaximized()) {
        top->showMaximized();
    } else {
        top->showNormal();
        // Called after showNormal, so this does not happen while the window is still maximized.
        if (meeting)
            meeting->saveCurrentRect();
    }
}

void TitleWidget::onBtnClickCloseWidget(bool)
{
    window()->close();
}

void TitleWidget::onBtnClickMinWidget(bool)
{
    window()->showMinimized();
}

void TitleWidget::onBtnClickMaxAndNormalWidget(bool)
{
    QWidget* top = window();
    if (!top->isMaximized()) {
        top->showMaximized();
        return;
    }
    top->showNormal();
    IxoMeeting* meeting = mainWindowOf(this);
    if (!isVersionType01() || !meeting)
        return;
    // Reached only on the way back from maximized and only for version type 01. These minimum
    // sizes keep the side areas at least 250 wide in the smaller window.
    if (QWidget* video = meeting->getVideoAreaWidget())
        video->setMinimumSize(250, 375);
    if (QWidget* bar = meeting->getAVControlWidget())
        bar->setMinimumWidth(250);
    if (QWidget* side = meeting->getMenuArea())
        side->setMinimumWidth(250);
}

// ---------------------------------------------------------------------------
// Pop-ups and the other buttons

void TitleWidget::togglePopUp(QWidget* popUp, TLButton* button, int shiftLeft)
{
    // Shows the pop-up under its button, or hides it if it is already open, so a second click
    // closes it. shiftLeft moves it further left by that many unscaled pixels. The layout pop-up
    // may still be null when the others are hidden.
    if (auto* anomaly = qobject_cast<AnomalyWidget*>(popUp))
        anomaly->setAnchorWidget(button);
    if (popUp->isVisible()) {
        popUp->hide();
        return;
    }
    // One pop-up of the title bar at a time.
    for (QWidget* other : {static_cast<QWidget*>(m_fileCabinet), static_cast<QWidget*>(m_inviteWidget),
                           static_cast<QWidget*>(m_layoutWidget)})
        if (other && other != popUp)
            other->hide();
    // A button 80 wide with a pop-up 300 wide and a shift of 3 gives (80 - 300) / 2 - 3 = -113
    // from the button's left edge.
    const QPoint wanted =
        button->mapToGlobal(QPoint((button->width() - popUp->width()) / 2 - shiftLeft, button->height()));
    const QPoint at = keptOnScreen(wanted, popUp->size(), button);
    popUp->move(at);
    // A pop-up pushed back onto the screen still points at its button; one
    // in its own place points from its middle.
    if (auto* anomaly = qobject_cast<AnomalyWidget*>(popUp))
        anomaly->pointArrowAt(at == wanted ? -1 : button->mapToGlobal(button->rect().center()).x() - at.x());
    popUp->show();
    popUp->raise();
}

// Corrects only the horizontal position. The screen is the one that holds the button's centre, so
// with several screens the pop-up stays beside its button. With no screen at all the position is
// returned as it came.
QPoint TitleWidget::keptOnScreen(QPoint at, QSize size, const QWidget* button)
{
    QScreen* screen = QGuiApplication::screenAt(button->mapToGlobal(button->rect().center()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return at;
    const QRect room = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a pop-up
    // 300 wide wanted at 1750 moves to 1920 - 300 = 1620. If it is wider than the screen, the left
    // edge wins.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
    return at;
}

void TitleWidget::onBtnClickFileCabinet(bool)
{
    togglePopUp(m_fileCabinet, m_fileCabinetButton, 0);
}

void TitleWidget::onBtnClickInvite(bool)
{
    togglePopUp(m_inviteWidget, m_inviteButton, 3);
}

void TitleWidget::onBtnClickLayout(bool)
{
    if (!m_layoutWidget)
        m_layoutWidget = new LayoutWidget(nullptr);
    // The arrow is put at the middle before togglePopUp runs, which may then move it if the pop-up
    // is pushed back from the screen's edge.
    if (!m_layoutWidget->isVisible())
        m_layoutWidget->setArrow(0, m_layoutWidget->width() / 2, 5);
    togglePopUp(m_layoutWidget, m_layoutButton, 0);
}

void TitleWidget::onBtnClickSettingWidget(bool)
{
    // Created on the first click and then reused, so later clicks show the same window again.
    if (!m_settingWidget)
        m_settingWidget = new SettingWidget(parentWidget());
    PopUpStacking::makeTransientFor(m_settingWidget, this);
    m_settingWidget->show();
}

void TitleWidget::onBtnClickSummary(bool)
{
    PopUpStacking::makeTransientFor(m_summaryWidget, this);
    m_summaryWidget->show();
    m_summaryWidget->raise();
}

void TitleWidget::onBtnClickChar(bool)
{
    m_chatButton->setChecked(true);
    // The signal is emitted on the window object, so whoever opens the chat connects to the window
    // and not to this bar.
    if (IxoMeeting* meeting = mainWindowOf(this))
        emit meeting->signal_OnPopChat(true);
}

void TitleWidget::onBtnClickGE(bool)
{
}

// ---------------------------------------------------------------------------
// System tips and the board label

void TitleWidget::showSysTip(QString tip)
{
    m_tipLabel->setText(tip);
    const int textWidth = QFontMetrics(m_tipLabel->font()).horizontalAdvance(tip);
    // The text gets at least 150 pixels plus 20 for margins, and the whole at most 400. A text of
    // 80 gives 170; one of 600 would give 620, is cut to 400 and wraps.
    const int w = std::min(std::max(textWidth, 150) + 20, 400);
    const int x = (width() - w) / 2 - 45;
    const int h = height();
    // The label starts one bar height above the bar, out of sight, and slides down to 0 in half a
    // second.
    m_tipLabel->setGeometry(x, -h, w, h);
    m_tipLabel->show();
    m_tipLabel->raise();
    auto* slide = new QPropertyAnimation(m_tipLabel, "pos", m_tipLabel);
    slide->setDuration(500);
    slide->setStartValue(QPoint(x, -h));
    slide->setEndValue(QPoint(x, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // Starting a running timer begins it anew, so a second tip gets its full three seconds even if
    // the first was about to leave. The time includes the half second of sliding in.
    m_tipTimer.start(3000);
}

void TitleWidget::hideSysTip()
{
    auto* slide = new QPropertyAnimation(m_tipLabel, "pos", m_tipLabel);
    slide->setDuration(500);
    // Starts from where the label is now, so a tip that has not reached its place does not jump.
    slide->setStartValue(m_tipLabel->pos());
    // The label is not hidden but parked above the bar's top edge, where the parent clips it.
    // showSysTip brings it back from there.
    slide->setEndValue(QPoint(m_tipLabel->x(), -height()));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TitleWidget::onChangeTabName(QString name)
{
    // The tool tip keeps the full name, since the label below may show only its beginning.
    m_boardLabel.setToolTip(name.toHtmlEscaped());
    const QFontMetrics metrics(m_boardLabel.font());
    const int room = m_boardLabel.width();
    // Measured against the label's present width: in a label 250 wide, a name of 300 is cut and
    // ends in an ellipsis, while one of 200 is shown whole.
    m_boardLabel.setText(metrics.horizontalAdvance(name) >= room ? metrics.elidedText(name, Qt::ElideRight, room) : name);
}

// ---------------------------------------------------------------------------
// Server recording

void TitleWidget::setRecordState(bool on)
{
    // Changes only the button. Starting or stopping a recording and keeping m_pushing right is
    // left to the callers.
    m_recordButton->setText(on ? LngTexts::lng_title_serverrecording : LngTexts::lng_title_serverrecord);
    m_recordButton->setCheckable(true);
    m_recordButton->setChecked(on);
    m_recordButton->setCheckable(false);
}

void TitleWidget::OnServerRecordChange(bool on, int, int)
{
    setRecordState(on);
}

void TitleWidget::startRecordingFocus()
{
    IxoMeeting* meeting = mainWindowOf(this);
    if (!meeting)
        return;
    // Records whoever has the focus now. onRecordMenu calls this only when there is a focus user;
    // without one it opens the user picker.
    meeting->startServerRecord(meeting->getFocusUserId(), meeting->getFocusVideoId());
    setRecordState(true);
}

void TitleWidget::OnChairManChange(int previous, int current)
{
    // With this switch off, a change of chairman has no effect on recording or on the bar's
    // layout.
    if (!isFeatureSwitch30())
        return;
    IxoMeeting* meeting = mainWindowOf(this);
    const int own = getMyUserId();
    // When the own user becomes chairman and the second switch is on, server recording starts by
    // itself. A recording that is already running is not started again; it only gets a focus if
    // none is set.
    if (meeting && current == own && isFeatureSwitch31()) {
        const bool hasFocus = meeting->getFocusUserId() != 0;
        if (!meeting->isServerRecording()) {
            if (!hasFocus)
                meeting->setFocusVideo(own, 0, true);
            // Reads the focus back from the window, so the own video has to be made the focus
            // first when nobody had it.
            meeting->startServerRecord(meeting->getFocusUserId(), meeting->getFocusVideoId());
            setRecordState(true);
        } else if (!hasFocus) {
            meeting->setFocusVideo(own, 0, true);
        }
    }
    // Concerns a chairman who loses the role while pushing: the push goes on unless the question
    // is answered with yes, which comes back as 1.
    if (current != own && previous == own && m_pushing) {
        if (MessageBoxes::ask(nullptr, QStringLiteral("失去主席，是否停止录制"), true) == 1) {
            m_pushProcess->kill();
            m_pushing = false;
            setRecordState(false);
        }
    }
    if (current == own)
        setRecordState(m_pushing);
    resizeEvent(nullptr);
}

void TitleWidget::onRecordMenu(int action)
{
    IxoMeeting* meeting = mainWindowOf(this);
    if (!meeting)
        return;
    // Actions 0 and 2 both start a recording, 1 stops it, and any other number is ignored. A start
    // needs a focus user; if there is none, the user is asked to pick one and onUserPicked starts
    // the recording.
    if (action == 0 || action == 2) {
        if (meeting->getFocusUserId() != 0)
            startRecordingFocus();
        else
            openUserPicker();
    } else if (action == 1) {
        meeting->stopServerRecord();
        setRecordState(false);
    }
}

void TitleWidget::openUserPicker()
{
    // Only one picker at a time; m_userPicker stays set until closeUserPicker clears it.
    if (m_userPicker)
        return;
    m_userPicker = new userlistwidget(nullptr, true, 32);
    PopUpWindow* popUp = PopUpWindow::popUp(m_userPicker, LngTexts::lng_title_selectusertitle, true);
    popUp->setTitleColor(Qt::white);
    popUp->setTitleFontSize(s(14));
    popUp->setTitleBackground(QColor(42, 178, 241));
    popUp->setModal(true);
    popUp->resize(s(280), s(525));
    // Closing the window by its own controls takes the same path as a successful pick, so the
    // pointer, the window and the list are always released together.
    connect(popUp, qOverload<bool>(&GeneralDialog::close), this, [this] { closeUserPicker(); });
    connect(m_userPicker, &userlistwidget::sig_selectUser, this, &TitleWidget::onUserPicked);
    popUp->show();
}

// Can be called at any time, also with no picker open. It may run inside a signal of the pop-up or
// of the picker itself, which is why both are released with deleteLater rather than deleted at
// once.
void TitleWidget::closeUserPicker()
{
    if (!m_userPicker)
        return;
    userlistwidget* picker = m_userPicker;
    // Cleared before anything is closed, so a second call that comes in through the pop-up's close
    // signal returns at the top.
    m_userPicker = nullptr;
    PopUpWindow* popUp = PopUpWindow::findFor(picker);
    if (popUp) {
        // The list is taken out of the window first. As its child it would be destroyed along with
        // the window, and it is still used and released separately below.
        popUp->setContentWidget(nullptr);
        picker->setParent(nullptr);
        popUp->hide();
        popUp->deleteLater();
    }
    picker->clearUserlistWidget();
    picker->deleteLater();
}

void TitleWidget::onUserPicked(int userId, int videoId)
{
    SharedRef<CUser> user = getUserById(userId);
    // The user may have left between the list being drawn and the click; the picker then stays
    // open.
    if (!user)
        return;
    // Somebody without video cannot be recorded, so the hint appears in the open picker and
    // another user can be chosen.
    if (!user->HasVideo()) {
        if (PopUpWindow* popUp = PopUpWindow::findFor(m_userPicker))
            popUp->setHintText(LngTexts::lng_camera_tip, QColor(255, 0, 0));
        return;
    }
    closeUserPicker();
    if (IxoMeeting* meeting = mainWindowOf(this)) {
        meeting->setFocusVideo(userId, videoId, true);
        // Takes the picked ids directly instead of reading the focus back from the window.
        meeting->startServerRecord(userId, videoId);
    }
    setRecordState(true);
}

// ---------------------------------------------------------------------------
// Live push streaming

void TitleWidget::onBtnClickRecord(bool)
{
    // Lets the next push report its start again; reportStart runs once for each time this is
    // cleared.
    m_startReported = false;
    // The button works as a switch: during a push a click only stops it. kill() does not wait for
    // the end, so on_error and on_finished may follow later and set the same state again.
    if (m_pushing && m_pushProcess) {
        m_pushProcess->kill();
        m_pushing = false;
        setRecordState(false);
        return;
    }
    if (getThirdId() == 0) {
        MessageBoxes::ask(nullptr, QStringLiteral("该功能需要登录"), false);
        return;
    }
    auto* dialog = new QueryLiveParamDlg();
    dialog->show();
    // The push starts when the dialog closes, with whatever its page has filled in by then.
    // startLivePush also disposes of the dialog.
    connect(dialog, qOverload<bool>(&GeneralDialog::close), this, [this, dialog] { startLivePush(dialog); });
}

void TitleWidget::startLivePush(QueryLiveParamDlg* dialog)
{
    const MyWebKit& page = dialog->scriptObject();
    // The three texts are copied first because the script object belongs to the dialog, which is
    // released just below.
    const QString pushAddress = page.rtmpUrl();
    const QString reportAddress = page.url();
    const QString reportData = page.paramJson();
    dialog->hide();
    dialog->deleteLater();
    // A dialog closed without a push address means there is nothing to start, and no message is
    // shown.
    if (pushAddress.isEmpty())
        return;

    // Without a session or audio device this keeps its default values, and the command is built
    // from those.
    LivePushCommand::Devices devices;
    CMeetingSession* session = getMeetingSession();
    if (AudioDevice* audio = session ? session->GetAudioDevice() : nullptr) {
        devices.hasDevice = true;
        devices.microphoneCount = audio->GetMicCount();
        devices.speakerCount = audio->GetSpeakerCount();
        if (devices.microphoneCount > 0) {
            devices.selectedMicrophone = LivePushCommand::microphoneIndex(getCurrentMicIndex(), devices.microphoneCount);
            char name[256] = {0};
            audio->GetMicName(devices.selectedMicrophone, name);
            // Forces an end into the buffer, so that a name filling all 256 bytes is still read as
            // a terminated text of at most 255.
            name[sizeof name - 1] = 0;
            devices.microphoneName = QString::fromUtf8(name);
        }
    }
    const LivePushCommand command(LivePushCommand::Settings::fromConfig(), devices,
                                  CaptureSources(CaptureSources::detect()));
    QStringList arguments;
    QString error;
    // The exact reason goes to the log, while the user sees a general message. Nothing has changed
    // at this point, so m_pushing and the button need no repair.
    if (!command.arguments(pushAddress, &arguments, &error)) {
        qWarning().noquote() << "Live push not started:" << error;
        MessageBoxes::ask(nullptr, QStringLiteral("启动推流失败"), false);
        return;
    }
    // A process killed a moment ago may not have ended yet.
    if (m_pushProcess->state() != QProcess::NotRunning)
        m_pushProcess->waitForFinished(3000);
    m_pushProcess->start(LivePushCommand::programPath(), arguments, QIODevice::ReadWrite);
    // Waits up to ten seconds for the program to start, during which the interface does not
    // respond. m_pushing is set only after success.
    if (!m_pushProcess->waitForStarted(10000)) {
        MessageBoxes::ask(nullptr, QStringLiteral("启动推流失败"), false);
        return;
    }
    // Kept for reportStart, which runs later, when the process writes its first progress line.
    m_startReportAddress = reportAddress;
    m_startReportData = reportData;
    m_pushing = true;
    setRecordState(true);
}

// Leaves the record button alone; on_finished resets it once the process has really ended. endPush
// below resets it at once.
void TitleWidget::stopLivePush()
{
    if (m_pushing && m_pushProcess) {
        m_pushProcess->kill();
        m_pushing = false;
    }
}

void TitleWidget::endPush()
{
    m_pushProcess->kill();
    m_pushing = false;
    setRecordState(false);
}

void TitleWidget::on_readoutput()
{
    qDebug() << processText(m_pushProcess->readAllStandardOutput());
}

// ffmpeg writes its progress and its errors alike to standard error, so this slot tells both apart
// by their words.
void TitleWidget::on_readerror()
{
    const QString text = processText(m_pushProcess->readAllStandardError());
    if (text.contains(QLatin1String("Error"))) {
        const QRect desk = QApplication::primaryScreen()->availableGeometry();
        m_pushErrorBox.setMaximumWidth(500);
        m_pushErrorBox.setMaximumHeight(desk.height() - 100);
        m_pushErrorBox.setTitleBackground(Qt::white);
        // The box shows rich text: ffmpeg's words are escaped.
        m_pushErrorBox.setText(m_pushErrorBox.text() + QStringLiteral("<br>==============================<br>")
                               + text.toHtmlEscaped());
        m_pushErrorBox.hideCancelButton();
        m_pushErrorBox.setModal(false);
        m_pushErrorBox.show();
        // Placed after show(), when the box has its final size: on a desktop 1920 wide, a box 500
        // wide goes to 960 - 250 = 710.
        m_pushErrorBox.move(desk.width() / 2 - m_pushErrorBox.width() / 2, desk.height() / 2 - m_pushErrorBox.height() / 2);
        endPush();
    }
    // "frame=" begins ffmpeg's progress line, so it shows that pictures are being processed and
    // not merely that the program runs. The flag keeps the many lines that follow from reporting
    // again.
    if (!m_startReported && text.contains(QLatin1String("frame="))) {
        m_startReported = true;
        reportStart();
    }
}

void TitleWidget::reportStart()
{
    const QUrl address(m_startReportAddress);
    // The address comes from the dialog's page, so the report is sent only if it is a web address
    // on the web server. Otherwise the push itself goes on without a report.
    if (!isWebUrl(m_startReportAddress) || !isWebServerAddress(address)) {
        qWarning().noquote() << "Live push: start report not sent; the address is not on the web server";
        return;
    }
    auto* worker = new NetWorker(this);
    // The answer is only logged or parsed and has no effect on the push. The worker releases
    // itself after its one reply; until then it belongs to the bar and goes with it.
    connect(worker, &NetWorker::finished, worker, [worker](QNetworkReply* reply) {
        if (reply->error() != QNetworkReply::NoError) {
            qDebug("translate error = %d", int(reply->error()));
        } else {
            const QByteArray body = reply->readAll();
            QVariantMap ignored;
            if (body.isEmpty())
                qDebug() << "translate data = null ";
            else
                JsonReply::parseObject(body, &ignored);
        }
        reply->deleteLater();
        worker->deleteLater();
    });
    // The page's text may hold "+", "%" or "&": each reaches the server as it is.
    worker->post(m_startReportAddress, FormBody().add(QStringLiteral("data"), m_startReportData).toByteArray());
}

void TitleWidget::on_error(QProcess::ProcessError error)
{
    qDebug() << "live push process error = " << error;
    // A push that never started or crashed is no longer running.
    if (error == QProcess::FailedToStart || error == QProcess::Crashed) {
        m_pushing = false;
        setRecordState(false);
    }
}

// Runs however the process came to its end, including when ffmpeg stops by itself, so the button
// does not go on showing a push that is over.
void TitleWidget::on_finished(int exitCode, QProcess::ExitStatus)
{
    qDebug() << "live push process finished, exit code = " << exitCode;
    m_pushing = false;
    setRecordState(false);
}
