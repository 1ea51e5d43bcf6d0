// MarqueeButton: when a caption scrolls, how far one tick moves it, the wrap
// after one text width, the colour of the running text; and the small colour
// button and engine surface that live beside it.

#include "ScaleFactor.h"
#include "gui/ColorButtonEx.h"
#include "gui/D3DWidget.h"
#include "gui/MarqueeButton.h"
#include "tlui/themeloader.h"

#include <QColorDialog>
#include <QtTest>

namespace {

// White in all states, so the strongly coloured pixels in a grab come from the text.
const QColor kFace(255, 255, 255);
const QColor kChecked(220, 0, 0);
const QColor kDisable(0, 0, 220);
const QColor kNormal(0, 180, 0);

// The three text colours each lean on another channel, so inkOf() can tell from a picture which
// state's colour was used.
TLButtonStyle colouredStyle()
{
    const TLStateColors faces(kFace, kFace, kFace, kFace, kFace);
    const TLStateColors texts(kNormal, kNormal, kChecked, kChecked, kDisable);
    return TLButtonStyle(faces, texts, TLFontStyle(14));
}

void tick(MarqueeButton& button)
{
    // Delivers the timer event directly and synchronously, so one call is exactly one step and no
    // test has to wait for the real timer.
    QTimerEvent event(button.scrollTimerId());
    QApplication::sendEvent(&button, &event);
}

// How many pixels lean clearly towards the colour's strongest channel.
int inkOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            // The limits leave out pale edge pixels from antialiasing: red half mixed with white
            // is about (237, 127, 127) and fails the test for green. The green limit is lower
            // because kNormal itself only reaches 180. A colour other than these three counts as
            // 0.
            if (colour == kChecked && r > 150 && g < 100 && b < 100)
                ++count;
            else if (colour == kDisable && b > 150 && r < 100 && g < 100)
                ++count;
            else if (colour == kNormal && g > 120 && r < 100 && b < 100)
                ++count;
        }
    }
    return count;
}

// Answers the next modal colour dialog with the colour, or cancels it when
// the colour is invalid.
void answerColourDialog(const QColor& colour)
{
    // The dialog blocks its caller, so the answer has to be queued beforehand; it then runs inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [colour] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // The dialog is not up yet, so try again on the next pass of the event loop. This goes
            // on until a colour dialog is the active modal widget.
            answerColourDialog(colour);
            return;
        }
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace

class TestMarqueeButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void scrollsOnlyWhenCaptionDoesNotFit_data();
    void scrollsOnlyWhenCaptionDoesNotFit();
    void settingCaptionAgainRestarts();
    void offsetWrapsAfterOneTextWidth();
    void otherTimersAreNotConsumed();
    void runningTextColour_data();
    void runningTextColour();
    void colourButtonPaintsSquare();
    void colourButtonDialog_data();
    void colourButtonDialog();
    void engineSurfaceHasNativeWindow();
};

void TestMarqueeButton::initTestCase()
{
    // The button names its style in the theme the build produces.
    QVERIFY(loadThemeDatabase(TALVO_PROGRAM_DIR "/skins.db"));
}

void TestMarqueeButton::cleanup()
{
    // scaleFactor is global and this runs after each data row, even a failed one, so a row at 1.25
    // cannot affect the next test.
    scaleFactor = 1.0;
}

void TestMarqueeButton::scrollsOnlyWhenCaptionDoesNotFit_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("scrolls");

    // The caption must leave 12 scaled pixels of the button free.
    QTest::newRow("exactly 12 spare") << 1.0 << 12 << false;
    QTest::newRow("11 spare") << 1.0 << 11 << true;
    QTest::newRow("wider than the button") << 1.0 << -30 << true;
    // 12 pixels at a scale of 1.25 are 15, so 15 spare pixels are just enough and 14 are not.
    QTest::newRow("15 spare at 1.25") << 1.25 << 15 << false;
    QTest::newRow("14 spare at 1.25") << 1.25 << 14 << true;
}

