/*
 * Runs the meeting's data area, where the whiteboard, a shared desktop, shared media and a web
 * page take turns. Signals from the main window and the tab strip switch the views, and relayout
 * then places them. m_currentWidget is whatever stands in the board's place: the board itself or a
 * video tile swapped with it. The board's reports can arrive on another thread and queue
 * themselves to the GUI thread before touching widgets. Full screen moves the area into a separate
 * holder window, and m_fullScreen says which state it is in.
 */
#include "dataareawidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "ServerConfig.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "gui/BubbleWidget.h"
#include "gui/D3DWidget.h"
#include "gui/LngTexts.h"
#include "meeting/DataAreaRules.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MediashareProgressWidget.h"
#include "meeting/MenuWidget.h"
#include "meeting/ShareWebWidget.h"
#include "meeting/dockfullwidget.h"
#include "meeting/hintsharewidget.h"
#include "tlui/tlbutton.h"
#include "video/videoareawidget.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QThread>
#include <QWindow>

namespace {

// What the process remembers across meeting windows: whether a share of
// each kind began while a view of the data area was visible (then ending
// one never falls back to the video-only layout), and who announced the
// last document page.
struct ProcessMemory
{
    // The share handlers raise these four flags and do not lower them; resetProcessState does.
    // After one desktop share has begun over a visible view, later desktop shares also end without
    // a layout request.
    bool webOverVisible = false;
    bool deskOverVisible = false;
    bool remoteMediaOverVisible = false;
    bool localMediaOverVisible = false;
    // Tells "nobody yet" apart from an announcer whose id is 0.
    bool hasAnnouncer = false;
    int lastAnnouncer = 0;
};

ProcessMemory& memory()
{
    static ProcessMemory m;
    return m;
}

// Stays empty until setBoardFactory fills it; createWBTab then falls back to CreateWhiteBroad.
dataareawidget::BoardFactory& boardFactory()
{
    static dataareawidget::BoardFactory factory;
    return factory;
}

// OnDragDataWidget puts this text into the drag and OnDragEnter compares against it, so a drag
// with other text is refused.
const char kDragText[] = "changeDataVideo";

TLButtonStyle fullScreenStyle()
{
    const QPixmap normal = Utilities::ScaledPixmap(QStringLiteral("#fullscreen-default"));
    const QPixmap hover = Utilities::ScaledPixmap(QStringLiteral("#fullscreen-hover"));
    TLButtonStyle style;
    style.images = TLStatePixmaps(normal, hover, normal, hover, normal, normal);
    return style;
}

// Gives an empty string for a user who is not known.
QString userName(int userId)
{
    SharedRef<CUser> user = getUserById(userId);
    return user ? QString::fromUtf8(user->GetName()) : QString();
}

// A whiteboard record whose texts this object owns, so that it can cross
// into the GUI thread after the board's call has returned.
struct OwnedWbFile
{
    // Copying the record copies only its text pointers, which still lead into the board's memory.
    // The byte arrays take copies of the texts themselves.
    explicit OwnedWbFile(const wb_file& f)
        : record(f)
        , filename(f.filename)
        , fileurl(f.fileurl)
        , pdfpath(f.pdfpath)
        , sendername(f.sendername)
    {
    }
    // The returned record points into this object and is valid only while it lives. The queued
    // calls hold a shared pointer to it for that reason.
    wb_file view() const
    {
        wb_file f = record;
        // The old pointer is only tested for null here, so a missing text stays null and does not
        // become an empty string.
        f.filename = record.filename ? filename.constData() : nullptr;
        f.fileurl = record.fileurl ? fileurl.constData() : nullptr;
        f.pdfpath = record.pdfpath ? pdfpath.constData() : nullptr;
        f.sendername = record.sendername ? sendername.constData() : nullptr;
        return f;
    }
    wb_file record;
    QByteArray filename;
    QByteArray fileurl;
    QByteArray pdfpath;
    QByteArray sendername;
};

QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

dataareawidget::dataareawidget(QWidget* mainWindow)
    : TLWidget(mainWindow, TLWidgetStyle(QColor(47, 54, 67)))
    , m_main(qobject_cast<IxoMeeting*>(mainWindow))
    , m_deskView(new hintsharewidget(this))
    , m_mediaView(new hintsharewidget(this))
    , m_webView(new ShareWebWidget(this))
    , m_tabStrip(new DataBtnWidget(this))
    , m_fullScreenButton(new TLButton(this, fullScreenStyle()))
{
    // The size matters while the strip is lent out; inside the area resizeEvent sets its geometry.
    m_tabStrip->resize(310, 20);
    m_fullScreenButton->setCheckable(true);
    m_fullScreenButton->setToolTip(LngTexts::lng_ixomeeting_fullscreen_tip);
    if (isVersionType01())
        setWidgetStyle(TLWidgetStyle(QColor(238, 238, 238)));
    // An explicit hide is needed, because updateDataVideo and adaptToSubScreen ask isHidden, which
    // tells a view put away from one whose parent is not shown yet.
    m_webView->hide();
    m_tabStrip->hide();
    m_deskView->hide();
    m_mediaView->hide();
    m_fullScreenButton->hide();
    const QByteArray folder = appDirPath.toUtf8();
    // The engine is given its folder before createWBTab asks it for a board.
    InitWhiteBroad(folder.constData(), false);
    createWBTab();
    const QString black = QStringLiteral("background-color:rgb(0, 0,0);");
    m_deskView->setStyleSheet(black);
    m_mediaView->setStyleSheet(black);
    connectMainWindow();
    connect(this, &dataareawidget::syncTabCurSel, m_tabStrip, &DataBtnWidget::onSyncTabCurSel);
    connect(m_tabStrip, &DataBtnWidget::sig_showFileShare, this, &dataareawidget::onShowFileShare);
    connect(m_tabStrip, &DataBtnWidget::sig_showDeskShare, this, &dataareawidget::onShowDeskShare);
    connect(m_tabStrip, &DataBtnWidget::sig_showWebShare, this, &dataareawidget::onShowWebShare);
    connect(m_tabStrip, &DataBtnWidget::sig_showUrlWidget, this, &dataareawidget::onShowUrlWidget);
    connect(m_tabStrip, &DataBtnWidget::sig_showMediaShare, this, &dataareawidget::onShowMediaShare);
    connect(m_fullScreenButton, &TLButton::clicked, this, &dataareawidget::fullScreenClicked);
    // The link tab needs both a name and an address; one alone shows nothing.
    if (!getLinkName().isEmpty() && !getLinkUrl().isEmpty())
        m_tabStrip->showLinkTab(getLinkName());
}

dataareawidget::~dataareawidget()
{
    delete m_progressBar;
    // The menu is created without a parent, so no other object would delete it.
    delete m_screenMenu;
    // The strip may be lent to the title bar or the full-screen bar.
    if (m_tabStrip && m_tabStrip->parentWidget() != this)
        delete m_tabStrip;
    // Deleted later: the holder may be the parent that is deleting the area.
    if (m_fullScreenHolder)
        m_fullScreenHolder->deleteLater();
}

void dataareawidget::connectMainWindow()
{
    IxoMeeting* main = m_main;
    // The cast in the constructor gives null when the parent is not an IxoMeeting. The area then
    // works without these signals, and the methods below test m_main before using it.
    if (!main)
        return;
    connect(main, &IxoMeeting::sig_OnLocalPageChange, this, &dataareawidget::OnLocalPageChange);
    connect(main, &IxoMeeting::sig_OnHostChange, this, &dataareawidget::OnHostChange);
    connect(main, &IxoMeeting::sig_OnChairManChange, this, &dataareawidget::OnChairManChange);
    connect(main, &IxoMeeting::sig_OnAppShareMsg, this, &dataareawidget::OnAppShareMsg);
    connect(main, &IxoMeeting::sig_OnMediaShareMsg, this, &dataareawidget::OnMediaShareMsg);
    connect(main, &IxoMeeting::sig_OnMediaShareAction, this, &dataareawidget::OnMediaShareAction);
    connect(main, &IxoMeeting::sig_clearData, this, &dataareawidget::OnClearDataWidget);
    connect(main, &IxoMeeting::sig_uploadDocument, this, &dataareawidget::OnUploadDocument);
    connect(main, &IxoMeeting::sig_selfNameChanged, this, &dataareawidget::OnSelfNameChanged);
    connect(main, &IxoMeeting::sig_showShareWebBtn, this, &dataareawidget::OnShowShareWebBtn);
    // A room message takes the same path as the button's click. The equality check in
    // fullScreenClicked stops the message from being published again.
    connect(main, &IxoMeeting::sig_whitebdFullscreen, this, &dataareawidget::fullScreenClicked);
    connect(main, &IxoMeeting::changeTabName, this, &dataareawidget::onChangeTabName);
    connect(main, &IxoMeeting::sig_CheckMeetingComplete, this, &dataareawidget::OnInitModule);
}

DataBtnWidget* dataareawidget::getDataBtnWidget()
{
    if (!m_tabStrip)
        m_tabStrip = new DataBtnWidget(nullptr);
    return m_tabStrip;
}

// Must be set before an area is constructed, as the constructor creates the board.
void dataareawidget::setBoardFactory(BoardFactory factory)
{
    boardFactory() = std::move(factory);
}

void dataareawidget::resetProcessState()
{
    memory() = ProcessMemory();
}

// ---------------------------------------------------------------------------
// The whiteboard

void dataareawidget::createWBTab()
{
    const QByteArray nick = getNickName().toUtf8();
    const BoardFactory& factory = boardFactory();
    // winId makes the area a native window, whose handle the board needs as its parent. The
    // nickname's bytes are held in a local so that the pointer lasts through the call.
    m_board = factory ? factory(winId(), 0, nick.constData()) : CreateWhiteBroad(winId(), 0, nick.constData());
    // Without a board the desktop, media and web views still work, which is why later methods test
    // m_board.
    if (!m_board)
        return;
    m_board->SetListener(this);
    m_board->SetWorkMode(0);
    m_board->SetUserID(getThirdId());
    // QWidget::find gives null when the handle belongs to no Qt widget of this process, so
    // m_currentWidget can be null even with a board.
    m_currentWidget = QWidget::find(m_board->GetWnd());
    if (m_currentWidget)
        m_currentWidget->show();
    if (CMeetingSession* session = getMeetingSession())
        session->SetWhiteBoard(m_board);
    setUpBoard();
    relayout();
}

void dataareawidget::setUpBoard()
{
    if (isVersionType01()) {
        m_board->SetBkgColor(255, 255, 255);
        m_board->SetToolBarColor(249, 249, 249);
        m_board->ShowZoomButton(false);
        m_board->ShowFullScreen(false);
        m_board->SetToolBarTop(false);
        m_board->SetSkin(WBSkinAlternative);
        m_board->ShowProBar(false);
        m_board->ShowFullscreenWhenPlayMedia(false);
    } else {
        m_board->ShowFullScreen(true);
        m_board->SetSkin(WBSkinPlain);
    }
}

// Returns what the board gives for the upload, or 0 when there is no board.
int dataareawidget::uploadDocument(const QString& path, bool convert)
{
    if (!m_board)
        return 0;
    const QByteArray file = path.toUtf8();
    return m_board->UploadFile(file.constData(), convert ? 1 : 0);
}

void dataareawidget::deleteDocument(int fileId)
{
    if (m_board)
        m_board->DeleteFile(fileId);
}

void dataareawidget::OnUploadDocument(QString path, int isConvert)
{
    if (!m_board)
        return;
    const QByteArray file = path.toUtf8();
    m_board->UploadFile(file.constData(), isConvert);
}

void dataareawidget::OnSelfNameChanged(QString name)
{
    if (!m_board)
        return;
    const QByteArray utf8 = name.toUtf8();
    m_board->SetUserName(utf8.constData());
}

bool dataareawidget::isChairmanHere() const
{
    return isChairman(getSelfUser());
}

// Tells whether someone else directs this user's view. Without a session nobody does, so full
// screen, drops and double clicks stay allowed.
bool dataareawidget::isFollower() const
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return false;
    return DataAreaRules::isFollower(isChairmanHere(), session->HasLayoutMode(), session->GetSyncVideoMode());
}

