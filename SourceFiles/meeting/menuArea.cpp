/*
 * Builds the meeting window's side panel and routes events between the main window, the panels it
 * holds and its own buttons. The constructor wires the signals and adds a first set of tabs;
 * OnInitModule later rebuilds them by feature switch, and resizeEvent lays everything out by hand.
 * The tab indexes are shared state: -1 means the tab is absent, and the counters then leave it
 * alone. m_currentPopup names the panel covering the tabs, and while it is set the attendee count
 * and unread badge are suppressed. Recording runs through recordClicked, which drives the session,
 * the one-second timer and the clock label together.
 */
#include "menuArea.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "collab/ChatWidget.h"
#include "collab/DocListWidget.h"
#include "collab/moderatorCtlWidget.h"
#include "collab/userlistwidget.h"
#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "meeting/FunctionWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/LayoutWidget.h"
#include "meeting/PanelLook.h"
#include "meeting/WindowTitleLogo.h"
#include "meeting/applyChairmanWidget.h"
#include "tlui/stylelookup.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>

namespace {

// Gives a picture-only button: the state colors are transparent, so just the pictures show. The
// arguments run normal, hovered, checked, checked and hovered. Buttons that are not checkable pass
// empty names for the last two.
TLButtonStyle roundButtonStyle(const QString& normal, const QString& over, const QString& checked,
                               const QString& checkedOver)
{
    // An empty name becomes a null pixmap without asking for a picture at all.
    auto picture = [](const QString& name) {
        return name.isEmpty() ? QPixmap() : PanelLook::pictureOfHeight(name, 22);
    };
    const TLStateColors none(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                             Qt::transparent);
    return TLButtonStyle(none, none, TLFontStyle(12, false), Qt::transparent, 2, 0, Qt::transparent,
                         PanelLook::statePictures(picture(normal), picture(over), picture(checked),
                                                  picture(checkedOver)));
}

// The unread badge and the speak-request dot: red with white text.
TLButtonStyle redMarkStyle(double fontSize, int radius, int borderWidth)
{
    // The same color in each state keeps the marks from reacting to the mouse.
    const TLStateColors red(Qt::red, Qt::red, Qt::red, Qt::red, Qt::red);
    const TLStateColors white(Qt::white, Qt::white, Qt::white, Qt::white, Qt::white);
    // Only the font size is scaled here; radius and border width go in as given. The radius is
    // half the mark's unscaled side, 9 for the 18 pixel badge and 5 for the 10 pixel dot, which
    // makes both round. A border width of 0 also turns the border color transparent.
    return TLButtonStyle(red, white, TLFontStyle(scaledPixels(fontSize), false), Qt::red, radius, borderWidth,
                         borderWidth ? QColor(Qt::red) : QColor(Qt::transparent));
}

TLStatePixmaps tabIcons(const QString& normal, const QString& checked)
{
    const QPixmap off = PanelLook::pictureOfHeight(normal, 18);
    const QPixmap on = PanelLook::pictureOfHeight(checked, 18);
    // Hovering reuses the picture of the current state, so a tab's icon changes only when the tab
    // is selected or left.
    return PanelLook::statePictures(off, off, on, on);
}

} // namespace

