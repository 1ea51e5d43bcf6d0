/*
 * Sets up a real board in a host window, records what it reports and plays mouse input into its
 * canvas. Reports arrive by two routes: the listener turns its calls into BoardCall records, and
 * the static callback functions find their log through the context pointer and add lines of text.
 * Both logs copy what they receive and take a lock, so a report may come from another thread than
 * the one reading. sentShapes() decodes recorded shape messages, while shapeMessage() encodes one
 * to feed to a board.
 */
#include "BoardFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTest>

void RecordingListener::record(BoardCall call)
{
    // Taken here, on the reporting thread, so a test can check where a report came from. The
    // record is a private copy, so only the append needs the lock.
    call.thread = QThread::currentThread();
    QMutexLocker locker(&m_lock);
    m_calls << call;
}

void RecordingListener::OnShapeChanged(int fileId, const char* key, const char* data, int length)
{
    BoardCall c{"shape"};
    c.fileId = fileId;
    c.key = QString::fromUtf8(key);
    // The length is passed on because the message is binary and may contain zero bytes. The bytes
    // are copied, so the record does not depend on the sender's buffer.
    c.data = QByteArray(data, length);
    record(c);
}

void RecordingListener::OnShapeDeleted(int fileId, const char* key)
{
    BoardCall c{"unshape"};
    c.fileId = fileId;
    c.key = QString::fromUtf8(key);
    record(c);
}

void RecordingListener::OnPageShown(int fileId, int page, bool local)
{
    BoardCall c{"page"};
    c.fileId = fileId;
    c.page = page;
    c.local = local;
    record(c);
}

void RecordingListener::OnUploadProgress(int req, qint64 sent, qint64 total)
{
    BoardCall c{"uploadProgress"};
    c.req = req;
    // BoardCall has only int number fields, so the two 64-bit counts go into the key as text, for
    // example "512/2048".
    c.key = QStringLiteral("%1/%2").arg(sent).arg(total);
    record(c);
}

void RecordingListener::OnUploadResult(int req, int result, wb_file file)
{
    BoardCall c{"uploadResult"};
    c.req = req;
    c.result = result;
    c.fileId = file.fileid;
    // The page count uses the page field here, and the key holds name and address joined by "|".
    // OnFileAdded() fills its record the same way.
    c.page = file.pagecount;
    c.key = QString::fromUtf8(file.filename) + QLatin1Char('|') + QString::fromUtf8(file.fileurl);
    record(c);
}

void RecordingListener::OnFileDeleted(int fileId, int result)
{
    BoardCall c{"fileDeleted"};
    c.fileId = fileId;
    c.result = result;
    record(c);
}

void RecordingListener::OnFileAdded(wb_file file)
{
    BoardCall c{"fileAdded"};
    c.fileId = file.fileid;
    c.key = QString::fromUtf8(file.filename) + QLatin1Char('|') + QString::fromUtf8(file.fileurl);
    c.page = file.pagecount;
    c.senderId = file.senderid;
    record(c);
}

void RecordingListener::OnFileRemoved(int fileId)
{
    BoardCall c{"fileRemoved"};
    c.fileId = fileId;
    record(c);
}

QList<BoardCall> RecordingListener::calls() const
{
    // The lock is held just for the copy. Later reports do not change the list that was returned.
    QMutexLocker locker(&m_lock);
    return m_calls;
}

QList<BoardCall> RecordingListener::callsOf(const QString& what) const
{
    QList<BoardCall> out;
    // Works on the snapshot from calls() and takes no lock of its own: m_lock is not recursive, so
    // holding it here would block calls() for good.
    for (const BoardCall& c : calls())
        if (c.what == what)
            out << c;
    return out;
}

void RecordingListener::clear()
{
    QMutexLocker locker(&m_lock);
    m_calls.clear();
}

void CallbackLog::add(const QString& line)
{
    QMutexLocker locker(&lock);
    lines << line;
}

QStringList CallbackLog::taken()
{
    QMutexLocker locker(&lock);
    // Reading and emptying happen under one lock, so a line added meanwhile lands in this result
    // or in the next one, never in both or neither.
    return std::exchange(lines, {});
}

void CallbackLog::shapeChanged(int fileId, const char* key, const char*, int length, void* context)
{
    // The data itself is not logged, only whether there was some: the last field is 1 for a
    // positive length and 0 otherwise.
    static_cast<CallbackLog*>(context)->add(
        QStringLiteral("shape %1 %2 %3").arg(fileId).arg(QString::fromUtf8(key)).arg(length > 0));
}

void CallbackLog::shapeDeleted(int fileId, const char* key, void* context)
{
    static_cast<CallbackLog*>(context)->add(QStringLiteral("unshape %1 %2").arg(fileId).arg(QString::fromUtf8(key)));
}

void CallbackLog::pageChanged(int fileId, int page, void* context)
{
    static_cast<CallbackLog*>(context)->add(QStringLiteral("page %1 %2").arg(fileId).arg(page));
}

void CallbackLog::docReady(int fileId, const char* name, const char* url, const char*, int pages, int, void* context)
{
    static_cast<CallbackLog*>(context)->add(QStringLiteral("docReady %1 %2 %3 %4")
                                                .arg(fileId)
                                                .arg(QString::fromUtf8(name), QString::fromUtf8(url))
                                                .arg(pages));
}

