// The attendee list: its order, the rows it keeps per user and camera, the
// search, the pick lists, the joins before and after the presence is
// complete, placeholders, clearing and the reply marks.

#include <QSignalSpy>
#include <QTest>

#include "CollabFixture.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "collab/AttendeeOrder.h"
#include "collab/ListItemWidget.h"
#include "tlui/tllineedit.h"
#include "tlui/tllistwidget.h"

namespace {

// Checks the attendee list from the bare comparison of two users up to the rows on screen. The
// ordering tests put users straight into the fake engine's roster and ask AttendeeOrder about ids.
// The others join a meeting, report arrivals, departures and property changes through the fixture,
// and then read the row keys. A key is "user:camera", so "2:1" is camera 1 of user 2, and an
// invited person who has not joined appears under the negated id. All of them share one fixture,
// which is reset before each test and each data row.
struct Person
{
    const char* name;
    int role;
    int type;
    int control;
    int audio;
};

// Adds the user to the roster without reporting an arrival, so the comparison can be tested with
// no meeting joined and no list involved. Control and audio status are set as named properties
// because the constructor call here takes only id, name, role and type.
void addPerson(CollabFixture& f, int id, const Person& p)
{
    auto* user = new ListUser(id, p.name, p.role, p.type);
    user->SetProperty("m_ControlStatus", p.control);
    user->SetProperty("m_AudioStatus", p.audio);
    f.engine->users.add(user);
}

// Builds the same "user:camera" keys as rowKeys(), but for one given list widget, so the search
// results can be read separately from the main list. Expects each item to be a ListItemWidget, as
// the cast is used unchecked.
QStringList keysOf(const TLListWidget* list)
{
    QStringList keys;
    for (int i = 0; i < list->count(); ++i) {
        auto* row = qobject_cast<ListItemWidget*>(list->item(i));
        keys << QStringLiteral("%1:%2").arg(row->userId()).arg(row->cameraIndex());
    }
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(Person)

class TestAttendeeList : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

private slots:
    void init() { f.reset(); }

    void orderOfPairs_data()
    {
        QTest::addColumn<Person>("first");
        QTest::addColumn<Person>("second");
        QTest::addColumn<bool>("firstBefore");
        // The plain case the other rows are measured against: role 0, type 1, no control and
        // silent. Its name "amy" sorts early, so a "zed" placed before it got there by rank and
        // not by name.
        const Person attendee{"amy", 0, 1, 0, 0};
        QTest::newRow("chairman before attendee") << Person{"zed", 1, 1, 0, 0} << attendee << true;
        QTest::newRow("attendee after chairman") << attendee << Person{"zed", 1, 1, 0, 0} << false;
        // Control outranks audio: "zed" has control 1 and is silent, "amy" only speaks, and "zed"
        // still leads against the alphabet.
        QTest::newRow("main speaker before speaker") << Person{"zed", 0, 1, 1, 0} << Person{"amy", 0, 1, 0, 1} << true;
        QTest::newRow("speaker before silent") << Person{"zed", 0, 2, 0, 1} << attendee << true;
        // A plain character comparison would put "Bob" first, since capital B has a lower code
        // than small a. The expected result holds only if case is folded before comparing.
        QTest::newRow("names in lower case") << Person{"alice", 0, 1, 0, 0} << Person{"Bob", 0, 1, 0, 0} << true;
        QTest::newRow("upper case is no earlier") << Person{"Bob", 0, 1, 0, 0} << Person{"alice", 0, 1, 0, 0} << false;
        QTest::newRow("prefix first") << Person{"bo", 0, 1, 0, 0} << Person{"Bob", 0, 1, 0, 0} << true;
        // The observer speaks and has the earlier name, yet stays behind a silent attendee, so
        // audio status does not lift role 2 out of its group.
        QTest::newRow("observer after attendee") << Person{"amy", 2, 1, 0, 1} << Person{"zed", 0, 1, 0, 0} << false;
        QTest::newRow("observers by name") << Person{"amy", 2, 1, 0, 0} << Person{"Zed", 2, 1, 0, 0} << true;
        QTest::newRow("stream after attendee") << Person{"amy", 0, 21, 0, 0} << Person{"zed", 0, 1, 0, 0} << false;
        QTest::newRow("stream before observer") << Person{"zed", 0, 21, 0, 0} << Person{"amy", 2, 1, 0, 0} << true;
        QTest::newRow("invited after observer") << Person{"amy", 0, 20, 0, 0} << Person{"zed", 2, 1, 0, 0} << false;
        // Type 20 is weighed before the role: a chairman who has only been invited sorts behind an
        // ordinary attendee.
        QTest::newRow("invited chairman still last") << Person{"amy", 1, 20, 0, 0} << Person{"zed", 0, 1, 0, 0} << false;
        // Both names fold to "sam", so the ids decide. orderOfPairs gives the first person id 10
        // and the second id 11, hence true.
        QTest::newRow("equal names by id") << Person{"Sam", 0, 1, 0, 0} << Person{"sam", 0, 1, 0, 0} << true;
        // Roles 5 and 7 belong to no special group and rank as ordinary attendees, which leaves
        // the name to decide in this row and the next.
        QTest::newRow("odd role by name") << Person{"amy", 5, 1, 0, 0} << Person{"zed", 0, 1, 0, 0} << true;
        QTest::newRow("odd role after by name") << Person{"zed", 7, 1, 0, 0} << Person{"amy", 0, 1, 0, 0} << false;
    }

    // Runs the comparison both ways round and on one id against itself. A sort needs such a strict
    // order: if two users each came before the other, or one came before itself, the result of
    // sorting would be undefined.
    void orderOfPairs()
    {
        QFETCH(Person, first);
        QFETCH(Person, second);
        QFETCH(bool, firstBefore);
        addPerson(f, 10, first);
        addPerson(f, 11, second);
        QCOMPARE(AttendeeOrder::userLessThan(10, 11, getUserById), firstBefore);
        // Every pair is ordered one way only.
        QCOMPARE(AttendeeOrder::userLessThan(11, 10, getUserById), !firstBefore);
        QVERIFY(!AttendeeOrder::userLessThan(10, 10, getUserById));
    }

    void missingUsersSortLast()
    {
        // Role 2 with type 20 is about the lowest rank a known user can have, and it must still
        // come before an id that is not in the roster. Ids 98 and 99 are both unknown, so between
        // them the smaller id goes first.
        addPerson(f, 10, {"amy", 2, 20, 0, 0});
        QVERIFY(AttendeeOrder::userLessThan(10, 99, getUserById));
        QVERIFY(!AttendeeOrder::userLessThan(99, 10, getUserById));
        QVERIFY(AttendeeOrder::userLessThan(98, 99, getUserById));
    }

    void listAndIdListFollowTheOrder()
    {
        f.join();
        f.userIn(new ListUser(2, "bob"));
        f.userIn(new ListUser(3, "Alice"));
        f.userIn(new ListUser(4, "carl", 1));
        f.userIn(new ListUser(5, "dora", 2));
        f.invite(6, "erin");
        // Setting the property only changes the stored value; the peerUpdated signal on the next
        // line is what tells the window about it. Speaking then lifts bob over Alice, and silence
        // later drops him back behind her.
        f.setProperty(2, "m_AudioStatus", 1);
        emit f.window->peerUpdated(2, 0, true);
        // The own row leads whatever the order says.
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "4:0", "2:0", "3:0", "5:0", "-6:0"}));
        // The id list keeps the own user, id 1, at the sorted place, here third. Only the visible
        // rows move it to the top, so the two orders must not be compared position by position.
        QCOMPARE(getUserIdList(), std::vector<int>({4, 2, 1, 3, 5, -6}));

        f.setProperty(2, "m_AudioStatus", 0);
        emit f.window->peerUpdated(2, 0, true);
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "4:0", "3:0", "2:0", "5:0", "-6:0"}));
        // Rows live across re-sorts.
        ListItemWidget* bob = f.list()->itemFor(2, 0);
        emit f.window->sig_OnChairManChange(4, 2);
        // Compares pointers, not keys: a re-sort has to move the existing widget. Rebuilding it
        // would give the same key but leave other holders of the row with a stale pointer.
        QCOMPARE(f.list()->itemFor(2, 0), bob);
    }

    void joinsBeforePresenceBuildTheRowsOnce()
    {
        // The second argument keeps the presence incomplete. Until completePresence() runs,
        // arrivals neither add rows nor report a count; afterwards all of them appear at once,
        // already sorted, with amy (3) before bob (2).
        f.join(0, false);
        QSignalSpy counts(f.list(), &userlistwidget::userCountChange);
        f.userIn(new ListUser(2, "bob"));
        f.userIn(new ListUser(3, "amy"));
        QCOMPARE(f.list()->rowKeys(), QStringList{"1:0"});
        QVERIFY(counts.isEmpty());
        f.completePresence();
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "3:0", "2:0"}));
        QCOMPARE(counts.takeLast().at(0).toInt(), 3);
    }

    void joinsAfterPresenceSortOnceAfterTheBurst()
    {
        f.join();
        QSignalSpy counts(f.list(), &userlistwidget::userCountChange);
        // All three arrivals are reported from within one callback, so no event is handled between
        // them. That is the burst which should end in a single sort.
        f.engine->fire([&](IClientListener* l) {
            for (int id = 2; id <= 4; ++id) {
                f.engine->users.add(new ListUser(id, id == 3 ? "amy" : "zoe"));
                l->OnUserIn(id);
            }
        });
        // Handling the arrivals themselves leaves the list alone ...
        QCoreApplication::sendPostedEvents(f.session(), QEvent::MetaCall);
        QCOMPARE(f.list()->rowKeys(), QStringList{"1:0"});
        // The count is reported for each arrival straight away, even though the rows are not there
        // yet.
        QCOMPARE(counts.size(), 3);
        // ... until the one sort that was asked for runs.
        f.settle();
        // Users 2 and 4 are both called "zoe", so their ids settle the order, while amy (3) moves
        // ahead of them.
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "3:0", "2:0", "4:0"}));
    }

    void oneRowPerEnabledCamera()
    {
        f.join();
        auto* user = new ListUser(2, "bob");
        // Camera 1 is the default although it stands second in the array, which shows that the
        // leading row is chosen by the default flag and not by position.
        TLVariant cameras(TLVariantType_Array);
        cameras[0u] = camera(0, "Front", false, true);
        cameras[1u] = camera(1, "Side", true, true);
        cameras[2u] = camera(2, "Top", false, true);
        user->SetProperty("m_MutliCamera", cameras);
        f.userIn(user);
        // The default camera's row comes first and carries the user's name.
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "2:1", "2:0", "2:2"}));
        QCOMPARE(f.list()->itemFor(2, 1)->name(), QStringLiteral("bob"));
        QCOMPARE(f.list()->itemFor(2, 0)->name(), QStringLiteral("Front"));
        QCOMPARE(f.list()->itemFor(2, 0)->shownRole(), 3);
        QCOMPARE(f.list()->itemFor(2, 0)->identityPictureName(), QStringLiteral("#muti_camera"));

        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        // Reuses the array and switches off only camera 2. Its row must go, and the window must be
        // told once, with user 2, camera 2 and false, that this video is no longer wanted.
        cameras[2u] = camera(2, "Top", false, false);
        f.setProperty(2, "m_MutliCamera", cameras);
        emit f.window->sig_OnCameraChange(2);
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "2:1", "2:0"}));
        QVERIFY(!f.list()->itemFor(2, 2));
        QCOMPARE(control.size(), 1);
        QCOMPARE(control.at(0), QVariantList({2, 2, false}));
    }

    // Another participant's camera list, as their client sets it on
    // themselves: whatever it holds, they keep one main row under their
    // name, the list stays whole when the next person arrives, and at
    // most MaxCameras cameras get rows.
    void camerasAnnouncedByAPeer_data()
    {
        QTest::addColumn<QString>("cameras");
        QTest::addColumn<QStringList>("rows");
        // The first arg() call fills both %1 places with the index, and the second fills %2 and %3
        // together. For example, entry(1, true, false) gives index 1, name "c1", default true and
        // enabled false.
        const auto entry = [](int index, bool isDefault, bool enabled) {
            return QStringLiteral(R"({"m_CameraIndex":%1,"m_CameraName":"c%1","m_DefaultCamera":%2,"m_CameraEnable":%3})")
                .arg(index)
                .arg(isDefault ? "true" : "false", enabled ? "true" : "false");
        };
        // With no default flagged, camera 0 becomes the main row even though it is off, because
        // the person must keep one row. Camera 2 is off too and gets none.
        QTest::newRow("no default, first camera off")
            << "[" + entry(0, false, false) + "," + entry(1, false, true) + "," + entry(2, false, false) + "]"
            << QStringList({"1:0", "2:0", "2:1", "3:0"});
        QTest::newRow("no default, all on")
            << "[" + entry(0, false, true) + "," + entry(1, false, true) + "]"
            << QStringList({"1:0", "2:0", "2:1", "3:0"});
        // Cameras 1 and 2 both claim to be the default. The first of them wins and leads, and the
        // rest follow by index.
        QTest::newRow("several defaults")
            << "[" + entry(0, false, true) + "," + entry(1, true, true) + "," + entry(2, true, true) + "]"
            << QStringList({"1:0", "2:1", "2:0", "2:2", "3:0"});
        QTest::newRow("one index twice") << "[" + entry(0, false, true) + "," + entry(0, true, false) + "]"
                                         << QStringList({"1:0", "2:0", "3:0"});
        // 4294967295 is the largest unsigned 32-bit value and would read as -1 in a signed int.
        // The entry is dropped and the valid camera 0 stays.
        QTest::newRow("index out of range")
            << "[" + entry(0, true, true) + R"(,{"m_CameraIndex":4294967295,"m_CameraEnable":true}])"
            << QStringList({"1:0", "2:0", "3:0"});
        // When no entry is usable, the list falls back to a single main row with index 0, as it
        // does for an empty list or for text in place of one.
        QTest::newRow("negative index")
            << "[" + entry(-1, false, true) + "]" << QStringList({"1:0", "2:0", "3:0"});
        QTest::newRow("entries that are no records") << R"([1,true,"text",null,[]])"
                                                     << QStringList({"1:0", "2:0", "3:0"});
        QTest::newRow("text in place of the list") << R"("cameras")" << QStringList({"1:0", "2:0", "3:0"});
        QTest::newRow("empty list") << "[]" << QStringList({"1:0", "2:0", "3:0"});
        QStringList many;
        QStringList manyRows{"1:0"};
        // Announces 40 cameras but expects rows only for the indexes below MaxCameras, followed by
        // the next person's row, which proves the list goes on correctly after the cut.
        for (int i = 0; i < 40; ++i) {
            many << entry(i, false, true);
            if (i < MaxCameras)
                manyRows << QStringLiteral("2:%1").arg(i);
        }
        manyRows << "3:0";
        QTest::newRow("more cameras than read") << "[" + many.join(',') + "]" << manyRows;
    }

    void camerasAnnouncedByAPeer()
    {
        QFETCH(QString, cameras);
        QFETCH(QStringList, rows);
        f.join();
        f.userIn(new ListUser(2, "bob"));
        TLVariant properties;
        unsigned position = 0;
        const QByteArray text = "{\"m_MutliCamera\":" + cameras.toUtf8() + "}";
        // Goes through the JSON parser rather than building the variant in code, so that malformed
        // shapes such as text, null or oversized numbers arrive as a peer could send them.
        QVERIFY(TLVariant::DeserializeFromJSON(TLString(text.constData(), text.size()), properties, position));
        f.engine->fire([&](IClientListener* l) { l->OnUserPropertyChange(2, properties); });
        f.settle();
        // A further arrival makes the list work with the odd camera data once more; its row "3:0"
        // must come last in each data set.
        f.userIn(new ListUser(3, "carl"));
        f.settle();
        QCOMPARE(f.list()->rowKeys(), rows);
        // Takes the camera index from the expected key, so "2:1" looks up camera 1. Whichever
        // camera leads must carry the person's name and not the camera's.
        QCOMPARE(f.list()->itemFor(2, rows[1].section(':', 1).toInt())->name(), QStringLiteral("bob"));
    }

    void searchIsCaseSensitive()
    {
        f.join();
        f.userIn(new ListUser(2, "Bob"));
        f.userIn(new ListUser(3, "bob"));
        f.userIn(new ListUser(4, "Bobby"));
        f.list()->searchEdit()->setText(QStringLiteral("Bo"));
        // isHidden() reads the widget's own flag, so the check holds even when the window is not
        // on screen, where isVisible() would be false for both lists.
        QVERIFY(f.list()->mainList()->isHidden());
        QVERIFY(!f.list()->searchList()->isHidden());
        QCOMPARE(keysOf(f.list()->searchList()), QStringList({"2:0", "4:0"}));
        f.list()->searchEdit()->clear();
        QVERIFY(!f.list()->mainList()->isHidden());
        QVERIFY(f.list()->searchList()->isHidden());
    }

    void pickLists_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        // The telephone user (5) joins speaking.
        QTest::newRow("everyone") << 0 << QStringList({"1:0", "5:0", "2:0", "3:0", "4:0", "2000000001:0"});
        // Drops only bea (3), who was created without a camera. The own row stays although its
        // video is off, and so does the stream.
        QTest::newRow("with camera") << 32 << QStringList({"1:0", "5:0", "2:0", "4:0", "2000000001:0"});
        // Also drops amy (2) with type 0 and dan (5) with type 4, leaving cid, whose type is 2.
        QTest::newRow("camera, no computer or phone") << 63 << QStringList({"1:0", "4:0", "2000000001:0"});
    }

    void pickLists()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        ownVideoOff();
        f.userIn(new ListUser(2, "amy", 0, 0));
        f.userIn(new ListUser(3, "bea", 0, 1, false));
        f.userIn(new ListUser(4, "cid", 0, 2));
        f.userIn(new ListUser(5, "dan", 0, 4));
        f.stream(2000000001, "stage");
        userlistwidget pick(nullptr, true, mode);
        QTRY_COMPARE(pick.rowKeys(), rows); // rows are built a slice at a time

        // A pick reports the row and opens nothing.
        QSignalSpy picked(&pick, &userlistwidget::sig_selectUser);
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        auto* last = qobject_cast<ListItemWidget*>(pick.mainList()->item(pick.mainList()->count() - 1));
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0), QVariantList({2000000001, 0}));
        QVERIFY(control.isEmpty());
        QVERIFY(!last->buildContextMenu());
        // Clearing a pick list leaves the meeting's id list alone.
        const std::vector<int> ids = getUserIdList();
        pick.clearUserlistWidget();
        QCOMPARE(getUserIdList(), ids);
    }

    void leavingInviteeBringsThePlaceholderBack()
    {
        f.join();
        f.invite(7, "gus (not joined)");
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "-7:0"}));
        // The last argument, 7, ties session id 8 to the invitation. The invited name differs from
        // "gus", so the placeholder -7 cannot have been matched by name. When 8 leaves, the
        // invitation still stands and -7 returns.
        f.userIn(new ListUser(8, "gus", 0, 1, true, true, 7));
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "8:0"}));
        f.userOut(8);
        QCOMPARE(f.list()->rowKeys(), QStringList({"1:0", "-7:0"}));
    }

    void countsAndClearing()
    {
        f.join();
        QSignalSpy counts(f.list(), &userlistwidget::userCountChange);
        f.userIn(new ListUser(2, "amy"));
        f.userIn(new ListUser(3, "bea"));
        f.userOut(2);
        // One report per change, the own user included: 2, 3, and then 2 again after amy has left.
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts.at(1).at(0).toInt(), 3);
        QCOMPARE(counts.at(2).at(0).toInt(), 2);
        QCOMPARE(f.window->getMenuArea()->userCount(), 2);
        emit f.window->sig_clearData();
        QCOMPARE(f.list()->rowKeys(), QStringList());
        QCOMPARE(counts.last().at(0).toInt(), 0);
        QVERIFY(getUserIdList().empty());
    }

    void replyMarks()
    {
        launchParams().hideme = true;
        f.join();
        f.userIn(new ListUser(2, "amy", 0, 1, true, true, 42));
        // The reply names students by the id given last to ListUser, here 42, and not by the
        // session id 2. It lists 42 twice on purpose: the kept list holds it once, in order of
        // first appearance.
        emit f.webApi->sig_GetReplyStudents({42, launchParams().thirdid, 42});
        QCOMPARE(f.list()->markedStudents(), QList<int>({42, launchParams().thirdid}));
        QVERIFY(f.list()->itemFor(2, 0)->isMarked());
        QCOMPARE(f.list()->itemFor(2, 0)->markPictureName(), QStringLiteral("#userlist_sign-2"));
        // The own row keeps the plain mark while the launch hides the user.
        QCOMPARE(f.list()->itemFor(1, 0)->markPictureName(), QStringLiteral("#userlist_sign-1"));
    }

private:
    // The flag has to be set before joining, since the own user enters the meeting during join().
    void ownVideoOff()
    {
        f.ownVideo = false;
        f.join();
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestAttendeeList>(argc, argv);
}

#include "tst_attendeelist.moc"
