// BubbleWidget: its size from the wrapped text, the label's place by arrow
// side, the arrow's shape, the fade that restarts on every showing and hides
// the bubble at its end, and the shared bubble.

#include "ScaleFactor.h"
#include "gui/BubbleWidget.h"
#include "gui/MainWindowPanes.h"
#include "platform/WindowTranslucency.h"

#include <QPropertyAnimation>
#include <QtTest>

namespace {

// The index must be below elementCount().
QPointF element(const QPainterPath& path, int i)
{
    return QPointF(path.elementAt(i).x, path.elementAt(i).y);
}

// The index of the path's line element at point.
int indexOf(const QPainterPath& path, QPointF point)
{
    // Takes the first match and skips the start point and curve elements, so a corner's control
    // point is not mistaken for the arrow's tip. The result is -1 when no line ends at the point.
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isLineTo() && element(path, i) == point)
            return i;
    }
    return -1;
}

// The offscreen platform has neither opacity nor raising, like an X11 desktop
// without a compositor; its complaints about that are expected noise.
QtMessageHandler previousHandler = nullptr;

// Drops only the messages with this beginning. All others go on to the handler installed before,
// so warnings still reach the test's output. initTestCase() must have stored that handler first.
void dropPlatformLimits(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith("This plugin does not support"))
        return;
    previousHandler(type, context, message);
}

} // namespace

class TestBubbleWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sizeFollowsWrappedText_data();
    void sizeFollowsWrappedText();
    void wrappedTextStaysInside_data();
    void wrappedTextStaysInside();
    void labelPlaceBySide_data();
    void labelPlaceBySide();
    void arrowShape_data();
    void arrowShape();
    void secondShowRestartsFade();
    void fadeHidesAtItsEnd();
    void sharedBubbleBelongsToMainWindow();
};

void TestBubbleWidget::initTestCase()
{
    previousHandler = qInstallMessageHandler(dropPlatformLimits);
}

// Runs after each data row, also after a failed one, and resets the state that outlives a single
// bubble: the scale, the source of the main window and the shared instance.
void TestBubbleWidget::cleanup()
{
    scaleFactor = 1.0;
    // sharedBubbleBelongsToMainWindow() installs a lambda that refers to a local window. That
    // window is gone by now, so the source must not be called again.
    setMainWindowPanesSource({});
    BubbleWidget::releaseInstance();
}

void TestBubbleWidget::sizeFollowsWrappedText_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");

    QTest::newRow("short") << 1.0 << "Microphone is off" << false;
    QTest::newRow("long") << 1.0 << QString("Your camera is used by another program ").repeated(3)
                          << true;
    QTest::newRow("long at 1.5") << 1.5
                                 << QString("Your camera is used by another program ").repeated(3)
                                 << true;
}

void TestBubbleWidget::sizeFollowsWrappedText()
{
    QFETCH(double, scale);
    QFETCH(QString, text);
    QFETCH(bool, wraps);

    scaleFactor = scale;
    // Built with an empty text, so the size checked below can only come from setText(). The scale
    // is set before the bubble exists.
    BubbleWidget bubble(nullptr, QString(), 3000);
    bubble.setText(text);
    // The widest line allowed: 170 at scale 1 and 255 at 1.5.
    const int maxw = int(170 * scale);
    const int tw = QFontMetrics(bubble.label().font()).horizontalAdvance(text);
    // Checks the row's own premise. The text width depends on the font of the machine, and a row
    // that does not wrap as announced would test the wrong case.
    QCOMPARE(tw > maxw, wraps);
    const int width = wraps ? maxw : tw;
    // Text that wraps takes the full width, so at 1.5 the bubble is 255 + 30 = 285 wide. A shorter
    // text gives its own width plus the same margin.
    QCOMPARE(bubble.width(), int(width + 20 * scale));
    QCOMPARE(bubble.height(), int(bubble.label().heightForWidth(width) + 20 * scale));
    const int lineHeight = QFontMetrics(bubble.label().font()).height();
    if (wraps)
        QVERIFY(bubble.height() >= int(2 * lineHeight + 20 * scale));
    // Equal limits mean a fixed size, which a layout or a user cannot change.
    QCOMPARE(bubble.minimumSize(), bubble.maximumSize());
    QVERIFY(bubble.label().wordWrap());
}

// The Chinese sentence has no spaces and must break between characters, the English one between
// words. Each is tried at scale 1 and at a fractional or larger scale, with both arrow sides.
void TestBubbleWidget::wrappedTextStaysInside_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("text");
    const QString chinese = QString::fromUtf8("只有主持人或主讲人可以进行此操作。");
    const QString english = QStringLiteral("Only the chairman or the main speaker can do this.");
    QTest::newRow("Chinese, arrow at the bottom") << 1.0 << 1 << chinese;
    QTest::newRow("Chinese at 1.25, arrow on top") << 1.25 << 0 << chinese;
    QTest::newRow("English, arrow at the bottom") << 1.0 << 1 << english;
    QTest::newRow("English at 1.5, arrow on top") << 1.5 << 0 << english;
}

