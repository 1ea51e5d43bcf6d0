// Frameless shadow window, titled dialog (geometry, centring, dragging, modal
// loop) and the pop-up window registry.

#include "gui/GeneralDialog.h"
#include "gui/PopUpWindow.h"
#include "gui/ShadowWindow.h"
#include "tlui/themetables.h"
#include "tlui/tlbutton.h"

#include <QScreen>
#include <QtTest>

namespace {

const QColor frameGrey(202, 206, 209);
const QColor titleBackground(244, 252, 254);
const QColor titleLine(217, 223, 218);

// Draws the widget and its children but not the window background, so pixels that no paint code
// touches stay transparent and can be told from painted ones. The fill is needed because a new
// QImage has undefined contents.
QImage paintOf(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The 20 x 20 size sets the coordinates expected in shadowBandFromThemePictures().
QPixmap solid(const QColor& c)
{
    QPixmap p(20, 20);
    p.fill(c);
    return p;
}

// A dialog whose loop the test can end.
class TestDialog : public GeneralDialog
{
public:
    // No shadow by default, so the margin is 1 and the coordinates in the tests below start from
    // there.
    explicit TestDialog(bool shadow = false) : GeneralDialog(QString(), TLWidgetStyle(), shadow) {}
    using GeneralDialog::exitLoop;
};

TLButton* closeButtonOf(QWidget& dialog)
{
    return dialog.findChild<TLButton*>("closeButton");
}

// Takes screen coordinates and works out the local ones from the widget's present place. During a
// drag the dialog moves under the mouse, so local positions kept from before would be wrong.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The theme tables and the pop-up registry are shared by the whole process; what one test
    // leaves there would change the next.
    void cleanup()
    {
        ThemeTables::instance().clear();
        PopUpWindow::destroyAll();
    }

    void marginFollowsShadow()
    {
        QCOMPARE(ShadowWindow(true).shadowMargin(), 10);
        QCOMPARE(ShadowWindow(false).shadowMargin(), 1);
        QVERIFY(ShadowWindow(false).windowFlags() & Qt::FramelessWindowHint);
    }

    void shadowlessFrameOnTheEdgeOnly()
    {
        ShadowWindow w(false);
        w.resize(300, 200);
        const QImage image = paintOf(w);
        for (int x = 0; x < 300; ++x) {
            QCOMPARE(image.pixelColor(x, 0), frameGrey);
            QCOMPARE(image.pixelColor(x, 199), frameGrey);
        }
        for (int y = 0; y < 200; ++y) {
            QCOMPARE(image.pixelColor(0, y), frameGrey);
            QCOMPARE(image.pixelColor(299, y), frameGrey);
        }
        // The frame is one pixel wide and nothing is painted inside it: (1, 1) and (298, 198) are
        // the innermost corners next to it.
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(150, 100)), 0);
        QCOMPARE(qAlpha(image.pixel(298, 198)), 0);
    }

    void shadowBandFromThemePictures()
    {
        ShadowWindow w(true);
        w.resize(300, 200);
        QImage empty(300, 200, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        // Without theme pictures the shadow paints nothing at all, and no grey frame takes its
        // place.
        QCOMPARE(paintOf(w), empty);

        auto& images = ThemeTables::instance().images;
        // Only three of the pictures are given, so the checks also show that a missing one leaves
        // its part transparent without disturbing the others.
        images.insert("shadow_top", solid(Qt::red));
        images.insert("shadow_left", solid(Qt::green));
        images.insert("shadow_corner4", solid(Qt::blue));
        const QImage image = paintOf(w);
        // The top picture fills x 20 to 279, between two corners of 20 pixels, and y 0 to 19. The
        // left one does the same for y 20 to 179, and corner 4 covers the last 20 x 20 pixels at
        // the bottom right.
        QCOMPARE(image.pixelColor(20, 0), QColor(Qt::red));
        QCOMPARE(image.pixelColor(279, 19), QColor(Qt::red));
        QCOMPARE(qAlpha(image.pixel(280, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(19, 0)), 0);
        QCOMPARE(image.pixelColor(0, 20), QColor(Qt::green));
        QCOMPARE(image.pixelColor(19, 179), QColor(Qt::green));
        QCOMPARE(qAlpha(image.pixel(0, 180)), 0);
        QCOMPARE(image.pixelColor(280, 180), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(299, 199), QColor(Qt::blue));
        QCOMPARE(qAlpha(image.pixel(150, 100)), 0);
    }

    void centredPosition_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // The values agree with QRect::center() less half the size in whole numbers: 1919 / 2 =
        // 959, less 200, is 759. That is one pixel left of (1920 - 400) / 2.
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1080) << QSize(400, 300) << QPoint(759, 389);
        QTest::newRow("odd size") << QRect(0, 0, 1920, 1080) << QSize(401, 301) << QPoint(759, 389);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(300, 200) << QPoint(2409, 411);
        // 399 - 500 = -101: the position may be negative and is not held at the screen's edge.
        QTest::newRow("larger than screen") << QRect(0, 0, 800, 600) << QSize(1000, 700) << QPoint(-101, -51);
    }

    void centredPosition()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QTEST(GeneralDialog::centredPosition(screen, size), "expected");
    }

    void centresOnEveryShow()
    {
        TestDialog dialog;
        dialog.resize(301, 199);
        // This place must be overruled by show(), as must the one set while the dialog is hidden
        // again.
        dialog.move(3, 4);
        const QPoint centred = GeneralDialog::centredPosition(QGuiApplication::primaryScreen()->geometry(), dialog.size());
        dialog.show();
        QCOMPARE(dialog.pos(), centred);
        dialog.hide();
        dialog.move(7, 8);
        dialog.show();
        QCOMPARE(dialog.pos(), centred);
    }

    void titleBarGeometry()
    {
        TestDialog dialog;
        dialog.resize(300, 200);
        dialog.show();
        QCOMPARE(dialog.titleHeight(), 51);
        // The button ends at the margin: 300 - 1 - 50 = 249. The title fills rows 1 to 50, its
        // line is row 51, and the white body begins at 52.
        QCOMPARE(closeButtonOf(dialog)->geometry(), QRect(249, 1, 50, 50));
        const QImage image = paintOf(dialog);
        QCOMPARE(image.pixelColor(100, 1), titleBackground);
        QCOMPARE(image.pixelColor(100, 50), titleBackground);
        QCOMPARE(image.pixelColor(100, 51), titleLine);
        QCOMPARE(image.pixelColor(100, 52), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100, 198), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 100), frameGrey);

        dialog.setTitleHeight(30);
        dialog.resize(320, 200);
        // The button's side follows the title height, and x becomes 320 - 1 - 30 = 289.
        QCOMPARE(closeButtonOf(dialog)->geometry(), QRect(289, 1, 30, 30));
    }

    void hiddenTitleBarKeepsItsBackground()
    {
        TestDialog dialog;
        dialog.resize(300, 200);
        QVERIFY(!dialog.isTitleBarHidden());
        dialog.setTitleBarHidden(true);
        QVERIFY(dialog.isTitleBarHidden());
        // The dialog was never shown, so isVisible() would be false in any case; isHidden() tells
        // whether the button itself was hidden.
        QVERIFY(closeButtonOf(dialog)->isHidden());
        dialog.setTitleBackground(Qt::yellow);
        const QImage image = paintOf(dialog);
        QCOMPARE(image.pixelColor(100, 1), QColor(Qt::yellow));
        // With the bar hidden the background covers row 51 too, in place of the line, and the body
        // still starts at 52.
        QCOMPARE(image.pixelColor(100, 51), QColor(Qt::yellow));
        QCOMPARE(image.pixelColor(100, 52), QColor(Qt::white));
        dialog.setTitleBarHidden(false);
        QVERIFY(!closeButtonOf(dialog)->isHidden());
        QCOMPARE(paintOf(dialog).pixelColor(100, 51), titleLine);
    }

    void closeButtonOnlyReports()
    {
        TestDialog dialog;
        dialog.resize(300, 200);
        dialog.show();
        // qOverload picks the signal with a bool, as close is also the name of a QWidget slot.
        QSignalSpy closes(&dialog, qOverload<bool>(&GeneralDialog::close));
        // The report comes on the press already. The dialog stays open, so whoever receives the
        // signal has to decide about closing it.
        QTest::mousePress(closeButtonOf(dialog), Qt::LeftButton);
        QCOMPARE(closes.count(), 1);
        QVERIFY(dialog.isVisible());
    }

    void dragMovesByTheMouseTravel()
    {
        TestDialog dialog;
        dialog.resize(300, 200);
        dialog.show();
        const QPoint start = dialog.pos();
        // 150 pixels down is below the title, so the dialog can be dragged by its body as well.
        const QPoint press = start + QPoint(150, 150);
        sendMouse(&dialog, QEvent::MouseButtonPress, press);
        sendMouse(&dialog, QEvent::MouseMove, press + QPoint(30, -20));
        QCOMPARE(dialog.pos(), start + QPoint(30, -20));
        sendMouse(&dialog, QEvent::MouseButtonRelease, press + QPoint(30, -20));
        // This move still reports the left button as held, so the dialog stays put only if the
        // release really ended the drag.
        sendMouse(&dialog, QEvent::MouseMove, press + QPoint(90, 90));
        QCOMPARE(dialog.pos(), start + QPoint(30, -20));
    }

    // Modal from the start of the loop, also when the dialog was already shown.
    void execIsModalAndReturnsTheLoopCode_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("hidden") << false;
        QTest::newRow("already shown") << true;
    }

    void execIsModalAndReturnsTheLoopCode()
    {
        QFETCH(bool, shownBefore);
        TestDialog dialog;
        dialog.resize(200, 100);
        if (shownBefore)
            dialog.show();
        QWidget* modal = nullptr;
        // The timer fires only once exec() runs its loop, so the modal widget is read from inside
        // it. exitLoop() then ends the loop with the code that exec() returns.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            dialog.exitLoop(7);
        });
        QCOMPARE(dialog.exec(), 7);
        QCOMPARE(modal, &dialog);
        QVERIFY(dialog.testAttribute(Qt::WA_ShowModal));
        // The end of the loop does not hide the dialog, unlike with QDialog; that is left to the
        // caller.
        QVERIFY(dialog.isVisible());
    }

    void popUpReusesTheWindowOfAWidget()
    {
        auto* panel = new QWidget;
        PopUpWindow* first = PopUpWindow::popUp(panel, "first", false);
        QVERIFY(!first->isVisible());
        QCOMPARE(panel->parentWidget(), first);
        // The panel is the key, so a second call finds the first window. The shadow asked for now
        // has no effect, as the margin of 1 shows.
        QCOMPARE(PopUpWindow::popUp(panel, "second", true), first);
        QCOMPARE(first->shadowMargin(), 1);
        QCOMPARE(PopUpWindow::findFor(panel), first);

        QPointer<QWidget> guard(panel);
        PopUpWindow::destroyFor(panel);
        // The window took the panel with it, so panel may serve here only as an address to look up
        // and must not be dereferenced. The same holds for the second destroyFor(), which finds
        // nothing to do.
        QCOMPARE(PopUpWindow::findFor(panel), nullptr);
        QVERIFY(guard.isNull());
        PopUpWindow::destroyFor(panel);
    }

    void deletedWindowLeavesTheRegistry()
    {
        QWidget owner;
        auto* panel = new QWidget(&owner);
        PopUpWindow* window = PopUpWindow::popUp(panel, "t", false);
        // Takes the panel out of the window first, so that deleting the window leaves it alive for
        // the second popUp().
        panel->setParent(&owner);
        delete window;
        // The window was deleted directly, not through destroyFor(), and has to take itself out of
        // the registry.
        QCOMPARE(PopUpWindow::findFor(panel), nullptr);
        PopUpWindow* again = PopUpWindow::popUp(panel, "t", false);
        QVERIFY(again);
        QCOMPARE(panel->parentWidget(), again);
        PopUpWindow::destroyAll();
        QCOMPARE(PopUpWindow::findFor(panel), nullptr);
    }

    void contentAndHintLayout()
    {
        auto* panel = new QWidget;
        PopUpWindow* window = PopUpWindow::popUp(panel, "t", false);
        window->resize(300, 200);
        window->show();
        // The content lies between the title line and the margin: 200 - 52 - 1 = 147 rows.
        QCOMPARE(panel->geometry(), QRect(1, 52, 298, 147));

        auto* hint = window->findChild<QLabel*>();
        window->setHintText("detached", Qt::red);
        // The hint takes 20 rows from the content, which leaves 127, and starts at 52 + 127 = 179.
        QCOMPARE(panel->geometry(), QRect(1, 52, 298, 127));
        QCOMPARE(hint->geometry(), QRect(6, 179, 298, 20));
        QCOMPARE(hint->text(), QString("detached"));
        // Reads the inactive colours, so the check does not depend on the window being active.
        QCOMPARE(hint->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::red));
        QVERIFY(hint->isVisible());

        // A content that cannot be as tall keeps the hint right under it.
        panel->setMaximumHeight(100);
        window->resize(300, 210);
        QCOMPARE(panel->height(), 100);
        // There would be room for 210 - 52 - 1 - 20 = 137 rows, but the content stops at 100, so
        // the hint moves up to 152 and leaves no gap.
        QCOMPARE(hint->y(), 52 + 100);

        panel->setMaximumHeight(QWIDGETSIZE_MAX);
        // An empty text gives the rows back to the content, 210 - 52 - 1 = 157, but leaves the
        // label visible. Only clearHintText() hides it.
        window->setHintText(QString(), Qt::red);
        QVERIFY(hint->isVisible());
        QCOMPARE(panel->geometry(), QRect(1, 52, 298, 157));
        window->clearHintText();
        QVERIFY(hint->isHidden());

        QWidget owner;
        // Once the content has another parent, the window must stop laying it out: a resize to 400
        // would otherwise make it 398 wide.
        panel->setParent(&owner);
        window->resize(400, 300);
        QCOMPARE(panel->geometry().width(), 298);
    }

};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
