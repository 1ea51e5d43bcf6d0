#include "ShapeStore.h"

#include <QtTest>

// The stand-in server's whiteboard store: one shape per document and key,
// replayed in the order of last arrival.
class TestShapeStore : public QObject
{
    Q_OBJECT

private slots:
    void replacesAndKeepsArrivalOrder();
    void removesShapesAndDocuments();
    void tenThousandShapes();
    void capDropsTheOldest();
};

namespace {

QStringList order(const ShapeStore& store)
{
    QStringList out;
    for (const ShapeStore::Shape& s : store.shapes())
        out << QStringLiteral("%1/%2=%3").arg(s.fileId).arg(QString::fromStdString(s.shapeId),
                                                           QString::fromStdString(s.bytes));
    return out;
}

} // namespace

void TestShapeStore::replacesAndKeepsArrivalOrder()
{
    ShapeStore store;
    store.put(0, "a", "1");
    store.put(0, "b", "2");
    store.put(7, "a", "3");  // the same key on another document is another shape
    store.put(0, "a", "4");  // an update moves to the end
    QCOMPARE(order(store), (QStringList{"0/b=2", "7/a=3", "0/a=4"}));
}

void TestShapeStore::removesShapesAndDocuments()
{
    ShapeStore store;
    store.put(0, "a", "1");
    store.put(7, "b", "2");
    store.put(7, "c", "3");
    store.put(0, "d", "4");
    store.remove(0, "a");
    store.remove(0, "missing");
    store.remove(9, "a");
    QCOMPARE(order(store), (QStringList{"7/b=2", "7/c=3", "0/d=4"}));
    store.removeDocument(7);
    store.removeDocument(9);
    QCOMPARE(order(store), QStringList{"0/d=4"});
    store.put(7, "b", "5");
    QCOMPARE(order(store), (QStringList{"0/d=4", "7/b=5"}));
    store.clear();
    QCOMPARE(store.size(), size_t(0));
}

void TestShapeStore::tenThousandShapes()
{
    ShapeStore store;
    for (int i = 0; i < 10000; ++i)
        store.put(i % 3, "k" + std::to_string(i), std::to_string(i));
    // Every tenth shape updated by its author.
    for (int i = 0; i < 10000; i += 10)
        store.put(i % 3, "k" + std::to_string(i), "new");
    QCOMPARE(store.size(), size_t(10000));
    int updated = 0;
    int index = 0;
    for (const ShapeStore::Shape& s : store.shapes()) {
        if (index++ >= 9000) {
            QCOMPARE(s.bytes, std::string("new"));
            ++updated;
        }
    }
    QCOMPARE(updated, 1000);
    store.removeDocument(1);
    QCOMPARE(store.size(), size_t(10000 - 3333));
}

void TestShapeStore::capDropsTheOldest()
{
    const int64_t each = ShapeStore::costOf({0, "k1", "xx"});
    ShapeStore store(3 * each);
    QCOMPARE(store.put(0, "k1", "aa"), 0);
    QCOMPARE(store.put(0, "k2", "bb"), 0);
    QCOMPARE(store.put(7, "k3", "cc"), 0);
    QCOMPARE(store.bytes(), 3 * each);
    // A replacement takes its own place back: nothing goes.
    QCOMPARE(store.put(0, "k1", "dd"), 0);
    QCOMPARE(store.put(0, "k4", "ee"), 1);
    QCOMPARE(order(store), (QStringList{"7/k3=cc", "0/k1=dd", "0/k4=ee"}));
    // A bigger shape pushes out as many as it needs, oldest first.
    QCOMPARE(store.put(7, "k5", std::string(size_t(each), 'f')), 2);
    QCOMPARE(order(store).size(), 2);
    QCOMPARE(order(store).constFirst(), QStringLiteral("0/k4=ee"));
    // The dropped ones are gone from the index too.
    store.remove(0, "k1");
    store.removeDocument(7);
    QCOMPARE(order(store), QStringList{"0/k4=ee"});
    QCOMPARE(store.bytes(), each);
    store.clear();
    QCOMPARE(store.bytes(), int64_t(0));
}

QTEST_APPLESS_MAIN(TestShapeStore)
#include "tst_shapestore.moc"
