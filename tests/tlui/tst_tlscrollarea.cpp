// The custom bars of TLScrollArea: handle size and offset mirrored from the
// hidden Qt bar, track clicks and drags writing back into it, visibility by
// content size, percent scrolling and restyling.

#include "tlui/tlscrollarea.h"

#include <QScrollBar>
#include <QtTest>

namespace {

// An area of the given size over plain content of the given size, shown so
// that its resize handling has run.
struct Area
{
    // The area takes ownership of the content through setWidget(), so the plain pointer kept here
    // is only for resizing and reading it.
    Area(QSize areaSize, QSize contentSize, const TLScrollAreaStyle& style = TLScrollAreaStyle())
        : area(nullptr, style)
    {
        area.resize(areaSize);
        content = new QWidget;
        content->resize(contentSize);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }

    // The custom bar only mirrors the position. The value itself lives in the Qt bar returned by
    // qtbar(), so tests set one and look at the other.
    TLScrollBar& vbar() { return area.verticalBar(); }
    TLButton& vhandle() { return area.verticalBar().handle(); }
    QScrollBar* qtbar() { return area.verticalScrollBar(); }

    TLScrollArea area;
    QWidget* content = nullptr;
};

} // namespace

// Several tests use a 200 pixel view over 800 pixels of content. This gives a maximum of 600, a
// handle of 200 * 200 / 800 = 50 and 150 pixels for the handle to travel.
class TestTLScrollArea : public QObject
{
    Q_OBJECT

private slots:
    void handleFollowsValue_data();
    void handleFollowsValue();
    void trackClickSetsProportionalValue_data();
    void trackClickSetsProportionalValue();
    void draggingHandleFollowsPointer();
    void barsShowOnlyWhileContentIsLarger();
    void percentScrolling_data();
    void percentScrolling();
    void percentIsInertWhileBarHidden();
    void wheelMovesContentAndHandle();
    void shrinkingContentToFitPutsHandleAtTop();
    void restylingRepaintsTracksButKeepsHandleAndThickness();
};

void TestTLScrollArea::handleFollowsValue_data()
{
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("handleLength");
    QTest::addColumn<int>("handleOffset");

    // The offset is the value times the free travel over the maximum: 300 * (200 - 50) / 600 = 75.
    QTest::newRow("quarter handle, middle") << 200 << 800 << 300 << 50 << 75;
    QTest::newRow("quarter handle, end") << 200 << 800 << 600 << 50 << 150;
    QTest::newRow("half handle, top") << 200 << 400 << 0 << 100 << 0;
    QTest::newRow("third handle, end") << 300 << 900 << 600 << 100 << 200;
    // Both divisions round down: 200 * 200 / 700 gives 57, and 250 * (200 - 57) / 500 = 71.5 gives
    // 71.
    QTest::newRow("truncated length") << 200 << 700 << 250 << 57 << 71;
}

void TestTLScrollArea::handleFollowsValue()
{
    QFETCH(int, areaHeight);
    QFETCH(int, contentHeight);
    QFETCH(int, value);
    QFETCH(int, handleLength);
    QFETCH(int, handleOffset);

    Area a(QSize(200, areaHeight), QSize(100, contentHeight));
    // The maximum is the full difference because the custom bars take no room from the viewport.
    QCOMPARE(a.qtbar()->maximum(), contentHeight - areaHeight);
    QCOMPARE(a.vhandle().height(), handleLength);
    QCOMPARE(a.vhandle().width(), TLScrollBarStyle().barwidth);
    a.qtbar()->setValue(value);
    QCOMPARE(a.vhandle().y(), handleOffset);
    QCOMPARE(a.vhandle().x(), 0);
}

