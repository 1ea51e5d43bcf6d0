// The frame every TL control paints and the label's state colours.

#include "tlui/tllabel.h"
#include "tlui/tlwidget.h"

#include <QtTest>

namespace {

// Fill has no red and outline has no blue, so any red in a pixel comes from the outline, even
// where the two are blended.
const QColor fill(0, 0, 255);
const QColor outline(255, 0, 0);

// The widget's own painting only, over a transparent image.
QImage paintOf(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty flags leave out the window background and the children that render() draws by default.
    // Pixels the widget does not paint keep alpha 0.
    w.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TestTLWidget : public QObject
{
    Q_OBJECT

private slots:
    void plainRectangleFillsEverything()
    {
        // No rounding, width 0 and a transparent outline: the fill has to reach the outermost
        // pixels, so the loop checks all 60 x 30 of them.
        TLWidget w(nullptr, TLWidgetStyle(fill, 0, 0, Qt::transparent));
        w.resize(60, 30);
        const QImage image = paintOf(w);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y), fill);
    }

    void transparentStyleIsInvisible()
    {
        // The default style paints nothing, so each pixel keeps the transparency paintOf() started
        // with.
        TLWidget w;
        w.resize(40, 20);
        const QImage image = paintOf(w);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }

    // The rectangle keeps its origin at (0, 0): the outline's outer half is
    // clipped on the left and top, and the right and bottom edges lie the
    // border width inside.
    void roundedOutlineGeometry()
    {
        TLWidget w(nullptr, TLWidgetStyle(fill, 6, 2, outline));
        w.resize(100, 40);
        const QImage image = paintOf(w);
        QCOMPARE(image.pixelColor(0, 20), outline);
        // The right edge lies at 100 - 2 = 98, and a 2 pixel line centred on it covers columns 97
        // and 98, leaving 99 clear. Downwards it is 40 - 2 = 38, leaving row 39 clear.
        QCOMPARE(image.pixelColor(98, 20), outline);
        QCOMPARE(qAlpha(image.pixel(99, 20)), 0);
        QCOMPARE(image.pixelColor(50, 0), outline);
        QCOMPARE(image.pixelColor(50, 38), outline);
        QCOMPARE(qAlpha(image.pixel(50, 39)), 0);
        QCOMPARE(image.pixelColor(50, 20), fill);
        // 6 px rounding leaves the corners clear.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(98, 38)), 0);
    }

    void zeroWidthOutlineIsStillDrawn()
    {
        // Width 0 does not switch the outline off; only a transparent colour does, as in
        // plainRectangleFillsEverything().
        TLWidget w(nullptr, TLWidgetStyle(fill, 0, 0, outline));
        w.resize(50, 20);
        const QImage image = paintOf(w);
        // Any amount of red is accepted, since a thin line may be blended with the fill.
        QVERIFY(image.pixelColor(0, 10).red() > 0);
        QVERIFY(image.pixelColor(49, 10).red() > 0);
        QCOMPARE(image.pixelColor(25, 10), fill);
    }

    void setWidgetStyleRepaintsWithNewStyle()
    {
        TLWidget w(nullptr, TLWidgetStyle(fill));
        w.resize(10, 10);
        w.setWidgetStyle(TLWidgetStyle(Qt::green));
        QCOMPARE(w.getWidgetStyle().bgcolor, QColor(Qt::green));
        // paintOf() renders afresh, so the pixel shows that painting uses the new style and not
        // only that the getter returns it.
        QCOMPARE(paintOf(w).pixelColor(5, 5), QColor(Qt::green));
    }

    void labelColoursFollowHoverAndDisabled()
    {
        const TLLabelStyle style(Qt::black, Qt::blue, Qt::gray, TLFontStyle(14), Qt::yellow);
        TLLabel label(QStringLiteral("text"), nullptr, style);
        // Reads the palette instead of pixels, one group at a time, because a palette holds a
        // separate colour for each group.
        auto textColour = [&label](QPalette::ColorGroup group) {
            return label.palette().color(group, QPalette::WindowText);
        };
        QCOMPARE(textColour(QPalette::Active), QColor(Qt::black));

        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        // sendEvent() delivers before it returns, so the colour can be checked on the next line
        // without a real mouse or an event loop.
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(textColour(QPalette::Active), QColor(Qt::blue));
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(textColour(QPalette::Active), QColor(Qt::black));

        label.setDisabled(true);
        QVERIFY(!label.isEnabled());
        // Written into every group: Qt's own disabled colour never shows.
        QCOMPARE(textColour(QPalette::Disabled), QColor(Qt::gray));
        QCOMPARE(textColour(QPalette::Active), QColor(Qt::gray));
        // Entering while disabled leaves the disabled colour in place, but the hover is
        // remembered: once enabled, the label turns blue without a new enter event.
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(textColour(QPalette::Disabled), QColor(Qt::gray));
        label.setDisabled(false);
        QVERIFY(label.isEnabled());
        QCOMPARE(textColour(QPalette::Active), QColor(Qt::blue));
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(textColour(QPalette::Active), QColor(Qt::black));
    }

    void labelBackgroundIsFrameFillWithoutOutline()
    {
        TLLabelStyle style(Qt::black, Qt::black, Qt::gray, TLFontStyle(12), fill);
        // A label takes only the fill from its frame style. Even with a width of 3 and a red
        // outline, both opposite corners show the fill.
        style.frame.borderwidth = 3;
        style.frame.bordercolor = outline;
        TLLabel label(nullptr, style);
        label.resize(40, 20);
        QVERIFY(label.autoFillBackground());
        // The background has to be set for the inactive group too, or it would change when the
        // window loses focus.
        QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::Window), fill);
        const QImage image = label.grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), fill);
        QCOMPARE(image.pixelColor(39, 19), fill);
    }

    void labelStyleKeepsOtherFontProperties()
    {
        TLLabel label(QStringLiteral("x"));
        // Family, strike-out and spacing are not part of the label style, so setLabelStyle() has
        // to start from the label's present font and not from a new one.
        QFont custom = label.font();
        custom.setFamily(QStringLiteral("Monospace"));
        custom.setStrikeOut(true);
        custom.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        label.setFont(custom);

        // Applied after setFont(), so anything it resets would show below. The three flags turn on
        // bold, italic and underline.
        label.setLabelStyle(TLLabelStyle(Qt::black, Qt::black, Qt::gray, TLFontStyle(17, true, true, true)));
        const QFont f = label.font();
        QCOMPARE(f.family(), custom.family());
        QVERIFY(f.strikeOut());
        QCOMPARE(f.letterSpacing(), 2.0);
        QCOMPARE(f.pixelSize(), 17);
        // In Qt 5 a weight of 75 is QFont::Bold.
        QCOMPARE(f.weight(), 75);
        QVERIFY(f.italic());
        QVERIFY(f.underline());
        QCOMPARE(label.getLabelStyle().font.fontsize, 17);
    }
};

QTEST_MAIN(TestTLWidget)
#include "tst_tlwidget.moc"