void TestMarqueeButton::scrollsOnlyWhenCaptionDoesNotFit()
{
    QFETCH(double, scale);
    QFETCH(int, spare);
    QFETCH(bool, scrolls);

    scaleFactor = scale;
    MarqueeButton button(nullptr);
    const QString caption = "Shared whiteboard";
    // Sizing the button from its own font metrics keeps the spare room exact whatever font is
    // installed. The size has to be set before the caption, since setText() makes the decision.
    button.resize(button.fontMetrics().horizontalAdvance(caption) + spare, 30);
    button.setText(caption);
    QCOMPARE(button.isScrolling(), scrolls);
    // While scrolling, text() is empty and the caption is found in marqueeText() only, with four
    // blanks added to separate its end from the next start.
    QCOMPARE(button.text(), scrolls ? QString() : caption);
    QCOMPARE(button.marqueeText(), scrolls ? caption + "    " : caption);
    QCOMPARE(button.offset(), 0);
}

void TestMarqueeButton::settingCaptionAgainRestarts()
{
    MarqueeButton button(nullptr);
    button.resize(40, 30);
    button.setText("A caption far too long for forty pixels");
    tick(button);
    tick(button);
    QCOMPARE(button.offset(), 2);

    button.setText("Long enough to scroll again here");
    QCOMPARE(button.offset(), 0);
    QVERIFY(button.isScrolling());

    // The test is made when the caption is set: growing the button later
    // does not stop the scrolling.
    button.resize(1000, 30);
    QVERIFY(button.isScrolling());
    // The button is now 1000 pixels wide, so this caption fits and setting it ends the scrolling.
    button.setText("Short");
    QVERIFY(!button.isScrolling());
    QCOMPARE(button.text(), QString("Short"));
    // Stopping a button that is already still must be harmless and leave the timer id at 0.
    button.stopScroll();
    QCOMPARE(button.scrollTimerId(), 0);
}

void TestMarqueeButton::offsetWrapsAfterOneTextWidth()
{
    MarqueeButton button(nullptr);
    button.setButtonStyle(colouredStyle());
    button.resize(60, 30);
    button.setText("Meeting documents");
    QVERIFY(button.isScrolling());
    // The distance of one round includes the four added blanks.
    const int width = button.fontMetrics().horizontalAdvance(button.marqueeText());
    const QImage start = button.grab().toImage();

    tick(button);
    QCOMPARE(button.offset(), 1);
    QVERIFY(button.grab().toImage() != start);
    // One tick is already done and the loop adds width - 2 more. With a width of 150 it runs 148
    // times and ends at offset 149, the last one before the wrap.
    for (int i = 1; i < width - 1; ++i)
        tick(button);
    QCOMPARE(button.offset(), width - 1);
    tick(button);
    QCOMPARE(button.offset(), 0);
    // Pixel for pixel the same picture as before the first tick, so the running text does not jump
    // at the wrap.
    QCOMPARE(button.grab().toImage(), start);

    // The offset counts upwards in this direction too; only the drawing differs, and it must still
    // show text.
    button.setScrollLeft(false);
    tick(button);
    QCOMPARE(button.offset(), 1);
    QVERIFY(inkOf(button.grab().toImage(), kDisable) > 0);
}

void TestMarqueeButton::otherTimersAreNotConsumed()
{
    MarqueeButton button(nullptr);
    button.resize(40, 30);
    button.setText("A caption far too long for forty pixels");
    // Any id other than the button's own will do; such an event must not move the caption.
    QTimerEvent other(button.scrollTimerId() + 1000);
    QApplication::sendEvent(&button, &other);
    QCOMPARE(button.offset(), 0);
}

void TestMarqueeButton::runningTextColour_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("colour");

    // The button is enabled here, yet its running text takes the style's disable colour and not
    // the normal one.
    QTest::newRow("idle: the disable colour") << false << false << kDisable;
    QTest::newRow("under the mouse") << true << false << kChecked;
    QTest::newRow("checked") << false << true << kChecked;
}

