#pragma once

// The whiteboard module's boundary: the two entry functions, the board's
// interfaces towards the engine (IWhiteBroad) and the data area (WhiteBroad),
// the listener the data area implements and the records that cross. The
// operation tables have a fixed order that callers rely on; never reorder.

#include <QMetaType>
#include <QtGlobal>
#include <qwindowdefs.h>

class QDragEnterEvent;
class QWidget;

// A whiteboard document as the board reports it. The texts belong to the
// caller and are valid only while the call that carries the record runs.
struct wb_file
{
    int fileid;
    int pagecount;  // 0: not converted into pages
    const char* filename;
    const char* fileurl;
    const char* pdfpath;
    const char* sendername;
    int size;
    int senderid;
};
Q_DECLARE_METATYPE(wb_file)

// The board's two looks.
enum WBSkin
{
    WBSkinPlain = 0,
    WBSkinAlternative = 1,
};
Q_DECLARE_METATYPE(WBSkin)

// What the board reports to the engine; each gets the context pointer that
// was registered with the callbacks as its last argument.
typedef void (*DocReadyCallback)(int fileId, const char* fileName, const char* url, const char* pdfPath,
                                 int pageCount, int size, void* context);
typedef void (*FileDeletedCallback)(int fileId, void* context);
typedef void (*ShapeChangedCallback)(int fileId, const char* shapeId, const char* shapeData, int length,
                                     void* context);
typedef void (*ShapeDeletedCallback)(int fileId, const char* shapeId, void* context);
typedef void (*PageChangedCallback)(int fileId, int page, void* context);

// The board as the engine sees it: called on the engine's own threads.
class IWhiteBroad
{
public:
    virtual void GetFile(const char* serverAddress, int serial) = 0;
    virtual void AddFile(int fileId, const char* fileName, const char* fileUrl, int pageCount, int fileSize) = 0;
    virtual void DelFile(int fileId) = 0;
    virtual void AddShape(int fileId, const char* shapeId, const char* shapeData, int length) = 0;
    virtual void DelShape(int fileId, const char* shapeId) = 0;
    virtual void ShowPage(int fileId, int page, bool local) = 0;
    virtual void SetCallbacks(DocReadyCallback docReady, FileDeletedCallback fileDeleted,
                              ShapeChangedCallback shapeChanged, ShapeDeletedCallback shapeDeleted,
                              PageChangedCallback pageChanged, void* context) = 0;

protected:
    ~IWhiteBroad() = default;
};

class wbListener;

// The board as the data area drives it, in the GUI thread.
class WhiteBroad : public virtual IWhiteBroad
{
public:
    virtual WId GetWnd() = 0;
    virtual void SetListener(wbListener* listener) = 0;
    // Queues an upload; returns its request id, a negative number.
    virtual int UploadFile(const char* path, int conversion) = 0;
    virtual void DeleteFile(int id) = 0;
    virtual void SetWorkMode(int mode) = 0;
    virtual void ShowFullScreen(bool show) = 0;
    virtual void ShowFullscreenWhenPlayMedia(bool show) = 0;
    // *length carries the buffer's capacity in and the address's full byte
    // length out; at most capacity - 1 bytes and a closing zero are written,
    // so a length >= capacity means the address did not fit.
    virtual void GetDocServerUrl(char* buffer, int* length) = 0;
    virtual void ShowZoomButton(bool show) = 0;
    virtual void SetBkgColor(int r, int g, int b) = 0;
    virtual void SetToolBarColor(int r, int g, int b) = 0;
    virtual void SetToolBarTop(bool top) = 0;
    virtual void SetSkin(WBSkin skin) = 0;
    virtual void ShowProBar(bool show) = 0;
    virtual void ShowFuncBar(bool show) = 0;
    virtual void ShowActionBar(bool show) = 0;
    virtual void SetUserName(const char* name) = 0;
    virtual void SetUserID(int id) = 0;
    // 0 tools bar, 1 properties bar, 2 page bar; null for other values.
    virtual QWidget* GetBarWidget(int which) = 0;
    virtual void AttachBar(int which) = 0;

protected:
    ~WhiteBroad() = default;
};

// What the board reports to the data area. Called in the GUI thread, except
// OnPageShown for a remote page, which comes on the engine's thread.
class wbListener
{
public:
    virtual void OnUploadProgress(int req, qint64 bytesSent, qint64 bytesTotal) = 0;
    virtual void OnUploadResult(int req, int result, wb_file file) = 0;
    virtual void OnFileDeleted(int fileId, int result) = 0;
    virtual void OnFullScreen(bool full) = 0;
    virtual void OnDragEnter(QDragEnterEvent* event) = 0;
    virtual void OnDropDataWidget() = 0;
    virtual void OnDragDataWidget() = 0;
    virtual void OnShapeChanged(int /*fileId*/, const char* /*shapeId*/, const char* /*shapeData*/,
                                int /*length*/) {}
    virtual void OnShapeDeleted(int /*fileId*/, const char* /*shapeId*/) {}
    virtual void OnPageShown(int /*fileId*/, int /*page*/, bool /*local*/) {}
    virtual void OnFileAdded(wb_file /*file*/) {}
    virtual void OnFileRemoved(int /*fileId*/) {}

protected:
    ~wbListener() = default;
};

extern "C" {
// Once per process before the first board: the program folder (UTF-8,
// ending in "/") and whether the cache goes to the documents folder.
void InitWhiteBroad(const char* basePath, bool useDocuments);
// A board as a child of the widget that owns parentWindow; null when no
// widget does. The board is not shown.
WhiteBroad* CreateWhiteBroad(WId parentWindow, int unused, const char* userName);
}