void dataareawidget::applyWorkMode(bool may)
{
    if (!m_board)
        return;
    // True only for the creator of a fixed-profile meeting; in other meetings it is false whoever
    // created them.
    const bool creator = isFixedProfileMeetingType() && !isNotMeetingCreator();
    const bool broadcaster = m_main && m_main->hasBroadcaster();
    m_board->SetWorkMode(DataAreaRules::boardWorkMode(may, creator, broadcaster));
}

// Changes for other users are ignored. The chairman keeps the right to work on the board even when
// control is taken away.
void dataareawidget::OnHostChange(int userId, int status)
{
    if (userId != getMyUserId())
        return;
    applyWorkMode(status == ControlStatus::InControl || isChairmanHere());
}

// The old chairman loses the right here unless they also hold control, which is status 1.
void dataareawidget::OnChairManChange(int, int newChairman)
{
    applyWorkMode(newChairman == getMyUserId() || getControlStatus(getSelfUser()) == 1);
}

void dataareawidget::OnLocalPageChange(int fileid, int pageid, int fromid)
{
    if (!isFeatureSwitch02())
        return;
    if (m_board)
        m_board->ShowPage(fileid, pageid, true);
    emit syncTabCurSel(DataAreaRules::FileView);
    leaveVideoOnlyLayout();
    // Comes last because the bubble appears only over a visible board, and the tab and layout
    // steps before it may be what makes the board visible.
    showPageChangeBubble(fromid, pageid);
}

