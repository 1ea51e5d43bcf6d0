// The meeting server's publishing rules on their own: who may publish,
// replace and delete which room message and set which user property.

#include <QtTest>

#include "RoomAuthority.h"

namespace {

// The users of every case: the chairman, two attendees and a user who
// joined as chairman and lost the chair to C.
constexpr int C = 1;
constexpr int A = 2;
constexpr int B = 3;
constexpr int R = 4;

// "name,scope,user,publisher"
RoomAuthority::Stored storedFrom(const QString& text)
{
    // "RequestSpeak,-1,2,1" is a request with scope -1 about user A, published by C. Parts left
    // out become empty text or 0.
    const QStringList p = text.split(QLatin1Char(','));
    return {p.value(0).toStdString(), p.value(1).toInt(), p.value(2).toInt(), p.value(3).toInt()};
}

// "key=int" pairs separated by ";"
TLVariant propertiesFrom(const QString& text)
{
    // "m_ControlStatus=2;m_AudioStatus=0" becomes an object with two integers.
    TLVariant changes(TLVariantType_Object);
    for (const QString& pair : text.split(QLatin1Char(';'))) {
        const QStringList kv = pair.split(QLatin1Char('='));
        // The nickname is the one text property; the table names it without a value and it is set
        // to "x".
        if (kv.value(0) == QLatin1String("m_NickName"))
            changes["m_NickName"] = TLVariant(TLString("x", 1));
        else
            changes[kv.value(0).toUtf8().constData()] = kv.value(1).toInt();
    }
    return changes;
}

} // namespace

// RoomAuthority is called directly, without server or sockets. rules() judges one request per
// table row on a fresh object, while the other tests run sequences in which a chair change, a
// departure or an approval alters a later verdict. The check functions only judge; the chair moves
// when chairmanChanged is called.
class tst_RoomAuthority : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void chairMovesWithEveryAcceptedChange();
    void approvalIsAskedOnlyWhenNothingElseAllows();
    void handOverGrantsOnlyTheNewChairmansRequests();
    void leavingChairmanFreesTheChair();
    void instantMeetingLetsAnyoneTakeTheChair();
};

