#pragma once

#include "IWhiteBroad.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWidget>

// The whiteboard window: bars above a scroll area with the drawing canvas.
// It is the module's implementation of both interfaces.
class QDrawFrame : public QWidget, public WhiteBroad
{
    Q_OBJECT

public:
    explicit QDrawFrame(QWidget* parent);
    ~QDrawFrame() override;

    static void initPath(const QString& path, bool useDocuments);

    // IWhiteBroad: any thread.
    void GetFile(const char* serverAddress, int serial) override;
    void AddFile(int fileId, const char* fileName, const char* fileUrl, int pageCount, int fileSize) override;
    void DelFile(int fileId) override;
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

public slots:
    // The operations that are also slots: reached directly in the GUI thread
    // and through their signal, queued, from any other thread.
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

private:
    bool onGuiThread() const;
    void connectInterfaceSignals();

    wbListener* m_listener = nullptr;
    // Written by the engine's threads, read in the GUI thread.
    mutable QMutex m_engineLock;
    QByteArray m_docServerUrl;
    int m_serial = 0;
    int m_workMode = 0;
    int m_userId = 0;
    QString m_userName;
    WBSkin m_skin = WBSkinPlain;
};
