// The desktop-share bar: the quality choice alternating, the meeting id in
// groups, the drag limits, meeting type 14 and the slide up.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "ScaleFactor.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "gui/QActionEx.h"
#include "gui/QButtonIconEx.h"
#include "gui/QMenuEx.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dockWidget.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"

// Checks the desktop-share bar from inside the test process, by calling its slots and reading back
// its captions, geometry, menu and the modes that reach the fixture's engine. Two cases test
// static helpers, the grouping of the meeting id and the drag limit, as plain functions from a
// table. The others connect the fixture first and then use either the meeting window's own bar or
// one built on the spot, so that the bar meets the meeting type or language already set.
class TestDockWidget : public QObject
{
    Q_OBJECT

private:
    // Shared by every case; Qt Test runs init() before each function and each data row, so each
    // starts from a reset fixture with its window opened.
    MeetingFixture f;

    QStringList menuTexts(dockWidget* bar)
    {
        // The entries are read only after the menu has been opened this way, so a caption that
        // changes between two calls is seen by the second.
        bar->moreClicked(true);
        QStringList texts;
        for (int i = 0; i < bar->menu()->count(); ++i)
            texts << bar->menu()->action(i)->text();
        bar->menu()->hide();
        return texts;
    }

private slots:
    void init()
    {
        f.reset();
        f.open();
    }

    void qualityAlternates()
    {
        f.connect();
        dockWidget* bar = f.window->getDockWidget();
        QVERIFY(menuTexts(bar).contains(LngTexts::lng_toparea_prefer_quality));
        bar->screenShareQuality();
        QVERIFY(menuTexts(bar).contains(LngTexts::lng_toparea_prefer_speed));
        bar->screenShareQuality();
        bar->screenShareQuality();
        // Three switches from the starting state send 2, then 0, then 2 again. The parentheses
        // around the list keep the macro from splitting it at its commas.
        QCOMPARE(f.engine->qualityModes, (QList<int>{2, 0, 2}));
    }

    void meetingIdGroups_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nine digits") << "123456789" << "123-456-789";
        // Groups are cut from the left, so a remainder forms a shorter last group: 12345 gives 123
        // and 45, not 12 and 345.
        QTest::newRow("five digits") << "12345" << "123-45";
        QTest::newRow("seven") << "1234567" << "123-456-7";
        QTest::newRow("two") << "12" << "12";
        QTest::newRow("empty") << "" << "";
    }

    void meetingIdGroups()
    {
        QFETCH(QString, id);
        QFETCH(QString, shown);
        QCOMPARE(dockWidget::groupedMeetingId(id), shown);
    }

    void dragStaysOnTheTopEdge_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("placed");
        QTest::newRow("past the left edge") << -50 << 0;
        QTest::newRow("inside") << 300 << 300;
        // The limit is the screen width less the bar's, here 710, so the bar's right end stops at
        // the screen's edge.
        QTest::newRow("past the right edge") << 5000 << 1000 - 290;
    }

    void dragStaysOnTheTopEdge()
    {
        QFETCH(int, x);
        QFETCH(int, placed);
        QCOMPARE(dockWidget::dragLimit(x, 1000, 290), placed);
    }

    void showCentresAndSlidesUp()
    {
        f.connect();
        dockWidget* bar = f.window->getDockWidget();
        bar->show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(bar->pos(), QPoint(screen.x() + (screen.width() - bar->width()) / 2, screen.y()));
        QVERIFY(bar->hideTimer().isActive());
        // The time is in milliseconds: read right after show(), it proves a delay of more than 4.5
        // seconds before the bar hides.
        QVERIFY(bar->hideTimer().remainingTime() > 4500);
        bar->slideUp();
        // Ten pixel rows stay on the screen: a bar 40 high on a screen starting at 0 would end at
        // y = -30. The position is polled, so the slide may take time.
        QTRY_COMPARE(bar->y(), screen.y() - bar->height() + 10);
        bar->hide();
    }

    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("file");
        // True where the captions fit the standard widths, which the row then demands exactly; the
        // other rows let the bar and menu differ from them.
        QTest::addColumn<bool>("ownSizes");
        QTest::newRow("simplified Chinese") << "language_CN.ini" << true;
        QTest::newRow("traditional Chinese") << "language_TW.ini" << false;
        QTest::newRow("English") << "language_EN.ini" << false;
    }

    // Captions are whole; where they fit, the bar and the menu keep their
    // own sizes.
    void captionsFitInEveryLanguage()
    {
        QFETCH(QString, file);
        QFETCH(bool, ownSizes);
        // Loaded before the bar is built, so its buttons are laid out for this language's
        // captions.
        QVERIFY(loadLanguage(file, QStringLiteral(TALVO_TEST_DATA_DIR "/../")));
        f.connect(1, 1, features({14, 15}));
        dockWidget bar;
        bar.show();
        TLButton& stop = bar.stopButton();
        QVERIFY2(stop.width() >= stop.widthForWholeText(), qPrintable(stop.text()));
        // QRect::right() is the last column inside, x + width - 1, so a button that starts
        // directly after its neighbour passes.
        QVERIFY(stop.x() >= bar.meetingIdButton().geometry().right());
        QVERIFY(bar.moreButton()->x() > stop.geometry().right());
        QVERIFY(bar.moreButton()->geometry().right() < bar.width());
        bar.moreClicked(true);
        QMenuEx* menu = bar.menu();
        QVERIFY(menu->count() >= 5);
        for (int i = 0; i < menu->count(); ++i) {
            TLLabel& label = menu->action(i)->label();
            QVERIFY2(label.width() >= label.fontMetrics().horizontalAdvance(label.text()), qPrintable(label.text()));
        }
        // The menu's middle, where its arrow is, stays under the button.
        const int buttonMiddle = bar.moreButton()->mapToGlobal(bar.moreButton()->rect().center()).x();
        // Both middles come from integer halving, hence the tolerance of two pixels.
        QVERIFY(qAbs(menu->x() + menu->width() / 2 - buttonMiddle) <= 2);
        if (ownSizes) {
            QCOMPARE(bar.width(), int(290 * scaleFactor));
            QCOMPARE(menu->width(), int(140 * scaleFactor));
        }
        menu->hide();
        bar.hide();
        // The texts are static and outlast the row, so English is loaded for whatever runs next.
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
    }

    void meetingType14Broadcasts()
    {
        f.connect(1, 1, QString(), 14);
        dockWidget bar;
        QVERIFY(bar.stopButton().isCheckable());
        QCOMPARE(bar.stopButton().text(), LngTexts::lng_title_start_broadcast_tip);
        const QStringList texts = menuTexts(&bar);
        QVERIFY(!texts.contains(LngTexts::lng_bottomarea_showvideoboard));
        QVERIFY(!texts.contains(LngTexts::lng_bottomarea_applyspeak));
        bar.stopshareClicked(true);
        // The click turns the caption from start to stop, where the bar began by offering to
        // start.
        QCOMPARE(bar.stopButton().text(), LngTexts::lng_title_stop_broadcast_tip);
    }
};

TALVO_MEETING_TEST_MAIN(TestDockWidget)
#include "tst_dockwidget.moc"
