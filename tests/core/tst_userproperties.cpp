/*
 * Checks the free functions that read and write user properties through a SharedRef<CUser>, using
 * a user that lives only in memory. init() puts a fresh FakeUser into m_handle before a test runs,
 * and the raw m_user pointer lets the test plant or inspect properties without going through the
 * accessors. Getters are checked against planted values, setters against the key, type and write
 * count they leave behind. The two data-driven tests at the end ignore the user and pin plain
 * numeric codes.
 */
#include <QtTest>

#include <map>
#include <string>

#include "UserProperties.h"

namespace {

// An engine user reduced to what the accessors use: a property store that
// counts its writes.
class FakeUser : public CUser
{
public:
    int GetType() override { return 1; }
    int GetUserId() override { return 9; }
    int GetThirdId() override { return 0; }
    const char* GetName() override { return "u"; }
    int GetRole() override { return role; }
    bool HasVideo() override { return true; }
    bool HasAudio() override { return true; }
    TLVariant GetProperty(const char* name) override
    {
        // Looks the name up without inserting it, so a read can't add an entry to props. A missing
        // property comes back as a null variant.
        const auto it = props.find(name);
        return it == props.end() ? TLVariant() : it->second;
    }
    void SetProperty(const char* name, const TLVariant& value) override
    {
        props[name] = value;
        // Counts calls, not changes: storing the same value twice adds two. Assignments a test
        // makes directly to props bypass this, so writes shows only what the accessors did.
        ++writes;
    }

    int role = 0;
    int writes = 0;
    std::map<std::string, TLVariant> props;
};

// Builds a record with exactly four members, a number updateCameraInfoIntoEmptyList() counts on.
// The name's length is passed without its final NUL.
TLVariant camera(int index, bool isDefault, bool enabled, const char* name)
{
    TLVariant record;
    record[UserProp::CameraIndex] = index;
    record[UserProp::DefaultCamera] = isDefault;
    record[UserProp::CameraEnable] = enabled;
    record[UserProp::CameraName] = TLString(name, static_cast<int>(strlen(name)));
    return record;
}

} // namespace

class TestUserProperties : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void emptyHandleReadsDefaultsAndWritesNothing();
    void scalarPropertiesRoundTrip();
    void userWithoutCameraList();
    void cameraListReads();
    void noDefaultCameraGivesZero();
    void textInPlaceOfCameraListHasNoCameras();
    void watchMapByIndex();
    void setCameraWatchedWritesMapOrSingleStatus();
    void updateCameraInfoIntoEmptyList();
    void updateCameraInfoMovesWatchToDefaultCamera();
    void clearCameraListAndTelNumber();
    void codesKeepTheirValue_data();
    void codesKeepTheirValue();
    void telephoneKinds_data();
    void telephoneKinds();

private:
    // Not owned here: valid only while m_handle refers to the same user.
    FakeUser* m_user = nullptr;
    SharedRef<CUser> m_handle;
};

void TestUserProperties::init()
{
    m_user = new FakeUser;
    // This assignment also lets go of the previous test's user, so no cleanup() is needed.
    m_handle = m_user; // the handle owns and deletes the fixture
}

void TestUserProperties::emptyHandleReadsDefaultsAndWritesNothing()
{
    SharedRef<CUser> none;
    QVERIFY(!isChairman(none));
    QVERIFY(!getHasVideoControl(none));
    QVERIFY(!getAllowVideoControl(none));
    QVERIFY(!getHideSelf(none));
    QCOMPARE(getAudioStatus(none), 0);
    QCOMPARE(getControlStatus(none), 0);
    QVERIFY(!getMultiCameraEnable(none));
    QCOMPARE(getCameraCount(none), 0);
    QCOMPARE(getDefaultCameraIndex(none), 0);
    QVERIFY(!isCameraEnabled(none, 0));
    // False only because there is no user at all. A user without a camera list answers true for
    // any index tried, see userWithoutCameraList().
    QVERIFY(!isDefaultCamera(none, 0));
    QVERIFY(getCameraName(none, 0).empty());
    QVERIFY(!isCameraWatched(none, 0));
    QVERIFY(getTelNumber(none).empty());
    setAllowVideoControl(none, true);
    setAudioStatus(none, 2);
    setControlStatus(none, 2);
    clearCameraList(none);
    setCameraWatched(none, true, 0);
    updateCameraInfo(none, camera(0, true, true, "c"));
    QVERIFY(none.isNull());
}