void tst_RoomAuthority::rules_data()
{
    QTest::addColumn<QString>("op");        // pub, del or prop
    QTest::addColumn<bool>("chairmanPwd");  // the meeting has a chairman password
    QTest::addColumn<bool>("chairPresent"); // C holds the chair (and R was demoted)
    QTest::addColumn<bool>("approved");     // the web API approved a claim
    QTest::addColumn<int>("sender");
    QTest::addColumn<QString>("name");      // message name, or the properties
    QTest::addColumn<int>("user");          // user the message names, or whose properties
    QTest::addColumn<bool>("grant");
    QTest::addColumn<QString>("stored");    // what the publish replaces or the deletion removes
    QTest::addColumn<bool>("allowed");

    // Takes its arguments in the order of the columns. The three booleans after the operation are
    // password, chair present and approved, easy to swap unnoticed.
    auto row = [](const char* tag, const char* op, bool pwd, bool chair, bool approved, int sender, const char* name,
                  int user, bool grant, const char* stored, bool allowed) {
        QTest::newRow(tag) << QString::fromLatin1(op) << pwd << chair << approved << sender
                           << QString::fromLatin1(name) << user << grant << QString::fromLatin1(stored) << allowed;
    };
    // The chair.
    row("claim without right", "pub", true, true, false, A, "ChairmanChange", A, false, "", false);
    // With a chairman password even an empty chair is not free to take; the next row differs only
    // in the password and is allowed.
    row("claim of an empty chair, password meeting", "pub", true, false, false, A, "ChairmanChange", A, false, "", false);
    row("claim of an empty chair, open meeting", "pub", false, false, false, A, "ChairmanChange", A, false, "", true);
    // An open meeting gives away an empty chair but not one that C still holds.
    row("claim of a held chair, open meeting", "pub", false, true, false, A, "ChairmanChange", A, false,
        "ChairmanChange,-1,1,1", false);
    // R has lost the chair, but having joined as chairman still gives the right to claim it.
    row("claim after joining as chairman", "pub", true, true, false, R, "ChairmanChange", R, false,
        "ChairmanChange,-1,1,1", true);
    // The first row's claim again, now with the web API's approval, which alone turns the verdict.
    row("claim approved by password", "pub", true, true, true, A, "ChairmanChange", A, false,
        "ChairmanChange,-1,1,1", true);
    // Approval covers a claim for oneself only: A names B here and is refused although approved.
    row("chair given away by an attendee", "pub", true, true, true, A, "ChairmanChange", B, false, "", false);
    row("hand-over", "pub", true, true, false, C, "ChairmanChange", B, false, "ChairmanChange,-1,1,1", true);
    // Room switches.
    for (const char* name : {"SpeakMode", "ControlMode", "AllowRecord", "SyncVideoMode", "LayoutMode", "LockRoom",
                             "MainVideoId", "SyncWatchVideo", "SyncVideoLayout", "ChangeWhitebd", "VideoFullScreen",
                             "WhitebdFullscreen", "HideSidebar"}) {
        // The tag's temporary string lives until the end of this call. The 13 names give 26 rows,
        // each switch once from A and once from C.
        row(qPrintable(QStringLiteral("%1 from an attendee").arg(QLatin1String(name))), "pub", true, true, false, A,
            name, 0, false, "", false);
        row(qPrintable(QStringLiteral("%1 from the chairman").arg(QLatin1String(name))), "pub", true, true, false, C,
            name, 0, false, "", true);
    }
    row("lock lifted by an attendee", "del", true, true, false, A, "LockRoom", 0, false, "LockRoom,0,0,1", false);
    row("lock lifted by the chairman", "del", true, true, false, C, "LockRoom", 0, false, "LockRoom,0,0,1", true);
    // Nothing is stored under the name, and the chairman's deletion is allowed all the same.
    row("mode switched off, never published", "del", true, true, false, C, "SpeakMode", 0, false, "", true);
    row("chair withdrawn by an attendee", "del", true, true, false, A, "ChairmanChange", A, false, "", false);
    // Speak and control requests.
    row("own request", "pub", true, true, false, A, "RequestSpeak", A, false, "", true);
    // Asking is free to everyone for themselves, but the grant flag is not, even on one's own
    // request.
    row("own grant", "pub", true, true, false, A, "RequestControl", A, true, "", false);
    row("request for another", "pub", true, true, false, A, "RequestSpeak", B, false, "", false);
    row("grant for another", "pub", true, true, false, A, "RequestControl", B, true, "", false);
    row("chairman's grant", "pub", true, true, false, C, "RequestSpeak", A, true, "RequestSpeak,-1,2,2", true);
    // The stored request was published by C but is about A. The user it names decides, not who
    // published it last.
    row("own request over the chairman's grant", "pub", true, true, false, A, "RequestSpeak", A, false,
        "RequestSpeak,-1,2,1", true);
    // The message names A, but what it would replace is B's request. Looking at the new message
    // alone would let a user overwrite another's by reusing the key.
    row("own request under another's key", "pub", true, true, false, A, "RequestSpeak", A, false,
        "RequestSpeak,-1,3,3", false);
    // As with replacing, A may withdraw what is about A even after the chairman granted it.
    row("own cancel of a granted request", "del", true, true, false, A, "RequestSpeak", A, false,
        "RequestSpeak,-1,2,1", true);
    row("cancel of another's request", "del", true, true, false, A, "RequestSpeak", B, false, "RequestSpeak,-1,3,3",
        false);
    // The deletion claims to be about A while the stored request is B's; the stored one counts.
    row("own name on another's key", "del", true, true, false, A, "RequestSpeak", A, false, "RequestSpeak,-1,3,3",
        false);
    row("chairman cancels a request", "del", true, true, false, C, "RequestSpeak", B, false, "RequestSpeak,-1,3,3",
        true);
    // Other messages.
    row("own share withdrawn", "del", true, true, false, A, "StartWebShare", A, false, "StartWebShare,-1,2,2", true);
    row("another's share withdrawn", "del", true, true, false, A, "StartWebShare", A, false,
        "StartWebShare,-1,3,3", false);
    row("another's share replaced", "pub", true, true, false, A, "StartWebShare", A, false,
        "StartWebShare,-1,3,3", false);
    // The new message is harmless in itself, but it would wipe out the room lock, which only the
    // chairman may change. So the name of the stored message is checked too.
    row("lock replaced by a view message", "pub", true, true, false, A, "DataCurSel", A, false, "LockRoom,0,0,1",
        false);
    // The same way round the chair rule, tried in an open meeting.
    row("chair replaced by a view message", "pub", false, true, false, A, "DataCurSel", A, false,
        "ChairmanChange,-1,1,1", false);
    // Views are shared: A may replace the one C published.
    row("view message", "pub", true, true, false, A, "DataCurSel", A, false, "DataCurSel,0,1,1", true);
    // Unlike a web share, this message may replace another user's.
    row("summary lock over another's", "pub", true, true, false, A, "FeedBack", A, false, "FeedBack,-1,3,3", true);
    row("rename of oneself", "pub", true, true, false, A, "ChangeName", A, false, "", true);
    row("rename of another", "pub", true, true, false, A, "ChangeName", B, false, "", false);
    row("chairman renames another", "pub", true, true, false, C, "ChangeName", B, false, "", true);
    row("own caption", "pub", true, true, false, A, "AddBanner", A, false, "", true);
    row("caption of another", "pub", true, true, false, A, "AddBanner", B, false, "", false);
    // Owning the replaced caption does not help, because the new one names B.
    row("caption of another over its own", "pub", true, true, false, A, "AddBanner", B, false,
        "AddBanner,2,2,2", false);
    row("chairman captions another", "pub", true, true, false, C, "AddBanner", B, false, "", true);
    // Replacing another's view is allowed, deleting it is not.
    row("deletion of another's message", "del", true, true, false, A, "DataCurSel", A, false, "DataCurSel,0,3,3",
        false);
    // Naming someone else is enough for a refusal, even with an unlisted message name and nothing
    // stored.
    row("deletion naming another user", "del", true, true, false, A, "Unknown", B, false, "", false);
    // User properties.
    row("own nickname", "prop", true, true, false, A, "m_NickName", A, false, "", true);
    row("another's nickname", "prop", true, true, false, A, "m_NickName", B, false, "", false);
    row("chairman renames", "prop", true, true, false, C, "m_NickName", B, false, "", true);
    // The value 1 is the chairman's to give, for control, speech and user type alike; the row with
    // 2 and 0 shows values a user may set alone.
    row("own control status 1", "prop", true, true, false, A, "m_ControlStatus=1", A, false, "", false);
    row("own speak status 1", "prop", true, true, false, A, "m_AudioStatus=1", A, false, "", false);
    row("own user type 1", "prop", true, true, false, A, "m_UserType=1", A, false, "", false);
    row("own waiting and none", "prop", true, true, false, A, "m_ControlStatus=2;m_AudioStatus=0", A, false, "", true);
    // The change is judged as a whole, so the control status in it brings down the camera value as
    // well.
    row("own camera with control", "prop", true, true, false, A, "m_HasVideo=1;m_ControlStatus=1", A, false, "",
        false);
    row("another's control status", "prop", true, true, false, A, "m_ControlStatus=0", B, false, "", false);
    row("chairman sets control", "prop", true, true, false, C, "m_ControlStatus=1", B, false, "", true);
}

