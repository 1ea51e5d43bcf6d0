/*
 * Drives a whiteboard through its public interface, partly from std::thread workers that play the
 * engine, and checks its state, its reports and the thread each report arrives in. Most tests use
 * a BoardFixture, which gives access to the board, its listener and a record of the calls made to
 * the engine. Changes that another thread asks for reach the widgets through the event loop. The
 * tests therefore join the worker first and then wait with the QTRY macros, which keep that loop
 * running.
 */
#include "BoardFixture.h"
#include "HostileMessages.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QToolBar>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <thread>
#include <vector>

// The board's boundary: entry functions, both interfaces, the listener and
// the engine's callbacks, and which thread each call lands on.
class TestWhiteBroad : public QObject
{
    Q_OBJECT

private slots:
    void createNeedsAWidget();
    void createdBoardIsReady();
    void userNameLosesHyphens();
    void colourBounds_data();
    void colourBounds();
    void engineShapeIsCopiedBeforeReturn();
    void oversizedOrEmptyShapesAreRefused_data();
    void oversizedOrEmptyShapesAreRefused();
    void showPageLocalAndRemote();
    void docServerUrlFitsTheBuffer_data();
    void docServerUrlFitsTheBuffer();
    void settersFromOtherThreadsRunInTheGuiThread();
    void fileReportsFromTheEngine();
    void shapeKeysNeverRepeat();
};

void TestWhiteBroad::createNeedsAWidget()
{
    QWidget plain;
    // winId() creates the native window, so the id is a real one before it is shifted to a value
    // meant to belong to no widget.
    const WId unknown = plain.winId() + 0x7fffff;
    QVERIFY(!CreateWhiteBroad(unknown, 0, "Ann"));
}

void TestWhiteBroad::createdBoardIsReady()
{
    QWidget host;
    WhiteBroad* board = CreateWhiteBroad(host.winId(), 0, "Ann");
    QVERIFY(board);
    // The entry function hands out the interface, and the cast leads down to the widget behind it.
    // The host is its parent and deletes it, so the test must not.
    auto* frame = static_cast<QDrawFrame*>(board);
    QCOMPARE(frame->parentWidget(), &host);
    QVERIFY(!frame->isVisible());
    // The frame has a window of its own that leads back to it.
    QCOMPARE(QWidget::find(board->GetWnd()), frame);
    QCOMPARE(frame->canvas()->GetWorkMode(), 0);
    QCOMPARE(board->GetBarWidget(3), nullptr);
}

// The name has hyphens at both ends, in the middle and doubled, and all must go. The letter
// outside ASCII must come through unchanged.
void TestWhiteBroad::userNameLosesHyphens()
{
    QWidget host;
    auto* frame = static_cast<QDrawFrame*>(CreateWhiteBroad(host.winId(), 0, "-Jean-Luc--Zoë-"));
    QCOMPARE(frame->canvas()->UserName(), QStringLiteral("JeanLucZoë"));
}

// Each refused row puts a single channel outside 0 to 255 and keeps the other two valid, so the
// checks of red, green and blue are tested separately.
void TestWhiteBroad::colourBounds_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("applied");
    QTest::newRow("inside") << 10 << 20 << 30 << true;
    QTest::newRow("edges") << 0 << 255 << 0 << true;
    QTest::newRow("red 256") << 256 << 0 << 0 << false;
    QTest::newRow("green -1") << 0 << -1 << 0 << false;
    QTest::newRow("blue 1000") << 0 << 0 << 1000 << false;
}

void TestWhiteBroad::colourBounds()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(bool, applied);
    BoardFixture fixture;
    QDrawFrame* frame = fixture.frame();
    // The colours before the calls are kept because a refused call must change nothing. Clamping
    // would be wrong too: 256 must not turn into 255.
    const QColor area = frame->scrollArea()->palette().color(QPalette::Window);
    const QColor bar = frame->palette().color(QPalette::Window);
    fixture.board()->SetBkgColor(r, g, b);
    fixture.board()->SetToolBarColor(r, g, b);
    QCOMPARE(frame->scrollArea()->palette().color(QPalette::Window), applied ? QColor(r, g, b) : area);
    QCOMPARE(frame->palette().color(QPalette::Window), applied ? QColor(r, g, b) : bar);
}

