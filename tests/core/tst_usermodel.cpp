/*
 * Checks the reference counting of SharedRef and the user registry CUserMgrEx built on it. Both
 * are observed through one global counter that goes up whenever a CountedUser is destroyed, so a
 * test can tell the exact step at which the last handle let go. The handle tests come first and
 * use no registry. Most registry tests share the singleton from CUserMgrEx::instance(), which is
 * why init() zeroes the counter before each test and cleanup() empties the registry after it.
 */
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "SharedRef.h"

namespace {

// A placeholder that counts its deletions.
std::atomic<int> deletions{0};

// Destruction is counted in the override, so it is also seen when the object is deleted through a
// handle to a base class. The counter is atomic because one test may drop the last handle on any
// of several threads.
class CountedUser : public CUserEx
{
public:
    explicit CountedUser(int id = 0) { SetUserId(id); }
    ~CountedUser() override { ++deletions; }
};

// The user id is the negated web id, so placeholder(500, "Ann") is found in the registry under
// -500 while its third id stays 500. The object comes back without an owner; the tests pass it
// straight to addUser().
CUserEx* placeholder(int webId, const char* name)
{
    auto* user = new CountedUser(-webId);
    user->SetType(20);
    user->SetThirdId(webId);
    user->SetName(name);
    return user;
}

} // namespace

class TestUserModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyHandlesOwnNothing();
    void lastOfThreeCopiesDeletesOnce();
    void selfAndSameObjectAssignmentKeepCount();
    void assignObjectReplacesAndReleases();
    void baseHandleSharesCount();
    void copiesAcrossThreadsDeleteExactlyOnce();

    void userExDefaults();
    void freshRegistryIsEmpty();
    void addUserReplacesSameId();
    void addSameObjectTwiceKeepsIt();
    void placeholderKeyDoesNotFollowIdChange();
    void streamUser();
    void clearReleasesEntries();
};

void TestUserModel::init()
{
    deletions = 0;
}

// The deletions this causes do not disturb the next test, as init() sets the counter back to 0
// first.
void TestUserModel::cleanup()
{
    CUserMgrEx::instance()->clear();
}

void TestUserModel::emptyHandlesOwnNothing()
{
    SharedRef<CUserEx> empty;
    SharedRef<CUserEx> copy(empty);
    SharedRef<CUserEx> assigned;
    assigned = empty;
    // The cast gives the null a type, so this exercises the assignment from a raw pointer and not
    // the one from another handle.
    assigned = static_cast<CUserEx*>(nullptr);
    for (const SharedRef<CUserEx>* h : {&empty, &copy, &assigned}) {
        QVERIFY(h->isNull());
        QVERIFY(!*h);
        QCOMPARE(h->useCount(), 0);
    }
    // Size of the handle is the three words the engine passes around.
    QCOMPARE(sizeof(SharedRef<CUser>), 3 * sizeof(void*));
}

void TestUserModel::lastOfThreeCopiesDeletesOnce()
{
    // The handles live on the heap so that each can be destroyed at a chosen moment. The count
    // goes 3, 2 after the first delete, 1 after release(), and 0 when the third goes, which is the
    // only step that deletes the user.
    auto* first = new SharedRef<CUserEx>(new CountedUser(1));
    QCOMPARE(first->useCount(), 1);
    auto* second = new SharedRef<CUserEx>(*first);
    auto* third = new SharedRef<CUserEx>();
    *third = *second;
    QCOMPARE(third->useCount(), 3);
    QCOMPARE(first->get(), third->get());

    delete first;
    QCOMPARE(deletions.load(), 0);
    second->release();
    QVERIFY(second->isNull());
    QCOMPARE(deletions.load(), 0);
    QCOMPARE(third->useCount(), 1);
    QCOMPARE((*third)->GetUserId(), 1);
    delete third;
    QCOMPARE(deletions.load(), 1);
    // This handle was released before, so its destructor must not count down a second time.
    delete second;
    QCOMPARE(deletions.load(), 1);
}

void TestUserModel::selfAndSameObjectAssignmentKeepCount()
{
    // The raw pointer is kept for the last assignment, where a handle is given the object it
    // already holds.
    CUserEx* user = new CountedUser(2);
    SharedRef<CUserEx> a(user);
    SharedRef<CUserEx> b(a);
    SharedRef<CUserEx>& alias = a;
    a = alias;
    QCOMPARE(a.useCount(), 2);
    a = b;
    QCOMPARE(a.useCount(), 2);
    a = user; // the very object it holds: no second count
    QCOMPARE(a.useCount(), 2);
    QCOMPARE(b.useCount(), 2);
    QCOMPARE(deletions.load(), 0);
}

