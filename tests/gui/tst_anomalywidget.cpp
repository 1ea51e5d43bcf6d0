// AnomalyWidget: the arrow outline and the mask cut from it, its painting,
// and the hiding rules (Esc, focus loss outside the panel and its anchor).

#include "gui/AnomalyWidget.h"

#include <QtTest>

namespace {

// Exposes the outline for the tests.
class Panel : public AnomalyWidget
{
public:
    using AnomalyWidget::AnomalyWidget;

    // Hands out the shape as a fresh polygon: outlinePolygon() writes into p, and p stays empty
    // when the side has no arrow shape, which the last row of outline_data() relies on.
    QPolygon outline() const
    {
        QPolygon p;
        outlinePolygon(p);
        return p;
    }
};

// A window that records the keys that reach it.
class Owner : public QWidget
{
public:
    // Key codes in order of arrival. Qt passes a key event that a child ignores on to its parent,
    // so an entry here means that the panel let a key through.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

QPolygon points(std::initializer_list<QPoint> list)
{
    return QPolygon(QVector<QPoint>(list));
}

// A window with a button-like anchor and a panel beneath it, all shown.
struct Scene
{
    // Both children are created before owner.show(), because showing a parent shows the children
    // it has at that moment; one added later would stay hidden. The spy comes last and so counts
    // nothing from the set-up.
    Scene()
    {
        owner.setGeometry(100, 100, 500, 400);
        anchor = new QWidget(&owner);
        anchor->setGeometry(10, 10, 40, 20);
        panel = new Panel(&owner);
        panel->setGeometry(10, 40, 200, 100);
        panel->setAnchorWidget(anchor);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        spy.reset(new QSignalSpy(panel, &AnomalyWidget::sig_WidgetHide));
    }

    // Moves the real cursor first, since the outcome depends on where it is when the focus goes.
    // The event is then sent directly and handled before sendEvent() returns, so callers can check
    // the panel at once, without an event loop.
    void loseFocusWithCursorAt(QWidget* over, QPoint local)
    {
        QCursor::setPos(over->mapToGlobal(local));
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(panel, &out);
    }

    Owner owner;
    QWidget* anchor = nullptr;
    Panel* panel = nullptr;
    // Declared after owner and therefore destroyed before it, while the panel it listens to still
    // exists.
    QScopedPointer<QSignalSpy> spy;
};

} // namespace

class TestAnomalyWidget : public QObject
{
    Q_OBJECT

private slots:
    void outline_data();
    void outline();
    void maskFollowsOutlineOnResize();
    void unknownSideLeavesMaskAlone();
    void paintsWhiteBodyAndOptionalBorder();
    void escapeHidesAndNotifies();
    void otherKeysStopAtThePanel();
    void focusLoss_data();
    void focusLoss();
    void ownerHideIsSilent();
};

// All rows describe a panel of 200 x 100. The polygons run clockwise from the body's top left
// corner and repeat that point at the end.
void TestAnomalyWidget::outline_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<QPolygon>("expected");