void TestWhiteBroad::engineShapeIsCopiedBeforeReturn()
{
    BoardFixture fixture;
    const QByteArray message = shapeMessage(ShapeTypeLine, "Bob:00000001", 10, 10, 90, 90);
    std::thread engine([&] {
        std::vector<char> buffer(message.begin(), message.end());
        std::string key = "Bob:00000001";
        // The pointers lead into memory of this thread, which is gone by the time the GUI thread
        // handles the shape. A board that kept them would find 0xc1 bytes, which are no valid
        // message, and a key made of x characters, so the shape could not appear under its name.
        fixture.board()->AddShape(0, key.c_str(), buffer.data(), int(buffer.size()));
        // The engine reuses its buffers at once.
        std::memset(buffer.data(), 0xc1, buffer.size());
        key.assign(key.size(), 'x');
    });
    engine.join();
    QTRY_VERIFY(fixture.canvas()->PageShapes(0x1).contains(QStringLiteral("Bob:00000001")));
    QDrawBase* shape = fixture.canvas()->PageShapes(0x1).value(QStringLiteral("Bob:00000001"));
    QCOMPARE(shape->attributes().end, QPointF(90, 90));
    QVERIFY(shape->isVisible());
}

// The first three rows carry a well-formed line and spoil only the pointer or the length. The last
// is 1048577 bytes long, one more than 1 MiB. It begins with a valid line, and the reader ignores
// trailing bytes, so its size is the only reason to refuse it.
void TestWhiteBroad::oversizedOrEmptyShapesAreRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("nullData");
    const QByteArray line = shapeMessage(ShapeTypeLine, "Bob:00000001", 1, 1, 2, 2);
    QTest::newRow("null data") << line << line.size() << true;
    QTest::newRow("zero length") << line << 0 << false;
    QTest::newRow("negative length") << line << -5 << false;
    QByteArray big = line + QByteArray((1 << 20) + 1 - line.size(), 'x');
    QTest::newRow("over 1 MiB") << big << big.size() << false;
}

void TestWhiteBroad::oversizedOrEmptyShapesAreRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(bool, nullData);
    BoardFixture fixture;
    // The signal is watched besides the page, because a shape relayed through the event loop would
    // not have reached the canvas yet when the test looks.
    QSignalSpy relayed(fixture.frame(), &QDrawFrame::sig_addshape);
    fixture.board()->AddShape(0, "Bob:00000001", nullData ? nullptr : data.constData(), length);
    QCOMPARE(relayed.count(), 0);
    QVERIFY(fixture.canvas()->PageShapes(0x1).isEmpty());
}

void TestWhiteBroad::showPageLocalAndRemote()
{
    BoardFixture fixture;
    // Takes away what the set-up sent to the engine, so that the later checks see only the calls
    // made by ShowPage.
    fixture.callbacks().taken();
    // Remote: the engine's thread reports it, and it goes no further.
    QThread* engineThread = nullptr;
    std::thread engine([&] {
        // Qt gives a std::thread a QThread object as well. After the join the pointer is only
        // compared with the recorded one, never followed.
        engineThread = QThread::currentThread();
        fixture.board()->ShowPage(0, 2, false);
    });
    engine.join();
    QTRY_COMPARE(fixture.canvas()->CurrentPage(), 2);
    QList<BoardCall> pages = fixture.listener().callsOf(QStringLiteral("page"));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].local, false);
    QCOMPARE(pages[0].thread, engineThread);
    QVERIFY(fixture.callbacks().taken().isEmpty());

    // Local, from the data area: announced in the GUI thread and, in work
    // mode 1, to the engine.
    fixture.listener().clear();
    // Called in the GUI thread, ShowPage takes effect before it returns, so the checks that follow
    // need no waiting.
    fixture.board()->ShowPage(0, 3, true);
    pages = fixture.listener().callsOf(QStringLiteral("page"));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].local, true);
    QCOMPARE(pages[0].page, 3);
    QCOMPARE(pages[0].thread, QThread::currentThread());
    QCOMPARE(fixture.canvas()->CurrentPage(), 3);
    QCOMPARE(fixture.callbacks().taken(), QStringList{QStringLiteral("page 0 3")});

    // Local from another thread still announces in the GUI thread; work
    // mode 0 keeps it from the engine.
    fixture.board()->SetWorkMode(0);
    fixture.listener().clear();
    std::thread other([&] { fixture.board()->ShowPage(0, 4, true); });
    other.join();
    QTRY_COMPARE(fixture.listener().callsOf(QStringLiteral("page")).size(), 1);
    QCOMPARE(fixture.listener().callsOf(QStringLiteral("page"))[0].thread, QThread::currentThread());
    QVERIFY(fixture.callbacks().taken().isEmpty());
}