// The panels start as children of this widget, and the tabs take three of them as pages in the
// body. The signals are connected before the tabs are filled.
menuArea::menuArea(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(231, 238, 244), 0, 0, Qt::transparent)),
      m_userList(new userlistwidget(this, false, 0)),
      m_docList(new DocListWidget(this)),
      m_chat(new ChatWidget(this)),
      m_function(new FunctionWidget(this)),
      m_titleLogo(new WindowTitleLogo(this)),
      m_layoutButton(this,
                     roundButtonStyle(QStringLiteral("#layout_button-1"), QStringLiteral("#layout_button-2"),
                                      QString(), QString())),
      m_recordButton(this, roundButtonStyle(QStringLiteral("#record_start"), QStringLiteral("#record_hover"),
                                            QStringLiteral("#record_finish"), QStringLiteral("#record_finish"))),
      m_moderatorButton(this, roundButtonStyle(QStringLiteral("#applychairman_button-1"),
                                               QStringLiteral("#applychairman_button-2"), QString(), QString())),
      m_unreadBadge(this, redMarkStyle(9, 9, 1), QStringLiteral("0")),
      m_speakDot(this, redMarkStyle(6, 5, 0)),
      m_moderator(new moderatorCtlWidget(this)),
      m_recordTimer(new QTimer(this)),
      m_clockLabel(new TLLabel(this, labelStyle(QStringLiteral("#historymessage.label")))),
      m_tabs(this, tabStyle(QStringLiteral("#general.tab")))
{
    m_moderator->hide();
    m_unreadBadge.hide();
    m_clockLabel->hide();
    // Qt must know these types by name to carry them as arguments through queued connections, so
    // they are registered before any connection is made.
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<TLVariant>("TLVariant");
    qRegisterMetaType<MeetingFile>("MeetingFile");
    qRegisterMetaType<wb_file>("wb_file");
    connectMainWindow();
    connectPanels();

    // This full set of three tabs stands until OnInitModule clears it and adds back the ones the
    // feature switches allow.
    m_tabs.setTabSize(QSize(scaledPixels(80), scaledPixels(40)));
    m_userTab = addTab(m_userList, QStringLiteral("#tab_user-2"), QStringLiteral("#tab_user-1"),
                       LngTexts::lng_ixomeeting_userlist_tip);
    m_docTab = addTab(m_docList, QStringLiteral("#tab_doc-2"), QStringLiteral("#tab_doc-1"),
                      LngTexts::lng_ixomeeting_doclist_tip);
    m_chatTab = addTab(m_chat, QStringLiteral("#tab_chat-2"), QStringLiteral("#tab_chat-1"),
                       LngTexts::lng_ixomeeting_chat_tip);
    m_unreadBadge.setFixedSize(scaledPixels(18), scaledPixels(18));
    m_tabs.setTabCornerWidget(m_chatTab, &m_unreadBadge);

    m_layoutButton.setToolTip(LngTexts::lng_ixomeeting_layout_tip);
    m_recordButton.setToolTip(LngTexts::lng_ixomeeting_startrecord_tip);
    m_moderatorButton.setToolTip(LngTexts::lng_ixomeeting_applychairman_tip);
    // Only the record button holds a checked state, which stands for a running recording and
    // selects its finish picture.
    m_recordButton.setCheckable(true);
    m_clockLabel->setAlignment(Qt::AlignCenter);

    m_speakDot.hide();
    m_speakDot.setFixedSize(scaledPixels(10), scaledPixels(10));
    m_tabs.setTabCornerWidget(m_userTab, &m_speakDot);
    if (isVersionType01()) {
        setRowButtonsVisible(false);
        m_function->hide();
    }
}

menuArea::~menuArea()
{
    // The layout chooser has no parent and the chair request popup belongs to the parent widget,
    // so neither would go with this panel by itself. Both may still be null if never opened, which
    // delete accepts.
    delete m_recordTimer;
    delete m_clockLabel;
    delete m_applyChairman;
    delete m_layoutChooser;
    delete m_moderator;
    m_recording = false;
    // A popped-out panel lives in a window of its own: take it back so it
    // goes with the side panel.
    for (QWidget* panel : {static_cast<QWidget*>(m_chat), static_cast<QWidget*>(m_userList)}) {
        if (PopUpWindow::findFor(panel)) {
            panel->setParent(this);
            PopUpWindow::destroyFor(panel);
        }
    }
}