    // With size 5 the body starts at y 5, the tip is at 200 / 2 = 100 on y 0, and the base reaches
    // 5 to either side, from 95 to 105.
    const QPolygon topCentre = points({{0, 5}, {95, 5}, {100, 0}, {105, 5}, {200, 5}, {200, 100},
                                       {0, 100}, {0, 5}});
    QTest::newRow("top, centred") << 0 << -1 << 5 << topCentre;
    // Positions 5 and 195 are kept while 3 and 196 go to the centre, so the limits lie near the
    // panel's two ends. They do not grow with the size: 195 is kept even for size 10.
    QTest::newRow("position 3 centres") << 0 << 3 << 5 << topCentre;
    QTest::newRow("position 196 centres") << 0 << 196 << 5 << topCentre;
    QTest::newRow("size 11 falls back to 5") << 0 << -1 << 11 << topCentre;
    QTest::newRow("negative size falls back to 5") << 0 << -1 << -1 << topCentre;
    QTest::newRow("position 5 kept") << 0 << 5 << 5
                                     << points({{0, 5}, {0, 5}, {5, 0}, {10, 5}, {200, 5},
                                                {200, 100}, {0, 100}, {0, 5}});
    // The base is 195 - 10 = 185 to 195 + 10 = 205, so its right corner lies beyond the panel's
    // edge at 200. The outline keeps that point as it is.
    QTest::newRow("position 195 kept, size 10") << 0 << 195 << 10
                                                << points({{0, 10}, {185, 10}, {195, 0}, {205, 10},
                                                           {200, 10}, {200, 100}, {0, 100}, {0, 10}});
    // Size 0 is a valid size and not a reason to fall back to 5. The three arrow points then
    // coincide at (50, 0), which leaves the plain body.
    QTest::newRow("size 0 is a rectangle") << 0 << 50 << 0
                                           << points({{0, 0}, {50, 0}, {50, 0}, {50, 0}, {200, 0},
                                                      {200, 100}, {0, 100}, {0, 0}});
    // The body ends at 100 - 6 = 94 and the tip touches 100. The lower edge is walked from right
    // to left, so the base corner at 46 comes before the one at 34.
    QTest::newRow("bottom") << 1 << 40 << 6
                            << points({{0, 0}, {200, 0}, {200, 94}, {46, 94}, {40, 100}, {34, 94},
                                       {0, 94}, {0, 0}});
    QTest::newRow("other side: empty") << 2 << 40 << 6 << QPolygon();
}

void TestAnomalyWidget::outline()
{
    QFETCH(int, side);
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(QPolygon, expected);

    // The panel is never shown. The outline is worked out from the current size and arrow when it
    // is asked for, so no resize event is needed here, unlike for the mask.
    Panel panel(nullptr);
    panel.resize(200, 100);
    panel.setArrow(side, position, size);
    QCOMPARE(panel.outline(), expected);
}

void TestAnomalyWidget::maskFollowsOutlineOnResize()
{
    // The mask is renewed by resize events, and Qt holds those back while a widget is hidden. That
    // is why the mask tests use the shown panel of a Scene.
    Scene s;
    // No arrow was set, so this is the default one: on top, centred at 100, with size 5.
    const QRegion mask = s.panel->mask();
    QVERIFY(mask.contains(QPoint(100, 1)));  // the arrow's tip
    QVERIFY(!mask.contains(QPoint(10, 2)));  // beside the arrow, above the body
    QVERIFY(!mask.contains(QPoint(190, 2)));
    QVERIFY(mask.contains(QPoint(0, 5)));
    QVERIFY(mask.contains(QPoint(199, 99))); // the body's last pixel
    // The tip itself is a point without area: the shape starts one row down.
    QCOMPARE(mask.boundingRect(), QRect(0, 1, 200, 99));

    // A new arrow shows only after the next resize.
    s.panel->setArrow(1, 30, 8);
    QCOMPARE(s.panel->mask(), mask);
    s.panel->resize(200, 120);
    // With size 8 at the bottom the body covers rows 0 to 111 of 120. Row 118 therefore belongs to
    // the mask only close to x 30, and row 0, cut away beside the old arrow, is body now.
    const QRegion bottom = s.panel->mask();
    QVERIFY(bottom.contains(QPoint(10, 0)));
    QVERIFY(bottom.contains(QPoint(30, 118)));
    QVERIFY(!bottom.contains(QPoint(100, 118)));
}

void TestAnomalyWidget::unknownSideLeavesMaskAlone()
{
    Scene s;
    const QRegion before = s.panel->mask();
    // Side 7 yields no outline. The old mask for 200 x 100 must survive the growth to 300 x 150,
    // because setting an empty mask in its place would lose the shape.
    s.panel->setArrow(7, -1, 5);
    s.panel->resize(300, 150);
    QCOMPARE(s.panel->mask(), before);
}

