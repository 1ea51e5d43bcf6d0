#pragma once

#include "IWhiteBroad.h"

#include "ReadyFile.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <atomic>

class ColorButton;
class FileDownLoad;
class FileUpload;
class FlashControl;
class QNetworkReply;
class QAbstractButton;
class QAction;
class QComboBox;
class QDrawView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidgetAction;

// The whiteboard window: tools, properties and page bars above a scroll area
// with the drawing canvas. It implements both interfaces of the module: the
// data area drives it in the GUI thread; the engine calls it on its own
// threads, and what those calls touch reaches the GUI thread as queued
// signals carrying owned copies.
class QDrawFrame : public QWidget, public WhiteBroad
{
    Q_OBJECT

public:
    explicit QDrawFrame(QWidget* parent);
    ~QDrawFrame() override;

    // Base and cache folders of the module (see WbTexts.h).
    static void initPath(const QString& path, bool useDocuments);

    // IWhiteBroad: any thread.
    void GetFile(const char* serverAddress, int serial) override;
    void AddFile(int fileId, const char* fileName, const char* fileUrl, int pageCount, int fileSize) override;
    void AddShape(int fileId, const char* shapeId, const char* shapeData, int length) override;
    void DelShape(int fileId, const char* shapeId) override;
    void ShowPage(int fileId, int page, bool local) override;
    void SetCallbacks(DocReadyCallback docReady, FileDeletedCallback fileDeleted,
                      ShapeChangedCallback shapeChanged, ShapeDeletedCallback shapeDeleted,
                      PageChangedCallback pageChanged, void* context) override;

    // WhiteBroad: GUI thread.
    WId GetWnd() override;
    void SetListener(wbListener* listener) override;
    int UploadFile(const char* path, int conversion) override;
    void DeleteFile(int id) override;
    void GetDocServerUrl(char* buffer, int* length) override;
    void SetUserName(const char* name) override;
    QWidget* GetBarWidget(int which) override;
    void AttachBar(int which) override;

    virtual QToolBar* toolBar() const { return m_pToolBar; }
    // The text tool's font size: the font-size box while it is offered, else 12.
    int CurrentFontSize() const;
    QDrawView* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QToolBar* propertiesBar() const { return m_pProBar; }
    QToolBar* pageBar() const { return m_pFuncBar; }
    wbListener* listener() const { return m_listener; }
    int serial() const;
    WBSkin skin() const { return m_skin; }
    bool isMediaPage() const { return m_mediaPage; }
    // The player of media pages; hidden while none is shown.
    FlashControl* flashPlayer() const { return m_flash; }
    // The web base address the engine gave (documents and their requests).
    QString webBaseAddress() const;

    // The document table: a copy of a document's record (its texts stay
    // valid while the table holds it); null when the table lacks it.
    const wb_file* document(int fileId) const;
    QList<int> documentIds() const;
    FileDownLoad* downloader(int fileId) const { return m_downloaders.value(fileId); }
    int currentDocument() const { return m_currentDocument; }
    int currentPage() const { return m_currentPage; }
    // Player calls waiting for the player or for their turn.
    QStringList pendingPlayerCalls() const { return m_pendingCalls + m_playerQueue; }
    // Where page `page` of a document would be cached; empty when its
    // address gives no usable name.
    static QString pageCachePath(const QString& documentUrl, int page);

    // Bars, by the numbers of GetBarWidget.
    enum Bar
    {
        ToolsBar = 0,
        PropertiesBar = 1,
        PageBar = 2,
    };

public slots:
    // The operations that are also slots run at once in the GUI thread and
    // reach it through their signal, queued, from any other thread.
    void DelFile(int fileId) override;
    void SetWorkMode(int mode) override;
    void ShowFullScreen(bool show) override;
    void ShowFullscreenWhenPlayMedia(bool show) override;
    void ShowZoomButton(bool show) override;
    void SetBkgColor(int r, int g, int b) override;
    void SetToolBarColor(int r, int g, int b) override;
    void SetToolBarTop(bool top) override;
    void SetSkin(WBSkin skin) override;
    void ShowProBar(bool show) override;
    void ShowFuncBar(bool show) override;
    void ShowActionBar(bool show) override;
    void SetUserID(int id) override;
    void SetUserName(const QString& name);

