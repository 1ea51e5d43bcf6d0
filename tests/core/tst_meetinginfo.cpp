/*
 * Checks how the meeting description, launch parameters, feature string and server configuration
 * combine into the process-wide state that the getters report. Most tests fill launchParams, pass
 * a variant to setMeetingInfo or a string to applyFeatureSwitches, and compare the switches as one
 * text built by observed. All of that state outlives a test, so init puts the launch parameters,
 * meeting info, edition flag and switches back before each test and data row. The startup values
 * can be seen just once, in initTestCase, which Qt Test runs before the first init.
 */
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ServerConfig.h"
#include "Utilities.h"

#include <QtTest>

namespace {

// The switches the program reads, as one text: positions 0 1 2 3 4 6 7 9 10
// 14 18 21 23, then "|" and the combinations 16-and-2 and the attendee-list
// combination, then "|" and positions 30 31 32.
QString observed()
{
    // Thirteen switches, a bar and two combinations make 16 characters; another bar and three
    // switches bring the text to 20. Hence left(16) compares a whole set and right(3) gives
    // positions 30 to 32. Changing this list shifts every expected string.
    const bool flags[] = {isFeatureSwitch00(), isFeatureSwitch01(), isFeatureSwitch02(), isFeatureSwitch03(),
                          isFeatureSwitch04(), isFeatureSwitch06(), isFeatureSwitch07(), isFeatureSwitch09(),
                          isFeatureSwitch10(), isFeatureSwitch14(), isFeatureSwitch18(), isFeatureSwitch21(),
                          isFeatureSwitch23()};
    QString text;
    for (bool f : flags)
        text += f ? '1' : '0';
    text += '|';
    text += isFeatureSwitch16And02() ? '1' : '0';
    text += isFeatureSwitchCombo() ? '1' : '0';
    text += '|';
    for (bool f : {isFeatureSwitch30(), isFeatureSwitch31(), isFeatureSwitch32()})
        text += f ? '1' : '0';
    return text;
}

// The expected sets, written from the table of what each set turns on.
const QString kDefault = "1111110101000|11";
// Positions 0, 2, 4, 10 and 14 are on, and so is 16-and-2.
const QString kType11 = "1010100011000|10";
// Type 11 with position 1 added.
const QString kType12 = "1110100011000|10";
// Type 12 without position 2, which also turns the 16-and-2 combination off.
const QString kType13 = "1100100011000|00";
// Only 0, 4, 10 and 14 remain, the positions that types 11 to 14 have in common.
const QString kType14 = "1000100011000|00";
// Position 2 is on here while 16-and-2 is off, so the combination doesn't simply repeat position
// 2.
const QString kEdition = "1111010011001|00";
// The attendee-list combination reads on although every stored position is off.
const QString kAllOff = "0000000000000|01";

TLVariant text(const char* utf8)
{
    return TLVariant(Utilities::QStringToTLString(QString::fromUtf8(utf8)));
}

// User 500 differs from the thirdid 77 that init sets, so the local user isn't the creator unless
// a test overrides one of them.
TLVariant meeting(int type)
{
    TLVariant info;
    info["meetingtype"] = type;
    info["userid"] = 500;
    return info;
}

} // namespace

class TestMeetingInfo : public QObject
{
    Q_OBJECT

private slots:
    // The process-wide state before any connect.
    void initTestCase();

    void init();

    void chairmanControl_data();
    void chairmanControl();
    void longPositionsKeptByShorterStrings();
    void terminalDeviceNeverSharesScreen();

    void meetingTypes_data();
    void meetingTypes();
    void instantMeetingFollowsType();
    void editionReplacesFeatures();
    void launchTitleWins();
    void broadcastTypeChange();
    void getters();

    void serverConfig_data();
    void serverConfig();
    void documentServerReplaced();
};

void TestMeetingInfo::initTestCase()
{
    // The startup set differs from kDefault in two places: position 6 is off and position 18 is
    // on.
    QCOMPARE(observed(), QString("1111100101100|11|000"));
    QVERIFY(meetingInfo() == TLVariantType_Null);
    QVERIFY(!isVersionType01());
    QVERIFY(!isExtraModeFlag());
    QVERIFY(!isNotProductTypeS());
    QCOMPARE(getMediaServerIp(), QString());
    QCOMPARE(getDocConvertServerAddr(), QString());
}

void TestMeetingInfo::init()
{
    launchParams() = LaunchParams();
    launchParams().thirdid = 77;
    meetingInfo().Reset();
    // editionReplacesFeatures leaves this flag on, and setMeetingInfo would then ignore the
    // meeting type and feature string of later tests.
    setVersionType01(false);
    // Forty characters, because a string of 24 would leave positions 30 to 32 as the previous test
    // set them.
    applyFeatureSwitches(QString(40, '0')); // every stored position off
}