void tst_RoomAuthority::rules()
{
    QFETCH(QString, op);
    QFETCH(bool, chairmanPwd);
    QFETCH(bool, chairPresent);
    QFETCH(bool, approved);
    QFETCH(int, sender);
    QFETCH(QString, name);
    QFETCH(int, user);
    QFETCH(bool, grant);
    QFETCH(QString, stored);
    QFETCH(bool, allowed);

    RoomAuthority authority(chairmanPwd);
    // Gives the row's answer whichever user is asked about.
    authority.setApprovalCheck([approved](int) { return approved; });
    authority.admit(A, 0);
    authority.admit(B, 0);
    if (chairPresent) {
        // R and C both join as chairmen; the change to C then leaves C alone in the chair and R
        // demoted, with the right to claim it back.
        authority.admit(R, 1);
        authority.admit(C, 1);
        authority.chairmanChanged(C, C);
        QVERIFY(authority.isChairman(C) && !authority.isChairman(R));
    }
    const RoomAuthority::Stored previous = storedFrom(stored);
    // Points into previous, which must therefore live as long as the verdicts are being made. Null
    // stands for nothing stored.
    const RoomAuthority::Stored* existing = stored.isEmpty() ? nullptr : &previous;
    // The scope is -1 in every row, also where the stored message has another.
    const RoomAuthority::Message message {name.toStdString(), -1, user, grant};

    RoomAuthority::Verdict verdict;
    if (op == QLatin1String("pub"))
        verdict = authority.checkPublish(sender, message, existing);
    else if (op == QLatin1String("del"))
        verdict = authority.checkDelete(sender, message, existing);
    else
        verdict = authority.checkProperties(sender, user, propertiesFrom(name));
    // The rule's text is printed on failure and so tells which rule decided.
    QVERIFY2(verdict.allowed == allowed, verdict.rule);
    // Allowed verdicts must name their rule too.
    QVERIFY(*verdict.rule);
}