void menuArea::connectMainWindow()
{
    // The cast yields null for any other kind of parent, and then none of the connections below
    // are made, the recording timer's included.
    auto* window = qobject_cast<IxoMeeting*>(parentWidget());
    if (!window)
        return;
    userlistwidget* list = m_userList;
    DocListWidget* docs = m_docList;
    ChatWidget* chat = m_chat;
    FunctionWidget* function = m_function;
    connect(window, &IxoMeeting::sig_OnConnect, list, &userlistwidget::OnConnect);
    connect(window, &IxoMeeting::sig_OnConnect, function, &FunctionWidget::OnConnect);
    connect(window, &IxoMeeting::sig_OnConnect, m_titleLogo, &WindowTitleLogo::OnConnect);
    // The chat reads nothing of the connect result; it has no slot for it.
    connect(window, &IxoMeeting::sig_OnMicVolumeReport, list, &userlistwidget::sig_setMicvalue);
    connect(window, &IxoMeeting::sig_OnUserIn, list, &userlistwidget::OnUserIn);
    connect(window, &IxoMeeting::sig_OnUserOut, list, &userlistwidget::OnUserOut);
    connect(window, &IxoMeeting::sig_OnPresentComplete, list, &userlistwidget::OnPresentComplete);
    connect(window, &IxoMeeting::peerUpdated, list, &userlistwidget::onPeerUpdate);
    connect(window, &IxoMeeting::sig_OnChairManChange, list, &userlistwidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_OnChairManChange, docs, &DocListWidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_OnHostChange, function, &FunctionWidget::OnHostChange);
    connect(window, &IxoMeeting::sig_OnSpeakChange, function, &FunctionWidget::OnSpeakChange);
    connect(window, &IxoMeeting::sig_OnSpeakChange, this, &menuArea::OnSpeakChange);
    connect(window, &IxoMeeting::sig_OnLayoutChange, this, &menuArea::OnLayoutChange);
    connect(window, &IxoMeeting::sig_CheckMeetingComplete, this, &menuArea::OnInitModule);
    connect(window, &IxoMeeting::sig_shareWebResult, function, &FunctionWidget::shareWebResult);
    connect(window, &IxoMeeting::sig_shareMediaResult, function, &FunctionWidget::shareMediaResult);
    connect(window, &IxoMeeting::sig_shareAppResult, function, &FunctionWidget::shareAppResult);
    connect(window, &IxoMeeting::sig_OnReceiveTextMsg, chat, &ChatWidget::OnReceiveTextMsg);
    connect(window, &IxoMeeting::sig_OnUserIn, chat, &ChatWidget::OnUserIn);
    connect(window, &IxoMeeting::sig_OnUserOut, chat, &ChatWidget::OnUserOut);
    connect(window, &IxoMeeting::peerUpdated, chat, &ChatWidget::onPeerUpdate);
    connect(window, &IxoMeeting::sig_addSysTipMsg, chat, &ChatWidget::addSysTipMsg);
    connect(window, &IxoMeeting::sig_OnLocalDocsChange, docs, &DocListWidget::onDocsChange);
    connect(window, &IxoMeeting::sig_OnRemoteDocsChange, docs, &DocListWidget::onDocsChange);
    connect(window, &IxoMeeting::sig_OnLocalPageChange, docs, &DocListWidget::onPageChange);
    connect(window, &IxoMeeting::sig_OnRemotePageChange, docs, &DocListWidget::onPageChange);
    connect(window, &IxoMeeting::sig_OnLocalShowPageACK, docs, &DocListWidget::onPageChange);
    connect(window, &IxoMeeting::sig_OnHostChange, docs, &DocListWidget::OnHostChange);
    // Directly connected slots run in the order they were connected, so the chat tab is brought to
    // the front before the chat widget handles the request.
    connect(window, &IxoMeeting::signal_doChat, this, &menuArea::onChat);
    connect(window, &IxoMeeting::signal_doChat, chat, &ChatWidget::onChat);
    connect(list, &userlistwidget::userCountChange, this, &menuArea::setUserCount);
    connect(chat, &ChatWidget::unReadCountChange, this, &menuArea::setUnReadCount);
    connect(chat, &ChatWidget::unReadCountChange, window, &IxoMeeting::unReadCountChange);
    connect(window, &IxoMeeting::sig_OnChairManChange, this, &menuArea::OnChairManChange);
    connect(window, &IxoMeeting::signal_OnPopChat, this, &menuArea::OnPopChat);
    // The timer ticks once a second while a recording runs; recordClicked starts and stops it.
    connect(m_recordTimer, &QTimer::timeout, this, &menuArea::OnShowRecordTime);
    connect(window, &IxoMeeting::signal_OnTelStatus, m_moderator, &moderatorCtlWidget::setTelStatus);
    connect(window, &IxoMeeting::signal_StartLoopVideo, m_moderator, &moderatorCtlWidget::StartLoopVideo);
    connect(window, &IxoMeeting::signal_StopLoopVideo, m_moderator, &moderatorCtlWidget::StopLoopVideo);
    connect(window, &IxoMeeting::signal_HandsUp, m_moderator, &moderatorCtlWidget::HandsUpACK);
    connect(window, &IxoMeeting::sig_OnChairManChange, m_moderator, &moderatorCtlWidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_showIxoMeeting, this, &menuArea::OnShowIxoMeeting);
    connect(window, &IxoMeeting::sig_clearData, this, &menuArea::clearMenuAreaWidget);
    connect(window, &IxoMeeting::sig_clearData, list, &userlistwidget::clearUserlistWidget);
    connect(window, &IxoMeeting::sig_clearData, docs, &DocListWidget::clearDocListWidget);
    connect(window, &IxoMeeting::sig_clearData, function, &FunctionWidget::clearFuntionWidget);
    connect(window, &IxoMeeting::sig_clearData, chat, &ChatWidget::clearCharWidget);
    connect(window, &IxoMeeting::signal_OnShowUserList, this, &menuArea::OnShowUserList);
}