void TestMeetingInfo::chairmanControl_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("features");
    QTest::addColumn<QString>("expected");

    // A missing string and an empty one both select the default set, not all off. The last three
    // digits are the zeros from init.
    QTest::newRow("missing") << false << QString() << kDefault + "|000";
    QTest::newRow("empty") << true << QString() << kDefault + "|000";
    // Positions beyond the end of a non-empty string are off: one character sets position 0 and
    // clears the other twelve.
    QTest::newRow("short") << true << "1" << "1000000000000|01|000";
    // Each odd position is on, so of the observed ones 1, 3, 7, 9, 21 and 23 read 1.
    QTest::newRow("full") << true << "010101010101010101010101" << "0101001100011|01|000";
    // Long enough for positions 30 to 32, which read 1, 0, 1 from its last three characters.
    QTest::newRow("33 characters") << true << "111111111111111111111111111111101" << "1111111111111|11|101";
    // Positions 0, 1 and 3 hold 2, y and Y and count as off; only 2 and 4 hold a 1.
    QTest::newRow("only '1' is on") << true << "2y1Y1 0000000000000000" << "0010100000000|01|000";
}

void TestMeetingInfo::chairmanControl()
{
    QFETCH(bool, present);
    QFETCH(QString, features);
    QFETCH(QString, expected);

    // Type 0 has no fixed profile, so the feature string decides the switches.
    TLVariant info = meeting(0);
    if (present)
        info["chairmancontrol"] = TLVariant(Utilities::QStringToTLString(features));
    setMeetingInfo(info);
    QCOMPARE(observed(), expected);
}

// Positions 30 to 32 change only when the string reaches them; a short string or a change of
// meeting type leaves them as they were.
void TestMeetingInfo::longPositionsKeptByShorterStrings()
{
    applyFeatureSwitches("000000000000000000000000000000101");
    QCOMPARE(observed().right(3), QString("101"));
    applyFeatureSwitches("1");
    QCOMPARE(observed().right(3), QString("101"));
    applyMeetingType(12);
    QCOMPARE(observed(), kType12 + "|101");
    // 31 characters reach position 30 only.
    applyFeatureSwitches(QString(30, '0') + "0");
    // Position 30 is overwritten with 0 while 31 and 32 keep 0 and 1, so 101 turns into 001.
    QCOMPARE(observed().right(3), QString("001"));
}

// The hardware flag forces position 3 off under both an all-on string and the default set, and
// leaves its neighbours 2 and 4 alone.
void TestMeetingInfo::terminalDeviceNeverSharesScreen()
{
    launchParams().hardware = true;
    applyFeatureSwitches(QString(33, '1'));
    QVERIFY(!isFeatureSwitch03());
    QVERIFY(isFeatureSwitch02());
    QVERIFY(isFeatureSwitch04());
    applyFeatureSwitches(QString());
    QVERIFY(!isFeatureSwitch03());
    launchParams().hardware = false;
    // The same empty string now turns position 3 on, so the flag alone had kept it off.
    applyFeatureSwitches(QString());
    QVERIFY(isFeatureSwitch03());
}

// expectedType is what getMeetingType reports and infoTypeAfter what the stored description holds;
// the last rows show that the two can differ.
void TestMeetingInfo::meetingTypes_data()
{
    QTest::addColumn<int>("infoType");
    QTest::addColumn<int>("launchType");
    QTest::addColumn<int>("creatorId");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<int>("infoTypeAfter");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("notCreator");
    QTest::addColumn<QString>("usertype");

    QTest::newRow("11 from the server") << 11 << 0 << 500 << 11 << 11 << kType11 << true << "3";
    QTest::newRow("12 from the server") << 12 << 0 << 500 << 12 << 12 << kType12 << true << "3";
    QTest::newRow("13 from the server") << 13 << 0 << 500 << 13 << 13 << kType13 << true << "3";
    QTest::newRow("14 from the server") << 14 << 0 << 500 << 14 << 14 << kType14 << true << "3";
    QTest::newRow("creator acts as user type 1") << 14 << 0 << 77 << 14 << 14 << kType14 << false << "1";
    // A fixed-profile launch type wins and is also written into the stored description.
    QTest::newRow("launch 13 beats server 12") << 12 << 13 << 500 << 13 << 13 << kType13 << true << "3";
    QTest::newRow("launch 11 over an ordinary meeting") << 0 << 11 << 77 << 11 << 11 << kType11 << false << "1";
    // Launch type 5 is reported, yet the stored type stays 1. User 500 isn't 77, but in an
    // ordinary meeting this doesn't count as not being the creator.
    QTest::newRow("ordinary meeting, launch 5") << 1 << 5 << 500 << 5 << 1 << kAllOff << false << "3";
    // Type 15 lies outside 11 to 14, so the launch type 0 is reported while the description keeps
    // 15.
    QTest::newRow("ordinary meeting, server 15") << 15 << 0 << 500 << 0 << 15 << kAllOff << false << "3";
}