void TestUserModel::assignObjectReplacesAndReleases()
{
    // User 3 has two handles, so replacing it in one deletes nothing. User 4 has one and goes at
    // once; user 3 follows when keeper is assigned, which makes two deletions and leaves user 5
    // with both handles.
    SharedRef<CUserEx> a(new CountedUser(3));
    SharedRef<CUserEx> keeper(a);
    a = new CountedUser(4);
    QCOMPARE(a.useCount(), 1);
    QCOMPARE(keeper.useCount(), 1);
    QCOMPARE(deletions.load(), 0);
    a = new CountedUser(5); // the user of id 4 had no other handle
    QCOMPARE(deletions.load(), 1);
    keeper = a;
    QCOMPARE(deletions.load(), 2);
    QCOMPARE(a.useCount(), 2);
    QCOMPARE(keeper->GetUserId(), 5);
}

void TestUserModel::baseHandleSharesCount()
{
    SharedRef<CUserEx> derived(new CountedUser(6));
    {
        SharedRef<CUser> base = derived;
        QCOMPARE(derived.useCount(), 2);
        QCOMPARE(base->GetUserId(), 6);
        // From here the base handle is the only owner, and the user has to survive until the block
        // ends.
        derived.release();
        QCOMPARE(deletions.load(), 0);
    }
    // Deleted through CUser's virtual destructor.
    QCOMPARE(deletions.load(), 1);
}

void TestUserModel::copiesAcrossThreadsDeleteExactlyOnce()
{
    const int threads = 4;
    const int rounds = 20000;
    for (int trial = 0; trial < 20; ++trial) {
        SharedRef<CUser>* origin = new SharedRef<CUser>(new CountedUser(trial));
        std::atomic<bool> go{false};
        std::vector<std::thread> pool;
        // Each thread gets a seed of its own, so no two threads touch the same handle; what they
        // share is the count behind the handles. With origin that makes five references.
        std::vector<SharedRef<CUser>> seeds(threads, *origin);
        for (int t = 0; t < threads; ++t) {
            // The index is captured by value because the loop changes it while the threads already
            // run.
            pool.emplace_back([&, t] {
                // Spinning on the flag lets the threads start their rounds nearly together, which
                // makes collisions on the count likely.
                while (!go) {
                }
                SharedRef<CUser> mine = seeds[t];
                for (int i = 0; i < rounds; ++i) {
                    SharedRef<CUser> copy(mine);
                    SharedRef<CUser> other;
                    other = copy;
                }
                // The local handle outlives this release, so the thread's last reference goes at
                // the end of the lambda and the threads compete to be the one that deletes.
                seeds[t].release();
            });
        }
        delete origin; // the threads' copies keep the user alive
        go = true;
        for (auto& thread : pool)
            thread.join();
        // One deletion per trial: a lost decrement would leave the total short, a double one would
        // push it over.
        QCOMPARE(deletions.load(), trial + 1);
    }
}

void TestUserModel::userExDefaults()
{
    CUserEx user;
    QCOMPARE(user.GetType(), 1);
    QCOMPARE(user.GetUserId(), 0);
    QCOMPARE(user.GetThirdId(), 0);
    QCOMPARE(user.GetRole(), 0);
    QVERIFY(!user.IsChairman());
    QVERIFY(!user.HasVideo());
    QVERIFY(!user.HasAudio());
    QVERIFY(!user.IsVideoOpened());
    QCOMPARE(QByteArray(user.GetName()), QByteArray());
    QCOMPARE(QByteArray(user.GetSecondText()), QByteArray());
    QCOMPARE(QByteArray(user.GetReserved20(1)), QByteArray());

    // Placeholders carry no properties.
    user.SetProperty("m_HideSelf", TLVariant(true));
    // Setting the property has no effect, so reading it back gives the null variant.
    TLVariant value = user.GetProperty("m_HideSelf");
    QVERIFY(value == TLVariantType_Null);
}

void TestUserModel::freshRegistryIsEmpty()
{
    // A registry of its own, separate from the singleton that the other tests fill.
    CUserMgrEx registry;
    QCOMPARE(registry.GetUserCount(), 0);
    QVERIFY(registry.GetUser(1).isNull());
    QVERIFY(registry.findUserById(0).isNull());
    QVERIFY(CUserMgrEx::instance() == CUserMgrEx::instance());
}

