// The meeting server's store of room messages on its own: lookup by key,
// replay in publish order, the byte count and the cap.

#include <QtTest>

#include "RoomStore.h"

namespace {

// Leaves the key to the store: with an empty msgId the message is found under its name, otherwise
// under msgId. The body is bodyBytes copies of one byte, since the tests look at its length and
// cost and not at its content.
RoomStore::Message message(const char* name, const char* msgId = "", int bodyBytes = 1)
{
    RoomStore::Message m;
    m.name = name;
    m.msgId = msgId;
    m.body = std::string(static_cast<size_t>(bodyBytes), '\xc0');
    return m;
}

// Joins the keys in the order forEach() visits them, so one string comparison checks both which
// messages are held and their replay order.
QString order(const RoomStore& store)
{
    QStringList keys;
    store.forEach([&keys](const RoomStore::Message& m) { keys << QString::fromStdString(m.key()); });
    return keys.join(QLatin1Char(' '));
}

// Recomputes the total from the messages actually held. Comparing it with bytes() catches a
// running count that drifts when a message is replaced, taken or dropped.
int64_t sumOfCosts(const RoomStore& store)
{
    int64_t sum = 0;
    store.forEach([&sum](const RoomStore::Message& m) { sum += RoomStore::costOf(m); });
    return sum;
}

} // namespace

class tst_RoomStore : public QObject
{
    Q_OBJECT

private slots:
    void keysReplayAndReplacement();
    void overTheCapTheOldestNonModeGoFirst_data();
    void overTheCapTheOldestNonModeGoFirst();
    void manySmallMessagesCountToo();
};

void tst_RoomStore::keysReplayAndReplacement()
{
    RoomStore store;
    store.put(message("DataCurSel"));
    store.put(message("RequestSpeak", "RequestSpeak7"));
    store.put(message("LockRoom", "LockRoom"));
    QCOMPARE(order(store), QStringLiteral("DataCurSel RequestSpeak7 LockRoom"));
    QVERIFY(store.find("RequestSpeak7"));
    // The key is the id here, so the plain name finds nothing although a message of that name is
    // stored.
    QVERIFY(!store.find("RequestSpeak"));

    // A re-publish replaces the earlier message and moves to the end.
    RoomStore::Message again = message("DataCurSel", "", 5);
    store.put(again);
    QCOMPARE(order(store), QStringLiteral("RequestSpeak7 LockRoom DataCurSel"));
    QCOMPARE(store.find("DataCurSel")->body.size(), size_t(5));
    QCOMPARE(store.countNamed("DataCurSel"), 1);
    QCOMPARE(store.bytes(), sumOfCosts(store));

    RoomStore::Message gone;
    QVERIFY(store.take("LockRoom", &gone));
    QCOMPARE(gone.name, std::string("LockRoom"));
    // The out parameter may be left off, and taking a key that has already gone returns false.
    QVERIFY(!store.take("LockRoom"));
    QCOMPARE(store.countNamed("LockRoom"), 0);
    QCOMPARE(order(store), QStringLiteral("RequestSpeak7 DataCurSel"));
    QCOMPARE(store.bytes(), sumOfCosts(store));

    store.clear();
    QCOMPARE(store.size(), 0);
    QCOMPARE(store.bytes(), int64_t(0));
}

void tst_RoomStore::overTheCapTheOldestNonModeGoFirst_data()
{
    QTest::addColumn<QStringList>("published"); // "name" or "name:id", 100 body bytes each
    QTest::addColumn<int>("capEntries");        // the cap, in entries of that size (and a little)
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("dropped");

    QTest::newRow("under the cap") << QStringList {"a:1", "b:2"} << 2 << "1 2" << 0;
    QTest::newRow("oldest goes") << QStringList {"a:1", "b:2", "c:3"} << 2 << "2 3" << 1;
    // Room for three: b:2 is the fourth entry and pushes out a:1, then c:3 pushes out b:2.
    // LockRoom is older than both but is passed over.
    QTest::newRow("modes stay") << QStringList {"LockRoom", "a:1", "SpeakMode", "b:2", "c:3"} << 3
                                << "LockRoom SpeakMode 3" << 2;
    QTest::newRow("requests and the chair stay")
        << QStringList {"RequestSpeak:RequestSpeak5", "ChairmanChange", "a:1", "b:2"} << 3
        << "RequestSpeak5 ChairmanChange 2" << 1;
    // Both modes stay although the cap is meant for one entry. When a:1 arrives it is the one
    // message that may go, so the newcomer itself is dropped.
    QTest::newRow("only modes left") << QStringList {"LockRoom", "SpeakMode", "a:1"} << 1 << "LockRoom SpeakMode" << 1;
    // The second a:1 moves behind b:2 without counting as a drop, so c:3 pushes out b:2.
    QTest::newRow("re-publish refreshes its age") << QStringList {"a:1", "b:2", "a:1", "c:3"} << 2 << "1 3" << 1;
}

void tst_RoomStore::overTheCapTheOldestNonModeGoFirst()
{
    QFETCH(QStringList, published);
    QFETCH(int, capEntries);
    QFETCH(QString, kept);
    QFETCH(int, dropped);

    const int64_t entry = RoomStore::costOf(message("a", "1", 100));
    // The extra bytes must stay below the cost of one entry, or one more message would fit and the
    // expected drops would shift.
    RoomStore store(entry * capEntries + 100); // room for the longer names of the modes
    int total = 0;
    for (const QString& p : published) {
        const QByteArray name = p.section(QLatin1Char(':'), 0, 0).toLatin1();
        // Without a colon this section is empty, so the message is keyed by its name.
        const QByteArray id = p.section(QLatin1Char(':'), 1).toLatin1();
        // put() returns how many messages it dropped, which are summed over the whole row.
        total += store.put(message(name.constData(), id.constData(), 100));
    }
    QCOMPARE(order(store), kept);
    QCOMPARE(total, dropped);
    QCOMPARE(store.bytes(), sumOfCosts(store));
}

void tst_RoomStore::manySmallMessagesCountToo()
{
    // Tiny bodies under new ids: the entries themselves fill the cap.
    RoomStore store(1024 * 1024);
    for (int i = 0; i < 100000; ++i)
        store.put(message("BenchMsg", qPrintable(QString::number(i)), 1));
    QVERIFY(store.bytes() <= store.cap());
    // The bodies add up to 100000 bytes, about a tenth of the cap, so drops can happen only if
    // more than the body is counted.
    QVERIFY(store.size() < 100000);
    QVERIFY(store.find("99999"));
    QVERIFY(!store.find("0"));
    QCOMPARE(store.bytes(), sumOfCosts(store));
}

QTEST_APPLESS_MAIN(tst_RoomStore)
#include "tst_roomstore.moc"