void TestMeetingInfo::meetingTypes()
{
    QFETCH(int, infoType);
    QFETCH(int, launchType);
    QFETCH(int, creatorId);
    QFETCH(int, expectedType);
    QFETCH(int, infoTypeAfter);
    QFETCH(QString, expected);
    QFETCH(bool, notCreator);
    QFETCH(QString, usertype);

    launchParams().meetingtype = launchType;
    // Starts at 3 so that the change to 1 for a creator in a fixed-profile meeting can be seen.
    launchParams().usertype = "3";
    TLVariant info = meeting(infoType);
    info["userid"] = creatorId;
    // All off: applied to ordinary meetings, ignored by the fixed profiles.
    info["chairmancontrol"] = text("000000000000000000000000");
    setMeetingInfo(info);

    QCOMPARE(getMeetingType(), expectedType);
    QCOMPARE(Utilities::VariantToInt(meetingInfo()["meetingtype"]), infoTypeAfter);
    QCOMPARE(observed().left(16), expected);
    QCOMPARE(isNotMeetingCreator(), notCreator);
    QCOMPARE(launchParams().usertype, usertype);

    QCOMPARE(isFixedProfileMeetingType(), expectedType >= 11 && expectedType <= 14);
    QCOMPARE(isBroadcastMeetingType(), expectedType == 12 || expectedType == 13);
    QCOMPARE(isMeetingType11(), expectedType == 11);
    QCOMPARE(isMeetingType14(), expectedType == 14);
}

// Type 2 alone makes the meeting instant. The launch flag is set to the opposite before each of
// the first two calls, so a result taken from it would fail.
void TestMeetingInfo::instantMeetingFollowsType()
{
    launchParams().isinstmeeting = false;
    setMeetingInfo(meeting(2));
    QVERIFY(isInstantMeeting());
    launchParams().isinstmeeting = true;
    setMeetingInfo(meeting(1));
    QVERIFY(!isInstantMeeting());
    setMeetingInfo(TLVariant());
    QVERIFY(!isInstantMeeting());
}

// With the edition flag set, neither a type profile nor the string in the description affects the
// first 16 characters, though type 13 is still reported.
void TestMeetingInfo::editionReplacesFeatures()
{
    setVersionType01(true);
    QVERIFY(isVersionType01());
    TLVariant info = meeting(13);
    setMeetingInfo(info);
    QCOMPARE(getMeetingType(), 13);
    QCOMPARE(observed().left(16), kEdition);

    info = meeting(0);
    info["chairmancontrol"] = text("1");
    setMeetingInfo(info);
    QCOMPARE(observed().left(16), kEdition);
}

void TestMeetingInfo::launchTitleWins()
{
    TLVariant info = meeting(0);
    info["meetingtitle"] = text("Server title");
    setMeetingInfo(info);
    // The launch title is empty after init and still replaces the server's title.
    QCOMPARE(Utilities::VariantToQString(meetingInfo()["meetingtitle"]), QString());

    launchParams().meetingtitle = QString::fromUtf8("周会");
    setMeetingInfo(info);
    QCOMPARE(Utilities::VariantToQString(meetingInfo()["meetingtitle"]), QString::fromUtf8("周会"));
    // The caller's value is a separate copy.
    QCOMPARE(Utilities::VariantToQString(info["meetingtitle"]), QString("Server title"));
}

// A later type change updates the reported type, the stored description and the switches together,
// without a new setMeetingInfo.
void TestMeetingInfo::broadcastTypeChange()
{
    setMeetingInfo(meeting(12));
    QCOMPARE(observed().left(16), kType12);
    applyMeetingType(13);
    QCOMPARE(getMeetingType(), 13);
    QCOMPARE(Utilities::VariantToInt(meetingInfo()["meetingtype"]), 13);
    QCOMPARE(observed().left(16), kType13);
    // Any other type falls back to the full default set.
    applyMeetingType(3);
    QCOMPARE(getMeetingType(), 3);
    QCOMPARE(observed().left(16), kDefault);
}