void TestMarqueeButton::runningTextColour()
{
    QFETCH(bool, hover);
    QFETCH(bool, checked);
    QFETCH(QColor, colour);

    MarqueeButton button(nullptr);
    button.setButtonStyle(colouredStyle());
    button.setCheckable(true);
    button.resize(60, 30);
    button.setText("Meeting documents");
    if (hover) {
        // A synthetic event stands in for the mouse, as the button is never shown on screen.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
    }
    button.setChecked(checked);
    const QImage image = button.grab().toImage();
    // Asks for more than 10 pixels so that a few stray ones cannot pass for drawn text.
    QVERIFY(inkOf(image, colour) > 10);
    QCOMPARE(inkOf(image, kNormal), 0);
    // Of the two colours in use the other one must be absent: red when idle, blue when hovered or
    // checked.
    QCOMPARE(inkOf(image, colour == kDisable ? kChecked : kDisable), 0);
}

void TestMarqueeButton::colourButtonPaintsSquare()
{
    ColorButtonEx button(QColor(10, 200, 30), nullptr);
    button.resize(40, 30);
    QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(10, 5), QColor(10, 200, 30));  // ((39 - 19) / 2, (29 - 19) / 2)
    // The square covers 20 by 20 pixels, x from 10 to 29 and y from 5 to 24. The two checks below
    // look one pixel outside its left and right edges.
    QCOMPARE(image.pixelColor(29, 24), QColor(10, 200, 30));
    QVERIFY(image.pixelColor(9, 5) != QColor(10, 200, 30));
    QVERIFY(image.pixelColor(30, 24) != QColor(10, 200, 30));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    // The grab forces a paint, so the alpha is compared after the button has drawn itself in its
    // new state.
    button.grab();
    QCOMPARE(button.color().alpha(), 200);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    button.grab();
    QCOMPARE(button.color().alpha(), 255);
}

void TestMarqueeButton::colourButtonDialog_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QColor>("result");
    QTest::addColumn<int>("emits");

    QTest::newRow("picked") << QColor(1, 100, 200) << QColor(1, 100, 200) << 1;
    // A cancelled dialog keeps the old colour and sends no signal.
    QTest::newRow("cancelled") << QColor() << QColor(10, 200, 30) << 0;
}

void TestMarqueeButton::colourButtonDialog()
{
    QFETCH(QColor, answer);
    QFETCH(QColor, result);
    QFETCH(int, emits);

    ColorButtonEx button(QColor(10, 200, 30), nullptr);
    QList<QColor> emitted;
    // The signal hands over a non-const reference, so the list stores a copy that stays valid
    // after the call.
    connect(&button, &ColorButtonEx::selectColor, [&](QColor& c) { emitted << c; });
    // Has to come before click(), which does not return until the dialog is closed.
    answerColourDialog(answer);
    button.click();
    QCOMPARE(emitted.size(), emits);
    // rgb() leaves out the alpha value, which changes with hovering and is not the point here.
    QCOMPARE(button.color().rgb(), result.rgb());
    if (emits)
        QCOMPARE(emitted.first().rgb(), result.rgb());
}

void TestMarqueeButton::engineSurfaceHasNativeWindow()
{
    QWidget window;
    auto* surface = new D3DWidget(&window, false);
    surface->setGeometry(10, 10, 160, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(surface->testAttribute(Qt::WA_NativeWindow));
    // internalWinId() only reports an id and never creates one, as winId() would, so the widget
    // must already have a native window of its own, apart from its parent's.
    QVERIFY(surface->internalWinId() != 0);
    QVERIFY(surface->internalWinId() != window.internalWinId());
    // The false passed to the constructor turns Qt's updates off for this widget; the second
    // surface below shows the opposite case.
    QVERIFY(!surface->updatesEnabled());
    QVERIFY(surface->windowFlags() & Qt::FramelessWindowHint);
    // Despite the frameless window flag it remains a child inside its parent.
    QVERIFY(!surface->isWindow());

    D3DWidget updating(nullptr, true);
    QVERIFY(updating.updatesEnabled());
}

QTEST_MAIN(TestMarqueeButton)
#include "tst_marqueebutton.moc"
