#include <QtTest>

#include <set>

#include "MeetingVocabulary.h"

// The texts below are written out as a peer sees them on the wire, not taken
// from the list: a renamed text must fail here before it reaches a peer.
class TestMeetingVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void roomMessagesKeepTheirWireText_data();
    void roomMessagesKeepTheirWireText();
    void clientFunctionsKeepTheirWireText_data();
    void clientFunctionsKeepTheirWireText();
    void everyKindHasARow();
    void unknownTextsNameNoKind_data();
    void unknownTextsNameNoKind();
};

namespace {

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

void TestMeetingVocabulary::roomMessagesKeepTheirWireText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    for (const auto& row : kRoomMessages)
        QTest::newRow(row.second) << int(row.first) << QString::fromLatin1(row.second);
}

void TestMeetingVocabulary::roomMessagesKeepTheirWireText()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(wireText(RoomMessage(kind))), text);
    QCOMPARE(int(roomMessageOf(text)), kind);
    // A room message is no client function, whatever its text.
    QCOMPARE(clientFunctionOf(text), ClientFunction::Unknown);
}

void TestMeetingVocabulary::clientFunctionsKeepTheirWireText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    for (const auto& row : kClientFunctions)
        QTest::newRow(row.second) << int(row.first) << QString::fromLatin1(row.second);
}

void TestMeetingVocabulary::clientFunctionsKeepTheirWireText()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(wireText(ClientFunction(kind))), text);
    QCOMPARE(int(clientFunctionOf(text)), kind);
    QCOMPARE(roomMessageOf(text), RoomMessage::Unknown);
}

void TestMeetingVocabulary::everyKindHasARow()
{
    std::set<int> rooms;
    for (const auto& row : kRoomMessages)
        rooms.insert(int(row.first));
    QCOMPARE(int(rooms.size()), int(RoomMessage::Unknown));
    std::set<int> functions;
    for (const auto& row : kClientFunctions)
        functions.insert(int(row.first));
    QCOMPARE(int(functions.size()), int(ClientFunction::Unknown));
    QCOMPARE(QByteArray(RoomMsg::BroadcastType), QByteArray("broadcasttype"));
    QCOMPARE(QByteArray(ClientFunc::HandsUpAck), QByteArray("ClientFunc_HandsUpACK"));
}

void TestMeetingVocabulary::unknownTextsNameNoKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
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
    QCOMPARE(QByteArray(wireText(RoomMessage::Unknown)), QByteArray());
}

QTEST_APPLESS_MAIN(TestMeetingVocabulary)
#include "tst_meetingvocabulary.moc"