void TestTLScrollArea::trackClickSetsProportionalValue_data()
{
    QTest::addColumn<int>("clickY");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("value");

    QTest::newRow("top") << 0 << int(Qt::LeftButton) << 0;
    QTest::newRow("100 px of 200") << 100 << int(Qt::LeftButton) << 300;
    // The value is the click position times 600 / 200, so the last pixel gives 199 * 3 = 597 and a
    // click cannot quite reach the maximum of 600.
    QTest::newRow("last pixel") << 199 << int(Qt::LeftButton) << 597;
    // The expected 42 is the value the test sets beforehand, so it shows that nothing moved.
    QTest::newRow("right button ignored") << 100 << int(Qt::RightButton) << 42;
}

void TestTLScrollArea::trackClickSetsProportionalValue()
{
    QFETCH(int, clickY);
    QFETCH(int, button);
    QFETCH(int, value);

    Area a(QSize(200, 200), QSize(100, 800));
    a.qtbar()->setValue(42);
    // Below or above the handle alike: there is no paging, the value jumps.
    QTest::mousePress(&a.vbar(), Qt::MouseButton(button), Qt::NoModifier, QPoint(5, clickY));
    QCOMPARE(a.qtbar()->value(), value);
    if (button == Qt::LeftButton)
        QCOMPARE(a.vhandle().y(), value * 150 / 600);
}

void TestTLScrollArea::draggingHandleFollowsPointer()
{
    Area a(QSize(200, 200), QSize(100, 800));
    a.qtbar()->setValue(300); // handle at 75
    // The pointer 10 px into the handle: the value follows the pointer's
    // position on the bar (85), not the handle's top.
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 10), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The position is local to the handle, so 75 + 10 = 85 on the bar and 85 * 600 / 200 = 255. No
    // press comes first: a move with the left button held is enough to drag.
    QVERIFY(QApplication::sendEvent(&a.vhandle(), &move));
    QCOMPARE(a.qtbar()->value(), 85 * 600 / 200);
    QCOMPARE(a.area.widget()->y(), -255);
}

void TestTLScrollArea::barsShowOnlyWhileContentIsLarger()
{
    // Content of exactly the view's size counts as fitting, so neither bar shows.
    Area a(QSize(200, 200), QSize(200, 200));
    QVERIFY(a.area.horizontalBar().isHidden());
    QVERIFY(a.vbar().isHidden());

    // One pixel too wide brings up the horizontal bar alone. As it covers the edge without
    // shrinking the view, it does not make the vertical bar necessary in turn.
    a.content->resize(201, 200);
    QVERIFY(!a.area.horizontalBar().isHidden());
    QVERIFY(a.vbar().isHidden());
    QCOMPARE(a.area.horizontalBar().handle().width(), 200 * 200 / 201);

    a.content->resize(100, 400);
    QVERIFY(a.area.horizontalBar().isHidden());
    QVERIFY(!a.vbar().isHidden());
    QCOMPARE(a.vhandle().height(), 100);

    // The bars lie over the edges; the viewport keeps the whole area.
    QCOMPARE(a.vbar().geometry(), QRect(190, 0, 10, 200));
    QCOMPARE(a.area.horizontalBar().geometry(), QRect(0, 190, 200, 10));
    QCOMPARE(a.area.viewport()->size(), QSize(200, 200));
}

void TestTLScrollArea::percentScrolling_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("reported");

    QTest::newRow("middle") << 50 << 300 << 50;
    // Percentages outside 0 to 100 are clamped, so 150 ends at the maximum and -20 at zero.
    QTest::newRow("beyond the end") << 150 << 600 << 100;
    QTest::newRow("exactly 100") << 100 << 600 << 100;
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("negative") << -20 << 0 << 0;
    // Setting 1 percent moves to 600 / 100 = 6 but reads back as 0, so callers cannot count on
    // getting a small percentage back unchanged.
    QTest::newRow("one") << 1 << 6 << 0;
}

