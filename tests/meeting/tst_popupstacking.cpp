// Pop-ups of the meeting window on a bare X server, without a window
// manager: the window raises itself when it is activated, which may happen
// just after a click opened a pop-up. The pop-up must still end up above it,
// and the shadow frames around it below it.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalBlocker>
#include <QTimer>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "XServerQueries.h"
#include "meeting/Frame.h"
#include "meeting/IxoMeeting.h"
#include "meeting/LayoutWidget.h"
#include "meeting/TitleWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/menuArea.h"
#include "collab/SummaryWidget.h"
#include "tlui/tlbutton.h"
#include "video/SettingWidget.h"

using XServerQueries::isAbove;

class TestPopUpStacking : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;

    // A chairman's meeting window, joined with the given features, and
    // another window to take the activation from; false when either does
    // not show.
    bool joinBeside(QWidget& elsewhere, const QString& features = QString())
    {
        f.reset();
        f.join(1, features);
        showWindowBeside(elsewhere);
        return !QTest::currentTestFailed();
    }

    void showWindowBeside(QWidget& elsewhere)
    {
        f.window->setGeometry(50, 50, 1200, 760);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window, kPatienceMs));
        elsewhere.setGeometry(0, 0, 100, 100);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere, kPatienceMs));
    }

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
        QWidget elsewhere;
        if (!joinBeside(elsewhere))
            return;
        menuArea* panel = f.window->getMenuArea();
        for (int click = 1; click <= 3; ++click) {
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere, kPatienceMs));
            // The press activates the window, the release opens the chooser:
            // the activation arrives after the chooser was shown.
            f.window->activateWindow();
            QTest::mouseClick(panel->layoutButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowActive(f.window, kPatienceMs));
            LayoutWidget* chooser = panel->layoutChooser();
            QVERIFY(chooser);
            QCOMPARE(chooser->isVisible(), click % 2 == 1);
            if (chooser->isVisible())
                QVERIFY2(isAbove(chooser, f.window), qPrintable(QStringLiteral("click %1").arg(click)));
        }
    }

    // Nothing takes the focus from an open chooser without a window manager:
    // a click elsewhere in the window, or on the record button whose dialog
    // then opens, closes it as losing the focus does under one.
    void layoutChooserClosesOnTheNextClick_data()
    {
        QTest::addColumn<bool>("record");
        QTest::newRow("record button") << true;
        QTest::newRow("the board") << false;
    }

    void layoutChooserClosesOnTheNextClick()
    {
        QFETCH(bool, record);
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("needs xdotool");
        QWidget elsewhere;
        if (!joinBeside(elsewhere))
            return;
        menuArea* panel = f.window->getMenuArea();
        QTest::mouseClick(panel->layoutButton(), Qt::LeftButton);
        LayoutWidget* chooser = panel->layoutChooser();
        QVERIFY(chooser && chooser->isVisible());
        // The record button's save dialog runs an event loop of its own:
        // what the screen shows is read while it is open, then it is closed.
        bool dialogSeen = false;
        bool chooserShownWithDialog = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogSeen = true;
                chooserShownWithDialog = chooser->isVisible();
                dialog->close();
            }
        });
        watch.start(50);
        QWidget* target = record ? static_cast<QWidget*>(panel->recordButton())
                                 : static_cast<QWidget*>(f.window->getDataAreaWidget());
        const QPoint at = target->mapToGlobal(target->rect().center());
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(at.x()),
                                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
                 0);
        if (record) {
            QTRY_VERIFY_WITH_TIMEOUT(dialogSeen, kPatienceMs);
            QVERIFY(!chooserShownWithDialog);
        }
        QTRY_VERIFY_WITH_TIMEOUT(chooser->isHidden(), kPatienceMs);
    }

    // The modal dialogs of the title bar, opened by a click of the X server's
    // own (the press activates the window, whose activation arrives after
    // the release showed the dialog): a dialog left under the window would
    // block it for good. Or the window was active and raised itself before
    // the click: a dialog shown again is mapped where it was in the stacking
    // order, which is under the window now.
    void modalDialogOpensAbove_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("settings") << 0 << false;
        QTest::newRow("summary") << 1 << false;
        QTest::newRow("settings, window raised before") << 0 << true;
        QTest::newRow("summary, window raised before") << 1 << true;
    }

    void modalDialogOpensAbove()
    {
        QFETCH(int, dialog);
        QFETCH(bool, windowFirst);
        // What a failed row left open would block the windows.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("needs xdotool");
        QWidget elsewhere;
        // The summary's button shows with the last of the long switches.
        if (!joinBeside(elsewhere, QStringLiteral("111111101101111111000000000000001")))
            return;
        TitleWidget* title = f.window->getTitleWidget();
        QWidget* button = dialog == 0 ? static_cast<QWidget*>(title->settingsButton())
                                      : static_cast<QWidget*>(title->summaryButton());
        QVERIFY(button->isVisible());
        for (int round = 1; round <= 2; ++round) {
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere, kPatienceMs));
            if (windowFirst) {
                f.window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(f.window, kPatienceMs));
                QTRY_VERIFY_WITH_TIMEOUT(isAbove(f.window, &elsewhere), kPatienceMs);
            }
            const QPoint at = button->mapToGlobal(button->rect().center());
            QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(at.x()),
                                                 QString::number(at.y()), QStringLiteral("click"),
                                                 QStringLiteral("1")}),
                     0);
            QWidget* opened = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((opened = dialog == 0 ? static_cast<QWidget*>(title->getSettingWidget())
                                                           : static_cast<QWidget*>(title->getSummaryWidget()))
                                         && opened->isVisible(),
                                     kPatienceMs);
            // The window's activation has been handled once the focus left
            // the other window; the dialog is where the server maps it once
            // exposed.
            QTRY_VERIFY_WITH_TIMEOUT(!elsewhere.isActiveWindow(), kPatienceMs);
            QVERIFY(QTest::qWaitForWindowExposed(opened, kPatienceMs));
            QVERIFY2(isAbove(opened, f.window), qPrintable(QStringLiteral("round %1").arg(round)));
            opened->hide();
        }
    }

    // The frames reach into the window. After state changes (full screen,
    // maximised, back) they are shown again, and on a server without a
    // compositor they would cover the window's edges with black.
    void shadowFramesStayUnderTheWindowAndAreNotBlack()
    {
        f.reset();
        f.join(1);
        f.window->setGeometry(50, 50, 1200, 760);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window, kPatienceMs));
        const Qt::WindowStates states[] = {Qt::WindowFullScreen, Qt::WindowNoState, Qt::WindowMaximized,
                                           Qt::WindowNoState};
        for (Qt::WindowStates state : states) {
            f.window->setWindowState(state);
            for (int kind = 1; kind <= 4; ++kind) {
                Frame* frame = f.window->getFrame(kind);
                QVERIFY(frame && frame->isVisible());
                QVERIFY2(isAbove(f.window, frame), qPrintable(QStringLiteral("frame %1").arg(kind)));
            }
        }
        // Its outer edge, where nothing of the window lies under it.
        const QImage top = f.window->getFrame(1)->grab().toImage();
        const QColor outer = top.pixelColor(top.width() / 2, 0);
        QCOMPARE(outer.alpha(), 255);
        QVERIFY2(qGray(outer.rgb()) > 200, qPrintable(outer.name()));
    }
};

TALVO_MEETING_TEST_MAIN(TestPopUpStacking)

#include "tst_popupstacking.moc"
