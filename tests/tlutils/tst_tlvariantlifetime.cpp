// What a document read from JSON leaves behind: its containers and strings
// are cut from blocks that they share, so every way a part of it can outlive
// the rest (a copied value, a string shared into a TLString, an element
// assigned into another document, a member replaced or reset, a copy
// released on another thread) must keep exactly the memory it uses alive.
// Under AddressSanitizer a wrong lifetime is a use after free; without it the
// heap is churned before each check, so freed memory is reused and shows up
// as wrong text.

#include "TLVariant.h"
#include "stdoutcapture.h"
#include "varianttext.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator takes the place of glibc's (GCC ships no header
// for this part of their interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Reads without the reader's messages on the test's output.
bool read(const QByteArray& text, TLVariant& out)
{
    StdoutCapture quiet;
    unsigned int pos = 0;
    return TLVariant::DeserializeFromJSON(bytes(text), out, pos);
}

// Bytes the heap has handed out and not taken back.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A meeting-like document of about `users` × 300 bytes of text.
QByteArray meetingText(int users, const QByteArray& tag)
{
    QByteArray text = "{\"title\":\"" + tag + " meeting\",\"users\":[";
    for (int i = 0; i < users; ++i) {
        if (i)
            text += ',';
        text += "{\"id\":" + QByteArray::number(100000 + i) + ",\"name\":\"" + tag + " user " + QByteArray::number(i)
                + "\",\"note\":\"line one\\nline \\\"two\\\"\",\"device\":{\"os\":\"Windows 10\",\"ip\":\"192.168.1."
                + QByteArray::number(i % 250) + "\"},\"streams\":[{\"w\":1280,\"h\":720},{\"w\":640,\"h\":360}]}";
    }
    return text + "]}";
}

// Reads and drops documents like the one under test and fills what the heap
// hands out meanwhile, so that memory freed too early is taken by others.
void churnHeap()
{
    for (int i = 0; i < 4; ++i) {
        TLVariant other;
        read(meetingText(200, "churn"), other);
        std::vector<std::string> filler;
        for (int j = 0; j < 2000; ++j)
            filler.emplace_back(24 + j % 200, 'x');
    }
}

} // namespace

class TestTLVariantLifetime : public QObject
{
    Q_OBJECT

private slots:
    void partOutlivesItsDocument_data();
    void partOutlivesItsDocument();
    void copiesReleasedOnOtherThreads();
    void editedDocumentStaysBounded();
    void survivingStringKeepsLittle();
};