void TestMeetingInfo::getters()
{
    TLVariant info = meeting(0);
    setMeetingInfo(info);
    // The fallback of 24 is for an absent value only: the stored 0 further down is returned as 0.
    QCOMPARE(getMaxVideo(), 24);        // absent
    // The result is the stored value plus one, so absent gives 1 and the 2 set below gives 3.
    QCOMPARE(getMeetingLayout(), 1);    // absent reads 0
    QCOMPARE(getStartTime(), 0);
    QCOMPARE(getConfUserPwd(), QString());

    info["maxvideo"] = 0;
    info["meetinglayout"] = 2;
    // The fraction is cut off, not rounded: 3.9 reads as 3.
    info["videotype"] = 3.9;
    info["starttime"] = 1700000000;
    // Numbers sent as text are parsed, and in the other direction newstarttime, sent as a number,
    // is read as text.
    info["endtime"] = text("1700003600");
    info["confuserpwd"] = text("c-pw");
    info["sidelineuserpwd"] = text("s-pw");
    info["meetingname"] = text("Weekly");
    info["newstarttime"] = 1700000100;
    info["newendtime"] = text("later");
    info["firstname"] = text("Ann");
    setMeetingInfo(info);
    QCOMPARE(getMaxVideo(), 0);
    QCOMPARE(getMeetingLayout(), 3);
    QCOMPARE(getVideoType(), 3);
    QCOMPARE(getStartTime(), 1700000000);
    QCOMPARE(getEndTime(), 1700003600);
    QCOMPARE(getConfUserPwd(), QString("c-pw"));
    QCOMPARE(getSidelineUserPwd(), QString("s-pw"));
    QCOMPARE(getMeetingName(), QString("Weekly"));
    QCOMPARE(getNewStartTime(), QString("1700000100"));
    QCOMPARE(getNewEndTime(), QString("later"));
    QCOMPARE(getFirstName(), QString("Ann"));

    info["maxvideo"] = 9;
    // The description was copied, so an edit to info shows only after it is set again.
    setMeetingInfo(info);
    QCOMPARE(getMaxVideo(), 9);
}

void TestMeetingInfo::serverConfig_data()
{
    QTest::addColumn<QVariantMap>("config");
    QTest::addColumn<bool>("notS");
    QTest::addColumn<QString>("mediaIp");
    QTest::addColumn<int>("mediaPort");
    QTest::addColumn<QString>("docAddr");

    QTest::newRow("empty: fallbacks") << QVariantMap() << true << "web.host" << 0 << "http://web.host:8080";
    // Empty texts count as absent, so the result equals that of an empty map.
    QTest::newRow("empty texts: fallbacks")
        << QVariantMap{{"ProductType", ""}, {"MediaServerIP", ""}, {"DocConvertServerAddr", ""}}
        << true << "web.host" << 0 << "http://web.host:8080";
    QTest::newRow("product S") << QVariantMap{{"ProductType", "S"}} << false << "web.host" << 0
                               << "http://web.host:8080";
    // Only the exact upper-case S clears the flag; s, M, an empty text and a missing entry all
    // leave it set.
    QTest::newRow("lower-case s is not S") << QVariantMap{{"ProductType", "s"}} << true << "web.host" << 0
                                           << "http://web.host:8080";
    QTest::newRow("all given")
        << QVariantMap{{"ProductType", "M"}, {"MediaServerIP", "media.host"}, {"MediaServerPort", "1935"},
                       {"MediaServerInstName", "live"}, {"DocConvertServerAddr", "http://doc.host:90"}}
        << true << "media.host" << 1935 << "http://doc.host:90";
    // The port may arrive as a number or as text, as in the row above: 8000.0 becomes 8000 and
    // "1935" becomes 1935.
    QTest::newRow("numeric port") << QVariantMap{{"MediaServerPort", 8000.0}} << true << "web.host" << 8000
                                  << "http://web.host:8080";
}

void TestMeetingInfo::serverConfig()
{
    QFETCH(QVariantMap, config);
    QFETCH(bool, notS);
    QFETCH(QString, mediaIp);
    QFETCH(int, mediaPort);
    QFETCH(QString, docAddr);

    launchParams().ip = "web.host";
    launchParams().port = "8080";
    applyServerConfig(config);
    QCOMPARE(isNotProductTypeS(), notS);
    QCOMPARE(getMediaServerIp(), mediaIp);
    // The leading :: is needed because inside this class the plain name means the test slot.
    QCOMPARE(::serverConfig().mediaServerPort, mediaPort);
    QCOMPARE(getDocConvertServerAddr(), docAddr);
    QCOMPARE(::serverConfig().config, config);
}

void TestMeetingInfo::documentServerReplaced()
{
    launchParams().ip = "web.host";
    applyServerConfig({{"MediaServerInstName", "live"}});
    // init left the launch port empty, so the address ends without a colon.
    QCOMPARE(getDocConvertServerAddr(), QString("http://web.host"));
    QCOMPARE(::serverConfig().mediaServerInstName, QString("live"));
    // Takes the place of the derived address completely, path included.
    setDocConvertServerAddr("http://board.host/ixo");
    QCOMPARE(getDocConvertServerAddr(), QString("http://board.host/ixo"));
}

QTEST_GUILESS_MAIN(TestMeetingInfo)
#include "tst_meetinginfo.moc"
