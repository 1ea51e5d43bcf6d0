/*
 * Checks TLString as a counted, shared text buffer: which operations share it, which make a new
 * one, and when a share is given back. Sharing is proved by comparing buffer addresses, and the
 * number of owners by reading the count out of the object's raw bytes. Other tests cover the
 * difference between the stored length and the text up to the first NUL, which is all that
 * equality looks at. The last test copies and releases one string on eight threads and expects the
 * count to come out exact.
 */
#include "TLString.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The field order of TLString is part of the engine interface; reading the
// count through it is the only way to see that copies are counted exactly.
struct TLStringLayout
{
    char* text;
    unsigned int length;
    // One count per buffer: all strings that share the text point to the same int.
    int* count;
};

int countOf(const TLString& s)
{
    // The assert notices a changed size but not two swapped fields, so the struct above has to be
    // kept in step by hand. memcpy reads the fields without breaking the aliasing rules.
    static_assert(sizeof(TLString) == sizeof(TLStringLayout), "TLString layout changed");
    TLStringLayout layout;
    std::memcpy(&layout, &s, sizeof layout);
    return __atomic_load_n(layout.count, __ATOMIC_SEQ_CST);
}

// Passes the size along, so bytes after an inner NUL reach the string as well.
TLString bytes(const QByteArray& b)
{
    return TLString(b.constData(), b.size());
}

} // namespace

class TestTLString : public QObject
{
    Q_OBJECT

private slots:
    void emptyStringHasABuffer();
    void embeddedNulKeepsLengthAndBytes();
    void equality_data();
    void equality();
    void copiesShareUntilReassigned();
    void copyOutlivesOriginal();
    void selfAssignmentKeepsText();
    void negativeLengthGivesEmpty();
    void heapCounters();
    void copiesReleasedOnManyThreads();
};

void TestTLString::emptyStringHasABuffer()
{
    TLString s;
    QCOMPARE(s.length(), 0u);
    QVERIFY(s.c_str() != nullptr);
    QCOMPARE(s.c_str()[0], '\0');

    // A null source with length 0 still gives a readable buffer holding just the terminator.
    TLString fromNull(nullptr, 0);
    QCOMPARE(fromNull.length(), 0u);
    QVERIFY(fromNull.c_str() != nullptr);
    QCOMPARE(fromNull.c_str()[0], '\0');
}

void TestTLString::embeddedNulKeepsLengthAndBytes()
{
    const char data[] = {'a', 'b', '\0', 'c', 'd'};
    TLString s(data, 5);
    QCOMPARE(s.length(), 5u);
    QCOMPARE(std::strlen(s.c_str()), size_t(2));
    // Six bytes for a length of 5: the last one is the terminator behind the text.
    QCOMPARE(std::memcmp(s.c_str(), "ab\0cd\0", 6), 0);
}

void TestTLString::equality_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("same text") << QByteArray("meeting") << QByteArray("meeting") << true;
    QTest::newRow("prefix") << QByteArray("ab") << QByteArray("abc") << false;
    QTest::newRow("last byte differs") << QByteArray("abc") << QByteArray("abd") << false;
    QTest::newRow("empty vs text") << QByteArray() << QByteArray("a") << false;
    // Lengths 5 and 2, yet equal: the comparison stops at the first NUL and ignores the length.
    QTest::newRow("NUL inside equals prefix") << QByteArray("ab\0cd", 5) << QByteArray("ab") << true;
    QTest::newRow("differ only after NUL") << QByteArray("ab\0cd", 5) << QByteArray("ab\0xy", 5) << true;
    QTest::newRow("high bytes") << QByteArray("\xe4\xbc\x9a") << QByteArray("\xe4\xbc\x9b") << false;
}

void TestTLString::equality()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    const TLString sa = bytes(a);
    const TLString sb = bytes(b);
    QCOMPARE(sa == sb, equal);
    // Both orders are tried, so a comparison that looks at only one side's length would be
    // noticed.
    QCOMPARE(sb == sa, equal);
    QCOMPARE(sa != sb, !equal);
}