    void toolButtonToggled(QAbstractButton* button);
    void SelectTriggered(bool = false);
    void LineTriggered(QAction* action);
    void LineTriggered(bool = false);
    void ArrowTriggered(bool = false);
    void PenTriggered(bool = false);
    void RectTriggered(QAction* action);
    void RectTriggered(bool = false);
    void CircleTriggered(bool = false);
    void solidRectTriggered(bool = false);
    void solidCircleTriggered(bool = false);
    void TextTriggered(bool = false);
    void EraseTriggered(bool = false);
    void RemoveActions();
    void LineWhActivated(const QString& text);
    void AlphaActivated(const QString& text);
    void FontSizeActivated(const QString& text);
    void ColorActivated(QColor& colour);
    void ZoomInTriggered(bool = false);
    void ZoomOutTriggered(bool = false);
    void FullScreenTriggered(bool = false);
    void DragEnter(QDragEnterEvent* event);
    void DropDataWidget();
    void DragDataWidget();
    void OnUndoTriggered(bool = false);

    void AddShape(int fileId, const QString& shapeId, const QByteArray& shapeData);
    void DelShape(int fileId, const QString& shapeId);
    void OnSendShapeChange(int fileId, const QString& shapeId, bool isDel = true, const char* shapeData = nullptr,
                           int length = 0);

    void Getfile();
    void AddFile(int fileId, const QString& fileName, const QString& fileUrl, int pageCount, int fileSize);
    void ShowPage(int fileId, int page);
    void pageFinish(int fileId, int pageId, const QString& fileName);
    void pageError(int fileId, int pageId, int errorCode, const QString& errorDescription);
    void fileFinish(int fileId);
    void flashAction(const QString& request);
    void OnDocumentFailed(int req, int error);
    void OnDocumentReady(int req, ReadyFile file);
    void OnDocumentProgress(int msgId, qlonglong bytesSent, qlonglong bytesTotal);
    void LeftTriggered(bool = false);
    void RightTriggered(bool = false);
    void returnPressed();
    void OnSendShowPage(int fileId, int page);

signals:
    void activated(int index);
    void sig_getfile();
    void sig_addfile(int fileId, const QString& fileName, const QString& fileUrl, int pageCount, int fileSize);
    void sig_delfile(int fileId);
    void sig_addshape(int fileId, const QString& shapeId, const QByteArray& shapeData);
    void sig_delshape(int fileId, const QString& shapeId);
    void sig_showpage(int fileId, int page);
    void sig_setWorkMode(int mode);
    void sig_showfullscreen(bool show);
    void sig_showFullscreenWhenPlayMedia(bool show);
    void sig_showZoomButton(bool show);
    void sig_setBkgColor(int r, int g, int b);
    void sig_setToolBarColor(int r, int g, int b);
    void sig_setToolBarTop(bool top);
    void sig_setSkin(WBSkin skin);
    void sig_showProBar(bool show);
    void sig_showFuncBar(bool show);
    void sig_showActionBar(bool show);
    void sig_setUserName(const QString& name);
    void sig_setUserID(int id);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Callbacks
    {
        DocReadyCallback docReady = nullptr;
        FileDeletedCallback fileDeleted = nullptr;
        ShapeChangedCallback shapeChanged = nullptr;
        ShapeDeletedCallback shapeDeleted = nullptr;
        PageChangedCallback pageChanged = nullptr;
        void* context = nullptr;
    };

    // Attribute widgets the properties bar offers for a tool.
    enum Attribute
    {
        ColourAttributes = 1,
        WidthAttributes = 2,
        AlphaAttributes = 4,
        FontAttributes = 8,
    };

    bool onGuiThread() const;
    Callbacks callbacks() const;
    void connectInterfaceSignals();
    void createScrollArea();
    void createToolButtons();
    void fillToolsBar();
    void createAttributeWidgets();
    void createPageBar();
    void buildBarRow(bool toolsAtBottom);
    void showAttributes(int which);
    void addAttribute(QWidget* widget, QAction** action);
    QAction* makeToolAction(const QString& icon, const char* textKey, bool checkable = true);
    QComboBox* makeBox(const QString& tooltipKey, const QStringList& items, int current);
    void applyToolButtonStyles(bool flatHover);
public:
    bool DisplayPage(int fileId, int page);
    void StoreFile(const wb_file* file);
    void RemoveFile(int fileId);

private:
    // Counts off one engine shape applied; true while more are queued.
    bool takePendingShape();
    bool displayMediaPage(const QString& url);
    void leaveMediaPage();
    FileDownLoad* downloaderFor(int fileId);
    void callPlayer(const QString& call);
    void playNextQueuedCall();
    void setPageLabels(int page, int pageCount);
    void setUpFlashPlayer();
    void releaseDocuments();
    void onListAnswer(QNetworkReply* reply);
    void onDeleteAnswer(int fileId, QNetworkReply* reply);
    FileUpload* uploadWorker();