void dataareawidget::showPageChangeBubble(int fromid, int pageid)
{
    ProcessMemory& m = memory();
    // The bubble marks a change of announcer, not each page. If user 7 turns two pages, only the
    // first can show it; after a page from user 9 it can appear for 7 again.
    const bool newAnnouncer = !m.hasAnnouncer || m.lastAnnouncer != fromid;
    if (newAnnouncer && fromid != getMyUserId()) {
        SharedRef<CUser> user = getUserById(fromid);
        if (user && m_currentWidget && m_currentWidget->isVisible()) {
            const QSize size = m_currentWidget->size();
            // About the middle of the board, moved left and up by fixed amounts: a board of 800 by
            // 600 gives the point (320, 285) in the area, then mapped to the screen.
            const QPoint at = mapToGlobal(QPoint(size.width() / 2 - 80, size.height() / 2 - 15));
            QString tip = LngTexts::lng_data_pagechange;
            tip.replace(QLatin1String("%1"), QString::fromUtf8(user->GetName()))
                .replace(QLatin1String("%2"), QString::number(pageid));
            BubbleWidget* bubble = BubbleWidget::instance();
            bubble->setText(tip);
            bubble->showAt(at, 1, 15, 8);
        }
    }
    // Recorded even when no bubble was shown, so the user's own page also counts as a change of
    // announcer for the next one.
    m.hasAnnouncer = true;
    m.lastAnnouncer = fromid;
}

void dataareawidget::OnInitModule()
{
    if (!isFeatureSwitch02()) {
        if (m_currentWidget)
            m_currentWidget->hide();
        m_tabStrip->showFileTab(false);
    }
    if (!m_board)
        return;
    QByteArray buffer(512, '\0');
    // Goes in as the buffer's capacity and comes back as the address's length.
    int length = buffer.size();
    m_board->GetDocServerUrl(buffer.data(), &length);
    // A length that reaches the capacity means the address did not fit.
    if (length > 0 && length < buffer.size())
        setDocConvertServerAddr(QString::fromUtf8(buffer.constData(), length));
}

QWidget* dataareawidget::getBarWidget(int bar)
{
    return m_board ? m_board->GetBarWidget(bar) : nullptr;
}

void dataareawidget::attachBar(int bar)
{
    if (!m_board)
        return;
    m_board->AttachBar(bar);
    // While a video tile stands in the board's place, the board's action and function bars stay
    // hidden.
    const bool videoShown = m_dataVideo && m_currentWidget == m_dataVideo;
    m_board->ShowActionBar(!videoShown);
    m_board->ShowFuncBar(!videoShown);
}

// Remembers the tile for OnDropDataWidget, since the board's drop report does not say what was
// dropped.
void dataareawidget::changeWbVideo(uservideowidget* tile)
{
    m_swapTile = tile;
}

void dataareawidget::updateDataVideo()
{
    videoareawidget* area = m_main ? m_main->getVideoAreaWidget() : nullptr;
    if (!area)
        return;
    // The tile is fetched again when there is none yet or when its shell has been removed;
    // otherwise the known one is kept.
    if (!m_dataVideo || area->isBordShellRemoved())
        m_dataVideo = area->getBordNeighbour();
    dockfullwidget* bar = m_main->getFullScreenBar();
    uservideowidget* shell = area->getBordShell();
    // Both the tile and its shell must be marked as swapped. Then the video takes the board's
    // place, and in any other state the board comes back.
    if (m_dataVideo && m_dataVideo->isBordVideo() && shell && shell->isBordVideo()) {
        if (m_board) {
            m_board->ShowActionBar(false);
            m_board->ShowFuncBar(false);
        }
        m_tabStrip->setFileTabText(QStringLiteral("视频"));
        m_currentWidget = m_dataVideo.data();
        // setParent hides a widget, so the show after it is needed.
        m_dataVideo->setParent(this);
        m_dataVideo->show();
        if (bar)
            bar->showHolder(false);
    } else {
        if (m_board) {
            m_board->ShowActionBar(true);
            m_board->ShowFuncBar(true);
            m_board->SetBkgColor(47, 54, 67);
        }
        m_tabStrip->setFileTabText(m_tabName.isEmpty() ? LngTexts::lng_dataarea_whiteboard : m_tabName);
        // The board is taken back from the video area, but shown only if no desktop, media or web
        // view is up. Otherwise it would cover the running share.
        if (QWidget* board = area->getDataWidget()) {
            m_currentWidget = board;
            board->setParent(this);
            if (m_deskView->isHidden() && m_mediaView->isHidden() && m_webView->isHidden())
                board->show();
        }
        if (bar)
            bar->showHolder(bar->isVisible());
    }
    // resizeEvent places m_currentWidget only when it is a child of this area, so the geometry can
    // be set only after the move above.
    relayout();
}