void tst_RoomAuthority::chairMovesWithEveryAcceptedChange()
{
    RoomAuthority authority(false);
    authority.admit(A, 0);
    authority.admit(B, 1);
    authority.admit(C, 1); // a meeting without chairman password gives the chair to whoever asks at joining
    QVERIFY(authority.isChairman(B) && authority.isChairman(C));
    // B hands over to A, yet C loses the chair as well: a change leaves one chairman, however many
    // there were before.
    authority.chairmanChanged(B, A);
    QCOMPARE(authority.role(A), 1);
    QCOMPARE(authority.role(B), 0);
    QCOMPARE(authority.role(C), 0);
    // Both joined as chairmen: they may claim the chair back.
    QVERIFY(authority.checkPublish(C, {"ChairmanChange", -1, C, false}, nullptr).allowed);
    // The right to claim the chair is not the chair itself; until the claim is carried out, C
    // cannot lock the room.
    QVERIFY(!authority.checkPublish(C, {"LockRoom", 0, 0, false}, nullptr).allowed);
}

void tst_RoomAuthority::approvalIsAskedOnlyWhenNothingElseAllows()
{
    RoomAuthority authority(true);
    QList<int> asked;
    // Approves every request and notes who was asked about, so the list shows when the check was
    // really used.
    authority.setApprovalCheck([&asked](int userId) {
        asked << userId;
        return true;
    });
    authority.admit(A, 0);
    authority.admit(R, 1);
    // R joined as chairman, which settles the claim without asking.
    QVERIFY(authority.checkPublish(R, {"ChairmanChange", -1, R, false}, nullptr).allowed);
    authority.chairmanChanged(R, R);
    QVERIFY(authority.checkPublish(R, {"ChairmanChange", -1, A, false}, nullptr).allowed); // hand-over
    // A names R and not itself, so this is no claim that approval could cover, and it is refused
    // unasked.
    QVERIFY(!authority.checkPublish(A, {"ChairmanChange", -1, R, false}, nullptr).allowed);
    QVERIFY(asked.isEmpty()); // no approval used up by a claim that did not need it
    // A joined as an attendee and R holds the chair, so approval is the only ground left. It is
    // asked for once, about A.
    QVERIFY(authority.checkPublish(A, {"ChairmanChange", -1, A, false}, nullptr).allowed);
    QCOMPARE(asked, QList<int> {A});
}

void tst_RoomAuthority::handOverGrantsOnlyTheNewChairmansRequests()
{
    RoomAuthority authority(true);
    authority.admit(C, 1);
    authority.admit(A, 0);
    authority.admit(B, 0);
    authority.chairmanChanged(C, C);
    // C is an attendee from here on, but as the one who handed over may still grant the requests
    // of A, the new chairman.
    authority.chairmanChanged(C, A);
    QVERIFY(authority.checkPublish(C, {"RequestControl", -1, A, true}, nullptr).allowed);
    QVERIFY(authority.checkPublish(C, {"RequestSpeak", -1, A, true}, nullptr).allowed);
    // The leftover right does not reach any other user.
    QVERIFY(!authority.checkPublish(C, {"RequestSpeak", -1, B, true}, nullptr).allowed);
    // Nor does it belong to anyone but the earlier chairman.
    QVERIFY(!authority.checkPublish(B, {"RequestSpeak", -1, A, true}, nullptr).allowed);
    // Once the chair moves on, the earlier chairman grants nothing more.
    authority.chairmanChanged(A, B);
    QVERIFY(!authority.checkPublish(C, {"RequestSpeak", -1, A, true}, nullptr).allowed);
}

void tst_RoomAuthority::leavingChairmanFreesTheChair()
{
    RoomAuthority authority(false);
    authority.admit(C, 1);
    authority.admit(A, 0);
    // The meeting is open, but C took the chair on joining, so the claim fails until C has left.
    QVERIFY(!authority.checkPublish(A, {"ChairmanChange", -1, A, false}, nullptr).allowed);
    authority.remove(C);
    QVERIFY(!authority.hasChairman());
    QVERIFY(authority.checkPublish(A, {"ChairmanChange", -1, A, false}, nullptr).allowed);
}

void tst_RoomAuthority::instantMeetingLetsAnyoneTakeTheChair()
{
    // The second argument makes the difference: with the same users, the test above refuses A's
    // claim while C is present.
    RoomAuthority authority(false, true);
    authority.admit(C, 1);
    authority.admit(A, 0);
    QVERIFY(authority.checkPublish(A, {"ChairmanChange", -1, A, false}, nullptr).allowed);
    // Anyone may take the chair, but only for themselves.
    QVERIFY(!authority.checkPublish(A, {"ChairmanChange", -1, B, false}, nullptr).allowed);
    // The accepted claim was only judged and chairmanChanged never called, so A is still an
    // attendee here.
    QVERIFY(!authority.checkPublish(A, {"LockRoom", 0, 0, false}, nullptr).allowed);
}

// Plain function calls need no event loop, so no application object is made.
QTEST_APPLESS_MAIN(tst_RoomAuthority)
#include "tst_roomauthority.moc"
