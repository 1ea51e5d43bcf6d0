/*
 * Checks that the enums of the meeting vocabulary turn into their texts and numbers, and back,
 * without drift. Two tables pair enumerators with literal texts; one data function turns both into
 * rows for the conversion test, and a separate test counts the tables against the Unknown
 * enumerators so that a forgotten row is noticed. Texts that match nothing must come back as
 * Unknown from both lookups. The numeric tests compare enumerators with written-out numbers. The
 * tests share only the constant tables, so their order does not matter.
 */
#include <QtTest>

#include <iterator>
#include <set>

#include "MeetingVocabulary.h"

// The texts below are written out as a peer sees them on the wire, not taken
// from the list: a renamed text must fail here before it reaches a peer.
class TestMeetingVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void namesKeepTheirWireText_data();
    void namesKeepTheirWireText();
    void everyKindHasARow();
    void unknownTextsNameNoKind_data();
    void unknownTextsNameNoKind();
    void numbersKeepTheirWireValue();
    void fixedProfileTypesAreElevenToFourteen_data();
    void fixedProfileTypesAreElevenToFourteen();
    void pushTypesKeepTheirWireValue_data();
    void pushTypesKeepTheirWireValue();
};

namespace {

// Expected texts for RoomMessage, used by the conversion test and by the count in
// everyKindHasARow, so a new enumerator needs a row here. Case is part of the text: BroadcastType
// travels as broadcasttype and SharpsChange as sharpsChange, so the enumerator's spelling is no
// guide.
const std::pair<RoomMessage, const char*> kRoomMessages[] = {
    {RoomMessage::DataCurSel, "DataCurSel"},
    {RoomMessage::StartAppShare, "StartAppShare"},
    {RoomMessage::StartMediaShare, "StartMediaShare"},
    {RoomMessage::StartWebShare, "StartWebShare"},
    {RoomMessage::ShowWebPage, "ShowWebPage"},
    {RoomMessage::BroadcastType, "broadcasttype"},
    {RoomMessage::StartBroadcast, "startbroadcast"},
    {RoomMessage::SharpsChange, "sharpsChange"},
    {RoomMessage::ShowPage, "ShowPage"},
    {RoomMessage::FeedBack, "FeedBack"},
    {RoomMessage::ChangeName, "ChangeName"},
    {RoomMessage::AddBanner, "AddBanner"},
    {RoomMessage::MoveCamera, "MoveCamera"},
    {RoomMessage::HideSidebar, "HideSidebar"},
    {RoomMessage::VideoFullScreen, "VideoFullScreen"},
    {RoomMessage::SyncVideoLayout, "SyncVideoLayout"},
    {RoomMessage::ChangeWhitebd, "ChangeWhitebd"},
    {RoomMessage::WhitebdFullscreen, "WhitebdFullscreen"},
    {RoomMessage::RequestSpeak, "RequestSpeak"},
    {RoomMessage::RequestControl, "RequestControl"},
    {RoomMessage::ChairmanChange, "ChairmanChange"},
    {RoomMessage::SpeakMode, "SpeakMode"},
    {RoomMessage::ControlMode, "ControlMode"},
    {RoomMessage::AllowRecord, "AllowRecord"},
    {RoomMessage::SyncVideoMode, "SyncVideoMode"},
    {RoomMessage::SyncWatchVideo, "SyncWatchVideo"},
    {RoomMessage::MainVideoId, "MainVideoId"},
    {RoomMessage::LayoutMode, "LayoutMode"},
    {RoomMessage::LockRoom, "LockRoom"},
};

// The same pairing for ClientFunction. MoveCamera exists in both enums, and the ClientFunc_ prefix
// is what keeps the two texts apart.
const std::pair<ClientFunction, const char*> kClientFunctions[] = {
    {ClientFunction::FileChange, "ClientFunc_FileChange"},
    {ClientFunction::MoveCamera, "ClientFunc_MoveCamera"},
    {ClientFunction::HandsUp, "ClientFunc_HandsUp"},
    {ClientFunction::StopHands, "ClientFunc_StopHands"},
    {ClientFunction::HandsUpAck, "ClientFunc_HandsUpACK"},
    {ClientFunction::ChairmanKickOut, "ClientFunc_ChairmanKickOut"},
    {ClientFunction::WatchBuddyVideo, "ClientFunc_WatchBuddyVideo"},
};

} // namespace

