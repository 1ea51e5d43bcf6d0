#include "QDrawFrame.h"

#include <QMutexLocker>
#include <QThread>

#include <cstring>

QDrawFrame::QDrawFrame(QWidget* parent)
    : QWidget(parent)
{
    qRegisterMetaType<WBSkin>("WBSkin");
    connectInterfaceSignals();
}

QDrawFrame::~QDrawFrame() = default;

void QDrawFrame::initPath(const QString&, bool)
{
}

bool QDrawFrame::onGuiThread() const
{
    return QThread::currentThread() == thread();
}

void QDrawFrame::connectInterfaceSignals()
{
    // Emitted only from other threads, so these always queue.
    connect(this, &QDrawFrame::sig_setWorkMode, this, &QDrawFrame::SetWorkMode);
    connect(this, &QDrawFrame::sig_showfullscreen, this, &QDrawFrame::ShowFullScreen);
    connect(this, &QDrawFrame::sig_showFullscreenWhenPlayMedia, this, &QDrawFrame::ShowFullscreenWhenPlayMedia);
    connect(this, &QDrawFrame::sig_showZoomButton, this, &QDrawFrame::ShowZoomButton);
    connect(this, &QDrawFrame::sig_setBkgColor, this, &QDrawFrame::SetBkgColor);
    connect(this, &QDrawFrame::sig_setToolBarColor, this, &QDrawFrame::SetToolBarColor);
    connect(this, &QDrawFrame::sig_setToolBarTop, this, &QDrawFrame::SetToolBarTop);
    connect(this, &QDrawFrame::sig_setSkin, this, &QDrawFrame::SetSkin);
    connect(this, &QDrawFrame::sig_showProBar, this, &QDrawFrame::ShowProBar);
    connect(this, &QDrawFrame::sig_showFuncBar, this, &QDrawFrame::ShowFuncBar);
    connect(this, &QDrawFrame::sig_showActionBar, this, &QDrawFrame::ShowActionBar);
    connect(this, &QDrawFrame::sig_setUserName, this, qOverload<const QString&>(&QDrawFrame::SetUserName));
    connect(this, &QDrawFrame::sig_setUserID, this, &QDrawFrame::SetUserID);
}

void QDrawFrame::GetFile(const char* serverAddress, int serial)
{
    {
        QMutexLocker locker(&m_engineLock);
        m_docServerUrl = QByteArray(serverAddress ? serverAddress : "");
        m_serial = serial;
    }
    emit sig_getfile();
}

void QDrawFrame::AddFile(int fileId, const char* fileName, const char* fileUrl, int pageCount, int fileSize)
{
    emit sig_addfile(fileId, QString::fromUtf8(fileName), QString::fromUtf8(fileUrl), pageCount, fileSize);
}

void QDrawFrame::DelFile(int fileId)
{
    emit sig_delfile(fileId);
}

void QDrawFrame::AddShape(int fileId, const char* shapeId, const char* shapeData, int length)
{
    if (!shapeData || length <= 0)
        return;
    emit sig_addshape(fileId, QString::fromUtf8(shapeId), QByteArray(shapeData, length));
}

void QDrawFrame::DelShape(int fileId, const char* shapeId)
{
    emit sig_delshape(fileId, QString::fromUtf8(shapeId));
}

void QDrawFrame::ShowPage(int fileId, int page, bool local)
{
    emit sig_showpage(fileId, page);
    if (!local && m_listener)
        m_listener->OnPageShown(fileId, page, false);
}

void QDrawFrame::SetCallbacks(DocReadyCallback, FileDeletedCallback, ShapeChangedCallback, ShapeDeletedCallback,
                              PageChangedCallback, void*)
{
}

WId QDrawFrame::GetWnd()
{
    return winId();
}

void QDrawFrame::SetListener(wbListener* listener)
{
    m_listener = listener;
}

int QDrawFrame::UploadFile(const char*, int)
{
    return -10001;
}

void QDrawFrame::DeleteFile(int)
{
}

void QDrawFrame::GetDocServerUrl(char* buffer, int* length)
{
    if (!length)
        return;
    const int capacity = *length;
    QByteArray url;
    {
        QMutexLocker locker(&m_engineLock);
        url = m_docServerUrl;
    }
    *length = url.size();
    if (!buffer || capacity <= 0)
        return;
    const int n = qMin(url.size(), capacity - 1);
    std::memcpy(buffer, url.constData(), static_cast<size_t>(n));
    buffer[n] = '\0';
}

void QDrawFrame::SetUserName(const char* name)
{
    emit sig_setUserName(QString::fromUtf8(name));
}

QWidget* QDrawFrame::GetBarWidget(int)
{
    return nullptr;
}

void QDrawFrame::AttachBar(int)
{
}

#define WB_QUEUE_IF_FOREIGN(signal, ...)                                                                        \
    if (!onGuiThread()) {                                                                                      \
        emit signal(__VA_ARGS__);                                                                              \
        return;                                                                                                \
    }

void QDrawFrame::SetWorkMode(int mode)
{
    WB_QUEUE_IF_FOREIGN(sig_setWorkMode, mode)
    m_workMode = mode;
}

void QDrawFrame::ShowFullScreen(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showfullscreen, show)
}

void QDrawFrame::ShowFullscreenWhenPlayMedia(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showFullscreenWhenPlayMedia, show)
}

void QDrawFrame::ShowZoomButton(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showZoomButton, show)
}

void QDrawFrame::SetBkgColor(int r, int g, int b)
{
    WB_QUEUE_IF_FOREIGN(sig_setBkgColor, r, g, b)
}

void QDrawFrame::SetToolBarColor(int r, int g, int b)
{
    WB_QUEUE_IF_FOREIGN(sig_setToolBarColor, r, g, b)
}

void QDrawFrame::SetToolBarTop(bool top)
{
    WB_QUEUE_IF_FOREIGN(sig_setToolBarTop, top)
}

void QDrawFrame::SetSkin(WBSkin skin)
{
    WB_QUEUE_IF_FOREIGN(sig_setSkin, skin)
    m_skin = skin;
}

void QDrawFrame::ShowProBar(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showProBar, show)
}

void QDrawFrame::ShowFuncBar(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showFuncBar, show)
}

void QDrawFrame::ShowActionBar(bool show)
{
    WB_QUEUE_IF_FOREIGN(sig_showActionBar, show)
}

void QDrawFrame::SetUserID(int id)
{
    WB_QUEUE_IF_FOREIGN(sig_setUserID, id)
    m_userId = id;
}

void QDrawFrame::SetUserName(const QString& name)
{
    WB_QUEUE_IF_FOREIGN(sig_setUserName, name)
    m_userName = name;
}