void TestAnomalyWidget::paintsWhiteBodyAndOptionalBorder()
{
    Panel panel(nullptr);
    panel.resize(200, 100);
    panel.setArrow(0, -1, 5);
    // grab() paints the panel without showing it. The four border points are the middle of the
    // left and right sides, the last row, and row 5, where the body begins below the arrow's room.
    // The outline's right side is at 200, yet the line has to show in the last column, 199.
    QImage image = panel.grab().toImage();
    const QColor border(202, 206, 209);
    QCOMPARE(image.pixelColor(0, 50), border);
    QCOMPARE(image.pixelColor(199, 50), border);
    QCOMPARE(image.pixelColor(50, 99), border);
    QCOMPARE(image.pixelColor(50, 5), border);
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));

    panel.setBorderVisible(false);
    image = panel.grab().toImage();
    QCOMPARE(image.pixelColor(0, 50), QColor(Qt::white));
    QCOMPARE(image.pixelColor(50, 99), QColor(Qt::white));
}

void TestAnomalyWidget::escapeHidesAndNotifies()
{
    Scene s;
    // The key goes straight to the panel, whichever widget has the focus.
    QTest::keyClick(s.panel, Qt::Key_Escape);
    QVERIFY(s.panel->isHidden());
    QCOMPARE(s.spy->count(), 1);
    QCOMPARE(s.spy->at(0).at(0).toInt(), 0);
}

// The panel has to accept keys it has no use for, or they would climb to the owner and act there
// while the panel is open.
void TestAnomalyWidget::otherKeysStopAtThePanel()
{
    Scene s;
    QTest::keyClick(s.panel, Qt::Key_A);
    QTest::keyClick(s.panel, Qt::Key_Return);
    QVERIFY(s.panel->isVisible());
    QCOMPARE(s.spy->count(), 0);
    QVERIFY(s.owner.keys.isEmpty());
}

// The first row is the case that hides. Each of the next three changes one condition of it, and
// that alone keeps the panel open. The last row is the second one without the anchor, so the same
// cursor place no longer protects the panel.
void TestAnomalyWidget::focusLoss_data()
{
    QTest::addColumn<bool>("overAnchor");
    QTest::addColumn<bool>("mouseInside");
    QTest::addColumn<bool>("hideOnFocusOut");
    QTest::addColumn<bool>("withAnchor");
    QTest::addColumn<bool>("hides");

    QTest::newRow("cursor elsewhere") << false << false << true << true << true;
    QTest::newRow("cursor over anchor") << true << false << true << true << false;
    QTest::newRow("mouse over panel") << false << true << true << true << false;
    QTest::newRow("hiding switched off") << false << false << false << true << false;
    QTest::newRow("no anchor") << true << false << true << false << true;
}

void TestAnomalyWidget::focusLoss()
{
    QFETCH(bool, overAnchor);
    QFETCH(bool, mouseInside);
    QFETCH(bool, hideOnFocusOut);
    QFETCH(bool, withAnchor);
    QFETCH(bool, hides);

    Scene s;
    s.panel->setHideOnFocusOut(hideOnFocusOut);
    if (!withAnchor)
        s.panel->setAnchorWidget(nullptr);
    if (mouseInside) {
        // Only the event is sent, while the cursor itself is put at (400, 300), outside the panel.
        // The panel has to remember Enter and Leave instead of asking for the cursor's place.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(s.panel, &enter);
    }
    if (overAnchor)
        s.loseFocusWithCursorAt(s.anchor, QPoint(39, 19)); // the anchor's last pixel
    else
        s.loseFocusWithCursorAt(&s.owner, QPoint(400, 300));
    QCOMPARE(s.panel->isHidden(), hides);
    QCOMPARE(s.spy->count(), hides ? 1 : 0);
}

void TestAnomalyWidget::ownerHideIsSilent()
{
    Scene s;
    // A hide() called by the owner sends no signal, in contrast to Esc and focus loss, so the
    // signal tells the owner only of closings it did not cause itself.
    s.panel->hide();
    QCOMPARE(s.spy->count(), 0);
    // Leaving the panel takes the focus back, so the next click elsewhere
    // closes it.
    s.panel->show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(s.panel, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s.panel, &leave);
    // Retried, as the focus may need a turn of the event loop to arrive.
    QTRY_VERIFY(s.panel->hasFocus());
    s.loseFocusWithCursorAt(&s.owner, QPoint(400, 300));
    QVERIFY(s.panel->isHidden());
    // Still one in all: the hide() at the start added nothing.
    QCOMPARE(s.spy->count(), 1);
}

QTEST_MAIN(TestAnomalyWidget)
#include "tst_anomalywidget.moc"