void TestMeetingVocabulary::namesKeepTheirWireText_data()
{
    // The flag says which enum the number in kind belongs to, since the number alone does not
    // tell.
    QTest::addColumn<bool>("roomMessage");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The wire text doubles as the row's tag, so a failure names the message that broke.
    for (const auto& row : kRoomMessages)
        QTest::newRow(row.second) << true << int(row.first) << QString::fromLatin1(row.second);
    for (const auto& row : kClientFunctions)
        QTest::newRow(row.second) << false << int(row.first) << QString::fromLatin1(row.second);
}

void TestMeetingVocabulary::namesKeepTheirWireText()
{
    QFETCH(bool, roomMessage);
    QFETCH(int, kind);
    QFETCH(QString, text);
    // Each text names a kind of one list only.
    if (roomMessage) {
        // Both directions are checked: the number goes out as text and the text must return to the
        // same number. The lookup of the other enum must answer Unknown, so a text added to both
        // fails here.
        QCOMPARE(QString::fromLatin1(wireText(RoomMessage(kind))), text);
        QCOMPARE(int(roomMessageOf(text)), kind);
        QCOMPARE(clientFunctionOf(text), ClientFunction::Unknown);
    } else {
        QCOMPARE(QString::fromLatin1(wireText(ClientFunction(kind))), text);
        QCOMPARE(int(clientFunctionOf(text)), kind);
        QCOMPARE(roomMessageOf(text), RoomMessage::Unknown);
    }
}

void TestMeetingVocabulary::everyKindHasARow()
{
    std::set<int> rooms;
    for (const auto& row : kRoomMessages)
        rooms.insert(int(row.first));
    // Unknown serves as the count, which works while it is the last enumerator and the numbering
    // starts at 0 without gaps. The room table has 29 rows, so Unknown must be 29. The set drops
    // duplicates, so a kind listed twice cannot stand in for one left out.
    QCOMPARE(int(rooms.size()), int(RoomMessage::Unknown));
    std::set<int> functions;
    for (const auto& row : kClientFunctions)
        functions.insert(int(row.first));
    QCOMPARE(int(functions.size()), int(ClientFunction::Unknown));
    // The RoomMsg and ClientFunc constants are another way to the same texts. One of each is
    // sampled, both with a wire spelling that differs in case from the code name.
    QCOMPARE(QByteArray(RoomMsg::BroadcastType), QByteArray("broadcasttype"));
    QCOMPARE(QByteArray(ClientFunc::HandsUpAck), QByteArray("ClientFunc_HandsUpACK"));
}

void TestMeetingVocabulary::unknownTextsNameNoKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // The wire text is broadcasttype. This row and the next two demand an exact match: no case
    // folding, no trimming, no prefix match.
    QTest::newRow("case differs") << QStringLiteral("BroadcastType");
    QTest::newRow("trailing space") << QStringLiteral("LockRoom ");
    QTest::newRow("prefix only") << QStringLiteral("ClientFunc_");
    QTest::newRow("code name, not wire text") << QStringLiteral("HandsUpAck");
}

void TestMeetingVocabulary::unknownTextsNameNoKind()
{
    QFETCH(QString, text);
    QCOMPARE(roomMessageOf(text), RoomMessage::Unknown);
    QCOMPARE(clientFunctionOf(text), ClientFunction::Unknown);
    // QByteArray treats null and empty as equal, so wireText may answer Unknown with either a null
    // pointer or an empty text.
    QCOMPARE(QByteArray(wireText(RoomMessage::Unknown)), QByteArray());
    QCOMPARE(QByteArray(wireText(ClientFunction::Unknown)), QByteArray());
}

