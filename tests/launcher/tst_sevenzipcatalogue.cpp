/*
 * Feeds short 7z catalogues to SevenZipCatalogue::checkCatalogue and compares both its verdict and
 * the exact refusal text. Qt Test fills the table first, then runs the check once for each row,
 * under fixed bounds of 20 entries and 4096 unpacked bytes.
 */
#include <QtTest>

#include "launcher/SevenZipCatalogue.h"

// Catalogues as they stand at the end of a 7z file, in hex.
class SevenZipCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void SevenZipCatalogueTest::check_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    // Packed with LZMA, as the archive writer of the tests makes it.
    const QByteArray packed = "17064e0109808b00070b01000123030101055d000080000c80b60a0113acba6c0000";
    QTest::newRow("packed catalogue") << packed << QString();
    QTest::newRow("plain catalogue of five files") << QByteArray("0105050000000000") << QString();
    // Found by fuzzing: the reader took 3 GB for these folders.
    QTest::newRow("28 million folders in 34 bytes")
        << QByteArray("17064e0109808b00070be1f9e8b200592936835478c8100c80b60a0113acba6c0000")
        << "it states 28502265 folders in a catalogue of 34 bytes";
    // After 0c, ff announces a size in eight little-endian bytes; the 01 is the sixth of them, so
    // the size is 2^40.
    QTest::newRow("packed catalogue unpacking to a terabyte")
        << QByteArray(packed).replace("0c80b6", "0cff0000000000010000") << "its packed catalogue unpacks to 1099511627776 bytes, more than 4096";
    // 0x1e is 30, which also exceeds the four bytes present, so the entry limit must be the one
    // reported.
    QTest::newRow("more files than entries allowed") << QByteArray("01051e00") << "it holds 30 entries, more than 20";
    // 0x13 is 19, within the 20 allowed, so the refusal has to come from the catalogue's length.
    QTest::newRow("more files than bytes") << QByteArray("01051300") << "it states 19 entries in a catalogue of 4 bytes";
    QTest::newRow("ends early") << QByteArray("1706") << "the catalogue ends early";
    QTest::newRow("unknown kind") << QByteArray("42") << "unknown catalogue kind 66";
    QTest::newRow("folders stored elsewhere") << QByteArray("17070b0101") << "the folders are stored elsewhere";
}

void SevenZipCatalogueTest::check()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, refusal);
    QString why;
    QCOMPARE(SevenZipCatalogue::checkCatalogue(QByteArray::fromHex(hex), SevenZipCatalogue::Bounds{20, 4096}, &why),
             refusal.isEmpty());
    // An accepted catalogue must leave the reason empty.
    QCOMPARE(why, refusal);
}

QTEST_GUILESS_MAIN(SevenZipCatalogueTest)
#include "tst_sevenzipcatalogue.moc"