void menuArea::connectPanels()
{
    // Each click handler has a version with and one without an argument, so qOverload has to pick
    // the one that matches the signal.
    connect(&m_layoutButton, &TLButton::clicked, this, qOverload<bool>(&menuArea::layoutClicked));
    connect(&m_recordButton, &TLButton::clicked, this, qOverload<bool>(&menuArea::recordClicked));
    connect(&m_moderatorButton, &TLButton::clicked, this, qOverload<bool>(&menuArea::moderatorCtlClicked));
    connect(&m_tabs, &TLTabWidget::currentChanged, this, &menuArea::OnCurrentIndexChanged);
    connect(m_function, &FunctionWidget::shareDocument, this, &menuArea::onShareDocument);
    connect(m_docList, &DocListWidget::shareDocument, this, &menuArea::onShareDocument);
    // The connections above need only this panel's own widgets and hold under any parent; those
    // below need the main window.
    auto* window = qobject_cast<IxoMeeting*>(parentWidget());
    if (!window)
        return;
    connect(window, &IxoMeeting::sig_initTabWidget, this, &menuArea::OnInitTabWidget);
    connect(window, &IxoMeeting::sig_OnCameraChange, m_userList, &userlistwidget::OnCameraChange);
    connect(window, &IxoMeeting::sig_uploadProgress, m_docList, &DocListWidget::OnDocumentProgress);
    connect(window, &IxoMeeting::sig_uploadComplete, m_docList, &DocListWidget::OnDocumentReady);
    connect(window, &IxoMeeting::sig_uploadFailed, m_docList, &DocListWidget::OnDocumentFailed);
    connect(window, &IxoMeeting::sig_getOnlineNumACK, m_titleLogo, &WindowTitleLogo::OnGetOnlineNumACK);
    connect(window, &IxoMeeting::sig_getStorageSizeResult, m_docList, &DocListWidget::OnGetStorageSizeAck);
    connect(window, &IxoMeeting::sig_getStorageSizeResult, m_function, &FunctionWidget::OnGetStorageSizeAck);
    connect(window, &IxoMeeting::sig_GetReplyStudents, m_userList, &userlistwidget::onGetReplyStudents);
    connect(window, &IxoMeeting::sig_UpdateStudentReply, m_userList, &userlistwidget::onUpdateStudentReply);
    connect(window, &IxoMeeting::sig_OpenChairManVideo, m_userList, &userlistwidget::OpenChairManVideo);
}

// ---------------------------------------------------------------------------
// Tabs

int menuArea::addTab(QWidget* page, const QString& icon, const QString& checkedIcon, const QString& tip)
{
    // The tabs show pictures only: the tool tip names each.
    const int index = m_tabs.addTab(page, tabIcons(icon, checkedIcon), QString(), 0);
    m_tabs.setTabToolTip(index, tip);
    return index;
}

void menuArea::setRowButtonsVisible(bool visible)
{
    for (TLButton* button : {&m_layoutButton, &m_recordButton, &m_moderatorButton})
        button->setVisible(visible);
}

