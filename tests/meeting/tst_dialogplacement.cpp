// Dialogs of the meeting window under a window manager (openbox, started
// here), clicked through the X server as a user would: what Qt places by a
// dialog, its drop-down lists, must open where the dialog really is, and a
// modal dialog stays above the window it blocks.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QProcess>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "XServerQueries.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "tlui/tlbutton.h"
#include "tlui/tltabwidget.h"
#include "video/SettingWidget.h"

using XServerQueries::isAbove;
using XServerQueries::placeOnScreen;
using XServerQueries::windowManagerRunning;

class TestDialogPlacement : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    QProcess manager;
    QString xdotool;

    void clickAt(const QPoint& at)
    {
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(at.x()),
                                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
                 0);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (openbox.isEmpty() || xdotool.isEmpty())
            QSKIP("needs openbox and xdotool");
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(manager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerRunning(), 20000);
    }

    void cleanupTestCase()
    {
        if (manager.state() != QProcess::NotRunning) {
            manager.terminate();
            manager.waitForFinished();
        }
    }

    // Every drop-down list of the settings, on both tabs and at every
    // opening of the dialog, opens at its box. Where the manager's placing
    // and Qt's hearing of it race, several new dialogs show it.
    void settingsListsOpenAtTheirBoxes_data()
    {
        QTest::addColumn<int>("window");
        for (int window = 1; window <= 3; ++window)
            QTest::addRow("window %d", window) << window;
    }

    void settingsListsOpenAtTheirBoxes()
    {
        // What a failed row left open would take the clicks.
        while (QWidget* popUp = QApplication::activePopupWidget())
            popUp->close();
        if (f.window && f.window->getTitleWidget()->getSettingWidget())
            f.window->getTitleWidget()->getSettingWidget()->hide();
        f.reset();
        f.join(1);
        f.window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(f.window, kPatienceMs));
        TitleWidget* title = f.window->getTitleWidget();
        for (int opening = 1; opening <= 2; ++opening) {
            QWidget* button = title->settingsButton();
            clickAt(placeOnScreen(button) + button->rect().center());
            QTRY_VERIFY_WITH_TIMEOUT(title->getSettingWidget() && title->getSettingWidget()->isVisible(), kPatienceMs);
            SettingWidget* settings = title->getSettingWidget();
            QVERIFY(QTest::qWaitForWindowExposed(settings, kPatienceMs));
            int lists = 0;
            for (int tab = 0; tab < settings->tabWidget()->count(); ++tab) {
                settings->tabWidget()->setCurrentIndex(tab);
                for (QComboBox* box : settings->tabWidget()->widget(tab)->findChildren<QComboBox*>()) {
                    if (!box->isVisibleTo(settings))
                        continue;
                    ++lists;
                    // No devices here, and no push chosen: an empty or a
                    // disabled list does not open.
                    if (box->count() == 0) {
                        const QSignalBlocker quiet(box);
                        box->addItem(QStringLiteral("device"));
                    }
                    box->setEnabled(true);
                    const QRect boxRect(placeOnScreen(box), box->size());
                    clickAt(boxRect.center());
                    QWidget* popUp = box->view()->window();
                    QTRY_VERIFY_WITH_TIMEOUT(popUp->isVisible(), kPatienceMs);
                    QVERIFY(QTest::qWaitForWindowExposed(popUp, kPatienceMs));
                    const QRect popUpRect(placeOnScreen(popUp), popUp->size());
                    const QString where = QStringLiteral("opening %1, tab %2, list %3: box at %4,%5, list at %6,%7")
                                              .arg(opening).arg(tab).arg(lists).arg(boxRect.x()).arg(boxRect.y())
                                              .arg(popUpRect.x()).arg(popUpRect.y());
                    QVERIFY2(qAbs(popUpRect.left() - boxRect.left()) <= 10, qPrintable(where));
                    QVERIFY2(popUpRect.top() <= boxRect.bottom() + 10 && popUpRect.bottom() >= boxRect.top() - 10,
                             qPrintable(where));
                    box->hidePopup();
                    QTRY_VERIFY(!popUp->isVisible());
                }
            }
            QVERIFY(lists >= 7);
            settings->closeClicked();
            QVERIFY(!settings->isVisible());
        }
    }

    // A click on the window a modal dialog blocks, which the manager
    // answers by raising that window, leaves the dialog on top: otherwise
    // the user sees a window that takes no clicks and not the one that does.
    void modalDialogStaysAboveTheWindowItBlocks()
    {
        f.reset();
        f.join(1);
        f.window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(f.window, kPatienceMs));
        // Clicked where the manager has put it.
        QTRY_COMPARE_WITH_TIMEOUT(placeOnScreen(f.window), QPoint(0, 0), kPatienceMs);
        TitleWidget* title = f.window->getTitleWidget();
        QWidget* button = title->settingsButton();
        clickAt(placeOnScreen(button) + button->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(title->getSettingWidget() && title->getSettingWidget()->isVisible(), kPatienceMs);
        SettingWidget* settings = title->getSettingWidget();
        QVERIFY(QTest::qWaitForWindowExposed(settings, kPatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(isAbove(settings, f.window), kPatienceMs);

        // Beside the dialog, in the blocked window.
        clickAt(placeOnScreen(f.window) + QPoint(f.window->width() / 2, f.window->height() - 40));
        // The manager answers requests in order: once it has moved this
        // window, it has dealt with the click before.
        QWidget probe;
        probe.setGeometry(0, 0, 40, 40);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe, kPatienceMs));
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("windowmove"), QStringLiteral("--sync"),
                                             QString::number(probe.winId()), QStringLiteral("50"),
                                             QStringLiteral("60")}),
                 0);
        QVERIFY(isAbove(settings, f.window));
        settings->closeClicked();
    }
};

TALVO_MEETING_TEST_MAIN(TestDialogPlacement)

#include "tst_dialogplacement.moc"