void TestTLVariantLifetime::partOutlivesItsDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("inMember");   // read into a member of a longer-lived value
    QTest::addColumn<QByteArray>("path"); // the part that is kept
    QTest::addColumn<QByteArray>("keep"); // copy: a TLVariant copy; string: a TLString; element: an element of another read document
    QTest::addColumn<QByteArray>("edit"); // destroy: the document goes; replace, reset: only the kept part does
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QByteArray>("rest"); // the document afterwards, when it stays

    const QByteArray doc = "{\"a\":{\"name\":\"alpha\",\"list\":[1,\"two\"]},\"b\":\"bee\",\"c\":[\"see\"]}";
    QTest::newRow("copied object, document destroyed")
        << doc << false << QByteArray("a") << QByteArray("copy") << QByteArray("destroy")
        << QByteArray("{\"list\":[1,\"two\"],\"name\":\"alpha\"}") << QByteArray();
    QTest::newRow("shared string, document destroyed")
        << doc << false << QByteArray("b") << QByteArray("string") << QByteArray("destroy") << QByteArray("bee")
        << QByteArray();
    QTest::newRow("shared string, member replaced")
        << doc << false << QByteArray("b") << QByteArray("string") << QByteArray("replace") << QByteArray("bee")
        << QByteArray("{\"a\":{\"list\":[1,\"two\"],\"name\":\"alpha\"},\"b\":0,\"c\":[\"see\"]}");
    QTest::newRow("shared string, member reset")
        << doc << false << QByteArray("a/name") << QByteArray("string") << QByteArray("reset") << QByteArray("alpha")
        << QByteArray("{\"a\":{\"list\":[1,\"two\"],\"name\":null},\"b\":\"bee\",\"c\":[\"see\"]}");
    QTest::newRow("copied object, member reset")
        << doc << false << QByteArray("a") << QByteArray("copy") << QByteArray("reset")
        << QByteArray("{\"list\":[1,\"two\"],\"name\":\"alpha\"}") << QByteArray("{\"a\":null,\"b\":\"bee\",\"c\":[\"see\"]}");
    QTest::newRow("element of another document, document destroyed")
        << doc << false << QByteArray("a/list/#1") << QByteArray("element") << QByteArray("destroy")
        << QByteArray("{\"items\":[\"x\",\"two\"]}") << QByteArray();
    QTest::newRow("element of another document, member replaced")
        << doc << false << QByteArray("c") << QByteArray("element") << QByteArray("replace")
        << QByteArray("{\"items\":[\"x\",[\"see\"]]}")
        << QByteArray("{\"a\":{\"list\":[1,\"two\"],\"name\":\"alpha\"},\"b\":\"bee\",\"c\":0}");
    QTest::newRow("read into a member, which is replaced")
        << doc << true << QByteArray("a/name") << QByteArray("string") << QByteArray("destroy")
        << QByteArray("alpha") << QByteArray();
    QTest::newRow("read into a member, part of it reset")
        << doc << true << QByteArray("a") << QByteArray("copy") << QByteArray("reset")
        << QByteArray("{\"list\":[1,\"two\"],\"name\":\"alpha\"}") << QByteArray("{\"a\":null,\"b\":\"bee\",\"c\":[\"see\"]}");

    const QByteArray escaped = "{\"p\":\"one\\ntwo\",\"q\":\"\\\"quoted\\\" \\\\ and more\",\"r\":\"after\"}";
    QTest::newRow("escaped texts and what follows them")
        << escaped << false << QByteArray() << QByteArray("copy") << QByteArray("destroy")
        << QByteArray("{\"p\":\"one\\ntwo\",\"q\":\"\\\"quoted\\\" \\\\ and more\",\"r\":\"after\"}") << QByteArray();
    QTest::newRow("the first of a repeated key, dropped while reading")
        << QByteArray("{\"k\":\"first\",\"k\":{\"x\":\"second\"},\"z\":\"last\",\"k\":\"third\"}") << false << QByteArray()
        << QByteArray("copy") << QByteArray("destroy") << QByteArray("{\"k\":\"third\",\"z\":\"last\"}") << QByteArray();
    QTest::newRow("what a failed read kept")
        << QByteArray("{\"a\":\"kept\",\"b\":[\"also\",") << false << QByteArray("a") << QByteArray("string")
        << QByteArray("destroy") << QByteArray("kept") << QByteArray();

    const QByteArray longText(6000, 'L');
    QTest::newRow("long text beside short ones")
        << QByteArray("{\"big\":\"" + longText + "\",\"small\":\"s\"}") << false << QByteArray("big")
        << QByteArray("string") << QByteArray("replace") << longText << QByteArray("{\"big\":0,\"small\":\"s\"}");
    QByteArray wide = "[";
    for (int i = 0; i < 300; ++i)
        wide += (i ? ",\"e" : "\"e") + QByteArray::number(i) + '"';
    wide += ']';
    QTest::newRow("large array, one element kept")
        << QByteArray("{\"wide\":" + wide + ",\"z\":\"zed\"}") << false << QByteArray("wide/#299")
        << QByteArray("string") << QByteArray("destroy") << QByteArray("e299") << QByteArray();
}

void TestTLVariantLifetime::partOutlivesItsDocument()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, inMember);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, keep);
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, rest);

    TLVariant outer;
    outer["before"] = TLString("outer", 5);
    TLVariant standalone;
    TLVariant& document = inMember ? outer["doc"] : standalone;
    read(text, document);

    TLVariant copy;
    TLString string;
    TLVariant other;
    if (keep == "copy") {
        copy = at(document, path);
    } else if (keep == "string") {
        string = TLString(at(document, path));
    } else {
        QVERIFY(read("{\"items\":[\"x\"]}", other));
        other["items"][1u] = at(document, path);
    }

    if (edit == "destroy")
        inMember ? void(outer["doc"] = 0) : standalone.Reset();
    else if (edit == "replace")
        at(document, path) = 0;
    else
        at(document, path).Reset();
    churnHeap();

    const auto keptText = [&] {
        if (keep == "copy")
            return json(copy);
        if (keep == "string")
            return toQt(string);
        return json(other);
    };
    QCOMPARE(keptText(), kept);
    if (!rest.isEmpty())
        QCOMPARE(json(document), rest);

    // The rest of the document goes too, the kept part stays.
    inMember ? void(outer["doc"] = 0) : standalone.Reset();
    churnHeap();
    QCOMPARE(keptText(), kept);
    QCOMPARE(json(outer["before"]), QByteArray("\"outer\""));
}