void CallbackLog::fileDeleted(int fileId, void* context)
{
    static_cast<CallbackLog*>(context)->add(QStringLiteral("fileDeleted %1").arg(fileId));
}

// The board keeps its page cache in "talvo/" below this folder: a temporary
// one with the program folder's files linked in keeps the build's program
// folder clean.
QString BoardFixture::programDir()
{
    // Both statics are set up on the first call and last until the process ends, so all fixtures
    // share one folder and the links are made once.
    static QTemporaryDir folder;
    static const bool linked = [] {
        const QDir program(QStringLiteral(TALVO_PROGRAM_DIR));
        for (const char* name : {"language", "libDigitNoteController.so", "skins.db"})
            QFile::link(program.filePath(QLatin1String(name)), folder.filePath(QLatin1String(name)));
        return true;
    }();
    Q_UNUSED(linked);
    return folder.path() + QLatin1Char('/');
}

BoardFixture::BoardFixture(const char* userName, QSize size)
    : m_host(new QWidget)
{
    InitWhiteBroad(programDir().toUtf8().constData(), false);
    m_host->resize(size);
    // winId() makes Qt create the native window now, since the board is given its parent as a
    // window handle.
    m_board = CreateWhiteBroad(m_host->winId(), 0, userName);
    Q_ASSERT(m_board);
    // The listener and the callbacks are attached before anything is shown, so reports made while
    // the board first appears are recorded as well.
    m_board->SetListener(&m_listener);
    m_board->SetWorkMode(1);
    m_board->SetUserID(42);
    m_board->SetCallbacks(CallbackLog::docReady, CallbackLog::fileDeleted, CallbackLog::shapeChanged, CallbackLog::shapeDeleted,
                          CallbackLog::pageChanged, &m_callbacks);
    m_board->ShowFullScreen(true);
    m_board->SetSkin(WBSkinPlain);
    frame()->setGeometry(QRect(QPoint(0, 0), size));
    frame()->show();
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        qWarning("the board's window was not exposed");
    // Handles what showing the window has posted, so a test does not start with those events still
    // waiting.
    QApplication::processEvents();
}

BoardFixture::~BoardFixture() = default;

QDrawFrame* BoardFixture::frame() const
{
    // An unchecked cast: it relies on CreateWhiteBroad() returning a QDrawFrame.
    return static_cast<QDrawFrame*>(m_board);
}

QDrawView* BoardFixture::canvas() const
{
    return frame()->canvas();
}

namespace {

void sendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers)
{
    // The held buttons describe the state after the event, as Qt expects: left for a press, none
    // for a release. sendEvent() delivers at once, so the canvas has handled the event on return
    // and it can live on the stack.
    QMouseEvent event(type, at, to->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(to, &event);
}

} // namespace

void BoardFixture::press(QPoint at, Qt::KeyboardModifiers modifiers)
{
    // The real cursor moves along, so code that asks QCursor for the position sees the same point
    // as the event carries.
    QCursor::setPos(canvas()->mapToGlobal(at));
    sendMouse(canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void BoardFixture::move(QPoint to, Qt::KeyboardModifiers modifiers)
{
    QCursor::setPos(canvas()->mapToGlobal(to));
    sendMouse(canvas(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
}

void BoardFixture::release(QPoint at)
{
    QCursor::setPos(canvas()->mapToGlobal(at));
    sendMouse(canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void BoardFixture::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    press(from, modifiers);
    // The halfway stop makes the canvas see a movement and not just a jump. From (10,10) to
    // (30,50) it passes (20,30).
    move((from + to) / 2, modifiers);
    move(to, modifiers);
    release(to);
}

QPoint BoardFixture::atPercent(double x, double y) const
{
    // On a canvas 800 wide, 25 percent gives x = 200. The result follows the canvas's current
    // size, so compute it after any resize.
    return QPoint(qRound(canvas()->width() * x / 100), qRound(canvas()->height() * y / 100));
}

QList<ShapeRecord> BoardFixture::sentShapes() const
{
    QList<ShapeRecord> out;
    for (const BoardCall& c : m_listener.callsOf(QStringLiteral("shape"))) {
        ShapeRecord r;
        // A message that cannot be decoded is skipped, so the result may be shorter than the list
        // of "shape" calls.
        if (ShapeMessage::read(c.data.constData(), size_t(c.data.size()), &r))
            out << r;
    }
    return out;
}

QByteArray shapeMessage(int type, const char* key, double x1, double y1, double x2, double y2, quint32 color, int doc,
                        int page)
{
    ShapeRecord r;
    r.docId = doc;
    r.page = page;
    r.key = key;
    r.type = type;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.width = 4;
    r.color = color;
    r.fill = true;
    r.text = "hello";
    // Only a pen shape carries a point list; here it is just the two end points. The other fields
    // are filled for any type.
    if (type == ShapeTypePen)
        r.points = {{x1, y1}, {x2, y2}};
    const msgpack::sbuffer b = ShapeMessage::encode(r);
    return QByteArray(b.data(), int(b.size()));
}