    // Bars and the bar row.
    QToolBar* m_pToolBar = nullptr;
    QToolBar* m_pProBar = nullptr;
    QToolBar* m_pFuncBar = nullptr;
    QHBoxLayout* m_barRow = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QDrawView* m_canvas = nullptr;

    // Tools.
    QToolButton* m_selectButton = nullptr;
    QToolButton* m_lineButton = nullptr;
    QToolButton* m_rectButton = nullptr;
    QToolButton* m_textButton = nullptr;
    QToolButton* m_eraseButton = nullptr;
    QToolButton* m_clearAllButton = nullptr;
    QToolButton* m_undoButton = nullptr;
    QAction* m_selectAction = nullptr;
    QAction* m_lineAction = nullptr;
    QAction* m_arrowAction = nullptr;
    QAction* m_penAction = nullptr;
    QAction* m_rectAction = nullptr;
    QAction* m_solidRectAction = nullptr;
    QAction* m_circleAction = nullptr;
    QAction* m_solidCircleAction = nullptr;
    QAction* m_textAction = nullptr;
    QAction* m_eraseAction = nullptr;
    QAction* m_clearAllAction = nullptr;
    QAction* m_undoSeparator = nullptr;
    QAction* m_undoBarAction = nullptr;

    // Attribute widgets and their properties-bar actions (null while absent).
    QPushButton* m_colorIcon = nullptr;
    ColorButton* m_colorButton = nullptr;
    QPushButton* m_widthIcon = nullptr;
    QComboBox* m_widthBox = nullptr;
    QPushButton* m_alphaIcon = nullptr;
    QComboBox* m_alphaBox = nullptr;
    QComboBox* m_fontSizeBox = nullptr;
    QAction* m_colorIconAction = nullptr;
    QAction* m_colorButtonAction = nullptr;
    QAction* m_widthIconAction = nullptr;
    QAction* m_widthBoxAction = nullptr;
    QAction* m_alphaIconAction = nullptr;
    QAction* m_alphaBoxAction = nullptr;
    QAction* m_fontSizeAction = nullptr;
    QList<QAction*> m_separators;
    QHash<QWidget*, QWidgetAction*> m_attributeActions;

    // Page bar.
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_zoomInButton = nullptr;
    QPushButton* m_zoomOutButton = nullptr;
    QLineEdit* m_pageField = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QAction* m_zoomInAction = nullptr;
    QAction* m_zoomOutAction = nullptr;
    QAction* m_zoomInSeparator = nullptr;
    QAction* m_zoomOutSeparator = nullptr;
    QPushButton* m_fullScreenButton = nullptr;
    QPushButton* m_overlayFullScreenButton = nullptr;
    FlashControl* m_flash = nullptr;

    // Look and wishes.
    QString m_skinImages[6][4];
    WBSkin m_skin = WBSkinPlain;
    bool m_mediaPage = false;
    bool m_proBarWanted = true;
    bool m_toolBarWanted = true;
    bool m_mediaFullScreenWanted = true;
    bool m_fullScreenButtonHidden = false;

    wbListener* m_listener = nullptr;
    // Written by the engine's threads, read in the GUI thread.
    mutable QMutex m_engineLock;
    Callbacks m_callbacks;
    QByteArray m_docServerUrl;
    int m_serial = 0;

    // Documents and pages. A record owns the texts its wb_file points to.
    struct DocumentRecord
    {
        DocumentRecord(int fileId, int pageCount, const QString& fileName, const QString& fileUrl, int size)
            : name(fileName.toUtf8()), url(fileUrl.toUtf8()),
              file{fileId, pageCount, name.constData(), url.constData(), "", "", size, 0}
        {
        }
        QByteArray name;
        QByteArray url;
        wb_file file;
    };
    QMap<int, DocumentRecord*> m_documents;
    QMap<int, FileDownLoad*> m_downloaders;
    int m_currentDocument = -1;
    int m_currentPage = -1;
    bool m_flashReady = false;
    QStringList m_pendingCalls;
    // Calls released at "createComplete", handed to the player 100 ms apart.
    QStringList m_playerQueue;
    QTimer m_playerPace;
    FileUpload* m_upload = nullptr;
    // Engine shapes and deletions posted to the GUI thread and not yet
    // applied: the canvas repaints once the last of a burst is in.
    std::atomic<int> m_pendingShapes {0};
};
