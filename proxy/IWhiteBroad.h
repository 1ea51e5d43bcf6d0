#pragma once

// The whiteboard's inbound interface as the engine sees it: the board hands
// it over through CClient::SetWhiteBoard, the engine feeds it remote shapes,
// pages and documents and registers the callbacks through which the board
// reports its local changes. A fixed operation table shared with the board
// module; the order of the operations must not change.

typedef void (*DocReadyCallback)(int fileId, const char* fileName, const char* url, const char* pdfPath,
                                 int pageCount, int size, void* context);
typedef void (*FileDeletedCallback)(int fileId, void* context);
typedef void (*ShapeChangedCallback)(int fileId, const char* shapeId, const char* shapeData, int length,
                                     void* context);
typedef void (*ShapeDeletedCallback)(int fileId, const char* shapeId, void* context);
typedef void (*PageChangedCallback)(int fileId, int page, void* context);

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