// Documents are read on one thread; their strings and copies of their parts
// are released on others while the documents themselves are destroyed, all
// at once. The shares of the blocks they were read into are counted
// atomically, so the last release frees each block exactly once.
void TestTLVariantLifetime::copiesReleasedOnOtherThreads()
{
    const int threadCount = 4;
    const int documentCount = 24;
    std::vector<TLVariant> documents(documentCount);
    for (int d = 0; d < documentCount; ++d)
        QVERIFY(read(meetingText(40, "doc" + QByteArray::number(d)), documents[d]));

    struct Handed
    {
        std::vector<TLString> names;
        std::vector<TLVariant> users;
        std::vector<TLVariant*> toDestroy;
    };
    std::vector<Handed> handed(threadCount);
    for (int d = 0; d < documentCount; ++d) {
        for (unsigned int u = 0; u < 40; ++u) {
            Handed& h = handed[(d + u) % threadCount];
            h.names.push_back(documents[d]["users"][u]["name"]);
            h.users.push_back(documents[d]["users"][u]);
        }
        handed[d % threadCount].toDestroy.push_back(&documents[d]);
    }

    std::atomic<int> ready{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            Handed& h = handed[t];
            ++ready;
            while (ready.load() < threadCount) {
            }
            for (size_t i = 0; i < h.names.size(); ++i) {
                if (i < h.toDestroy.size())
                    h.toDestroy[i]->Reset();
                TLString again = h.users[i]["name"];
                if (again != h.names[i])
                    ++wrong;
                h.users[i].Reset();
                h.names[i] = TLString();
            }
            for (size_t i = h.names.size(); i < h.toDestroy.size(); ++i)
                h.toDestroy[i]->Reset();
        });
    }
    for (auto& th : threads)
        th.join();
    QCOMPARE(wrong.load(), 0);
    for (TLVariant& d : documents)
        QCOMPARE(_TLVariantType(d), TLVariantType_Null);
}

// A document that lives on while its parts are replaced, reset and read
// anew keeps no more than it holds: nothing new goes into the blocks it was
// read into, and a block goes once nothing in it is left.
void TestTLVariantLifetime::editedDocumentStaysBounded()
{
    const QByteArray text = meetingText(600, "kept");
    // Each user's repeated key drops a value while it is read: that value's
    // share of its block is given back before the block is handed over.
    const QByteArray part = meetingText(20, "part").replace("{\"id\":", "{\"note\":\"dropped\",\"id\":");
    TLVariant warmUp;
    read(text, warmUp);
    warmUp.Reset();

    const size_t start = heapInUse();
    size_t settled = 0;
    {
        TLVariant document;
        QVERIFY(read(text, document));
        std::vector<TLString> recent(8);
        for (unsigned int i = 0; i < 600; ++i) {
            TLVariant& user = document["users"][i];
            recent[i % recent.size()] = TLString(user["name"]);
            user["device"] = TLString("replaced", 8);
            user["streams"].Reset();
            unsigned int pos = 0;
            QVERIFY(TLVariant::DeserializeFromJSON(bytes(part), document["latest"], pos));
            document["log"][i % 16] = document["latest"]["users"][i % 20];
            if (i == 100)
                settled = heapInUse();
        }
        // Every user was edited: what the document read at first and still
        // holds is only the users' ids, names and notes.
        QVERIFY2(heapInUse() <= settled + 256 * 1024,
                 qPrintable(QString("grew from %1 to %2 bytes").arg(settled).arg(heapInUse())));
        QCOMPARE(toQt(recent[599 % recent.size()]), QByteArray("kept user 599"));
    }
    QVERIFY2(heapInUse() <= start + 16 * 1024,
             qPrintable(QString("%1 bytes left of the document").arg(heapInUse() - start)));
}

// A small string that outlives a large document keeps the one block it was
// read into, not the document.
void TestTLVariantLifetime::survivingStringKeepsLittle()
{
    const QByteArray text = meetingText(3000, "large");
    TLVariant warmUp;
    read(text, warmUp);
    warmUp.Reset();

    const size_t start = heapInUse();
    TLString survivor;
    {
        TLVariant document;
        QVERIFY(read(text, document));
        QVERIFY(heapInUse() > start + 1024 * 1024);
        survivor = TLString(document["users"][1500u]["name"]);
    }
    QVERIFY2(heapInUse() <= start + 80 * 1024,
             qPrintable(QString("%1 bytes kept by one string").arg(heapInUse() - start)));
    QCOMPARE(toQt(survivor), QByteArray("large user 1500"));
}

QTEST_GUILESS_MAIN(TestTLVariantLifetime)
#include "tst_tlvariantlifetime.moc"