void menuArea::OnInitModule()
{
    // An observer gets no side panel at all, though the set-up below still runs.
    setVisible(getUserType() != UserRole::Observer);
    // With the row hidden, resizeEvent lets the function panel reach down to the bottom edge in
    // this meeting type.
    if (isFixedProfileMeetingType())
        setRowButtonsVisible(false);
    if (isVersionType01()) {
        setRowButtonsVisible(false);
        m_function->hide();
    }
    m_tabs.clear();
    // The old indexes mean nothing once the tabs are cleared. A tab that is not added back keeps
    // -1, which setUserCount and setUnReadCount check before touching it and onShareDocument
    // replaces by the first tab.
    m_userTab = m_docTab = m_chatTab = -1;
    for (QWidget* page : {static_cast<QWidget*>(m_userList), static_cast<QWidget*>(m_docList),
                          static_cast<QWidget*>(m_chat)})
        page->hide();
    if (isVersionType01()) {
        m_titleLogo->hide();
        m_tabs.hide();
        // In this version type the chat is the whole panel: it stands outside the tabs and
        // resizeEvent gives it the full area.
        m_chat->show();
    } else {
        // Counts the tabs really added, so that they can share the width evenly.
        int tabs = 0;
        if (isFeatureSwitchCombo()) {
            m_userTab = addTab(m_userList, QStringLiteral("#tab_user-2"), QStringLiteral("#tab_user-1"),
                               LngTexts::lng_ixomeeting_userlist_tip);
            m_speakDot.setFixedSize(scaledPixels(10), scaledPixels(10));
            // Clearing the tabs dropped the old positions, so the dot has to be attached again to
            // the new index. The badge below needs the same.
            m_tabs.setTabCornerWidget(m_userTab, &m_speakDot);
            ++tabs;
        }
        if (isFeatureSwitch16And02()) {
            m_docTab = addTab(m_docList, QStringLiteral("#tab_doc-2"), QStringLiteral("#tab_doc-1"),
                              LngTexts::lng_ixomeeting_doclist_tip);
            ++tabs;
        }
        if (isFeatureSwitch14()) {
            m_chatTab = addTab(m_chat, QStringLiteral("#tab_chat-2"), QStringLiteral("#tab_chat-1"),
                               LngTexts::lng_ixomeeting_chat_tip);
            m_unreadBadge.setFixedSize(scaledPixels(18), scaledPixels(18));
            m_tabs.setTabCornerWidget(m_chatTab, &m_unreadBadge);
            ++tabs;
        }
        // Guards the division: with every switch off there is no tab to size or select. At scale
        // 1, a panel 280 wide with three tabs gives each (280 - 10) / 3 = 90 pixels, and with two
        // tabs 135.
        if (tabs > 0) {
            m_tabs.setTabSize(QSize(int((width() - 10 * scaleFactor) / tabs), int(m_tabHeight * scaleFactor)));
            m_tabs.setCurrentIndex(0);
        }
        m_function->OnInitModule();
    }
    emit m_chat->onInitModule();
    // Laid out by a direct call, because the visible parts may have changed while the size did
    // not. The handler never reads its event, so null is fine.
    resizeEvent(nullptr);
}

void menuArea::OnCurrentIndexChanged(int index)
{
    // The attendee list is added first whenever it has a tab, so selecting index 0 answers the
    // speak-request dot that OnSpeakChange raised.
    if (index == 0 && !m_speakDot.isHidden())
        m_speakDot.hide();
    resizeEvent(nullptr);
}

void menuArea::OnInitTabWidget()
{
    if (!isVersionType01())
        m_tabs.setCurrentIndex(m_tabs.currentIndex());
}

void menuArea::setUserCount(int count)
{
    if (!isFeatureSwitchCombo())
        return;
    // Stored before the tab is looked at, so the number is kept while the tab is absent or
    // covered, and showPopupWidget can put it back later.
    m_userCount = count;
    if (m_userTab < 0)
        return;
    // The text is empty for a count below 1 and while a popup covers the tabs.
    m_tabs.setTabText(m_userTab, count < 1 || m_currentPopup ? QString() : QString::number(count));
}

void menuArea::setUnReadCount(int count)
{
    if (!isFeatureSwitch14())
        return;
    // Capped at 99 to fit the badge: 150 unread messages are stored and shown as 99. The capped
    // number is also what returns after a popup closes.
    m_unreadCount = std::min(count, 99);
    if (m_chatTab < 0)
        return;
    if (count >= 1 && !m_currentPopup) {
        m_unreadBadge.setText(QString::number(m_unreadCount));
        m_unreadBadge.show();
    } else {
        m_unreadBadge.hide();
        m_unreadBadge.setText(QString());
    }
}

void menuArea::showPopupWidget(QWidget* panel)
{
    // Asking for the panel already shown closes it, so callers use this one method both to open
    // and to close.
    if (panel == m_currentPopup) {
        panel->hide();
        // Must be cleared before the two setters run: they blank their marks while a popup is set,
        // and here they are called to bring them back.
        m_currentPopup = nullptr;
        if (isFeatureSwitch14())
            setUnReadCount(m_unreadCount);
        if (isFeatureSwitchCombo())
            setUserCount(m_userCount);
        return;
    }
    if (m_currentPopup)
        m_currentPopup->hide();
    panel->show();
    m_currentPopup = panel;
    // Keeps the tabs below the panel in the stacking order. This works only between siblings, so
    // the panel must be a child of this widget, as the moderator panel is.
    m_tabs.stackUnder(panel);
}

void menuArea::OnSpeakChange(int userId, int state)
{
    // One's own requests and a state of 0 raise no dot, nor does the version type that has no
    // tabs.
    if (userId == getMyUserId() || state == 0 || isVersionType01())
        return;
    SharedRef<CUser> self = getSelfUser();
    // Only the chairman is alerted, and only while the attendee list is out of sight; otherwise
    // the change can be seen in the list itself.
    if (self && isChairman(self) && m_userList->isHidden())
        m_speakDot.show();
}

