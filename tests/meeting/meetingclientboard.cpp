/*
 * Drives the data area's whiteboard from command lines and says what its canvas holds. Drawing
 * goes in as mouse events sent to the canvas, so it takes the path of a user's stroke. Shapes
 * going out are noticed by a listener set in front of the previous one, to which it forwards each
 * call. Visibility is found by polling every 100 ms and comparing the current page with the map of
 * what was last said, so a change that reverts between two polls goes unreported.
 */
#include "meetingclientboard.h"

#include "IWhiteBroad.h"
#include "QDrawBase.h"
#include "QDrawFrame.h"
#include "QDrawView.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>

// Holds next as a plain pointer and calls it without a check, so it must be non-null and outlive
// this object. A callback overridden here without the forwarding call would be lost to the data
// area.
struct MeetingClientBoard::Listener : wbListener
{
    Listener(Say say, wbListener* next) : say(std::move(say)), next(next) {}
    void OnUploadProgress(int req, qint64 sent, qint64 total) override { next->OnUploadProgress(req, sent, total); }
    void OnUploadResult(int req, int result, wb_file file) override { next->OnUploadResult(req, result, file); }
    void OnFileDeleted(int fileId, int result) override { next->OnFileDeleted(fileId, result); }
    void OnFullScreen(bool full) override { next->OnFullScreen(full); }
    void OnDragEnter(QDragEnterEvent* event) override { next->OnDragEnter(event); }
    void OnDropDataWidget() override { next->OnDropDataWidget(); }
    void OnDragDataWidget() override { next->OnDragDataWidget(); }
    void OnShapeChanged(int fileId, const char* key, const char* data, int length) override
    {
        // Said before forwarding, so this line precedes whatever next does in answer to the shape.
        say(QStringLiteral("drawn ") + QString::fromUtf8(key));
        next->OnShapeChanged(fileId, key, data, length);
    }
    void OnShapeDeleted(int fileId, const char* key) override { next->OnShapeDeleted(fileId, key); }
    void OnPageShown(int fileId, int page, bool local) override { next->OnPageShown(fileId, page, local); }
    void OnFileAdded(wb_file file) override { next->OnFileAdded(file); }
    void OnFileRemoved(int fileId) override { next->OnFileRemoved(fileId); }
    Say say;
    wbListener* next;
};

// The listener copies m_say, not the parameter, which has already been moved from. This relies on
// m_say being declared before m_listener in the class.
MeetingClientBoard::MeetingClientBoard(Say say, WhiteBroad* board, wbListener* next)
    : m_say(std::move(say)),
      m_board(board),
      m_listener(new Listener(m_say, next))
{
    // An unchecked downcast: the board handed in must really be a QDrawFrame.
    m_frame = static_cast<QDrawFrame*>(m_board);
    m_board->SetListener(m_listener.get());
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { report(); });
    poll->start(100);
}

// Defaulted here rather than in the header because unique_ptr needs the complete Listener type to
// delete it.
MeetingClientBoard::~MeetingClientBoard() = default;

bool MeetingClientBoard::command(const QString& line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.value(0) == QLatin1String("undo")) {
        m_frame->canvas()->OnUndo();
        return true;
    }
    if (words.value(0) == QLatin1String("boardshapes")) {
        QDrawView* canvas = m_frame->canvas();
        QCryptographicHash digest(QCryptographicHash::Md5);
        int shown = 0;
        for (QDrawBase* shape : canvas->PageShapes(canvas->currentPageKey())) {
            if (!shape->isVisible())
                continue;
            ++shown;
            // The newline keeps key boundaries in the digest: "ab","c" and "a","bc" would
            // otherwise hash alike. Keys are added in the order PageShapes gives them, so equal
            // digests need equal order too.
            digest.addData(shape->GetKey().toUtf8() + '\n');
        }
        m_say(QStringLiteral("boardshapes %1 %2").arg(shown).arg(QString::fromLatin1(digest.result().toHex())));
        return true;
    }
    if (words.value(0) == QLatin1String("draw") && words.size() == 6 && words.at(1) == QLatin1String("line")) {
        draw(QDrawView::ToolLine, words.at(2).toDouble(), words.at(3).toDouble(), words.at(4).toDouble(),
             words.at(5).toDouble());
        return true;
    }
    return false;
}

void MeetingClientBoard::draw(int tool, double x1, double y1, double x2, double y2)
{
    QDrawView* canvas = m_frame->canvas();
    // The tool has to be chosen before the press, since the mouse events themselves carry no tool.
    emit m_frame->activated(tool);
    auto at = [canvas](double x, double y) {
        // Percent to canvas pixels: on a canvas 800 wide, x = 25 gives 200.
        return QPoint(qRound(canvas->width() * x / 100), qRound(canvas->height() * y / 100));
    };
    auto send = [canvas](QEvent::Type type, QPoint p, Qt::MouseButtons held) {
        QMouseEvent event(type, p, canvas->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent delivers at once, so the event may live on the stack and the strokes are
        // handled in order.
        QApplication::sendEvent(canvas, &event);
    };
    send(QEvent::MouseButtonPress, at(x1, y1), Qt::LeftButton);
    send(QEvent::MouseMove, at(x2, y2), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(x2, y2), Qt::NoButton);
}

void MeetingClientBoard::report()
{
    QDrawView* canvas = m_frame->canvas();
    const ShapeMap& shapes = canvas->PageShapes(canvas->currentPageKey());
    for (auto it = shapes.constBegin(); it != shapes.constEnd(); ++it) {
        const bool shown = it.value()->isVisible();
        const auto known = m_reported.constFind(it.key());
        // A shape not yet in the map is said even when it is hidden; after that only a change of
        // visibility is.
        if (known != m_reported.constEnd() && known.value() == shown)
            continue;
        m_reported.insert(it.key(), shown);
        m_say(QStringLiteral("shape %1 %2").arg(it.key(), shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
    }
}