void TestUserModel::addUserReplacesSameId()
{
    CUserMgrEx* registry = CUserMgrEx::instance();
    registry->addUser(placeholder(500, "Ann"));
    // This extra handle keeps Ann alive when Bob takes over the key, so the counter moves only
    // when it is released.
    SharedRef<CUserEx> held = registry->getUserByKey(-500);
    registry->addUser(placeholder(500, "Bob"));
    QCOMPARE(registry->GetUserCount(), 1);
    QCOMPARE(QByteArray(registry->getUserByKey(-500)->GetName()), QByteArray("Bob"));
    // The replaced user lives on while someone still holds it.
    QCOMPARE(deletions.load(), 0);
    QCOMPARE(QByteArray(held->GetName()), QByteArray("Ann"));
    held.release();
    QCOMPARE(deletions.load(), 1);

    registry->addUser(placeholder(500, "Cid")); // nobody else holds Bob
    QCOMPARE(deletions.load(), 2);
    registry->addUser(nullptr);
    QCOMPARE(registry->GetUserCount(), 1);
}

void TestUserModel::addSameObjectTwiceKeepsIt()
{
    CUserMgrEx* registry = CUserMgrEx::instance();
    CUserEx* user = placeholder(7, "Dee");
    // The second call replaces the entry with the very same object; letting go of the old entry
    // must not delete what the new one points to.
    registry->addUser(user);
    registry->addUser(user);
    QCOMPARE(deletions.load(), 0);
    QCOMPARE(registry->getUserByKey(-7).useCount(), 2); // the entry and this copy
    QCOMPARE(registry->getUserByKey(-7).get(), user);
}

// Two kinds of lookup are told apart. getUserByKey() and GetUser() use the key from the time of
// adding, still -500 here, while findUserById() goes by the user's present id, now 42. Eve, whose
// id did not change, is found both ways under -600.
void TestUserModel::placeholderKeyDoesNotFollowIdChange()
{
    CUserMgrEx* registry = CUserMgrEx::instance();
    registry->addUser(placeholder(500, "Ann"));
    registry->addUser(placeholder(600, "Eve"));
    registry->getUserByKey(-500)->SetUserId(42);

    QVERIFY(!registry->getUserByKey(-500).isNull());
    SharedRef<CUser> asUser = registry->GetUser(-500);
    QVERIFY(!asUser.isNull());
    QCOMPARE(asUser->GetUserId(), 42);
    QCOMPARE(asUser->GetThirdId(), 500);
    QCOMPARE(asUser->GetType(), 20);
    QCOMPARE(registry->findUserById(42).get(), registry->getUserByKey(-500).get());
    QVERIFY(registry->findUserById(-500).isNull());
    QCOMPARE(registry->findUserById(-600).get(), registry->getUserByKey(-600).get());
    QVERIFY(registry->getUserByKey(42).isNull());
}

void TestUserModel::streamUser()
{
    CUserMgrEx* registry = CUserMgrEx::instance();
    // A stream user is filed under its positive id, which still fits a 32-bit int.
    auto* stream = new CountedUser(2000000005);
    stream->SetType(21);
    stream->SetName("Hall camera");
    stream->SetVideoFlag(true);
    registry->addUser(stream);

    SharedRef<CUser> user = registry->GetUser(2000000005);
    QVERIFY(!user.isNull());
    QCOMPARE(user->GetType(), 21);
    QVERIFY(user->HasVideo());
    QCOMPARE(QByteArray(user->GetName()), QByteArray("Hall camera"));

    SharedRef<CUserEx> ex = registry->getUserByKey(2000000005);
    QVERIFY(!ex->IsVideoOpened());
    ex->SetVideoOpened(true);
    // The flag is read through a fresh handle, which shows that lookups lead to the stored object
    // and not to a copy.
    QVERIFY(registry->getUserByKey(2000000005)->IsVideoOpened());
}

void TestUserModel::clearReleasesEntries()
{
    CUserMgrEx* registry = CUserMgrEx::instance();
    registry->addUser(placeholder(1, "a"));
    registry->addUser(placeholder(2, "b"));
    SharedRef<CUser> kept = registry->GetUser(-2);
    registry->clear();
    QCOMPARE(registry->GetUserCount(), 0);
    // Only the user with key -1 is gone; the one with -2 stays usable through the handle taken
    // before, and its release makes the second deletion.
    QCOMPARE(deletions.load(), 1);
    QCOMPARE(kept->GetThirdId(), 2);
    kept.release();
    QCOMPARE(deletions.load(), 2);
}

QTEST_GUILESS_MAIN(TestUserModel)
#include "tst_usermodel.moc"