// Every line of a wrapped tip lies inside the bubble, whole.
void TestBubbleWidget::wrappedTextStaysInside()
{
    QFETCH(double, scale);
    QFETCH(int, side);
    QFETCH(QString, text);

    scaleFactor = scale;
    BubbleWidget bubble(nullptr, QString(), 3000);
    bubble.setText(text);
    bubble.setArrow(side, -1, 8);
    // Read after setArrow(), which places the label according to the side.
    const QRect label = bubble.label().geometry();
    QVERIFY2(label.right() < bubble.width() - int(5 * scale) + 1,
             qPrintable(QStringLiteral("label right %1, bubble %2 wide").arg(label.right()).arg(bubble.width())));
    // A bottom arrow takes its 8 pixels from the room under the text. With the arrow on top the
    // label's y already includes them, so nothing more is taken off.
    const int arrowRoom = side == 0 ? 0 : 8;
    // The label's rectangle is as tall as the whole bubble and says nothing about the text. The
    // text's real lower end is the label's y plus the height its lines need at the label's width.
    QVERIFY(label.y() + bubble.label().heightForWidth(label.width()) <= bubble.height() - arrowRoom + int(5 * scale));
}

void TestBubbleWidget::labelPlaceBySide_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("topLeft");

    // On top the label moves down by the arrow: 5 + 8 = 13. At 1.25 the two sides give 17 and 7,
    // and their difference of 10 is 8 * 1.25. The margins there are 6 across and 7 down, so x and
    // y cannot share one rounded value.
    QTest::newRow("arrow on top") << 1.0 << 0 << QPoint(5, 13);
    QTest::newRow("arrow at the bottom") << 1.0 << 1 << QPoint(5, 5);
    // Differs from AnomalyWidget, where a side other than 0 and 1 has no outline at all.
    QTest::newRow("any other side is the bottom") << 1.0 << 3 << QPoint(5, 5);
    QTest::newRow("top at 1.25") << 1.25 << 0 << QPoint(6, 17);
    QTest::newRow("bottom at 1.25") << 1.25 << 1 << QPoint(6, 7);
}

void TestBubbleWidget::labelPlaceBySide()
{
    QFETCH(double, scale);
    QFETCH(int, side);
    QFETCH(QPoint, topLeft);

    scaleFactor = scale;
    BubbleWidget bubble(nullptr, "Hint", 3000);
    bubble.setArrow(side, -1, 8);
    // The width leaves the same margin left and right. The height is that of the bubble, whatever
    // the label's y.
    QCOMPARE(bubble.label().geometry(),
             QRect(topLeft, QSize(bubble.width() - 2 * topLeft.x(), bubble.height())));
}

void TestBubbleWidget::arrowShape_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<QPointF>("before");
    QTest::addColumn<QPointF>("tip");
    QTest::addColumn<QPointF>("after");

    // A bubble 120 x 60: W' = 119, H' = 59, corner radius 5, centre 59.
    QTest::newRow("top, left of centre") << 0 << 20 << 8 << QPointF(20, 8) << QPointF(20, 0)
                                         << QPointF(24, 8);
    QTest::newRow("top, right of centre") << 0 << 80 << 8 << QPointF(76, 8) << QPointF(80, 0)
                                          << QPointF(80, 8);
    // The centre itself counts as right of the centre.
    QTest::newRow("top, on the centre") << 0 << 59 << 8 << QPointF(55, 8) << QPointF(59, 0)
                                        << QPointF(59, 8);
    // Positions from 5 to 119 - 5 = 114 are kept. 4 is just outside and moves to the centre, 59.
    QTest::newRow("position r kept") << 0 << 5 << 8 << QPointF(5, 8) << QPointF(5, 0)
                                     << QPointF(9, 8);
    QTest::newRow("position W' - r kept") << 0 << 114 << 8 << QPointF(110, 8) << QPointF(114, 0)
                                          << QPointF(114, 8);
    QTest::newRow("position r - 1 centred") << 0 << 4 << 8 << QPointF(55, 8) << QPointF(59, 0)
                                            << QPointF(59, 8);
    QTest::newRow("size 6 kept") << 0 << 20 << 6 << QPointF(20, 6) << QPointF(20, 0)
                                 << QPointF(23, 6);
    QTest::newRow("size 10 becomes 8") << 0 << 20 << 10 << QPointF(20, 8) << QPointF(20, 0)
                                       << QPointF(24, 8);
    // The lower edge is walked from right to left, so the order of the two base points is
    // reversed. Their y is 59 - 8 = 51.
    QTest::newRow("bottom, left of centre") << 1 << 20 << 8 << QPointF(24, 51) << QPointF(20, 59)
                                            << QPointF(20, 51);
    QTest::newRow("bottom, right of centre") << 1 << 80 << 8 << QPointF(80, 51)
                                             << QPointF(80, 59) << QPointF(76, 51);
}