void TestUserProperties::scalarPropertiesRoundTrip()
{
    QVERIFY(!isChairman(m_handle));
    // 1 is the value codesKeepTheirValue_data() pins for UserRole::Chairman.
    m_user->role = 1;
    QVERIFY(isChairman(m_handle));

    setAllowVideoControl(m_handle, true);
    setAudioStatus(m_handle, 2);
    setControlStatus(m_handle, 1);
    // One write for each of the three setters. The properties planted further down go straight
    // into props and are not counted.
    QCOMPARE(m_user->writes, 3);
    QVERIFY(getAllowVideoControl(m_handle));
    QCOMPARE(getAudioStatus(m_handle), 2);
    QCOMPARE(getControlStatus(m_handle), 1);
    // Writers store typed values, as the other clients read them.
    QVERIFY(m_user->props[UserProp::AllowVideoControl] == TLVariantType_Bool);
    // The stored type is checked apart from the value, because a converting read would hide a
    // wrong one: the 1.0 planted below also reads as true.
    QVERIFY(m_user->props[UserProp::AudioStatus] == TLVariantType_Int);

    m_user->props[UserProp::HasVideoControl] = true;
    m_user->props[UserProp::HideSelf] = true;
    m_user->props[UserProp::MultiCameraEnable] = 1.0; // a number sent for a bool still reads
    QVERIFY(getHasVideoControl(m_handle));
    QVERIFY(getHideSelf(m_handle));
    QVERIFY(getMultiCameraEnable(m_handle));

    // The accessors release their copy of the handle.
    QCOMPARE(m_handle.useCount(), 1);
}

void TestUserProperties::userWithoutCameraList()
{
    QCOMPARE(getCameraCount(m_handle), 0);
    QCOMPARE(getDefaultCameraIndex(m_handle), 0);
    // Without a list there is no record to contradict the index, so even 5 passes as the default
    // camera.
    QVERIFY(isDefaultCamera(m_handle, 5));
    QVERIFY(!isCameraEnabled(m_handle, 0));
    QVERIFY(getCameraName(m_handle, 0).empty());
    QVERIFY(!isCameraWatched(m_handle, 0));
    // With no camera list the watched state comes from VideoStatus: false while it is absent, true
    // once it is set.
    m_user->props[UserProp::VideoStatus] = true;
    QVERIFY(isCameraWatched(m_handle, 0));
    QCOMPARE(m_user->writes, 0);
}

void TestUserProperties::cameraListReads()
{
    TLVariant list;
    // The unsigned suffix matters: a plain 0 also converts to a null pointer, and the subscript
    // accepts names too.
    list[0u] = camera(0, false, true, "Front");
    list[1u] = camera(1, true, false, "Rear");
    list[2u] = camera(2, false, true, "Top");
    m_user->props[UserProp::MultiCamera] = list;

    QCOMPARE(getCameraCount(m_handle), 3);
    // Camera 1 is the default although it is disabled, so the search must not skip disabled
    // cameras.
    QCOMPARE(getDefaultCameraIndex(m_handle), 1);
    QVERIFY(isCameraEnabled(m_handle, 0));
    QVERIFY(!isCameraEnabled(m_handle, 1));
    // Index 3 is one past the three records 0 to 2. With a list present it is neither enabled nor
    // default, and its name is empty.
    QVERIFY(!isCameraEnabled(m_handle, 3));
    QVERIFY(!isDefaultCamera(m_handle, 0));
    QVERIFY(isDefaultCamera(m_handle, 1));
    QVERIFY(!isDefaultCamera(m_handle, 3));
    QCOMPARE(getCameraName(m_handle, 2), std::string("Top"));
    QVERIFY(getCameraName(m_handle, 3).empty());
    // Reading never writes, and never changes the stored list.
    QCOMPARE(m_user->writes, 0);
    // Index 3 was asked for above. Subscripting can create elements, so a getter that did this on
    // the stored list could have left a fourth.
    QCOMPARE(m_user->props[UserProp::MultiCamera].Size(), 3u);
}