// ---------------------------------------------------------------------------
// The board's reports

bool dataareawidget::onGuiThread() const
{
    // The area lives in the GUI thread, so its own thread is the one to compare with.
    return QThread::currentThread() == thread();
}

void dataareawidget::OnUploadProgress(int req, qint64 bytesSent, qint64 bytesTotal)
{
    if (!onGuiThread()) {
        // The method queues itself with the same values, and the second run passes the thread
        // check. Qt drops the queued call if the area is destroyed first.
        QMetaObject::invokeMethod(this, [=] { OnUploadProgress(req, bytesSent, bytesTotal); }, Qt::QueuedConnection);
        return;
    }
    if (m_main)
        emit m_main->sig_uploadProgress(req, int(bytesSent), int(bytesTotal));
}

void dataareawidget::OnUploadResult(int req, int result, wb_file file)
{
    if (!onGuiThread()) {
        // The record's texts are copied now, because the board may release them once this call
        // returns. The lambda shares the copy and keeps it alive until it has run.
        auto owned = std::make_shared<OwnedWbFile>(file);
        QMetaObject::invokeMethod(this, [=] { OnUploadResult(req, result, owned->view()); }, Qt::QueuedConnection);
        return;
    }
    if (!m_main)
        return;
    if (result != 0) {
        emit m_main->sig_uploadFailed(req, result);
        return;
    }
    // A file without pages is reported as complete but does not bring the board to the front.
    if (file.pagecount != 0) {
        emit syncTabCurSel(DataAreaRules::FileView);
        leaveVideoOnlyLayout();
    }
    emit m_main->sig_uploadComplete(req, 0, file);
}

void dataareawidget::OnFileDeleted(int fileId, int result)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(this, [=] { OnFileDeleted(fileId, result); }, Qt::QueuedConnection);
        return;
    }
    // A failed deletion is not announced, so the document list stays as it was.
    if (result == 0 && m_main)
        emit m_main->sig_OnLocalDocsChange(true, MeetingFile(fileId));
}

// The argument is not used: the report toggles the area's own m_fullScreen state. That is why the
// queued call can pass a plain true.
void dataareawidget::OnFullScreen(bool)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(this, [=] { OnFullScreen(true); }, Qt::QueuedConnection);
        return;
    }
    if (isFollower())
        return;
    videoareawidget* area = m_main ? m_main->getVideoAreaWidget() : nullptr;
    uservideowidget* shell = area ? area->getBordShell() : nullptr;
    // A video tile standing in the board's place is not taken to full screen from here.
    if (m_dataVideo && m_dataVideo->isBordVideo() && shell && shell->isBordVideo())
        return;
    // Also in the window's full screen: the board then takes the whole
    // screen, with the bar that leads back.
    fullScreenClicked(!m_fullScreen);
}

void dataareawidget::OnDragEnter(QDragEnterEvent* event)
{
    // The event lives only during the board's call in the GUI thread.
    if (!event || !onGuiThread())
        return;
    const QMimeData* data = event->mimeData();
    if (data && data->text() == QLatin1String(kDragText))
        event->accept();
    else
        event->ignore();
}

void dataareawidget::OnDropDataWidget()
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(this, [=] { OnDropDataWidget(); }, Qt::QueuedConnection);
        return;
    }
    if (isFollower())
        return;
    uservideowidget* tile = m_swapTile;
    if (!tile)
        return;
    videoareawidget* area = m_main ? m_main->getVideoAreaWidget() : nullptr;
    // Three cases: a tile already in this area goes back, a tile dropped while another swap exists
    // changes places with it, and otherwise a first swap begins.
    if (tile->parentWidget() == this)
        tile->reductionBordVideo();
    else if (area && area->hasBordShell())
        tile->switchBordVideo();
    else
        tile->changeBordVideo();
    uservideowidget::setDraggedVideo(nullptr);
}

void dataareawidget::OnDragDataWidget()
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(this, [=] { OnDragDataWidget(); }, Qt::QueuedConnection);
        return;
    }
    auto* drag = new QDrag(this);
    auto* data = new QMimeData();
    data->setText(QString::fromLatin1(kDragText));
    // The extra format marks a drag that starts from a video in the board's place, so a receiver
    // can tell it from the board.
    if (m_dataVideo && m_dataVideo->parentWidget() == this)
        data->setData(QStringLiteral("change"), QByteArrayLiteral("bordTovideo"));
    // The drag object takes ownership of the data, and exec does not return until the drag has
    // ended.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void dataareawidget::OnPageShown(int fileId, int page, bool local)
{
    // The engine reports remote pages on its own thread.
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(this, [=] { OnPageShown(fileId, page, local); }, Qt::QueuedConnection);
        return;
    }
    if (!m_main)
        return;
    if (local)
        emit m_main->sig_OnLocalShowPageACK(fileId, page, getMyUserId());
    else
        emit m_main->sig_OnRemotePageChange(fileId, page, 0);
    // Local and remote pages are announced by different signals, but both become the main window's
    // current page.
    m_main->setCurrentPage(fileId, page);
}