void TestTLScrollArea::percentScrolling()
{
    QFETCH(int, percent);
    QFETCH(int, value);
    QFETCH(int, reported);

    Area a(QSize(200, 200), QSize(100, 800));
    // Starting away from both ends makes the rows that expect 0 prove a real move.
    a.qtbar()->setValue(123);
    a.area.setVerticalScrollPercent(percent);
    QCOMPARE(a.qtbar()->value(), value);
    QCOMPARE(a.area.verticalScrollPercent(), reported);
}

void TestTLScrollArea::percentIsInertWhileBarHidden()
{
    Area a(QSize(200, 200), QSize(100, 800));
    a.qtbar()->setValue(300);
    // The bar is hidden by hand while the content still overflows, so the result depends on the
    // bar's visibility alone. Setting is then ignored, and reading gives 0 although the value
    // stays at 300.
    a.vbar().hide();
    a.area.setVerticalScrollPercent(100);
    QCOMPARE(a.qtbar()->value(), 300);
    QCOMPARE(a.area.verticalScrollPercent(), 0);
}

void TestTLScrollArea::wheelMovesContentAndHandle()
{
    Area a(QSize(200, 200), QSize(100, 800));
    // Qt's own bar is not visible, yet it must still take the wheel and hold the value.
    QVERIFY(!a.qtbar()->isVisible());
    const QPoint at(50, 50);
    QWheelEvent wheel(at, a.area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(a.area.viewport(), &wheel);
    // How far one wheel step goes depends on Qt's settings, so the test reads the value and checks
    // only that content and handle agree with it.
    const int value = a.qtbar()->value();
    QVERIFY(value > 0);
    QCOMPARE(a.content->y(), -value);
    QCOMPARE(a.vhandle().y(), value * 150 / 600);
}

void TestTLScrollArea::shrinkingContentToFitPutsHandleAtTop()
{
    Area a(QSize(200, 200), QSize(100, 800));
    a.qtbar()->setValue(600);
    QCOMPARE(a.vhandle().y(), 150);
    // The content now just fits and the maximum drops to 0. The usual offset rule would divide by
    // it, so the handle has to return to the top on its own account.
    a.content->resize(100, 200);
    QCOMPARE(a.qtbar()->maximum(), 0);
    QCOMPARE(a.vhandle().y(), 0);
}

void TestTLScrollArea::restylingRepaintsTracksButKeepsHandleAndThickness()
{
    const TLScrollBarStyle original(10, 0, Qt::white, Qt::white, QColor(1, 2, 3), QColor(4, 5, 6));
    Area a(QSize(200, 200), QSize(100, 800), TLScrollAreaStyle(original));

    const TLScrollBarStyle next(20, 0, QColor(200, 10, 10), QColor(10, 200, 10), Qt::blue,
                                Qt::yellow);
    // The new style asks for a thickness of 20 and other handle colours, but only the track colour
    // and the area's background are expected to change.
    a.area.setScrollAreaStyle(TLScrollAreaStyle(next, QColor(9, 9, 9)));

    QCOMPARE(a.vbar().getScrollBarStyle().bgcolor, QColor(200, 10, 10));
    QCOMPARE(a.vbar().width(), 10);
    QCOMPARE(a.area.horizontalBar().height(), 10);
    QCOMPARE(a.vhandle().getButtonStyle().bgcolors.normal, QColor(1, 2, 3));
    QCOMPARE(a.vhandle().getButtonStyle().bgcolors.over, QColor(4, 5, 6));
    QCOMPARE(a.area.palette().color(QPalette::Window), QColor(9, 9, 9));

    // The track below the handle shows the new colour, the handle the old.
    const QImage track = a.vbar().grab().toImage();
    QCOMPARE(QColor(track.pixel(5, 150)), QColor(200, 10, 10));
    // The value is 0, so the handle covers 0 to 49: y 20 falls on it and y 150 on the bare track.
    QCOMPARE(QColor(track.pixel(5, 20)), QColor(1, 2, 3));
}

QTEST_MAIN(TestTLScrollArea)
#include "tst_tlscrollarea.moc"
