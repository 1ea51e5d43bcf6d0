#include "BoardFixture.h"
#include "HwHandler.h"
#include "QMyPoint.h"
#include "WbTexts.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

// The digital pen: samples from the library's thread become mouse input of
// the canvas; the stand-in library replays a recorded trace.
class TestPenBridge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mapsTheGridOntoTheCanvas_data();
    void mapsTheGridOntoTheCanvas();
    void samplesBecomePressMoveRelease();
    void noLibraryNoPen();
    void noTraceNoPen();
    void everySampleReachesTheStrokeThoughTheBoardIsLate();
};

namespace {

// Records the mouse events the canvas receives, in order.
class MouseLog : public QObject
{
public:
    QStringList events;
    bool leftHeldOnRelease = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            events << QStringLiteral("press %1,%2").arg(mouse->x()).arg(mouse->y());
        else if (event->type() == QEvent::MouseMove)
            events << QStringLiteral("move %1,%2").arg(mouse->x()).arg(mouse->y());
        else if (event->type() == QEvent::MouseButtonRelease) {
            events << QStringLiteral("release %1,%2").arg(mouse->x()).arg(mouse->y());
            leftHeldOnRelease = mouse->buttons() == Qt::LeftButton;
        }
        return false;
    }
};

// Holds the GUI thread once, at the first event of a type, as a busy client
// would.
class HoldOnce : public QObject
{
public:
    HoldOnce(QEvent::Type type, int ms) : m_type(type), m_ms(ms) {}
    bool held = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type && !held) {
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_ms));
        }
        return false;
    }

private:
    QEvent::Type m_type;
    int m_ms;
};

} // namespace

void TestPenBridge::init()
{
    qunsetenv("TALVO_PEN_TRACE");
}

void TestPenBridge::mapsTheGridOntoTheCanvas_data()
{
    QTest::addColumn<QPoint>("sample");
    QTest::addColumn<QPointF>("pixel");
    QTest::newRow("centre") << QPoint(8000, 6000) << QPointF(400, 300);
    QTest::newRow("bottom right") << QPoint(16000, 12000) << QPointF(800, 600);
    QTest::newRow("origin") << QPoint(0, 0) << QPointF(0, 0);
    QTest::newRow("truncated") << QPoint(19, 19) << QPointF(0, 0);
}

void TestPenBridge::mapsTheGridOntoTheCanvas()
{
    QFETCH(QPoint, sample);
    QFETCH(QPointF, pixel);
    BoardFixture board;
    board.canvas()->resize(800, 600);
    QCOMPARE(board.canvas()->penBridge()->MapToView(sample.x(), sample.y()), pixel);
}

void TestPenBridge::samplesBecomePressMoveRelease()
{
    BoardFixture board;
    board.canvas()->resize(800, 600);
    MouseLog log;
    board.canvas()->installEventFilter(&log);
    HwHandler* pen = board.canvas()->penBridge();
    std::thread library([pen] {
        pen->OnPenData(100, 100, 0);  // up, up: nothing
        pen->OnPenData(100, 100, 0);
        pen->OnPenData(2000, 3000, 1);
        pen->OnPenData(4000, 3000, 1);
        pen->OnPenData(6000, 3000, 1);
        pen->OnPenData(6000, 3000, 0);
        pen->OnPenData(6000, 3000, 0);
    });
    library.join();
    QTRY_COMPARE(log.events.size(), 4);
    QCOMPARE(log.events, (QStringList{"press 100,150", "move 200,150", "move 300,150", "release 300,150"}));
    QVERIFY(log.leftHeldOnRelease);
    // The cursor went along, for the pen tool's sampling.
    QCOMPARE(board.canvas()->mapFromGlobal(QCursor::pos()), QPoint(300, 150));
}

void TestPenBridge::noLibraryNoPen()
{
    BoardFixture board;
    QTemporaryDir empty;
    const QString kept = wbBasePath;
    wbBasePath = empty.path() + QLatin1Char('/');
    HwHandler pen(board.canvas());
    QCOMPARE(pen.Start(), -1);
    wbBasePath = kept;
}

void TestPenBridge::noTraceNoPen()
{
    BoardFixture board;
    HwHandler pen(board.canvas());
    QCOMPARE(pen.Start(), 1);  // the port does not open
    QVERIFY(!pen.isConnected());
}

void TestPenBridge::everySampleReachesTheStrokeThoughTheBoardIsLate()
{
    // One stroke of 40 samples (the stand-in plays one each 15 ms), then the
    // pen lifts.
    QList<QPoint> down;
    for (int i = 0; i < 40; ++i)
        down << QPoint(1600 + i * 250, 1200 + (i * i * 7) % 6000);
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("pen.trace"));
    {
        QFile file(trace);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QPoint& p : qAsConst(down))
            file.write(QStringLiteral("%1 %2 1\n").arg(p.x()).arg(p.y()).toLatin1());
        file.write(QStringLiteral("%1 %2 0\n").arg(down.last().x()).arg(down.last().y()).toLatin1());
    }
    BoardFixture board;
    QDrawView* canvas = board.canvas();
    // The GUI thread is held for 300 ms early in the stroke, while the pen
    // goes on: some 20 samples wait meanwhile.
    HoldOnce hold(QEvent::MouseMove, 300);
    canvas->installEventFilter(&hold);
    // A pen opened on the laid-out board, so the samples map onto the size
    // the test reads.
    qputenv("TALVO_PEN_TRACE", QFile::encodeName(trace));
    HwHandler pen(canvas);
    QCOMPARE(pen.Start(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!board.sentShapes().isEmpty(), 30000);
    QVERIFY(hold.held);
    QVERIFY(pen.isConnected());

    const auto percent = [&](const QPoint& sample) {
        const QPointF px = pen.MapToView(sample.x(), sample.y());
        return QPointF(px.x() / canvas->width() * 100, px.y() / canvas->height() * 100);
    };
    // The press point in whole percent, then every further sample; the box
    // spans the press and the samples.
    const QPointF pressedAt = percent(down.first());
    QList<QPointF> expected{QPointF(qRound(pressedAt.x()), qRound(pressedAt.y()))};
    QPointF low = pressedAt, high = pressedAt;
    for (int i = 1; i < down.size(); ++i) {
        const QPointF p = percent(down[i]);
        expected << p;
        low = QPointF(qMin(low.x(), p.x()), qMin(low.y(), p.y()));
        high = QPointF(qMax(high.x(), p.x()), qMax(high.y(), p.y()));
    }
    const QList<ShapeRecord> sent = board.sentShapes();
    QCOMPARE(sent.size(), 1);
    const ShapeRecord& stroke = sent[0];
    QCOMPARE(stroke.type, int(ShapeTypePen));
    QList<QPointF> points;
    for (const ShapePoint& p : stroke.points)
        points << QPointF(p.x, p.y);
    QCOMPARE(points, expected);
    QCOMPARE(QPointF(stroke.x1, stroke.y1), low);
    QCOMPARE(QPointF(stroke.x2, stroke.y2), high);
}

QTEST_MAIN(TestPenBridge)
#include "tst_penbridge.moc"