void dataareawidget::OnFileAdded(wb_file file)
{
    if (!onGuiThread()) {
        auto owned = std::make_shared<OwnedWbFile>(file);
        QMetaObject::invokeMethod(this, [=] { OnFileAdded(owned->view()); }, Qt::QueuedConnection);
        return;
    }
    if (!m_main)
        return;
    // A record with pages is treated as a document for the board, and one without pages as a plain
    // file with its own signal. text() copies the strings, so the signals carry their own data.
    if (file.pagecount != 0) {
        MeetingFile record(file.fileid);
        record.pagecount = file.pagecount;
        record.size = file.size;
        record.filename = text(file.filename);
        record.url = text(file.fileurl);
        record.sender = text(file.sendername);
        emit m_main->sig_OnRemoteDocsChange(false, record);
    } else {
        emit m_main->sig_OnFileChange(file.fileid, false, text(file.filename), file.size, text(file.fileurl),
                                      text(file.sendername), file.senderid);
    }
}

void dataareawidget::OnFileRemoved(int fileId)
{
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(this, [=] { OnFileRemoved(fileId); }, Qt::QueuedConnection);
        return;
    }
    if (m_main)
        emit m_main->sig_OnRemoteDocsChange(true, MeetingFile(fileId));
}

// ---------------------------------------------------------------------------
// Views

void dataareawidget::ruleForFullScreenButton()
{
    // On the second screen the area has no full screen of its own.
    if (m_main && m_main->isOnOtherScreen(this))
        m_fullScreenButton->hide();
}

void dataareawidget::onShowFileShare()
{
    if (m_currentWidget)
        m_currentWidget->show();
    m_deskView->hide();
    m_mediaView->hide();
    // The board carries a full-screen control of its own; the area's would
    // lie over the board's page buttons.
    m_fullScreenButton->hide();
    if (m_main)
        m_main->OnAutoAdjustVideoToRight(false);
    ruleForFullScreenButton();
    m_webView->hide();
    // Cleared before the hint call, which reads it to decide whether the media progress bar may
    // show.
    m_mediaViewCurrent = false;
    onMouseInOutHint(false);
    relayout();
}

void dataareawidget::onShowDeskShare()
{
    if (m_currentWidget)
        m_currentWidget->hide();
    m_deskView->show();
    m_mediaView->hide();
    // The desktop view has no full-screen control of its own, so the area's button serves it,
    // except on the second screen and in version type 01.
    if (!(m_main && m_main->isOnOtherScreen(this)) && !isVersionType01())
        m_fullScreenButton->show();
    if (m_main)
        m_main->OnAutoAdjustVideoToRight(false);
    m_webView->hide();
    m_mediaViewCurrent = false;
    onMouseInOutHint(false);
    relayout();
}

void dataareawidget::onShowWebShare()
{
    ruleForFullScreenButton();
    if (m_currentWidget)
        m_currentWidget->hide();
    m_deskView->hide();
    m_mediaView->hide();
    if (m_main)
        m_main->OnAutoAdjustVideoToRight(false);
    m_webView->show();
    if (m_main && m_main->getLayout() == MeetingLayout::DataOnly)
        m_fullScreenButton->show();
    // Asked again after the button may have been shown, so that on the second screen the hide has
    // the last word.
    ruleForFullScreenButton();
    m_mediaViewCurrent = false;
    onMouseInOutHint(false);
    relayout();
}

void dataareawidget::onShowMediaShare()
{
    if (m_currentWidget)
        m_currentWidget->hide();
    m_deskView->hide();
    m_mediaView->show();
    if (m_main)
        m_main->OnAutoAdjustVideoToRight(false);
    m_webView->hide();
    // Must be set before the hint call, because the progress bar appears only when this and the
    // argument are both true.
    m_mediaViewCurrent = true;
    onMouseInOutHint(true);
    relayout();
}

void dataareawidget::onShowUrlWidget()
{
    ruleForFullScreenButton();
    if (m_currentWidget)
        m_currentWidget->hide();
    // The link tab puts away every view the area owns, leaving just its background and controls.
    m_deskView->hide();
    m_mediaView->hide();
    m_webView->hide();
    if (m_main)
        m_main->OnAutoAdjustVideoToRight(false);
    relayout();
}

void dataareawidget::onChangeTabName(QString strName)
{
    // Kept because updateDataVideo replaces the tab's text while a video is in the board's place
    // and needs the name to restore it.
    m_tabName = strName;
    m_tabStrip->setFileTabText(strName);
}

void dataareawidget::showFullScreenButton(bool show)
{
    // The board has its own full-screen control, so while it shows the area's button stays hidden;
    // the other views use the area's button.
    if (m_currentWidget && m_currentWidget->isVisible()) {
        if (m_board)
            m_board->ShowFullScreen(show);
        m_fullScreenButton->hide();
    } else if (m_deskView->isVisible() || m_mediaView->isVisible() || m_webView->isVisible()) {
        m_fullScreenButton->setVisible(show);
    }
}

// ---------------------------------------------------------------------------
// Full screen and the second screen

