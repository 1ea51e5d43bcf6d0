#pragma once

#include "IWhiteBroad.h"
#include "meeting/DataBtnWidget.h"
#include "tlui/tlwidget.h"
#include "video/uservideowidget.h"

#include <QPointer>
#include <QString>

#include <functional>

class IxoMeeting;
class MediashareProgressWidget;
class QMenu;
class ShareWebWidget;
class TLButton;
class hintsharewidget;

// The shared content area of the meeting window: five views in one place
// (the whiteboard with the meeting documents, another user's desktop, a
// shared web page, a shared media file, and an empty link view), of which
// exactly one shows. The view and the area's full screen follow the room's
// RoomMsg::DataCurSel and RoomMsg::WhitebdFullscreen; the area hosts the whiteboard and
// hears its reports as its listener.
class dataareawidget : public TLWidget, public wbListener
{
    Q_OBJECT

public:
    explicit dataareawidget(QWidget* mainWindow);
    ~dataareawidget() override;

    WhiteBroad* getWhiteBroad() const { return m_board; }
    QWidget* getCurrentWidget() const { return m_currentWidget; }
    uservideowidget* getDataVideoWidget() const { return m_dataVideo; }
    DataBtnWidget* getDataBtnWidget();
    bool isFullScreen() const { return m_fullScreen; }
    // Esc: leaves full screen unless the chairman imposes the view.
    void escapePressed();
    void setSubScreen(bool on) { m_subScreen = on; }
    bool isSubScreen() const { return m_subScreen; }
    // The window that holds the area in full screen; null before the first.
    QWidget* fullScreenWindow() const { return m_fullScreenHolder; }
    void adaptToSubScreen(bool toSub);
    void showFullScreenButton(bool show);
    QWidget* getBarWidget(int bar);
    void attachBar(int bar);
    void updateDataVideo();

    // Documents through the whiteboard's transfer; the request id, or 0
    // while there is no whiteboard.
    int uploadDocument(const QString& path, bool convert);
    void deleteDocument(int fileId);

    hintsharewidget* deskView() const { return m_deskView; }
    hintsharewidget* mediaView() const { return m_mediaView; }
    ShareWebWidget* webView() const { return m_webView; }
    TLButton* fullScreenButton() const { return m_fullScreenButton; }
    MediashareProgressWidget* progressBar() const { return m_progressBar; }
    QMenu* screenMenu() const { return m_screenMenu; }
    int deskShareUser() const { return m_deskShareUser; }
    int mediaShareUser() const { return m_mediaShareUser; }
    QString shownUrl() const { return m_shownUrl; }

    // Makes the whiteboard in place of the module's CreateWhiteBroad; for
    // tests that watch the board's calls. Null restores the module's.
    using BoardFactory = std::function<WhiteBroad*(WId parent, int unused, const char* userName)>;
    static void setBoardFactory(BoardFactory factory);

    // The process-wide memories of the area (shares that began over a
    // visible view, the last page announcer) start afresh; for a new
    // meeting window in the same process.
    static void resetProcessState();

    // wbListener: the board's reports. One that arrives off the GUI thread
    // is queued into it first.
    void OnUploadProgress(int req, qint64 bytesSent, qint64 bytesTotal) override;
    void OnUploadResult(int req, int result, wb_file file) override;
    void OnFileDeleted(int fileId, int result) override;
    void OnFullScreen(bool full) override;
    void OnDragEnter(QDragEnterEvent* event) override;
    void OnDropDataWidget() override;
    void OnDragDataWidget() override;
    void OnPageShown(int fileId, int page, bool local) override;
    void OnFileAdded(wb_file file) override;
    void OnFileRemoved(int fileId) override;

signals:
    // Declared for the panels; never emitted.
    void sig_fullScreen(bool checked);
    void syncTabCurSel(int view);

public slots:
    void OnLocalPageChange(int fileid, int pageid, int fromid);
    void OnHostChange(int userId, int status);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnAppShareMsg(int userId, bool start);
    void OnMediaShareMsg(int userId, bool start);
    void OnMediaShareAction(bool start, QString path);
    void OnClearDataWidget();
    void onShowDeskShare();
    void onShowFileShare();
    void OnUploadDocument(QString path, int isConvert);
    void OnSelfNameChanged(QString name);
    void onShowWebShare();
    void OnShowShareWebBtn(bool on);
    void onShowUrlWidget();
    void onShowMediaShare();
    void fullScreenClicked(bool checked);
    void onChangeTabName(QString strName);
    void OnInitModule();
    void onMouseInOutHint(bool in);
    void createWBTab();
    void showUrl(QString strUlr);
    void changeWbVideo(uservideowidget* tile);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The frameless window that holds the area in full screen.
    QWidget* holder();
    void enterHolder(const QRect& screen);
    void leaveHolder(QWidget* main);
    void connectMainWindow();
    void setUpBoard();
    bool isFollower() const;
    bool isChairmanHere() const;
    void applyWorkMode(bool may);
    void ruleForFullScreenButton();
    void relayout();
    bool onGuiThread() const;
    void askLayout(int layout);
    void leaveVideoOnlyLayout();
    bool isViewVisible(const QWidget* view) const;
    void beginShare(hintsharewidget* view, int userId, void (DataBtnWidget::*showTab)(bool));
    void endShare(hintsharewidget* view, bool overVisible, void (DataBtnWidget::*showTab)(bool));
    void finishShareStart(hintsharewidget* view, int userId);
    void hideMediaView();
    void stopDeskShare(int userId);
    void stopRemoteMedia(int userId);
    void stopLocalMedia();
    void showPageChangeBubble(int fromid, int pageid);

    QPointer<IxoMeeting> m_main;
    hintsharewidget* m_deskView;
    hintsharewidget* m_mediaView;
    ShareWebWidget* m_webView;
    QPointer<DataBtnWidget> m_tabStrip;
    TLButton* m_fullScreenButton;
    WhiteBroad* m_board = nullptr;
    QPointer<QWidget> m_currentWidget;
    MediashareProgressWidget* m_progressBar = nullptr;
    QMenu* m_screenMenu = nullptr;
    bool m_subScreen = false;
    bool m_fullScreen = false;
    QPointer<QWidget> m_fullScreenHolder;
    bool m_mediaPaused = false;
    bool m_mediaViewCurrent = false;
    QPointer<uservideowidget> m_dataVideo;
    QPointer<uservideowidget> m_swapTile;
    QString m_tabName;
    int m_deskShareUser = 0;
    int m_mediaShareUser = 0;
    QString m_shownUrl;
};