void TestTLString::copiesShareUntilReassigned()
{
    TLString a("first", 5);
    TLString b;
    b = a;
    QCOMPARE(b.c_str(), a.c_str());
    QCOMPARE(countOf(a), 2);

    TLString c(b);
    QCOMPARE(c.c_str(), a.c_str());
    QCOMPARE(countOf(a), 3);

    const char* shared = a.c_str();
    // b gives up its share, so the count of the old buffer drops from 3 to 2, while b gets a
    // buffer of its own with count 1.
    b = "second";
    QCOMPARE(a.c_str(), shared);
    QCOMPARE(QByteArray(a.c_str()), QByteArray("first"));
    QVERIFY(b.c_str() != shared);
    QCOMPARE(QByteArray(b.c_str()), QByteArray("second"));
    QCOMPARE(b.length(), 6u);
    QCOMPARE(countOf(a), 2);
    QCOMPARE(countOf(b), 1);
}

void TestTLString::copyOutlivesOriginal()
{
    auto* original = new TLString("engine", 6);
    TLString copy(*original);
    // Takes the count from 2 back to 1; the buffer must stay until the last owner goes.
    delete original;
    QCOMPARE(countOf(copy), 1);
    QCOMPARE(QByteArray(copy.c_str(), int(copy.length())), QByteArray("engine"));
}

void TestTLString::selfAssignmentKeepsText()
{
    TLString s("same", 4);
    const char* before = s.c_str();
    TLString& self = s;
    s = self;
    QCOMPARE(s.c_str(), before);
    QCOMPARE(countOf(s), 1);

    TLString copy(s);
    // Two objects but one buffer: the net count stays 2, and the text must survive the exchange.
    s = copy;
    QCOMPARE(s.c_str(), before);
    QCOMPARE(countOf(s), 2);

    TLString alone("own text", 8);
    // The source points into the buffer being replaced, so the text has to be copied before the
    // old buffer is released.
    alone = alone.c_str();
    QCOMPARE(QByteArray(alone.c_str()), QByteArray("own text"));
    QCOMPARE(alone.length(), 8u);
}

void TestTLString::negativeLengthGivesEmpty()
{
    TLString s("abc", -1);
    QCOMPARE(s.length(), 0u);
    QCOMPARE(s.c_str()[0], '\0');
}

void TestTLString::heapCounters()
{
    // new_int() and del_int() form a pair: a cell from the first is given back through the second.
    int* cell = new_int(7);
    QVERIFY(cell != nullptr);
    QCOMPARE(*cell, 7);
    del_int(cell);
}

void TestTLString::copiesReleasedOnManyThreads()
{
    const int threadCount = 8;
    const int copiesPerThread = 20000;
    const TLString shared("shared by every thread", 22);

    // Every thread starts with copies made here and makes more of its own;
    // all of them copy and release at the same time.
    std::vector<std::vector<TLString>> handed(threadCount);
    for (auto& copies : handed)
        copies.assign(copiesPerThread, shared);
    // The original plus 8 * 20000 copies makes 160001 owners.
    QCOMPARE(countOf(shared), 1 + threadCount * copiesPerThread);

    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            // Holds each thread until all eight are running, so that their copying and releasing
            // overlap.
            while (ready.load() < threadCount) {
            }
            std::vector<TLString> own;
            // Room for all copies up front, so push_back() never has to move strings already
            // stored.
            own.reserve(copiesPerThread);
            for (int i = 0; i < copiesPerThread; ++i) {
                own.push_back(shared);
                // Thread t touches only handed[t], so the vectors need no lock. The buffer's count
                // is what the threads share.
                handed[t].pop_back();
            }
            own.clear();
        });
    }
    for (auto& th : threads)
        th.join();

    // Read after all joins, when only the original is left. A lost decrement would leave more than
    // 1, and a lost increment could free the text too early.
    QCOMPARE(countOf(shared), 1);
    QCOMPARE(QByteArray(shared.c_str()), QByteArray("shared by every thread"));
}

QTEST_GUILESS_MAIN(TestTLString)
#include "tst_tlstring.moc"