void dataareawidget::fullScreenClicked(bool checked)
{
    if (isVersionType01())
        return;
    // The room echoes the area's own RoomMsg::WhitebdFullscreen: a state the area
    // is already in changes nothing and is not published again.
    if (checked == m_fullScreen) {
        m_fullScreenButton->setChecked(checked);
        return;
    }
    IxoMeeting* main = m_main;
    if (checked) {
        QScreen* here = main ? main->windowScreen() : this->screen();
        const QRect screen = here ? here->geometry() : QRect();
        // The holder first: the bar is then shown as its transient.
        enterHolder(screen);
        if (dockfullwidget* bar = m_main ? m_main->getFullScreenBar() : nullptr)
            bar->keepAbove(m_fullScreenHolder);
        if (main) {
            main->attachDataControlsToFullScreenBar(true);
            // In its own full screen the window stays under the area: hidden
            // and shown again soon after, a maximised window can lose its
            // state to the window manager.
            if (!main->isFullScreen())
                main->hide();
        }
        // Changing a widget's parent hides it, so the strip is shown once the controls have moved
        // to the bar.
        m_tabStrip->show();
        m_fullScreen = true;
        m_fullScreenButton->hide();
        // Shown after the bar, the area would cover it where no window
        // manager keeps the bar on top.
        if (dockfullwidget* bar = main ? main->getFullScreenBar() : nullptr)
            bar->raiseOver();
        if (m_board)
            m_board->ShowFullScreen(false);
        m_fullScreenButton->setToolTip(LngTexts::lng_ixomeeting_primescreen_tip);
        if (main)
            main->saveCurrentRect();
        // Esc reaches the area only through the keyboard focus.
        m_fullScreenHolder->activateWindow();
        setFocus();
    } else {
        // The holder goes before the window shows: shown under a window that
        // still covers the screen, a maximised window comes back with its
        // place and exposure unknown to Qt under a window manager.
        leaveHolder(main);
        if (main)
            main->show();
        // Cleared before the layout call below, since resizeEvent reads it for the top edge of the
        // web view.
        m_fullScreen = false;
        if (m_board)
            m_board->ShowFullScreen(true);
        // isVisibleTo asks whether a view would show if the area did, so the answer does not
        // depend on the main window being on screen yet.
        m_fullScreenButton->setVisible(m_deskView->isVisibleTo(this) || m_mediaView->isVisibleTo(this));
        m_fullScreenButton->setToolTip(LngTexts::lng_ixomeeting_fullscreen_tip);
        if (main) {
            // Asks for the layout already in force, so that the main window places the returned
            // area again.
            main->slotOnLayoutChange(main->getLayout());
            dockfullwidget* bar = main->getFullScreenBar();
            if (bar && bar->isVisible())
                bar->exitFull(false);
        }
    }
    // setChecked does not emit clicked, so this cannot call the method again.
    m_fullScreenButton->setChecked(checked);
    CMeetingSession* session = getMeetingSession();
    SharedRef<CUser> self = getSelfUser();
    // Published after the state has changed, so the room's echo finds checked equal to
    // m_fullScreen and stops at the top.
    if (session
        && DataAreaRules::mayPublishFullScreen(bool(self), isChairman(self), session->HasLayoutMode(),
                                               session->GetSyncVideoMode())) {
        TLVariant body(checked);
        session->PubRoomMsg(RoomMsg::WhitebdFullscreen, 0, 0, RoomMsg::WhitebdFullscreen, "", &body);
    }
}

// The area never becomes a top-level window itself: its native children
// would keep the window's X id, and a window manager that lets go of a
// window only after the area went back into the meeting window puts it on
// the root window, over the meeting window. A window of its own holds it
// instead.
QWidget* dataareawidget::holder()
{
    // Created at the first full screen and then reused; leaving full screen only hides it.
    if (!m_fullScreenHolder) {
        m_fullScreenHolder = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        auto* fill = new QHBoxLayout(m_fullScreenHolder);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    return m_fullScreenHolder;
}

void dataareawidget::enterHolder(const QRect& screen)
{
    // Adding the area to the layout makes the holder its parent, which hides it, hence the show.
    holder()->layout()->addWidget(this);
    show();
    // The geometry is set before the holder is shown, so that it opens on the screen the caller
    // chose.
    m_fullScreenHolder->setGeometry(screen);
    m_fullScreenHolder->show();
    // A window mapped again keeps its old place in the stacking order, under
    // the meeting window, where no window manager raises it.
    m_fullScreenHolder->raise();
}

void dataareawidget::leaveHolder(QWidget* main)
{
    // Does nothing when the area is not in the holder, so it can be called in either state.
    if (!m_fullScreenHolder || parentWidget() != m_fullScreenHolder)
        return;
    setParent(main);
    m_fullScreenHolder->hide();
}

void dataareawidget::adaptToSubScreen(bool toSub)
{
    if (toSub) {
        m_fullScreenButton->hide();
        if (m_board)
            m_board->ShowFullScreen(false);
        // Takes the strip back if the title bar or the full-screen bar had it. setParent hides it,
        // so it is shown again.
        m_tabStrip->setParent(this);
        m_tabStrip->show();
    } else {
        if (!isVersionType01())
            m_fullScreenButton->show();
        // Changing window flags also hides the widget. It is not shown again here, so the caller
        // has to do that.
        setWindowFlags(Qt::SubWindow);
        if (!isVersionType01() && m_board)
            m_board->ShowFullScreen(true);
        // These two tests settle the button's final state. With desktop and media hidden but the
        // web view up, it is hidden here and shown again by the next one.
        if (m_deskView->isHidden() && m_mediaView->isHidden())
            m_fullScreenButton->hide();
        if (!m_webView->isHidden())
            m_fullScreenButton->show();
    }
    relayout();
}

void dataareawidget::escapePressed()
{
    if (!m_fullScreen)
        return;
    CMeetingSession* session = getMeetingSession();
    // While the chairman directs the layout or the video, other users cannot leave full screen
    // with Esc; the chairman can.
    const bool imposed = session && (session->HasLayoutMode() || session->GetSyncVideoMode() != 0);
    if (isChairmanHere() || !imposed)
        fullScreenClicked(false);
}

void dataareawidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        escapePressed();
    TLWidget::keyPressEvent(event);
}

void dataareawidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isFollower())
        return;
    TLWidget::mouseDoubleClickEvent(event);
    // On the second screen a double click brings the area back to the main one; elsewhere it
    // toggles full screen.
    if (m_subScreen) {
        if (m_main)
            m_main->onShowDataToPrimerScreen();
    } else {
        fullScreenClicked(!m_fullScreen);
    }
}

void dataareawidget::mousePressEvent(QMouseEvent* event)
{
    TLWidget::mousePressEvent(event);
    if (m_main && m_main->isOwnMediaShare() && event->button() == Qt::LeftButton) {
        // Each left click in the area flips between paused and playing, but only while this user
        // is the one sharing media.
        m_mediaPaused = !m_mediaPaused;
        if (CMeetingSession* session = getMeetingSession())
            session->PauseMedia(m_mediaPaused);
    }
}

void dataareawidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (QGuiApplication::screens().size() < 2 || !m_main)
        return;
    // The entry depends on which screen the area is on, so the menu is built anew each time. The
    // old one goes through deleteLater because it may still be finishing its exec.
    if (m_screenMenu)
        m_screenMenu->deleteLater();
    m_screenMenu = new QMenu();
    if (m_subScreen)
        m_screenMenu->addAction(LngTexts::lng_ixomeeting_primersubscreen, m_main.data(),
                                &IxoMeeting::onShowDataToPrimerScreen);
    else
        m_screenMenu->addAction(LngTexts::lng_ixomeeting_tosubscreen, m_main.data(), &IxoMeeting::onShowDataToSubScreen);
    m_screenMenu->exec(event->globalPos());
    event->accept();
}

// ---------------------------------------------------------------------------
// Shares

void dataareawidget::askLayout(int layout)
{
    // Sends a layout request as a signal, while leaveVideoOnlyLayout calls the main window's slot
    // directly.
    if (m_main)
        emit m_main->sig_OnLayoutChange(layout);
}

// Acts on the video-only layout alone; a user who already sees data keeps the present layout.
void dataareawidget::leaveVideoOnlyLayout()
{
    if (m_main && m_main->getLayout() == MeetingLayout::VideoOnly)
        m_main->slotOnLayoutChange(MeetingLayout::Integrated);
}

// isVisible is also false when a parent is hidden, so a view in a hidden data area does not count.
// The over-visible flags depend on this.
bool dataareawidget::isViewVisible(const QWidget* view) const
{
    return view && view->isVisible();
}

// Common start of desktop and media shares. The sharer's id is stored so that a later stop from
// another user can be told apart.
void dataareawidget::beginShare(hintsharewidget* view, int userId, void (DataBtnWidget::*showTab)(bool))
{
    (m_tabStrip->*showTab)(true);
    if (m_currentWidget)
        m_currentWidget->hide();
    (view == m_deskView ? m_deskShareUser : m_mediaShareUser) = userId;
    view->setShareUser(userId);
    view->show();
}

// Common end of a share. Layout 2 is requested only if no share of this kind began over a visible
// view, and the stored user returns to 0, meaning nobody.
void dataareawidget::endShare(hintsharewidget* view, bool overVisible, void (DataBtnWidget::*showTab)(bool))
{
    if (!overVisible)
        askLayout(2);
    (m_tabStrip->*showTab)(false);
    (view == m_deskView ? m_deskShareUser : m_mediaShareUser) = 0;
    view->setShareUser(0);
}

void dataareawidget::finishShareStart(hintsharewidget* view, int userId)
{
    if (getUserById(userId))
        view->setCaption(userName(userId));
    leaveVideoOnlyLayout();
    view->relayout();
}

void dataareawidget::OnAppShareMsg(int userId, bool start)
{
    if (!start) {
        // A stop from anyone but the present sharer is ignored. If user 9 takes over from user 7,
        // a late stop for 7 does not end the share of 9.
        if (userId == m_deskShareUser)
            stopDeskShare(userId);
        return;
    }
    // Must be read before beginShare, which hides m_currentWidget and would lose the answer.
    if (isViewVisible(m_currentWidget) || isViewVisible(m_webView) || isViewVisible(m_mediaView))
        memory().deskOverVisible = true;
    beginShare(m_deskView, userId, &DataBtnWidget::showDeskTab);
    if (CMeetingSession* session = getMeetingSession()) {
        // In a fixed-profile meeting the desktop comes as the broadcast, which is asked for
        // without a user id.
        if (isFixedProfileMeetingType())
            session->ShowBroadcast(m_deskView->surfaceWindow());
        else
            session->ShowAppShare(userId, m_deskView->surfaceWindow());
    }
    finishShareStart(m_deskView, userId);
}

// The id comes in by value, so it survives endShare setting m_deskShareUser to 0 and can still be
// given to CloseAppShare.
void dataareawidget::stopDeskShare(int userId)
{
    endShare(m_deskView, memory().deskOverVisible, &DataBtnWidget::showDeskTab);
    CMeetingSession* session = getMeetingSession();
    // A broadcast was not opened through ShowAppShare, so it is not closed through CloseAppShare
    // either.
    if (!isFixedProfileMeetingType() && session && userId != 0)
        session->CloseAppShare(userId);
    m_deskView->hide();
}

void dataareawidget::OnMediaShareMsg(int userId, bool start)
{
    if (!start) {
        if (userId == m_mediaShareUser)
            stopRemoteMedia(userId);
        return;
    }
    if (isViewVisible(m_currentWidget) || isViewVisible(m_webView) || isViewVisible(m_deskView))
        memory().remoteMediaOverVisible = true;
    beginShare(m_mediaView, userId, &DataBtnWidget::showMediaTab);
    // An audio-only file shared earlier from here may have left the surface hidden.
    m_mediaView->surface()->show();
    // stopRemoteMedia passes the same number, 6000, to CloseVideo; the two must agree.
    if (CMeetingSession* session = getMeetingSession())
        session->ShowVideo(userId, m_mediaView->surfaceWindow(), 6000, 1);
    m_mediaView->setTracking(false);
    finishShareStart(m_mediaView, userId);
}

void dataareawidget::stopRemoteMedia(int userId)
{
    endShare(m_mediaView, memory().remoteMediaOverVisible, &DataBtnWidget::showMediaTab);
    CMeetingSession* session = getMeetingSession();
    if (session && userId != 0)
        session->CloseVideo(userId, 6000);
    hideMediaView();
}

void dataareawidget::hideMediaView()
{
    m_mediaView->hide();
    if (m_progressBar)
        m_progressBar->hide();
}