void TestMeetingVocabulary::numbersKeepTheirWireValue()
{
    // The remote-control page sends these codes; they run from 0 to 18.
    const std::pair<RemoteCode, int> codes[] = {
        {RemoteCode::GetStatus, 0},       {RemoteCode::KickOut, 1},       {RemoteCode::ChangeChairman, 2},
        {RemoteCode::ControlRequest, 3},  {RemoteCode::SpeakRequest, 4},  {RemoteCode::LockState, 5},
        {RemoteCode::FreeState, 6},       {RemoteCode::MainSpeakState, 7}, {RemoteCode::RecordState, 8},
        {RemoteCode::GlobalState, 9},     {RemoteCode::ManualState, 10},  {RemoteCode::ActivateVideo, 11},
        {RemoteCode::OpenVideo, 12},      {RemoteCode::FullScreen, 13},   {RemoteCode::AddBanner, 14},
        {RemoteCode::SetVolume, 15},      {RemoteCode::ManualSync, 16},   {RemoteCode::ShowUserList, 17},
        {RemoteCode::SetLayout, 18},
    };
    // QCOMPARE leaves the function at the first mismatch, so after a failure the later codes and
    // the checks below are not reached.
    for (const auto& code : codes)
        QCOMPARE(int(code.first), code.second);
    // The table holds 19 entries for 0 to 18. Raising the count for a new code fails here until
    // the code is listed too.
    QCOMPARE(kRemoteCodeCount, int(std::size(codes)));
    // The room's "LayoutMode" body and the meeting information use these.
    QCOMPARE(int(MeetingLayout::None), -1);
    // 0 is a layout in its own right, which is why having none needs the -1 above.
    QCOMPARE(int(MeetingLayout::ByMeeting), 0);
    QCOMPARE(int(MeetingLayout::Integrated), 1);
    QCOMPARE(int(MeetingLayout::VideoOnly), 2);
    QCOMPARE(int(MeetingLayout::DataOnly), 3);
    // These four numbers are the range isFixedProfile accepts, tested at its edges further down.
    QCOMPARE(int(MeetingType::AudioBroadcast), 11);
    QCOMPARE(int(MeetingType::VideoBroadcastWithData), 12);
    QCOMPARE(int(MeetingType::VideoBroadcast), 13);
    QCOMPARE(int(MeetingType::DesktopBroadcast), 14);
}

void TestMeetingVocabulary::fixedProfileTypesAreElevenToFourteen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("fixed");
    // The rows sit on both sides of each limit: 10 and 15 are refused, 11 and 14 accepted. The -11
    // row catches a check that ignores the sign.
    QTest::newRow("ordinary") << 0 << false;
    QTest::newRow("instant") << 2 << false;
    QTest::newRow("just below") << 10 << false;
    QTest::newRow("first") << 11 << true;
    QTest::newRow("last") << 14 << true;
    QTest::newRow("just above") << 15 << false;
    QTest::newRow("negative") << -11 << false;
}

void TestMeetingVocabulary::fixedProfileTypesAreElevenToFourteen()
{
    QFETCH(int, type);
    QFETCH(bool, fixed);
    QCOMPARE(MeetingType::isFixedProfile(type), fixed);
}

void TestMeetingVocabulary::pushTypesKeepTheirWireValue_data()
{
    // The remote-control page tells its state messages apart by these.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    // The left number comes from the enum and the right one is a literal, so renumbering
    // RemotePush shows as a mismatch. The values have a gap, from 101 to 116.
    QTest::newRow("user out") << int(RemotePush::NotifyUserOut) << 101;
    QTest::newRow("user in") << int(RemotePush::NotifyUserIn) << 116;
    QTest::newRow("user update") << int(RemotePush::NotifyUserUpdate) << 117;
    QTest::newRow("118") << int(RemotePush::NotifyType118) << 118;
    QTest::newRow("window state") << int(RemotePush::NotifyGuiUpdate) << 119;
}

void TestMeetingVocabulary::pushTypesKeepTheirWireValue()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QCOMPARE(type, value);
}

// No application object is created, as these tests only call conversions and read constants.
QTEST_APPLESS_MAIN(TestMeetingVocabulary)
#include "tst_meetingvocabulary.moc"
