/*
 * Compares small decision functions of the meeting with fixed results: refusal codes, polling
 * interval, storage limits, addresses, time tips, the camera list, local playback and the placing
 * of the board's bars. Inputs and expected values mostly stand in tables, and the test slot of the
 * same name runs once per row. The English texts have to be loaded before the tables are built,
 * because the refusal rows copy them and the time tips are compared with them. Otherwise the tests
 * share no state and can run in any order.
 */
#include <QTest>

#include "Utilities.h"
#include "gui/LanguageFile.h"
#include "gui/LngTexts.h"
#include "meeting/BoardBarsPlacement.h"
#include "meeting/DataAreaRules.h"
#include "meeting/MeetingRules.h"

using namespace MeetingRules;

// Several slots carry the name of the function they test. Inside the class that name finds the
// slot first, despite the using directive, so those calls need the MeetingRules:: prefix.
class TestMeetingRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before any other slot, data slots included, so the LngTexts values are in
    // place when the rows copy them.
    void initTestCase() { loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../")); }

    void refusalCodes_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("retry");
        // Three kinds of answer: 4008 and 4110 ask for the password, 4111 only shows its text, and
        // anything else, even a non-number or an empty result, gives the general failure text with
        // the retry line.
        QTest::newRow("4008") << "4008" << LngTexts::lng_connect_meetingpassword_wrong << true << false;
        QTest::newRow("4110") << "4110" << LngTexts::lng_connect_meetingpassword_needed << true << false;
        QTest::newRow("4111") << "4111" << LngTexts::lng_mask_registrationrequired << false << false;
        QTest::newRow("unknown") << "17" << LngTexts::lng_connect_getmeetinginfo_failed << false << true;
        QTest::newRow("text") << "abc" << LngTexts::lng_connect_getmeetinginfo_failed << false << true;
        QTest::newRow("empty") << "" << LngTexts::lng_connect_getmeetinginfo_failed << false << true;
    }

    void refusalCodes()
    {
        QFETCH(QString, result);
        QFETCH(QString, text);
        QFETCH(bool, password);
        QFETCH(bool, retry);
        const Refusal r = refusal(result);
        // With the language not loaded both texts could be empty and compare equal, so an empty
        // expectation must fail first.
        QVERIFY(!text.isEmpty());
        QCOMPARE(r.text, text);
        QCOMPARE(r.askPassword, password);
        QCOMPARE(r.retryLine, retry);
    }

    // The expected values fit whole tens times 1000, held between 5000 and 300000. For 2999 that
    // is 299 * 1000 = 299000, not 299900, so the division has to come before the multiplication.
    void onlineCountInterval_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("interval");
        QTest::newRow("0") << 0 << 5000;
        QTest::newRow("49") << 49 << 5000;
        QTest::newRow("50") << 50 << 5000;
        QTest::newRow("60") << 60 << 6000;
        QTest::newRow("2999") << 2999 << 299000;
        QTest::newRow("3000") << 3000 << 300000;
        QTest::newRow("huge") << 1000000 << 300000;
        QTest::newRow("negative") << -40 << 5000;
    }

    void onlineCountInterval()
    {
        QFETCH(int, num);
        QFETCH(int, interval);
        QCOMPARE(MeetingRules::onlineCountInterval(num), interval);
    }

    void storageRules()
    {
        // The limit itself still stops the recording, and one more does not. A negative remainder
        // counts as used up, and either flag being false prevents the stop even at 0.
        QVERIFY(mustStopServerRecord(true, true, 20971520));
        QVERIFY(mustStopServerRecord(true, true, -5));
        QVERIFY(!mustStopServerRecord(true, true, 20971521));
        QVERIFY(!mustStopServerRecord(true, false, 0));
        QVERIFY(!mustStopServerRecord(false, true, 0));
        QCOMPARE(reduceRemaining(1000, 400), 600);
        QCOMPARE(reduceRemaining(1000, 1000), 0);
        // Taking 5000 from 1000 stops at 0, so the remainder never turns negative here.
        QCOMPARE(reduceRemaining(1000, 5000), 0);
    }

    // The parameters are appended only to an address that already has a query with something in
    // it. A closing & is reused rather than doubled, and an address without a query or with a bare
    // ? comes back unchanged.
    void jumpAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("query") << "http://a/b?c=1" << "http://a/b?c=1&fileid=3&pageid=4&usertype=1&thirdid=77";
        QTest::newRow("ends with &") << "http://a/b?c=1&" << "http://a/b?c=1&fileid=3&pageid=4&usertype=1&thirdid=77";
        QTest::newRow("no query") << "http://a/b" << "http://a/b";
        QTest::newRow("ends with ?") << "http://a/b?" << "http://a/b?";
    }

    void jumpAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        // The numbers are file, page, user type and third id in that order. All four differ, so a
        // swap of two shows up in the result.
        QCOMPARE(MeetingRules::jumpAddress(url, 3, 4, 1, 77), expected);
    }

    void webAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://example.org/x" << true;
        QTest::newRow("HTTPS") << "HTTPS://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("plain path") << "/usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("smb") << "smb://host/share" << false;
    }

    void webAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(isWebAddress(address), web);
    }

    void meetingTimeTips()
    {
        QCOMPARE(meetingTimeTip(900), LngTexts::sys_tip_meetingtime1);
        QCOMPARE(meetingTimeTip(300), LngTexts::sys_tip_meetingtime2);
        QCOMPARE(meetingTimeTip(60), LngTexts::sys_tip_meetingtime3);
        QCOMPARE(meetingTimeTip(15), LngTexts::sys_tip_meetingtime4);
        // A tip belongs to the exact value, not to a range: 300 has one and 301 has none. A caller
        // whose countdown skips a value therefore misses that tip.
        QVERIFY(meetingTimeTip(301).isEmpty());
        QVERIFY(meetingTimeTip(0).isEmpty());
    }

    void cameraList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("defaultSetting");
        QTest::addColumn<QStringList>("names");
        // per camera: name, enabled, default
        QTest::addColumn<QString>("expected");
        // An empty default and "-1" both give an empty list, however many cameras are counted and
        // even if one has a name.
        QTest::newRow("no default stored") << 2 << "" << QStringList{"", ""} << "";
        QTest::newRow("default -1") << 2 << "-1" << QStringList{"A", ""} << "";
        // A camera is enabled if it has a name or is the default. Here neither has a name, so only
        // number 1 is enabled, and both get the prefix with their index.
        QTest::newRow("default 1, unnamed") << 2 << "1" << QStringList{"", ""}
                                            << "Al_0,false,false;Al_1,true,true";
        // 5 lies beyond two cameras, so camera 0 becomes the default and is enabled without a
        // name.
        QTest::newRow("default beyond count") << 2 << "5" << QStringList{"", "Side"}
                                              << "Al_0,true,true;Side,true,false";
        // Unlike "-1", another negative number keeps the list but marks no camera as default, so
        // the unnamed second one stays disabled.
        QTest::newRow("negative default") << 2 << "-3" << QStringList{"Front", ""}
                                          << "Front,true,false;Al_1,false,false";
        // Text that is no number acts as 0 and makes the first camera the default.
        QTest::newRow("not a number") << 1 << "x" << QStringList{""} << "Al_0,true,true";
    }

    void cameraList()
    {
        QFETCH(int, count);
        QFETCH(QString, defaultSetting);
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        TLVariant list = MeetingRules::cameraList(count, defaultSetting, [&](int i) { return names.value(i); },
                                                  QStringLiteral("Al"));
        // Each camera becomes one text, so a row can state the whole list in a string. An empty
        // list skips the loop and joins to "", which is what the first two rows expect.
        QStringList described;
        for (unsigned i = 0; i < list.Size(); ++i) {
            TLVariant& camera = list[i];
            QCOMPARE(Utilities::VariantToInt(camera["m_CameraIndex"]), int(i));
            described << QStringLiteral("%1,%2,%3")
                             .arg(Utilities::VariantToQString(camera["m_CameraName"]))
                             .arg(bool(camera["m_CameraEnable"]) ? "true" : "false")
                             .arg(bool(camera["m_DefaultCamera"]) ? "true" : "false");
        }
        QCOMPARE(described.join(QLatin1Char(';')), expected);
    }

    // The media share plays a file only on the sharer's client when its
    // suffix is one of the function panel's audio patterns, whole and
    // without case; anything else is published.
    void playsLocally_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("local");
        QTest::newRow("wma") << "/m/a.wma" << true;
        QTest::newRow("WMA upper case") << "/m/a.WMA" << true;
        QTest::newRow("rmi, last of its piece") << "/m/a.rmi" << true;
        QTest::newRow("mpa, first of its piece") << "/m/a.mpa" << true;
        QTest::newRow("mp3") << "/m/a.mp3" << true;
        QTest::newRow("cda, before the closing ;") << "/m/a.cda" << true;
        // The next four suffixes occur inside a pattern without being one, so a plain substring
        // search in the pattern text would wrongly accept them.
        QTest::newRow("wm: a video inside *.wma") << "/m/a.wm" << false;
        QTest::newRow("m2: inside *.m2a") << "/m/a.m2" << false;
        QTest::newRow("mp: inside *.mp2") << "/m/a.mp" << false;
        QTest::newRow("a: inside every suffix") << "/m/a.a" << false;
        QTest::newRow("wmv video") << "/m/a.wmv" << false;
        // A path without any suffix is expected to count as audio, which the suffix comparison
        // alone would not give.
        QTest::newRow("no suffix") << "/m/noise" << true;
    }

    void playsLocally()
    {
        QFETCH(QString, path);
        QFETCH(bool, local);
        QCOMPARE(DataAreaRules::isAudioOnly(path, DataAreaRules::localAudioPatterns()), local);
    }

    // The board's floating bars belong where the board shows on the
    // screen; with the board not shown, anywhere on the screen.
    void boardRoom_data()
    {
        QTest::addColumn<QRect>("board");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("room");
        const QRect screen(0, 0, 1600, 900);
        QTest::newRow("board beside the videos") << QRect(0, 0, 1199, 900) << screen << QRect(0, 0, 1199, 900);
        // The board reaches to 1200 + 663 = 1863, the screen ends at 1600, so 400 of the width
        // remain. The height stays, as 50 + 720 is within 900.
        QTest::newRow("window past the screen's edge") << QRect(1200, 50, 663, 720) << screen
                                                      << QRect(1200, 50, 400, 720);
        QTest::newRow("board not shown") << QRect() << screen << screen;
        // The second screen starts at x 1600, and the result keeps that origin instead of being
        // moved to 0.
        QTest::newRow("second screen's board") << QRect(1600, 0, 800, 600) << QRect(1600, 0, 800, 600)
                                              << QRect(1600, 0, 800, 600);
        // An empty screen rectangle means unknown; a plain intersection would leave no room at
        // all, so the board is returned as it is.
        QTest::newRow("no screen known") << QRect(10, 10, 300, 200) << QRect() << QRect(10, 10, 300, 200);
    }

    void boardRoom()
    {
        QFETCH(QRect, board);
        QFETCH(QRect, screen);
        QFETCH(QRect, room);
        QCOMPARE(BoardBarsPlacement::boardRoom(board, screen), room);
    }

    // Bars that fit keep the widths they ask for; short of room the last
    // bars give way first, down to their least widths, and no further.
    void barWidths_data()
    {
        QTest::addColumn<QVector<int>>("wanted");
        QTest::addColumn<QVector<int>>("least");
        QTest::addColumn<int>("room");
        QTest::addColumn<QVector<int>>("widths");
        const QVector<int> wanted{222, 270, 225};
        const QVector<int> least{45, 21, 42};
        QTest::newRow("room to spare") << wanted << least << 1197 << wanted;
        // 222 + 270 + 225 = 717, the point from which nothing has to shrink.
        QTest::newRow("exactly enough") << wanted << least << 717 << wanted;
        QTest::newRow("one pixel short: the last bar") << wanted << least << 716 << QVector<int>{222, 270, 224};
        // 317 are missing. The last bar gives 225 - 42 = 183, the one before gives the other 134
        // and ends at 136, and the first is not touched.
        QTest::newRow("the last bar at its least, then the one before")
            << wanted << least << 400 << QVector<int>{222, 136, 42};
        // The least widths add up to 108, so the result may be wider than the room; callers can't
        // count on the bars fitting.
        QTest::newRow("every bar at its least") << wanted << least << 50 << least;
        // A bar is never widened to reach its least width: the first stays at 100 although its
        // least is 120, and the second drops to 10.
        QTest::newRow("a least above the wish holds the wish") << QVector<int>{100, 80} << QVector<int>{120, 10}
                                                               << 90 << QVector<int>{100, 10};
        QTest::newRow("one bar") << QVector<int>{300} << QVector<int>{40} << 250 << QVector<int>{250};
        QTest::newRow("none") << QVector<int>() << QVector<int>() << 100 << QVector<int>();
    }

    void barWidths()
    {
        QFETCH(QVector<int>, wanted);
        QFETCH(QVector<int>, least);
        QFETCH(int, room);
        QFETCH(QVector<int>, widths);
        QCOMPARE(BoardBarsPlacement::barWidths(wanted, least, room), widths);
    }

    // A holder asked to lie at a place moves as little as it takes to lie
    // within the room; one larger than the room keeps to its top left.
    void keepInside_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("place");
        // The board of the window's full screen beside a column of videos.
        QTest::newRow("inside stays") << QSize(719, 31) << QPoint(300, 52) << QPoint(300, 52);
        // The rightmost place is 1199 - 719 = 480. QRect::right() is one less than left plus
        // width, so computing with it directly would give 479.
        QTest::newRow("past the board's right edge") << QSize(719, 31) << QPoint(947, 50) << QPoint(480, 50);
        QTest::newRow("above and left") << QSize(719, 31) << QPoint(-20, -5) << QPoint(0, 0);
        QTest::newRow("below the board") << QSize(100, 31) << QPoint(10, 890) << QPoint(10, 869);
        // 1300 doesn't fit into 1199, so the left edge wins and the holder sticks out on the
        // right. The height fits, and y keeps its 10.
        QTest::newRow("wider than the board") << QSize(1300, 31) << QPoint(500, 10) << QPoint(0, 10);
    }

    void keepInside()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        QFETCH(QPoint, place);
        const QRect board(0, 0, 1199, 900);
        QCOMPARE(BoardBarsPlacement::keepInside(size, at, board), place);
        // An empty room means there is nothing to keep within, so every row's place, even one
        // outside the board, must come back unchanged.
        QCOMPARE(BoardBarsPlacement::keepInside(size, at, QRect()), at);
    }
};

// The rectangles, points and sizes belong to QtCore, so these placement tests run without a
// display.
QTEST_GUILESS_MAIN(TestMeetingRules)
#include "tst_meetingrules.moc"