// Starts or ends this user's own media file. It uses the same view as a remote share, with the
// user's own id as the sharer.
void dataareawidget::OnMediaShareAction(bool start, QString path)
{
    if (!start) {
        stopLocalMedia();
        return;
    }
    if (isViewVisible(m_currentWidget) || isViewVisible(m_webView))
        memory().localMediaOverVisible = true;
    beginShare(m_mediaView, getMyUserId(), &DataBtnWidget::showMediaTab);
    if (CMeetingSession* session = getMeetingSession()) {
        // encodeName gives the bytes in the form the system uses for file names, and the local
        // array keeps them alive during the call.
        const QByteArray local = QFile::encodeName(path);
        session->PlayMedia(m_mediaView->surfaceWindow(), local.constData());
    }
    m_mediaView->setTracking(true);
    const QString audioOnly = m_main ? m_main->audioOnlySuffixes() : QString();
    // A file with sound alone has no picture, so its surface is hidden and the caption stands for
    // it.
    m_mediaView->surface()->setVisible(!DataAreaRules::isAudioOnly(path, audioOnly));
    m_mediaView->setCaption(QFileInfo(path).fileName());
    leaveVideoOnlyLayout();
    m_mediaView->relayout();
    // A new file starts playing, so the first click in the area has to pause it.
    m_mediaPaused = false;
}

void dataareawidget::stopLocalMedia()
{
    endShare(m_mediaView, memory().localMediaOverVisible, &DataBtnWidget::showMediaTab);
    if (CMeetingSession* session = getMeetingSession())
        session->StopMediaShare();
    hideMediaView();
}

// Returns the area to its initial state. It also runs when nothing is shared: the ids are then 0
// and the session's close calls are skipped, while tabs and views are still put away.
void dataareawidget::OnClearDataWidget()
{
    stopDeskShare(m_deskShareUser);
    stopRemoteMedia(m_mediaShareUser);
    if (m_board) {
        m_board->SetWorkMode(0);
        m_board->ShowPage(0, 1, true);
    }
    onChangeTabName(LngTexts::lng_dataarea_whiteboard);
}

void dataareawidget::onMouseInOutHint(bool in)
{
    if (!m_main || !m_main->isOwnMediaShare())
        return;
    // The bar is created when it is first needed. resizeEvent places only an existing bar, so
    // relayout must follow its creation.
    if (!m_progressBar) {
        m_progressBar = new MediashareProgressWidget(this);
        relayout();
    }
    // Needs both the pointer inside and the media tab in front.
    m_progressBar->setVisible(in && m_mediaViewCurrent);
    if (m_progressBar->isVisible())
        m_progressBar->raise();
}

void dataareawidget::enterEvent(QEvent* event)
{
    TLWidget::enterEvent(event);
    onMouseInOutHint(true);
}

void dataareawidget::leaveEvent(QEvent* event)
{
    TLWidget::leaveEvent(event);
    onMouseInOutHint(false);
}

// ---------------------------------------------------------------------------
// Web sharing

void dataareawidget::OnShowShareWebBtn(bool on)
{
    if (on) {
        // Noted before the web tab opens, as opening it can hide the view being tested.
        if (isViewVisible(m_currentWidget) || isViewVisible(m_webView))
            memory().webOverVisible = true;
        m_tabStrip->showWebTab(true);
        m_webView->onRefreshWeb(true);
        return;
    }
    // Read before the tab and view go away, as for the other shares: layout 2 is requested only if
    // no web share began over a visible view.
    if (!memory().webOverVisible)
        askLayout(2);
    m_tabStrip->showWebTab(false);
    m_webView->hide();
    m_webView->reset();
}

void dataareawidget::showUrl(QString strUlr)
{
    m_shownUrl = strUlr;
    // An empty address takes the web tab away; any other shows it.
    getDataBtnWidget()->showWebTab(!strUlr.isEmpty());
    m_webView->showAddress(strUlr);
}

// ---------------------------------------------------------------------------
// Geometry

void dataareawidget::relayout()
{
    // Works because resizeEvent reads the widget's present size and not the event, so it must go
    // on ignoring its argument.
    resizeEvent(nullptr);
}

void dataareawidget::resizeEvent(QResizeEvent*)
{
    // These are the last column and row, not sizes. The rectangles below are built from two corner
    // points, both of which belong to them.
    const int W = width() - 1;
    const int H = height() - 1;
    m_fullScreenButton->setGeometry(W - 44, 10, scaledPixels(30), scaledPixels(30));
    m_fullScreenButton->raise();
    // The height kept free for the tab strip: 50 when it sits in this area, 0 when it is lent to
    // another bar.
    int d = 0;
    if (m_tabStrip->parentWidget() == this) {
        m_tabStrip->setGeometry(20, 20, 210, 20);
        m_tabStrip->raise();
        d = 50;
    }
    if (!m_webView->isHidden()) {
        // With the strip in the area the web view starts at 63, or at 50 in full screen; with the
        // strip lent out, at 13 or 0.
        const int top = m_fullScreen ? d : d + 13;
        m_webView->setGeometry(QRect(QPoint(1, top), QPoint(W - 1, H - 2)));
    }
    // In version type 01 the board and the share views start at the very top, with no room kept
    // for the strip.
    if (isVersionType01())
        d = 0;
    // A board that has changed places with a video has another parent, and its geometry is not
    // this area's to set.
    if (m_currentWidget && m_currentWidget->parentWidget() == this)
        m_currentWidget->setGeometry(QRect(QPoint(0, d), QPoint(W - 1, H)));
    // Outside version type 01 the share views keep the 50 pixels free even when the strip is lent
    // out.
    const int shareTop = isVersionType01() ? d : 50;
    m_deskView->setGeometry(QRect(QPoint(2, shareTop), QPoint(W - 2, H - 10)));
    m_mediaView->setGeometry(QRect(QPoint(2, shareTop), QPoint(W - 2, H - 10)));
    if (m_progressBar) {
        // The bar is 25 rows high, as both end rows count: with H at 600 it runs from 571 to 595
        // in the ordinary version.
        const QPoint topLeft = isVersionType01() ? QPoint(75, H - 34) : QPoint(2, H - 29);
        m_progressBar->setGeometry(QRect(topLeft, QPoint(W - 2, topLeft.y() + 24)));
    }
}