void TestBubbleWidget::arrowShape()
{
    QFETCH(int, side);
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(QPointF, before);
    QFETCH(QPointF, tip);
    QFETCH(QPointF, after);

    BubbleWidget bubble(nullptr, "Hint", 3000);
    // Replaces the size taken from the text, so the expected points do not depend on the font.
    bubble.setFixedSize(120, 60);
    bubble.setArrow(side, position, size);
    const QPainterPath path = bubble.outlinePath();
    const int i = indexOf(path, tip);
    // Covers both a tip that was not found, where i is -1, and the neighbours read next.
    QVERIFY(i > 0 && i + 1 < path.elementCount());
    QCOMPARE(element(path, i - 1), before);
    QCOMPARE(element(path, i + 1), after);
    // The neighbours of the tip say nothing about the rest of the shape; this makes sure that it
    // spans the bubble to within a pixel or two.
    QVERIFY(path.boundingRect().contains(QRectF(1, 1, 117, 57)));
}

void TestBubbleWidget::secondShowRestartsFade()
{
    BubbleWidget bubble(nullptr, "Hint", 3000);
    QPropertyAnimation* fade = bubble.fadeAnimation();
    bubble.showAt(QPoint(40, 50), 0, -1, 8);
    QVERIFY(bubble.isVisible());
    QCOMPARE(bubble.pos(), QPoint(40, 50));
    QCOMPARE(fade->state(), QAbstractAnimation::Running);

    // Jumps close to the end of the 3000 ms without waiting, which leaves the bubble nearly faded
    // when the second showing begins.
    fade->setCurrentTime(2900);
    QVERIFY(bubble.windowOpacity() < 0.5);

    bubble.showAt(QPoint(60, 70), 1, -1, 8);
    QVERIFY(bubble.isVisible());
    QCOMPARE(bubble.pos(), QPoint(60, 70));
    QCOMPARE(fade->state(), QAbstractAnimation::Running);
    // Not compared with 0, as the new run may already have advanced a little. Continuing the old
    // one would give 2900 or more.
    QVERIFY(fade->currentTime() < 1000);
    QCOMPARE(bubble.windowOpacity(), 1.0);
    // Most of the time it stays nearly opaque.
    fade->setCurrentTime(2000);
    QVERIFY(bubble.windowOpacity() > 0.9);
}

void TestBubbleWidget::fadeHidesAtItsEnd()
{
    BubbleWidget bubble(nullptr, "Hint", 50);
    bubble.showAt(QPoint(10, 10), 0, -1, 8);
    // Cannot fail through the short 50 ms, because the fade advances only in the event loop, which
    // first runs in the next line.
    QVERIFY(bubble.isVisible());
    QTRY_VERIFY(bubble.isHidden());
    // The opacity stays at 0 after hiding, so the next showing has to raise it again or the bubble
    // would be there unseen.
    QCOMPARE(bubble.windowOpacity(), 0.0);

    // The next showing is opaque again.
    bubble.showAt(QPoint(10, 10), 0, -1, 8);
    QCOMPARE(bubble.windowOpacity(), 1.0);
    QTRY_VERIFY(bubble.isHidden());
}

void TestBubbleWidget::sharedBubbleBelongsToMainWindow()
{
    QWidget window;
    // Must be set before instance() is called, which takes the new bubble's parent from it.
    setMainWindowPanesSource([&] {
        MainWindowPanes panes;
        panes.window = &window;
        return panes;
    });
    BubbleWidget* shared = BubbleWidget::instance();
    QCOMPARE(BubbleWidget::instance(), shared);
    QCOMPARE(shared->parentWidget(), &window);
    // Has a parent and is a window of its own all the same, so it can reach beyond the main
    // window's edges.
    QVERIFY(shared->isWindow());
    // Translucent where the window system can show it, else cut to shape.
    QCOMPARE(shared->testAttribute(Qt::WA_TranslucentBackground), translucentWindowsSupported());
    // The two checks belong together: a translucent bubble has no mask, and one that is not
    // translucent must have one, or its corners would show as a filled rectangle.
    QCOMPARE(shared->mask().isEmpty(), translucentWindowsSupported());
    QPointer<BubbleWidget> guard = shared;
    BubbleWidget::releaseInstance();
    // The pointer clears itself when the bubble is destroyed, so releaseInstance() must delete at
    // once and not leave it to the event loop.
    QVERIFY(!guard);
    // A release with no bubble there is allowed, and instance() makes a new one afterwards.
    BubbleWidget::releaseInstance();
    QVERIFY(BubbleWidget::instance() != nullptr);
    // The bubble is a child of window, which ends with this function and would take it along.
    BubbleWidget::releaseInstance();
}

QTEST_MAIN(TestBubbleWidget)
#include "tst_bubblewidget.moc"
