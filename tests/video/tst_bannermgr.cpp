// The caption manager: font sizes by the camera's frame height, settings
// keys, what reaches the engine, and the "AddBanner" records it publishes
// and stores.

#include "VideoTestSupport.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "video/BannerMgr.h"

namespace {

TLVariant parse(const QString& json)
{
    TLVariant value;
    unsigned position = 0;
    TLVariant::DeserializeFromJSON(Utilities::QStringToTLString(json), value, position);
    return value;
}

// Takes the value as a copy, so the temporary returned by toVariant() can be passed straight in.
// Two records are then compared by their JSON text.
QString jsonOf(TLVariant value)
{
    TLString text;
    value.SerializeToJSON(text);
    return QString::fromUtf8(text.c_str());
}

// The colours, fonts and alignment stay at the defaults, and the expected engine calls below are
// worked out from those.
BannerInfo titled(const QString& title, const QString& scroll)
{
    BannerInfo info;
    info.setDefaults();
    info.bannerText = title;
    info.scrollText = scroll;
    return info;
}

} // namespace

// The manager m_mgr, the fixture m_fixture and engine() come from the base class. The manager
// keeps a camera's height for the whole run, so tests that depend on a height or a missing record
// use camera indexes of their own (20 to 22, 30, 31, 40, 100 to 110). A new test should pick an
// unused one.
class TestBannerMgr : public CaptionTestBase
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row. The third user, 8, has no third id and
    // is not the local user, which bannerKey needs. Clearing the calls last leaves just what the
    // test itself causes.
    void init()
    {
        resetWithUsers();
        engine().users.add(new MeetingUser(8, "Eve", 0));
        engine().calls.clear();
    }

    // The stored values -1, 0, 1, 2 and 3 stand for heights of 144, 240, 480, 720 and 1080; a
    // missing, unknown or non-numeric value gives 240. The sizes fit points * height / 480, cut to
    // a whole number, plus 1: 36 * 144 / 480 is 10.8, cut to 10, so 11.
    void scaledFontSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        // Each row its own index: the heights are kept for the whole run.
        QTest::newRow("none") << 100 << QVariant() << 36 << 240 << 19;
        QTest::newRow("-1") << 101 << QVariant(-1) << 36 << 144 << 11;
        QTest::newRow("0") << 102 << QVariant(0) << 36 << 240 << 19;
        QTest::newRow("1") << 103 << QVariant(1) << 36 << 480 << 37;
        QTest::newRow("2") << 104 << QVariant(2) << 36 << 720 << 55;
        QTest::newRow("3") << 105 << QVariant(3) << 36 << 1080 << 82;
        QTest::newRow("7") << 106 << QVariant(7) << 36 << 240 << 19;
        QTest::newRow("-2") << 107 << QVariant(-2) << 36 << 240 << 19;
        QTest::newRow("text") << 108 << QVariant(QStringLiteral("big")) << 36 << 240 << 19;
        // INT_MAX * 1080 / 480 is beyond the range of int, so the result must stop at the limit
        // instead of wrapping round. The next row checks the same at the negative end.
        QTest::newRow("huge points") << 109 << QVariant(3) << INT_MAX << 1080 << INT_MAX;
        QTest::newRow("negative points") << 110 << QVariant(3) << INT_MIN << 1080 << INT_MIN;
    }

    void scaledFontSize()
    {
        QFETCH(int, index);
        QFETCH(QVariant, stored);
        QFETCH(int, points);
        QFETCH(int, height);
        QFETCH(int, size);
        if (stored.isValid())
            Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("videoSize%1").arg(index), stored);
        // This first call reads the setting and fixes the height for the index, so the setting has
        // to be written before it.
        QCOMPARE(m_mgr->scaledFontSize(index, points), size);
        QCOMPARE(m_mgr->videoHeight(index), height);
        // Read once: a later change of the setting does not count.
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("videoSize%1").arg(index), 3);
        QCOMPARE(m_mgr->videoHeight(index), height);
    }

    // With a third id the key is that id and the camera index. Without one it is the user id, the
    // name and the index, where the local user's id is written as 0, so that key does not depend
    // on the id given by the session. A user who is not in the meeting has an empty key.
    void bannerKey_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::newRow("local user, third id 0") << 5 << 1 << QStringLiteral("0_Guest_1");
        QTest::newRow("third id 123") << 7 << 0 << QStringLiteral("123_0");
        QTest::newRow("other user, third id 0") << 8 << 2 << QStringLiteral("8_Eve_2");
        QTest::newRow("unknown user") << 99 << 0 << QString();
    }

    void bannerKey()
    {
        QFETCH(int, user);
        QFETCH(int, index);
        QFETCH(QString, key);
        QCOMPARE(BannerMgr::bannerKey(user, index), key);
    }

    void applyBannerSendsOrClearsEachPart_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("scroll");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("both empty") << 20 << QString() << QString()
                                    << QStringList{"ClearUserBanner(20)", "ClearUserScroll(20)"};
        // The numbers follow from the defaults: 36 points at height 240 give 19, the text colour
        // is 188 + 171 * 256 + 42 * 65536 = 2796476, and the background is 250 + 10 * 256 + 10 *
        // 65536 = 658170.
        QTest::newRow("title only")
            << 21 << QStringLiteral("Hello") << QString()
            << QStringList{"SetUserBanner(21,0,false,false,false,false,19,2796476,微软雅黑,Hello,true,658170,12,99)",
                           "ClearUserScroll(21)"};
        // Only a truly empty text clears a part; two blanks are sent as they are. The scroll's 28
        // points become 28 * 240 / 480 + 1 = 15.
        QTest::newRow("blank title is sent, scroll only")
            << 22 << QStringLiteral("  ") << QStringLiteral("news")
            << QStringList{"SetUserBanner(22,0,false,false,false,false,19,2796476,微软雅黑,  ,true,658170,12,99)",
                           "SetUserScroll(22,false,false,false,false,15,4458505,微软雅黑,news,1,1,false,13743284,9,9)"};
    }

    void applyBannerSendsOrClearsEachPart()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, scroll);
        QFETCH(QStringList, calls);
        m_mgr->setBannerInfo(index, titled(title, scroll));
        // Drops whatever setBannerInfo may have caused, so the list below belongs to applyBanner
        // alone.
        engine().calls.clear();
        m_mgr->applyBanner(index);
        // The calls are collected by name, title calls first, so the order in which the engine got
        // the title and the scroll is not checked.
        QStringList captions = callsOf(engine(), QStringLiteral("SetUserBanner"))
                               + callsOf(engine(), QStringLiteral("ClearUserBanner"))
                               + callsOf(engine(), QStringLiteral("SetUserScroll"))
                               + callsOf(engine(), QStringLiteral("ClearUserScroll"));
        QCOMPARE(captions, calls);
    }

    void withoutARecordTheCameraShowsTheOwnName()
    {
        // Camera 30 has no record, so a caption is built from the local user's name, in its own
        // font and in red (255), and the scroll is cleared.
        m_mgr->applyBanner(30);
        QCOMPARE(callsOf(engine(), QStringLiteral("SetUserBanner")),
                 QStringList{"SetUserBanner(30,0,false,false,false,false,37,255,宋体,Guest,true,255,12,99)"});
        QCOMPARE(callsOf(engine(), QStringLiteral("ClearUserScroll")), QStringList{"ClearUserScroll(30)"});
        QVERIFY(!m_mgr->hasBannerInfo(30)); // the own-name record is not kept
    }

    void resolutionChangeAppliesAgainWithTheNewHeight()
    {
        m_mgr->setBannerInfo(31, titled(QStringLiteral("T"), QString()));
        m_mgr->applyBanner(31);
        // Reports a frame of 1280 x 720. The new height replaces the one kept from the setting,
        // and the caption goes out again without another applyBanner call: 36 * 720 / 480 + 1 =
        // 55.
        m_mgr->onResolutionChange(31, 1280, 720);
        const QStringList sent = callsOf(engine(), QStringLiteral("SetUserBanner"));
        QCOMPARE(sent.size(), 2);
        // The flag before the size is part of the pattern, so that 19 cannot match some other
        // number in the call.
        QVERIFY(sent[0].contains(QLatin1String(",false,19,")));
        QVERIFY(sent[1].contains(QLatin1String(",false,55,")));
        QCOMPARE(m_mgr->videoHeight(31), 720);
    }

    void addBannerPublishesAndStoresOnePart()
    {
        QVERIFY(!m_mgr->hasBannerInfo(40));
        // The true in third place selects the scroll, so the text, font and colours go there. Of
        // the four flags after the 2 the third is strike-out, the only one off here.
        m_mgr->addBanner(5, 40, true, 2, true, true, false, true, 30, 255, QStringLiteral("Mono"),
                         QStringLiteral("Breaking"), true, 16711680);
        // The manager keeps a default record under the index; the message
        // applies the caption only when it comes back.
        QVERIFY(m_mgr->hasBannerInfo(40));
        QVERIFY(m_mgr->getBannerInfo(40).scrollText.isEmpty());
        QVERIFY(callsOf(engine(), QStringLiteral("SetUserScroll")).isEmpty());

        const QStringList published = callsOf(engine(), QStringLiteral("PubMsg"));
        QCOMPARE(published.size(), 1);
        QVERIFY(published[0].startsWith(QLatin1String("PubMsg(AddBanner,5,5,AddBanner,,{")));
        const QString stored = setting(QStringLiteral("banner"), QStringLiteral("0_Guest_40")).toString();
        // The stored text must be the message body character for character, so that sending it
        // again later gives the same caption.
        QVERIFY(published[0].endsWith(stored + QLatin1Char(')')));

        TLVariant body = parse(stored);
        QCOMPARE(int(body["index"]), 40);
        const BannerInfo info = BannerInfo::fromVariant(body);
        QCOMPARE(info.scrollText, QStringLiteral("Breaking"));
        QCOMPARE(info.scrollFont.family(), QStringLiteral("Mono"));
        QCOMPARE(info.scrollFont.pointSize(), 30);
        QVERIFY(info.scrollFont.italic() && info.scrollFont.bold() && info.scrollFont.underline());
        QVERIFY(!info.scrollFont.strikeOut());
        QCOMPARE(info.scrollColor, QColor(255, 0, 0));
        QCOMPARE(info.scrollBkColor, QColor(0, 0, 255));
        QVERIFY(info.scrollTransparent);
        // The alignment is kept although the scroll was set, because the record has a single one,
        // written with the title part.
        QCOMPARE(info.align, 2);
        QVERIFY(info.bannerText.isEmpty());
        QCOMPARE(info.bannerColor, QColor(188, 171, 42)); // the title keeps the defaults
    }

    void remoteControlFormPicksThePart()
    {
        // A 0 in third place selects the title, as opposed to the scroll in the test above.
        m_mgr->addBanner(5, 41, 0, 1, false, false, false, false, 20, 0, QStringLiteral("Sans"),
                         QStringLiteral("Title"), false, 0, 12345);
        const BannerInfo info = BannerInfo::fromVariant(
            parse(setting(QStringLiteral("banner"), QStringLiteral("0_Guest_41")).toString()));
        QCOMPARE(info.bannerText, QStringLiteral("Title"));
        QVERIFY(info.scrollText.isEmpty());
    }

    void republishSendsTheStoredRecordAgain_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("body");
        // The index is replaced by the camera asked for, here 3 by 0, so a record stored for one
        // camera can be sent for another. Text that cannot be read still goes out, as a body
        // holding nothing but the index.
        QTest::newRow("record") << QStringLiteral("{\"banner\":{\"text\":\"A\"},\"index\":3}")
                                << QStringLiteral("{\"banner\":{\"text\":\"A\"},\"index\":0}");
        QTest::newRow("not json") << QStringLiteral("garbage") << QStringLiteral("{\"index\":0}");
        QTest::newRow("truncated") << QStringLiteral("{\"banner\":{\"text\":\"A\"") << QStringLiteral("{\"index\":0}");
    }

    void republishSendsTheStoredRecordAgain()
    {
        QFETCH(QString, stored);
        QFETCH(QString, body);
        takeTheChair(); // another user's caption is the chairman's to send
        // User 7 has the third id 123, so this is the key that bannerKey(7, 0) gives.
        Utilities::SetConfigValue(QStringLiteral("banner"), QStringLiteral("123_0"), stored);
        m_mgr->republishBanner(7, 0);
        const QStringList published = callsOf(engine(), QStringLiteral("PubMsg"));
        QCOMPARE(published.size(), 1);
        QCOMPARE(published[0], QStringLiteral("PubMsg(AddBanner,7,7,AddBanner,,%1)").arg(body));
    }

    // Only the chairman sets another user's caption; everybody sets its own.
    void captionsOfOthersAreTheChairmans_data()
    {
        QTest::addColumn<bool>("chairman");
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("republish");
        QTest::addColumn<bool>("published");
        QTest::newRow("attendee, own caption") << false << 5 << false << true;
        QTest::newRow("attendee, another's caption") << false << 7 << false << false;
        QTest::newRow("attendee, another's stored caption again") << false << 7 << true << false;
        QTest::newRow("chairman, another's caption") << true << 7 << false << true;
        QTest::newRow("chairman, another's stored caption again") << true << 7 << true << true;
    }

    void captionsOfOthersAreTheChairmans()
    {
        QFETCH(bool, chairman);
        QFETCH(int, user);
        QFETCH(bool, republish);
        QFETCH(bool, published);
        if (chairman)
            takeTheChair();
        // Qt Test fails if an expected message never arrives, so this checks that the refusal is
        // logged, with exactly this wording. It has to be set up before the call that logs.
        if (!published)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
                "caption of user %1 not published: only the chairman sets another user's caption").arg(user)));
        if (republish) {
            // The record is really there, so in the attendee row nothing but the missing chairman
            // role can stop the message.
            Utilities::SetConfigValue(QStringLiteral("banner"), BannerMgr::bannerKey(user, 2),
                                      QStringLiteral("{\"banner\":{\"text\":\"A\"}}"));
            m_mgr->republishBanner(user, 2);
        } else {
            BannerMgr::publishAndStore(user, 2, titled(QStringLiteral("A"), QString()));
        }
        QCOMPARE(callsOf(engine(), QStringLiteral("PubMsg")).size(), published ? 1 : 0);
    }

    void republishWithoutARecordSendsNothing()
    {
        // User 8 is known but has nothing stored for camera 9; user 99 is unknown and has an empty
        // key. Neither sends a message, unlike a stored text that cannot be read, which still
        // sends its index.
        m_mgr->republishBanner(8, 9);
        m_mgr->republishBanner(99, 0);
        QVERIFY(callsOf(engine(), QStringLiteral("PubMsg")).isEmpty());
    }

    void receivedRecordIsAppliedByTheOwner()
    {
        // What the main window does with an "AddBanner" for the local user.
        BannerInfo info = titled(QStringLiteral("Ann's"), QString());
        info.bannerFont.setPointSize(36);
        TLVariant body = info.toVariant();
        body["index"] = 2;
        // Must come before the height of camera 2 is first needed, because it is read once. The
        // value 2 means 720 lines, hence the size 55 below.
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("videoSize2"), 2);
        m_fixture.open();
        engine().calls.clear();
        // The index in the body, not the sender, says which camera gets the caption. This is the
        // step that addBanner leaves to the returning message.
        m_fixture.publish("AddBanner", 5, body, "AddBanner");
        QCOMPARE(callsOf(engine(), QStringLiteral("SetUserBanner")),
                 QStringList{"SetUserBanner(2,0,false,false,false,false,55,2796476,微软雅黑,Ann's,true,658170,12,99)"});
        // The received record is also kept under its index, so a later resolution change can apply
        // it again.
        QCOMPARE(jsonOf(m_mgr->getBannerInfo(2).toVariant()), jsonOf(info.toVariant()));
    }
};

TALVO_MEETING_TEST_MAIN(TestBannerMgr)
#include "tst_bannermgr.moc"
