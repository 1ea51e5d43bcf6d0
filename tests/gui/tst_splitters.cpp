// The two splitters: HSplitterBar's clamps and drags on the main window's
// column, and SplitterControl moving the edge between two widget groups.

#include "gui/HSplitterBar.h"
#include "gui/MainWindowPanes.h"
#include "gui/splittercontrol.h"

#include <QtTest>

namespace {

void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button,
               int globalDx = 0)
{
    // The offset goes into the global position alone and the local one stays as given. A drag can
    // thus travel any distance while the pointer still counts as being over the same spot of the
    // bar.
    const QPoint global = target->mapToGlobal(local) + QPoint(globalDx, 0);
    QMouseEvent event(type, local, global, button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A stand-in main window with the three panes of its right-hand column.
struct MainWindow
{
    explicit MainWindow(int height)
    {
        window.resize(1200, height);
        video = new QWidget(&window);
        video->setGeometry(800, 0, 300, 450);
        avControl = new QWidget(&window);
        menuArea = new QWidget(&window);
        bar = new HSplitterBar(&window);
        bar->setGeometry(790, 0, 8, 200);
        // The source is global and keeps a pointer to this object, so the destructor has to clear
        // it. Otherwise the next lookup of the panes would read a destroyed object.
        setMainWindowPanesSource([this] { return MainWindowPanes{&window, video, avControl, menuArea}; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~MainWindow() { setMainWindowPanesSource({}); }

    QPoint grip() const { return QPoint(4, 100); }

    // Hovers the grip, presses there, and moves the pointer by dx.
    void drag(int dx, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1))
    {
        // A negative x stands for "no point given" and selects the grip.
        if (at.x() < 0)
            at = grip();
        sendMouse(bar, QEvent::MouseMove, at, Qt::NoButton);
        sendMouse(bar, QEvent::MouseButtonPress, at, button);
        sendMouse(bar, QEvent::MouseMove, at, Qt::NoButton, dx);
    }

    // Owns the panes and the bar as its child widgets, so the plain pointers below stay valid as
    // long as this object lives.
    QWidget window;
    QWidget* video;
    QWidget* avControl;
    QWidget* menuArea;
    HSplitterBar* bar;
};

// Two groups around a strip of orientation 1 or 2 in a 400 x 400 parent.
struct Strip
{
    // Orientation 1 is an upright strip that moves left and right, 2 a flat one that moves up and
    // down. Either way 100 pixels of the first group, 6 of the strip and 294 of the second fill
    // the 400 of the parent.
    explicit Strip(int orientation) : horizontal(orientation == 1)
    {
        parent.resize(400, 400);
        first = new QWidget(&parent);
        firstPartner = new QWidget(&parent);
        second = new QWidget(&parent);
        strip = new SplitterControl(orientation, &parent);
        if (horizontal) {
            first->setGeometry(0, 0, 100, 200);
            firstPartner->setGeometry(0, 200, 100, 200);
            strip->setGeometry(100, 0, 6, 400);
            second->setGeometry(106, 0, 294, 400);
        } else {
            first->setGeometry(0, 0, 400, 100);
            firstPartner->setGeometry(200, 0, 200, 100);
            strip->setGeometry(0, 100, 400, 6);
            second->setGeometry(0, 106, 400, 294);
        }
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
    }

    // Kept out of the constructor so that a test can try the strip with no groups or with one. A
    // nullptr closes each list, whose length varies.
    void groups()
    {
        strip->setFirstWidgets(first, firstPartner, nullptr);
        strip->setSecondWidgets(second, nullptr);
    }

    // A point on the strip, d pixels from the press point along the direction of movement. The 3
    // is the middle of the 6 pixel strip, so along(0) is where the tests press and the difference
    // to along(d) is exactly d.
    QPoint along(int d) const { return horizontal ? QPoint(d + 3, 50) : QPoint(50, d + 3); }

    void move(int delta)
    {
        // The position is local to the strip, which travels with the drag, so a second call counts
        // from where the strip is by then. The event reports the left button as held whichever
        // button was pressed before.
        QMouseEvent event(QEvent::MouseMove, along(delta), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    }

    bool horizontal;
    QWidget parent;
    QWidget* first;
    QWidget* firstPartner;
    QWidget* second;
    SplitterControl* strip;
};

// Globals, because a Qt message handler is a plain function and cannot carry data of its own.
// Tests clear them before installing capture().
QStringList captured;
QStringList capturedFiles;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    captured << message;
    capturedFiles << QString("%1:%2").arg(context.file).arg(context.line);
}

} // namespace

class TestSplitters : public QObject
{
    Q_OBJECT

private slots:
    void columnClamps_data();
    void columnClamps();
    void dragResizesColumn();
    void dragNeedsLeftButtonOnGrip_data();
    void dragNeedsLeftButtonOnGrip();
    void releaseEndsDrag();
    void noMainWindowNoPanes();
    void gripLooks();
    void stripMoves_data();
    void stripMoves();
    void stripWithoutGroupsDoesNothing();
    void stripReleaseStopsDrag();
    void stripLogsEachMove();
    void growOnSide_data();
    void growOnSide();
};

void TestSplitters::columnClamps_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<QSize>("column");

    QTest::newRow("free") << 400 << 900 << QSize(400, 600);
    // A 400 wide column is 600 high, and 251 pixels of the window must stay free: 851 is just
    // enough. At 850 the height drops to 599 and at 700 to 449, and the width shrinks along with
    // it.
    QTest::newRow("window just high enough") << 400 << 851 << QSize(400, 600);
    QTest::newRow("one pixel short") << 400 << 850 << QSize(398, 599);
    QTest::newRow("low window") << 400 << 700 << QSize(298, 449);
    QTest::newRow("under the minimum width") << 249 << 2000 << QSize(250, 374);
    // The minimum wins over the window: the column stays 374 high even though the window has just
    // 300. A negative request is raised to the minimum width like any other that is too small.
    QTest::newRow("far under, low window") << -50 << 300 << QSize(250, 374);
    QTest::newRow("exactly the minimum") << 250 << 2000 << QSize(250, 374);
}

void TestSplitters::columnClamps()
{
    QFETCH(int, requested);
    QFETCH(int, windowHeight);
    QFETCH(QSize, column);
    QCOMPARE(HSplitterBar::clampedColumn(requested, windowHeight), column);
}

void TestSplitters::dragResizesColumn()
{
    MainWindow m(900);
    // The bar is on the left of the column, so moving it left widens the column: 300 + 100 = 400.
    // The window of 900 is high enough for the matching 600.
    m.drag(-100);
    QVERIFY(m.bar->isDragging());
    QCOMPARE(m.video->size(), QSize(400, 600));
    // Equal minimum and maximum sizes pin the video pane, so that a layout cannot stretch or
    // squeeze it.
    QCOMPARE(m.video->minimumSize(), m.video->maximumSize());
    QCOMPARE(m.avControl->width(), 400);
    QCOMPARE(m.menuArea->width(), 400);

    // Measured from the press, not from the last move.
    sendMouse(m.bar, QEvent::MouseMove, m.grip(), Qt::NoButton, 300);
    // 300 to the right of the press asks for a width of 300 - 300 = 0, which is raised to the
    // minimum of 250 with its height of 374.
    QCOMPARE(m.video->size(), QSize(250, 374));
    QCOMPARE(m.menuArea->width(), 250);
}

void TestSplitters::dragNeedsLeftButtonOnGrip_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("drags");

    // Bar 8 x 200: grip x 2 to 5, y 87 to 111.
    QTest::newRow("grip, left") << QPoint(4, 100) << int(Qt::LeftButton) << true;
    // The last pixel that still belongs to the grip; the two rows outside it miss by one pixel, at
    // x 1 and y 112.
    QTest::newRow("grip corner") << QPoint(5, 111) << int(Qt::LeftButton) << true;
    QTest::newRow("grip, right button") << QPoint(4, 100) << int(Qt::RightButton) << false;
    QTest::newRow("left of the grip") << QPoint(1, 100) << int(Qt::LeftButton) << false;
    QTest::newRow("below the grip") << QPoint(4, 112) << int(Qt::LeftButton) << false;
}

void TestSplitters::dragNeedsLeftButtonOnGrip()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(bool, drags);

    MainWindow m(900);
    m.drag(-100, Qt::MouseButton(button), at);
    QCOMPARE(m.bar->isDragging(), drags);
    // With no drag the video pane keeps the 300 it was created with.
    QCOMPARE(m.video->width(), drags ? 400 : 300);
    // The cursor depends on the position alone: a right press on the grip does not drag, yet the
    // resize cursor shows.
    QCOMPARE(m.bar->cursor().shape(),
             m.bar->gripRect().contains(at) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void TestSplitters::releaseEndsDrag()
{
    MainWindow m(900);
    m.drag(-100);
    sendMouse(m.bar, QEvent::MouseButtonRelease, m.grip(), Qt::LeftButton, -100);
    QVERIFY(!m.bar->isDragging());
    // 200 left of the press would make the column 500 wide if the drag were still on.
    sendMouse(m.bar, QEvent::MouseMove, m.grip(), Qt::NoButton, -200);
    QCOMPARE(m.video->width(), 400);
    sendMouse(m.bar, QEvent::MouseMove, QPoint(0, 0), Qt::NoButton);
    QVERIFY(!m.bar->isGripHovered());
    QCOMPARE(m.bar->cursor().shape(), Qt::ArrowCursor);
}

void TestSplitters::noMainWindowNoPanes()
{
    MainWindow m(900);
    // Without the application there is no main window at all.
    setMainWindowPanesSource({});
    const MainWindowPanes none = mainWindowPanes();
    QVERIFY(!none.window && !none.videoArea && !none.avControl && !none.menuArea);
    m.drag(-100);
    QCOMPARE(m.video->width(), 300);
    // Ends the first drag, so that isDragging() below can be true just because of the new press.
    sendMouse(m.bar, QEvent::MouseButtonRelease, m.grip(), Qt::LeftButton);

    setMainWindowPanesSource([] { return MainWindowPanes{}; });
    m.drag(-100);
    // The press alone starts a drag; whether there is a window to resize matters only for the
    // moves that follow.
    QVERIFY(m.bar->isDragging());
    QCOMPARE(m.video->width(), 300);

    // A window whose panes do not exist yet.
    setMainWindowPanesSource([&] { return MainWindowPanes{&m.window, nullptr, nullptr, nullptr}; });
    m.drag(-100);
    QCOMPARE(m.video->width(), 300);
}

void TestSplitters::gripLooks()
{
    MainWindow m(900);
    const QColor idle(121, 121, 121);
    const QColor active(9, 159, 229);
    QImage image = m.bar->grab().toImage();
    // The idle grip shows grey lines at x 2, 4 and 6.
    for (int x : {2, 4, 6})
        QCOMPARE(image.pixelColor(x, 100), idle);
    // One row above the grip, which starts at y 87, columns 2 and 3 have the same colour, so the
    // lines do not run on over the whole bar.
    QCOMPARE(image.pixelColor(2, 86), image.pixelColor(3, 86));
    // A point clear of the grip. It gives the bar's normal background, against which the highlight
    // is judged below.
    const QColor plain = image.pixelColor(1, 10);

    // Leaves the bar dragged and hovered at once, since drag() does not release the button and its
    // last move stays on the grip.
    m.drag(-10);
    image = m.bar->grab().toImage();
    for (int x : {2, 4, 6})
        QCOMPARE(image.pixelColor(x, 100), active);
    QVERIFY(image.pixelColor(1, 10) != plain); // highlighted while hovered and dragged

    // Off the grip while dragging: blue lines, no highlight.
    sendMouse(m.bar, QEvent::MouseMove, QPoint(1, 10), Qt::NoButton, -10);
    image = m.bar->grab().toImage();
    QCOMPARE(image.pixelColor(2, 100), active);
    QCOMPARE(image.pixelColor(1, 10), plain);
}

void TestSplitters::stripMoves_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("moves");

    // Each group must keep at least one pixel. The first is 100 deep, so 99 is allowed and 100 is
    // not; the second is 294 deep, so 293 is allowed and 294 is not. A move too far is refused as
    // a whole, not shortened to the limit.
    QTest::newRow("left 99") << 1 << -99 << true;
    QTest::newRow("left 100 refused") << 1 << -100 << false;
    QTest::newRow("right 50") << 1 << 50 << true;
    QTest::newRow("right 293") << 1 << 293 << true;
    QTest::newRow("right 294 refused") << 1 << 294 << false;
    // No distance means no change, so the row expects everything where it was.
    QTest::newRow("back to the press") << 1 << 0 << false;
    QTest::newRow("up 99") << 2 << -99 << true;
    QTest::newRow("up 100 refused") << 2 << -100 << false;
    QTest::newRow("down 40") << 2 << 40 << true;
}

void TestSplitters::stripMoves()
{
    QFETCH(int, orientation);
    QFETCH(int, delta);
    QFETCH(bool, moves);

    Strip s(orientation);
    s.groups();
    const QRect first = s.first->geometry();
    const QRect partner = s.firstPartner->geometry();
    const QRect second = s.second->geometry();
    const QPoint stripAt = s.strip->pos();
    QTest::mousePress(s.strip, Qt::LeftButton, Qt::NoModifier, s.along(0));
    s.move(delta);

    const int d = moves ? delta : 0;
    if (s.horizontal) {
        // The edges at the strip move while the outer ones stay. For a delta of 50 the first group
        // becomes 150 wide, the strip goes to x 150, and the second group starts at 156 and is 244
        // wide.
        QCOMPARE(s.first->geometry(), first.adjusted(0, 0, d, 0));
        QCOMPARE(s.firstPartner->geometry(), partner.adjusted(0, 0, d, 0));
        QCOMPARE(s.second->geometry(), second.adjusted(d, 0, 0, 0));
        QCOMPARE(s.strip->pos(), stripAt + QPoint(d, 0));
    } else {
        QCOMPARE(s.first->geometry(), first.adjusted(0, 0, 0, d));
        QCOMPARE(s.firstPartner->geometry(), partner.adjusted(0, 0, 0, d));
        QCOMPARE(s.second->geometry(), second.adjusted(0, d, 0, 0));
        QCOMPARE(s.strip->pos(), stripAt + QPoint(0, d));
    }
    // Checked for refused moves as well: the cursor follows the orientation and not the outcome.
    QCOMPARE(s.strip->cursor().shape(), orientation == 1 ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TestSplitters::stripWithoutGroupsDoesNothing()
{
    Strip s(1);
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    QTest::mousePress(s.strip, Qt::LeftButton, Qt::NoModifier, s.along(0));
    s.move(-30);
    // One group is not enough either: with the second still unset the strip may neither move nor
    // log.
    s.strip->setFirstWidgets(s.first, nullptr);
    s.move(-30);
    // Put back before the checks, because a failing check leaves the function at once and
    // capture() would then stay installed for later tests.
    qInstallMessageHandler(previous);
    QCOMPARE(s.strip->pos(), QPoint(100, 0));
    QCOMPARE(s.first->width(), 100);
    QVERIFY(captured.isEmpty());
}

void TestSplitters::stripReleaseStopsDrag()
{
    Strip s(1);
    s.groups();
    // Unlike the splitter bar, the strip takes a press of the right button too: 100 - 20 = 80.
    QTest::mousePress(s.strip, Qt::RightButton, Qt::NoModifier, s.along(0));
    s.move(-20);
    QCOMPARE(s.first->width(), 80);
    QTest::mouseRelease(s.strip, Qt::RightButton, Qt::NoModifier, s.along(0));
    // This event still claims a held button, so the strip must go by the release it has seen and
    // not by the event's button state. A drag still running would make the width 60.
    s.move(-20);
    QCOMPARE(s.first->width(), 80);
    QCOMPARE(s.strip->x(), 80);
}

void TestSplitters::stripLogsEachMove()
{
    Strip s(1);
    s.groups();
    captured.clear();
    capturedFiles.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    QTest::mousePress(s.strip, Qt::LeftButton, Qt::NoModifier, s.along(0));
    s.move(-30);
    // After the first move the first group is 70 wide, so another 100 is refused, and a refused
    // move must not write a line.
    s.move(-100);
    qInstallMessageHandler(previous);
    QCOMPARE(captured, QStringList{"delta =  -30"});
    // The file and line carried by the message are part of what is expected, just like its text,
    // so changing either in the log call breaks this test.
    QCOMPARE(capturedFiles, QStringList{"SourceFiles\\gui\\splittercontrol:55"});
}

void TestSplitters::growOnSide_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QRect>("grown");

    // Sides are 1 right, 2 left, 3 bottom and 4 top. Growing by 5 to the left moves x from 10 to 5
    // and widens 30 to 35, so the right edge stays put; the top works the same way. Any other
    // number, such as 5, changes nothing.
    QTest::newRow("right") << 1 << QRect(10, 20, 35, 40);
    QTest::newRow("left") << 2 << QRect(5, 20, 35, 40);
    QTest::newRow("bottom") << 3 << QRect(10, 20, 30, 45);
    QTest::newRow("top") << 4 << QRect(10, 15, 30, 45);
    QTest::newRow("other") << 5 << QRect(10, 20, 30, 40);
}

void TestSplitters::growOnSide()
{
    QFETCH(int, side);
    QFETCH(QRect, grown);
    QCOMPARE(growRectOnSide(QRect(10, 20, 30, 40), side, 5), grown);
    QWidget parent;
    auto* w = new QWidget(&parent);
    w->setGeometry(10, 20, 30, 40);
    // The widget version must give the same geometry as the rectangle version from the same start.
    growWidgetOnSide(w, side, 5);
    QCOMPARE(w->geometry(), grown);
    // A null widget must be ignored without a crash, on each side.
    growWidgetOnSide(nullptr, side, 5);
}

QTEST_MAIN(TestSplitters)
#include "tst_splitters.moc"
