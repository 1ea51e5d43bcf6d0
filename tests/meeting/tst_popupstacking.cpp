// Pop-ups of the meeting window on a bare X server, without a window
// manager: the window raises itself when it is activated, which may happen
// just after a click opened a pop-up. The pop-up must still end up above it.

#include <QCursor>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "meeting/IxoMeeting.h"
#include "meeting/LayoutWidget.h"
#include "meeting/menuArea.h"
#include "tlui/tlbutton.h"

namespace {

// The top-level windows of the X server from bottom to top, read on a
// connection of our own.
QVector<xcb_window_t> stackingOrder()
{
    QVector<xcb_window_t> order;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(xcb_connect(nullptr, nullptr),
                                                                              xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return order;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), screen->root), nullptr);
    if (!tree)
        return order;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        order << children[i];
    free(tree);
    return order;
}

bool isAbove(QWidget* upper, QWidget* lower)
{
    // Asking the pointer's place is a round trip on the application's own
    // connection: every request it sent before, the raises too, is done.
    (void)QCursor::pos();
    const QVector<xcb_window_t> order = stackingOrder();
    const int up = order.indexOf(xcb_window_t(upper->winId()));
    const int down = order.indexOf(xcb_window_t(lower->winId()));
    return up >= 0 && down >= 0 && up > down;
}

} // namespace

class TestPopUpStacking : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
    }

    // A click on the layout button activates the window as it opens the
    // chooser; clicks in a row open and close it in turn, and an open
    // chooser is never under the window.
    void layoutChooserOpensAboveOnEveryOtherClick()
    {
        f.reset();
        f.join(1);
        f.window->setGeometry(50, 50, 1200, 760);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QWidget elsewhere;
        elsewhere.setGeometry(0, 0, 100, 100);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        menuArea* panel = f.window->getMenuArea();
        for (int click = 1; click <= 3; ++click) {
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            // The press activates the window, the release opens the chooser:
            // the activation arrives after the chooser was shown.
            f.window->activateWindow();
            QTest::mouseClick(panel->layoutButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowActive(f.window));
            LayoutWidget* chooser = panel->layoutChooser();
            QVERIFY(chooser);
            QCOMPARE(chooser->isVisible(), click % 2 == 1);
            if (chooser->isVisible())
                QVERIFY2(isAbove(chooser, f.window), qPrintable(QStringLiteral("click %1").arg(click)));
        }
    }
};

TALVO_MEETING_TEST_MAIN(TestPopUpStacking)

#include "tst_popupstacking.moc"