void TestWhiteBroad::docServerUrlFitsTheBuffer_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("written");
    const QByteArray forty = "http://docs.example.test:8080/meeting/42";
    QCOMPARE(forty.size(), 40);
    QTest::newRow("capacity 8, 40-byte address") << 8 << forty << forty.left(7);
    QTest::newRow("exactly fits") << 41 << forty << forty;
    QTest::newRow("capacity 1") << 1 << forty << QByteArray();
    QTest::newRow("no address yet") << 512 << QByteArray() << QByteArray();
}

void TestWhiteBroad::docServerUrlFitsTheBuffer()
{
    QFETCH(int, capacity);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, written);
    BoardFixture fixture;
    if (!address.isEmpty()) {
        // The address is read right after the join without running the event loop, so GetFile has
        // to store it before it returns.
        std::thread engine([&] { fixture.board()->GetFile(address.constData(), 7); });
        engine.join();
    }
    QByteArray buffer(capacity + 4, '#');
    int length = capacity;
    // The length goes in as the capacity and comes out as the full length of the address, even
    // when the text was cut: 8 goes in and 40 comes out.
    fixture.board()->GetDocServerUrl(buffer.data(), &length);
    QCOMPARE(length, address.size());
    // This constructor stops at the first zero byte, so the comparison also proves that the text
    // was terminated. Otherwise the # filling would show up in it.
    QCOMPARE(QByteArray(buffer.constData()), written);
    // Nothing past the capacity is touched.
    QCOMPARE(buffer.mid(capacity), QByteArray(4, '#'));
    // The caller reads a length that does not fit as "no address".
    QCOMPARE(length >= capacity, address.size() >= capacity);
}

void TestWhiteBroad::settersFromOtherThreadsRunInTheGuiThread()
{
    BoardFixture fixture;
    std::thread engine([&] {
        fixture.board()->SetWorkMode(0);
        fixture.board()->SetUserName("Eve");
        fixture.board()->SetBkgColor(1, 2, 3);
    });
    engine.join();
    QTRY_COMPARE(fixture.canvas()->GetWorkMode(), 0);
    QTRY_COMPARE(fixture.canvas()->UserName(), QStringLiteral("Eve"));
    QTRY_COMPARE(fixture.frame()->scrollArea()->palette().color(QPalette::Window), QColor(1, 2, 3));
    // The work mode has already been waited for, so the tool bar it hides can be checked at once.
    QVERIFY(fixture.frame()->toolBar()->isHidden());
}

void TestWhiteBroad::fileReportsFromTheEngine()
{
    BoardFixture fixture;
    std::thread engine([&] {
        fixture.board()->AddFile(9, "plan.pdf", "/files/plan.pdf", 12, 3456);
        fixture.board()->DelFile(9);
    });
    engine.join();
    // The removal is the later of the two reports. Once it has arrived the addition must be there
    // too, and it is read without waiting.
    QTRY_COMPARE(fixture.listener().callsOf(QStringLiteral("fileRemoved")).size(), 1);
    const QList<BoardCall> added = fixture.listener().callsOf(QStringLiteral("fileAdded"));
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0].fileId, 9);
    QCOMPARE(added[0].page, 12);
    QCOMPARE(added[0].key, QStringLiteral("plan.pdf|/files/plan.pdf"));
    QCOMPARE(added[0].thread, QThread::currentThread());
    QCOMPARE(fixture.listener().callsOf(QStringLiteral("fileRemoved"))[0].thread, QThread::currentThread());
}

// Each board draws three lines, at 10, 20 and 30 percent of the height, which makes six keys. The
// set drops duplicates, so a repeated key would leave fewer than six.
void TestWhiteBroad::shapeKeysNeverRepeat()
{
    // Two boards of one nick name (two attendees called Ann): keys differ.
    BoardFixture one("Ann");
    BoardFixture two("Ann");
    const QRegularExpression form(QStringLiteral("^Ann:[0-9A-F]{8}$"));
    QSet<QString> keys;
    for (BoardFixture* f : {&one, &two}) {
        f->frame()->activated(QDrawView::ToolLine);
        for (int i = 0; i < 3; ++i)
            f->drag(f->atPercent(10, 10 + i * 10), f->atPercent(50, 10 + i * 10));
        for (const ShapeRecord& r : f->sentShapes()) {
            QVERIFY2(form.match(QString::fromStdString(r.key)).hasMatch(), r.key.c_str());
            keys.insert(QString::fromStdString(r.key));
        }
    }
    QCOMPARE(keys.size(), 6);
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestWhiteBroad)
#include "tst_whitebroad.moc"