void menuArea::onChat(int)
{
    // A popped-out chat has another parent, and the tabs are then left as they are.
    if (m_chat->parentWidget() == &m_tabs)
        m_tabs.setCurrentWidget(m_chat);
}

void menuArea::onShareDocument(int fileId, QString name)
{
    m_tabs.setCurrentIndex(m_docTab >= 0 ? m_docTab : 0);
    // A provisional entry with one page, passed to the same slot that handles the main window's
    // document changes, so the document is listed at once.
    MeetingFile file(fileId);
    file.pagecount = 1;
    file.filename = name;
    m_docList->onDocsChange(false, file);
}

void menuArea::OnLayoutChange(int)
{
}

void menuArea::OnShowIxoMeeting()
{
    if (QWidget* window = parentWidget())
        window->showNormal();
}

void menuArea::clearMenuAreaWidget()
{
    // The moderator panel is the current popup while it is visible, so this call closes it. It
    // comes before the reset because showPopupWidget compares the panel with m_currentPopup.
    if (m_moderator->isVisible())
        showPopupWidget(m_moderator);
    m_currentPopup = nullptr;
    m_userCount = 0;
    m_unreadCount = 0;
    m_clockLabel->hide();
    m_recordTimer->stop();
    resetRecordClock();
}

// ---------------------------------------------------------------------------
// Pop-out windows

