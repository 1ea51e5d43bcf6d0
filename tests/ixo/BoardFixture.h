#pragma once

// A whiteboard as the data area sets it up, shown offscreen, with a listener
// and engine callbacks that record what the board reports, and helpers that
// drive the canvas with synthetic mouse input.

#include "IWhiteBroad.h"
#include "QDrawBase.h"
#include "QDrawFrame.h"
#include "QDrawView.h"
#include "ShapeMessage.h"
#include "WbTexts.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <memory>

// One report of the board, with the thread it came on.
struct BoardCall
{
    BoardCall(const QString& kind = QString()) : what(kind) {}
    QString what;  // "shape", "unshape", "page", "fileAdded", "fileRemoved", "fullScreen",
                   // "uploadResult", "uploadProgress", "fileDeleted" ...
    int fileId = 0;
    int req = 0;
    int result = 0;
    int senderId = 0;
    QString key;
    QByteArray data;
    int page = 0;
    bool local = false;
    QThread* thread = nullptr;
};

class RecordingListener : public wbListener
{
public:
    void OnUploadProgress(int req, qint64 sent, qint64 total) override;
    void OnUploadResult(int req, int result, wb_file file) override;
    void OnFileDeleted(int fileId, int result) override;
    void OnFullScreen(bool) override { record({"fullScreen"}); }
    void OnDragEnter(QDragEnterEvent*) override {}
    void OnDropDataWidget() override {}
    void OnDragDataWidget() override { record({"dragOut"}); }
    void OnShapeChanged(int fileId, const char* key, const char* data, int length) override;
    void OnShapeDeleted(int fileId, const char* key) override;
    void OnPageShown(int fileId, int page, bool local) override;
    void OnFileAdded(wb_file file) override;
    void OnFileRemoved(int fileId) override;

    QList<BoardCall> calls() const;
    QList<BoardCall> callsOf(const QString& what) const;
    void clear();

private:
    void record(BoardCall call);
    mutable QMutex m_lock;
    QList<BoardCall> m_calls;
};

// What the engine's callbacks received.
struct CallbackLog
{
    QMutex lock;
    QStringList lines;
    static void shapeChanged(int fileId, const char* key, const char*, int length, void* context);
    static void shapeDeleted(int fileId, const char* key, void* context);
    static void pageChanged(int fileId, int page, void* context);
    static void docReady(int fileId, const char* name, const char* url, const char* pdf, int pages, int size,
                         void* context);
    static void fileDeleted(int fileId, void* context);
    void add(const QString& line);
    QStringList taken();
};

class BoardFixture
{
public:
    // userName as the data area passes it (hyphens are removed).
    explicit BoardFixture(const char* userName = "Ann", QSize size = QSize(840, 700));
    ~BoardFixture();

    WhiteBroad* board() const { return m_board; }
    QDrawFrame* frame() const;
    QDrawView* canvas() const;
    RecordingListener& listener() { return m_listener; }
    CallbackLog& callbacks() { return m_callbacks; }

    // Mouse input in canvas pixels; the button stays held between press and
    // release, as a real drag does.
    void press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(QPoint at);
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click in canvas percent.
    QPoint atPercent(double x, double y) const;

    // The shape messages the board sent, decoded; the newest last.
    QList<ShapeRecord> sentShapes() const;

    // The program folder (the module finds its pen library and texts there).
    static QString programDir();

private:
    std::unique_ptr<QWidget> m_host;
    WhiteBroad* m_board = nullptr;
    RecordingListener m_listener;
    CallbackLog m_callbacks;
};

// A shape message as another client would send it.
QByteArray shapeMessage(int type, const char* key, double x1, double y1, double x2, double y2,
                        quint32 color = 0x000000ffu, int doc = 0, int page = 1);
