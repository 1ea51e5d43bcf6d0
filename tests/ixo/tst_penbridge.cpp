#include "BoardFixture.h"
#include "HwHandler.h"
#include "QMyPoint.h"
#include "WbTexts.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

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
    void traceReplaysIntoOneStroke();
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

void TestPenBridge::traceReplaysIntoOneStroke()
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("pen.trace"));
    {
        QFile file(trace);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1600 1200 1\n");
        for (int i = 1; i <= 10; ++i)
            file.write(QStringLiteral("%1 %2 1\n").arg(1600 + i * 1000).arg(1200 + i * 600).toLatin1());
        file.write("11600 7200 0\n");
    }
    qputenv("TALVO_PEN_TRACE", QFile::encodeName(trace));
    BoardFixture board;
    QTRY_VERIFY_WITH_TIMEOUT(!board.sentShapes().isEmpty(), 5000);
    QVERIFY(board.canvas()->penBridge()->isConnected());
    QTest::qWait(100);
    const QList<ShapeRecord> sent = board.sentShapes();
    QCOMPARE(sent.size(), 1);
    const ShapeRecord& stroke = sent[0];
    QCOMPARE(stroke.type, int(ShapeTypePen));
    QVERIFY2(stroke.points.size() >= 5, qPrintable(QString::number(stroke.points.size())));
    // From 10 % to about 72 % across, 10 % to 60 % down.
    QCOMPARE(qRound(stroke.x1), 10);
    QCOMPARE(qRound(stroke.y1), 10);
    QVERIFY(qAbs(stroke.x2 - 72.5) < 1.5);
    QVERIFY(qAbs(stroke.y2 - 60) < 1.5);
}

QTEST_MAIN(TestPenBridge)
#include "tst_penbridge.moc"