void menuArea::popOut(QWidget* panel, const QString& title, const QRect& geometry, void (menuArea::*dock)(bool))
{
    PopUpWindow* window =
        PopUpWindow::popUp(panel, title, true, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setTitleColor(Qt::white);
    window->setTitleFontSize(scaledPixels(14));
    window->setTitleBackground(QColor(42, 178, 241));
    // One connection per window, however often the panel pops out.
    window->disconnect(this);
    // The dock argument is the very slot that popped the panel out. Closing the window therefore
    // calls it again with false, which takes the panel back.
    connect(window, qOverload<bool>(&GeneralDialog::close), this, [this, dock] { (this->*dock)(false); });
    window->show();
    window->setGeometry(geometry);
}

void menuArea::OnPopChat(bool pop)
{
    if (pop) {
        popOut(m_chat, LngTexts::lng_chat_title, QRect(0, 45, scaledPixels(480), scaledPixels(525)),
               &menuArea::OnPopChat);
    } else if (PopUpWindow::findFor(m_chat)) {
        // The panel must leave the window before the window is destroyed, since Qt deletes
        // children along with their parent. It goes back to the tabs, or straight to this widget
        // where the tabs are not used.
        m_chat->setParent(isVersionType01() ? static_cast<QWidget*>(this) : &m_tabs);
        m_chat->adjustSize();
        PopUpWindow::destroyFor(m_chat);
        if (!isVersionType01())
            m_tabs.setCurrentIndex(0);
        resizeEvent(nullptr);
    }
    if (IxoMeeting* window = qobject_cast<IxoMeeting*>(parentWidget()))
        window->setChatPopped(pop);
}

void menuArea::OnShowUserList(bool pop)
{
    if (pop) {
        popOut(m_userList, LngTexts::lng_ixomeeting_userlist_tip, QRect(480, 45, 280, 525),
               &menuArea::OnShowUserList);
    } else if (PopUpWindow::findFor(m_userList)) {
        // Taken back before the window goes, for the same reason as the chat in OnPopChat.
        m_userList->setParent(&m_tabs);
        PopUpWindow::destroyFor(m_userList);
        resizeEvent(nullptr);
    }
    if (IxoMeeting* window = qobject_cast<IxoMeeting*>(parentWidget()))
        window->setUserListPopped(pop);
}

// ---------------------------------------------------------------------------
// Layout

void menuArea::resizeEvent(QResizeEvent*)
{
    const double s = scaleFactor;
    const int w = width();
    const int h = height();
    if (isVersionType01()) {
        m_chat->setGeometry(0, 0, w, h);
        return;
    }
    // Three square buttons with equal gaps between fixed side margins. At scale 1 and width 280:
    // side 24, margin 29, gap (280 - 58 - 72) / 2 = 75, so they start at 29, 128 and 227, and the
    // last ends at 251, 29 short of the edge.
    const int b = scaledPixels(24);
    const int r = scaledPixels(16) + b;
    const int m = scaledPixels(29);
    const int g = (w - 2 * m - 3 * b) / 2;
    const int logoHeight = int(50 * s);
    m_titleLogo->setGeometry(0, 0, w, logoHeight);
    m_layoutButton.setGeometry(m, h - r, b, b);
    m_recordButton.setGeometry(m_layoutButton.x() + m_layoutButton.width() + g, h - r, b, b);
    m_moderatorButton.setGeometry(m_recordButton.x() + m_recordButton.width() + g, h - r, b, b);
    // The label is 86 wide, so 43 to the left of the button's middle centers it. It overlaps the
    // button's bottom by 6 pixels.
    m_clockLabel->setGeometry(m_recordButton.x() + m_recordButton.width() / 2 - 43,
                              m_recordButton.y() + m_recordButton.height() - 6, 86, 15);
    // Covers everything between the logo and the button row, the tabs and the function panel
    // alike, and leaves the button that closes it reachable.
    m_moderator->setGeometry(0, logoHeight, w, h - r - logoHeight);
    // The function panel keeps its own height and sits on the button row, or on the bottom edge
    // where the row is hidden; the tabs take what remains under the logo. At scale 1, height 600
    // and a function panel of 100, it starts at 460 and the tabs fill 50 to 460.
    const int functionBottom = isFixedProfileMeetingType() ? h : h - r;
    const int functionHeight = m_function->height();
    m_function->setGeometry(0, functionBottom - functionHeight, w, functionHeight);
    m_tabs.setGeometry(0, logoHeight, w, functionBottom - functionHeight - logoHeight);
    placeChairmanPopup();
}

void menuArea::placeChairmanPopup()
{
    // The popup does not exist until the chair is first requested.
    if (!m_applyChairman || !parentWidget())
        return;
    const QPoint at((width() - m_applyChairman->width()) / 2, m_moderatorButton.y() - m_applyChairman->height());
    // The point is worked out in this panel's coordinates, but the popup is a child of the parent
    // widget, so it has to be mapped there.
    m_applyChairman->move(mapTo(parentWidget(), at));
}

// ---------------------------------------------------------------------------
// Buttons

void menuArea::tipAbove(TLButton* button, const QString& text)
{
    PanelLook::showTipAbove(this, button->pos(), text);
}

void menuArea::toggleArrowPopup(QWidget* popup, TLButton* button)
{
    // The cast is unchecked, so a popup passed here must derive from AnomalyWidget.
    auto* arrowed = static_cast<AnomalyWidget*>(popup);
    arrowed->setAnchorWidget(button);
    if (popup->isVisible()) {
        popup->hide();
        return;
    }
    const QPoint at((width() - popup->width()) / 2, button->y() - popup->height());
    // A parentless popup such as the layout chooser is placed in screen coordinates, a child popup
    // in those of its parent.
    if (popup->isWindow())
        popup->move(mapToGlobal(at));
    else
        popup->move(mapTo(popup->parentWidget(), at));
    // The arrow's offset is measured from the popup's left edge to the button's middle. In a panel
    // 280 wide, a popup of 260 starts at 10; with the layout button's middle at 41, the offset is
    // 31.
    arrowed->setArrow(1, button->x() + button->width() / 2 - at.x(), 5);
    popup->show();
    popup->raise();
}

void menuArea::layoutClicked(bool)
{
    layoutClicked();
}

void menuArea::layoutClicked()
{
    SharedRef<CUser> self = getUserById(getMyUserId());
    if (!self)
        return;
    CMeetingSession* session = getMeetingSession();
    // While the session has a layout mode, only the chairman may choose; others get a tip instead
    // of the chooser.
    if (session && session->HasLayoutMode() && !isChairman(self)) {
        tipAbove(&m_layoutButton, LngTexts::lng_bottonmarea_layouttip);
        return;
    }
    if (!m_layoutChooser)
        m_layoutChooser = new LayoutWidget(nullptr);
    toggleArrowPopup(m_layoutChooser, &m_layoutButton);
}

void menuArea::moderatorCtlClicked(bool)
{
    moderatorCtlClicked();
}

void menuArea::moderatorCtlClicked()
{
    SharedRef<CUser> self = getUserById(getMyUserId());
    if (!self)
        return;
    // The chairman's click toggles the moderator panel. In other cases the chair has to be gained
    // first, either at once or through the request popup.
    if (isChairman(self)) {
        showPopupWidget(m_moderator);
        return;
    }
    // The product's rule for instant meetings: anyone takes the chair.
    if (isInstantMeeting()) {
        takeTheChair();
        return;
    }
    if (!m_applyChairman) {
        m_applyChairman = new applyChairmanWidget(parentWidget());
        // Connected together with the one-time creation, so a granted request is reported once
        // however often the popup is opened.
        connect(m_applyChairman, &applyChairmanWidget::requestSuccess, this, &menuArea::OnRequestSuccess);
    }
    toggleArrowPopup(m_applyChairman, &m_moderatorButton);
}

void menuArea::OnRequestSuccess()
{
    if (m_applyChairman)
        m_applyChairman->hide();
    takeTheChair();
}

void menuArea::takeTheChair()
{
    if (CMeetingSession* session = getMeetingSession())
        session->ChangeChairman(session->GetMyId());
    // The panel opens right after the request to the session, without waiting for
    // OnChairManChange.
    showPopupWidget(m_moderator);
}

void menuArea::OnChairManChange(int oldChairman, int newChairman)
{
    if (oldChairman == 0 && newChairman == 0)
        return;
    // Taking the chair enables the layout button. Losing it closes a moderator panel still open,
    // through the toggle in showPopupWidget. For a change from 5 to 7, user 7 takes the first
    // branch and user 5 the second.
    if (newChairman == getMyUserId()) {
        m_moderatorButton.setToolTip(LngTexts::lng_ixomeeting_chairman_tip);
        m_layoutButton.setEnabled(true);
    } else if (oldChairman == getMyUserId() && m_moderator->isVisible()) {
        showPopupWidget(m_moderator);
    }
}

// ---------------------------------------------------------------------------
// Local recording

bool menuArea::OnRecording()
{
    // recordClicked sets this flag as the last step of a start and clears it as the first step of
    // a stop, so a refused or cancelled start never shows here.
    return m_recording;
}

void menuArea::recordClicked()
{
    recordClicked(false);
}

void menuArea::recordClicked(bool checked)
{
    // The argument is the state wanted: a click passes the button's new state, and the version
    // without an argument always stops.
    if (!checked) {
        m_recording = false;
        if (CMeetingSession* session = getMeetingSession())
            session->StopLocalRecord();
        m_clockLabel->hide();
        m_recordTimer->stop();
        resetRecordClock();
        m_recordButton.setToolTip(LngTexts::lng_ixomeeting_startrecord_tip);
        // A click has already unchecked the button, but a stop asked for in code has not.
        m_recordButton.setChecked(false);
        return;
    }
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    // Refused only when all of these hold: the user is neither chairman nor in control, and the
    // session's record mode is 1.
    if (!isChairman(self) && getControlStatus(self) != ControlStatus::InControl && session
        && session->GetRecordMode() == 1) {
        tipAbove(&m_recordButton, LngTexts::lng_bottonmarea_chairmancontroltip);
        m_recordButton.setChecked(false);
        return;
    }
    // The click has already checked the button. It is unchecked until recording really starts, so
    // cancelling the file dialog leaves it looking idle.
    m_recordButton.setChecked(false);
    // Hyphens separate the time parts because Windows does not allow colons in file names; half
    // past nine gives 09-30-00.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    if (isHardware() && Utilities::GetDefaultDirs(true).isEmpty()) {
        tipAbove(&m_recordButton, LngTexts::lng_ixomeeting_insertmovingdisk);
        m_recordButton.setChecked(false);
        return;
    }
    const QString path = Utilities::GetSaveFileName(this, LngTexts::lng_ixomeeting_record, name + QStringLiteral(".flv"),
                                                    QStringLiteral("Videos (*.flv)"), isHardware());
    if (path.isEmpty())
        return;
    if (session) {
        // The engine opens the file by the platform's own file-name bytes.
        const QByteArray local = QFile::encodeName(path);
        session->StartLocalRecord(local.constData());
    }
    m_recordButton.setChecked(true);
    // Called once by hand so the label has text before it appears. The method counts before it
    // draws, so the first reading is 00:00:01 and the timer carries on from there.
    OnShowRecordTime();
    m_clockLabel->show();
    m_recordTimer->start(1000);
    m_recordButton.setToolTip(LngTexts::lng_ixomeeting_stoprecord_tip);
    m_recording = true;
}

void menuArea::OnShowRecordTime()
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    m_clockLabel->setFont(font);
    // Seconds carry into minutes and minutes into hours: 00:59:59 is followed by 01:00:00. Hours
    // have no upper limit and simply grow past two digits.
    if (++m_seconds == 60) {
        m_seconds = 0;
        if (++m_minutes == 60) {
            m_minutes = 0;
            ++m_hours;
        }
    }
    m_clockLabel->setText(QString::asprintf("%02d:%02d:%02d", m_hours, m_minutes, m_seconds));
}

void menuArea::resetRecordClock()
{
    // Starting a recording does not zero the clock, so each stop and each clearing of the panel
    // has to do it for the next one.
    m_hours = m_minutes = m_seconds = 0;
}