void TestUserProperties::noDefaultCameraGivesZero()
{
    TLVariant list;
    for (unsigned i = 0; i < 3; ++i)
        list[i] = camera(static_cast<int>(i), false, true, "c");
    m_user->props[UserProp::MultiCamera] = list;
    // Here 0 is a fallback, not a match: a caller can't tell it from a list whose camera 0 really
    // is the default.
    QCOMPARE(getDefaultCameraIndex(m_handle), 0);
}

void TestUserProperties::textInPlaceOfCameraListHasNoCameras()
{
    // A peer that sends text here must not be read as a list of cameras.
    m_user->props[UserProp::MultiCamera] = TLString("abcdef", 6);
    QCOMPARE(getCameraCount(m_handle), 0);
    // Index 1 lies within the six characters, so a check of the length alone would accept it.
    QVERIFY(!isCameraEnabled(m_handle, 1));
    QVERIFY(isDefaultCamera(m_handle, 1));
}

void TestUserProperties::watchMapByIndex()
{
    TLVariant list;
    list[0u] = camera(0, true, true, "a");
    list[1u] = camera(1, false, true, "b");
    m_user->props[UserProp::MultiCamera] = list;
    TLVariant watch;
    // Keys are camera indexes written as decimal text. Camera 1 gets none and so counts as not
    // watched.
    watch["0"] = true;
    m_user->props[UserProp::WatchMap] = watch;
    // Set to true so that the source of an answer shows: index 1 must give false from the map,
    // while 2 and -1 give true from here.
    m_user->props[UserProp::VideoStatus] = true;

    QVERIFY(isCameraWatched(m_handle, 0));
    QVERIFY(!isCameraWatched(m_handle, 1));
    // Beyond the list, and for a negative index, the single video status answers.
    QVERIFY(isCameraWatched(m_handle, 2));
    QVERIFY(isCameraWatched(m_handle, -1));
}

void TestUserProperties::setCameraWatchedWritesMapOrSingleStatus()
{
    TLVariant list;
    // Eleven cameras make 10 the last valid index, which gives a two-digit key, and 11 the first
    // one outside the list.
    for (unsigned i = 0; i < 11; ++i)
        list[i] = camera(static_cast<int>(i), i == 0, true, "c");
    m_user->props[UserProp::MultiCamera] = list;

    setCameraWatched(m_handle, true, 10);
    setCameraWatched(m_handle, true, 1);
    QVERIFY(isCameraWatched(m_handle, 10));
    QVERIFY(isCameraWatched(m_handle, 1));
    QVERIFY(!isCameraWatched(m_handle, 0));
    TLVariant map = m_user->props[UserProp::WatchMap];
    QVERIFY(map.HasKey("10"));
    QVERIFY(map.HasKey("1"));
    // Asking about camera 0 must not have added a key for it.
    QCOMPARE(map.Size(), 2u);
    setCameraWatched(m_handle, false, 10);
    QVERIFY(!isCameraWatched(m_handle, 10));
    // Keys must match whole: dropping the watch on 10 may not touch 1.
    QVERIFY(isCameraWatched(m_handle, 1));
    // Uses count() because a subscript on the std::map would insert the very entry whose absence
    // is checked.
    QVERIFY(!m_user->props.count(UserProp::VideoStatus));

    setCameraWatched(m_handle, true, 11);
    QVERIFY(static_cast<bool>(m_user->props[UserProp::VideoStatus]));
}

void TestUserProperties::updateCameraInfoIntoEmptyList()
{
    TLVariant record = camera(2, false, true, "Side");
    record["m_Extra"] = 7; // further members travel unchanged
    updateCameraInfo(m_handle, record);

    // The record went to position 2, its own CameraIndex, yet the count is 1: records present are
    // counted, not the highest index plus one.
    QCOMPARE(getCameraCount(m_handle), 1);
    QVERIFY(!isCameraEnabled(m_handle, 0)); // index 0 is no camera record
    TLVariant stored = m_user->props[UserProp::MultiCamera];
    QVERIFY(stored == TLVariantType_Array);
    TLVariant item = stored[2u];
    QCOMPARE(static_cast<int>(item["m_Extra"]), 7);
    // Four members from camera() and m_Extra make five.
    QCOMPARE(item.Size(), 5u);

    // A record without an index goes to 0 and gains no member by being read.
    TLVariant bare;
    bare[UserProp::CameraName] = TLString("x", 1);
    updateCameraInfo(m_handle, bare);
    TLVariant again = m_user->props[UserProp::MultiCamera];
    // The bare record at 0 joins the one at 2.
    QCOMPARE(again.Size(), 2u);
    QVERIFY(!again[0u].HasKey(UserProp::CameraIndex));
}

void TestUserProperties::updateCameraInfoMovesWatchToDefaultCamera()
{
    m_user->props[UserProp::VideoStatus] = true;
    updateCameraInfo(m_handle, camera(0, false, true, "a"));
    // Not the default camera: the single video stays watched.
    QVERIFY(static_cast<bool>(m_user->props[UserProp::VideoStatus]));

    updateCameraInfo(m_handle, camera(1, true, true, "b"));
    // The default camera's record arrives while VideoStatus is true, so the watch moves:
    // VideoStatus becomes false and camera 1 is watched instead.
    QVERIFY(!static_cast<bool>(m_user->props[UserProp::VideoStatus]));
    QVERIFY(isCameraWatched(m_handle, 1));
    QVERIFY(!isCameraWatched(m_handle, 0));

    // Without a watch of the single video nothing moves.
    updateCameraInfo(m_handle, camera(0, true, true, "a"));
    // VideoStatus is already false from the move above, so this record finds no watch to take
    // over, although it is marked as default.
    QVERIFY(!isCameraWatched(m_handle, 0));
}

void TestUserProperties::clearCameraListAndTelNumber()
{
    updateCameraInfo(m_handle, camera(0, true, true, "a"));
    clearCameraList(m_handle);
    // FakeUser can't remove a property, so a cleared list shows as a stored null.
    QVERIFY(m_user->props[UserProp::MultiCamera] == TLVariantType_Null);
    QCOMPARE(getCameraCount(m_handle), 0);

    QVERIFY(getTelNumber(m_handle).empty());
    m_user->props[UserProp::TelNumber] = TLString("+49 30 1234", 11);
    QCOMPARE(getTelNumber(m_handle), std::string("+49 30 1234"));
}

void TestUserProperties::codesKeepTheirValue_data()
{
    // Written out as the engine, the start address and the other clients
    // carry them, not taken from the names: a changed value must fail here.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    // The cast gives the column's type, which QTest checks for each value streamed into a row.
    QTest::newRow("role attendee") << int(UserRole::Attendee) << 0;
    QTest::newRow("role chairman") << int(UserRole::Chairman) << 1;
    QTest::newRow("role observer") << int(UserRole::Observer) << 2;
    QTest::newRow("role extra camera") << int(UserRole::ExtraCamera) << 3;
    QTest::newRow("kind telephone") << int(UserKind::Telephone) << 4;
    QTest::newRow("kind SIP telephone") << int(UserKind::SipTelephone) << 7;
    QTest::newRow("kind invited") << int(UserKind::Invited) << 20;
    QTest::newRow("kind stream") << int(UserKind::Stream) << 21;
    QTest::newRow("speak none") << int(SpeakStatus::None) << 0;
    QTest::newRow("speak speaking") << int(SpeakStatus::Speaking) << 1;
    QTest::newRow("speak waiting") << int(SpeakStatus::Waiting) << 2;
    QTest::newRow("control none") << int(ControlStatus::None) << 0;
    QTest::newRow("control in control") << int(ControlStatus::InControl) << 1;
    QTest::newRow("control waiting") << int(ControlStatus::Waiting) << 2;
}

void TestUserProperties::codesKeepTheirValue()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QCOMPARE(code, value);
}

void TestUserProperties::telephoneKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("telephone");
    QTest::newRow("attendee") << 1 << false;
    QTest::newRow("telephone") << 4 << true;
    // 5 lies between the two telephone kinds 4 and 7 without being one, so a range check in
    // isTelephone() would fail here.
    QTest::newRow("terminal") << 5 << false;
    QTest::newRow("SIP telephone") << 7 << true;
    QTest::newRow("invited") << 20 << false;
}

void TestUserProperties::telephoneKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, telephone);
    QCOMPARE(UserKind::isTelephone(kind), telephone);
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUserProperties)
#include "tst_userproperties.moc"
