// TLVariant <-> MessagePack on its own: every type code comes back as it
// went, and malformed input is refused with WireError instead of crashing.

#include <QtTest>

#include "RecordingListener.h"
#include "WireCodec.h"

// QFETCH and addColumn carry values through Qt's metatype system, so TLVariant has to be declared
// before the data table can hold it.
Q_DECLARE_METATYPE(TLVariant)

namespace {

// A WireError from either direction passes through to the calling test.
TLVariant roundTrip(const TLVariant& value)
{
    const std::string bytes = wire::encodeVariant(value);
    return wire::decodeVariant(bytes.data(), bytes.size());
}

// The size is passed on because encoded bytes may contain zeros, and a copy up to the first NUL
// would cut them short.
QByteArray encoded(const TLVariant& value)
{
    const std::string bytes = wire::encodeVariant(value);
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

class tst_WireCodec : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBackWithTheirTypes_data();
    void valuesComeBackWithTheirTypes();
    void commonKindsUseNaturalForms();
    void foreignIntegersGetTheNarrowestFit();
    void malformedInputIsRefused_data();
    void malformedInputIsRefused();
    void deepNestingIsRefused();
};

void tst_WireCodec::valuesComeBackWithTheirTypes_data()
{
    QTest::addColumn<TLVariant>("value");
    QTest::newRow("null") << TLVariant();
    QTest::newRow("bool") << TLVariant(false);
    QTest::newRow("char") << TLVariant(static_cast<char>(-128));
    QTest::newRow("short") << TLVariant(static_cast<short>(-32768));
    // Written as a subtraction because 2147483648 does not fit an int: a plain -2147483648 would
    // have a wider type and test another type code. The int64 row does the same.
    QTest::newRow("int") << TLVariant(-2147483647 - 1);
    QTest::newRow("int64") << TLVariant(-9223372036854775807LL - 1);
    QTest::newRow("uchar") << TLVariant(static_cast<unsigned char>(255));
    QTest::newRow("ushort") << TLVariant(static_cast<unsigned short>(1));
    QTest::newRow("uint") << TLVariant(4294967295u);
    QTest::newRow("uint64") << TLVariant(18446744073709551615ull);
    QTest::newRow("double") << TLVariant(-0.1);
    // The explicit length 3 keeps the NUL and the "b" behind it; measured as a C string, the text
    // would be just "a".
    QTest::newRow("string with NUL") << TLVariant(TLString("a\0b", 3));
    QTest::newRow("empty string") << TLVariant(TLVariantType_String);
    QTest::newRow("binary") << TLVariant("\xff\x00", 2);
    QTest::newRow("spare code 15") << TLVariant(static_cast<_TLVariantType>(15));
    QTest::newRow("empty object") << TLVariant(TLVariantType_Object);
    QTest::newRow("empty array") << TLVariant(TLVariantType_Array);
    TLVariant nested;
    nested["b"][0u]["c"] = 1.5;
    nested["b"][1u] = TLVariant("\x01", 1);
    nested["a"] = static_cast<unsigned short>(7);
    QTest::newRow("nested") << nested;
    TLVariant eleven;
    // Index 10 is the first with two digits. Sorted as text it would land between 1 and 2, a case
    // that ten elements would not reach.
    for (unsigned i = 0; i <= 10; ++i)
        eleven[i] = static_cast<int>(i);
    QTest::newRow("array of eleven") << eleven;
    TLVariant sparse;
    sparse[3u] = 1;
    // Above the largest signed 32-bit value, 2147483647, yet within unsigned range. Just two slots
    // are set, so the gaps have to survive without being written out.
    sparse[4000000000u] = 2;
    QTest::newRow("sparse array") << sparse;
}

void tst_WireCodec::valuesComeBackWithTheirTypes()
{
    QFETCH(TLVariant, value);
    // The description starts with the type code, as in "7:2147483648", so an equal number that
    // comes back as another type still fails.
    QCOMPARE(RecordingListener::describe(roundTrip(value)), RecordingListener::describe(value));
}

void tst_WireCodec::commonKindsUseNaturalForms()
{
    // Other writers (and readers) of MessagePack see plain values.
    QCOMPARE(encoded(TLVariant(5)), QByteArray("\x05"));
    QCOMPARE(encoded(TLVariant(true)), QByteArray("\xc3"));
    QCOMPARE(encoded(TLVariant()), QByteArray("\xc0"));
    QCOMPARE(encoded(TLVariant(TLString("hi", 2))), QByteArray("\xa2hi"));
    TLVariant object;
    object["k"] = 1;
    // One pair (81), a key of one byte (a1, "k"), then the value 1 as a single byte.
    QCOMPARE(encoded(object), QByteArray("\x81\xa1k\x01"));
    // A UShort is no plain int: it keeps its width in a fixext 8.
    QCOMPARE(encoded(TLVariant(static_cast<unsigned short>(1))).left(2), QByteArray("\xd7\x09"));
}

void tst_WireCodec::foreignIntegersGetTheNarrowestFit()
{
    // One bit too large for a signed 64-bit integer, so the result has to be code 11.
    const QByteArray big("\xcf\xff\xff\xff\xff\xff\xff\xff\xff", 9); // uint 64 max
    QCOMPARE(RecordingListener::describe(wire::decodeVariant(big.constData(), big.size())),
             QStringLiteral("11:18446744073709551615"));
    // 2^31 is one more than an int holds, so the narrowest fit is code 7. The length is given
    // because the bytes contain zeros.
    const QByteArray wide("\xce\x80\x00\x00\x00", 5); // 2^31 as uint 32
    QCOMPARE(RecordingListener::describe(wire::decodeVariant(wide.constData(), wide.size())),
             QStringLiteral("7:2147483648"));
    const QByteArray f32("\xca\x3f\x80\x00\x00", 5); // float 32 1.0
    QCOMPARE(RecordingListener::describe(wire::decodeVariant(f32.constData(), f32.size())), QStringLiteral("12:1"));
}

void tst_WireCodec::malformedInputIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("reserved byte") << QByteArray("\xc1", 1);
    // a5 announces five bytes, but two follow.
    QTest::newRow("truncated string") << QByteArray("\xa5hi", 3);
    // 82 announces two pairs, but one follows.
    QTest::newRow("truncated map") << QByteArray("\x82\xa1k\x01", 4);
    QTest::newRow("non-string key") << QByteArray("\x81\x01\x01", 3);
    QTest::newRow("unknown ext") << QByteArray("\xd4\x7f\x00", 3);
    // d6 carries four bytes of payload, while code 09 is written with eight (d7).
    QTest::newRow("numeric ext of wrong size") << QByteArray("\xd6\x09\x00\x00\x00\x01", 6);
    QTest::newRow("sparse ext without a map") << QByteArray("\xd4\x21\x01", 3);
    // The three payload bytes are a map of one pair, with key ff (-1) and value 1.
    QTest::newRow("sparse ext with a negative index") << QByteArray("\xc7\x03\x21\x81\xff\x01", 6);
    // Claims 4294967295 elements and holds none.
    QTest::newRow("huge array claim") << QByteArray("\xdd\xff\xff\xff\xff", 5);
}

void tst_WireCodec::malformedInputIsRefused()
{
    QFETCH(QByteArray, bytes);
    // Passes for a WireError alone: a normal return or an exception of an unrelated type fails the
    // row.
    QVERIFY_EXCEPTION_THROWN(wire::decodeVariant(bytes.constData(), static_cast<size_t>(bytes.size())),
                             wire::WireError);
}

void tst_WireCodec::deepNestingIsRefused()
{
    // Each 91 opens an array of one element and the final 01 fills the innermost. The bytes are
    // well formed, so depth is the sole reason to refuse them.
    QByteArray deep(wire::kMaxDepth + 5, '\x91');
    deep.append('\x01');
    QVERIFY_EXCEPTION_THROWN(wire::decodeVariant(deep.constData(), static_cast<size_t>(deep.size())),
                             wire::WireError);
    TLVariant value(1);
    // Each turn wraps the value in one more array, so the encoder meets a depth beyond the limit
    // as well.
    for (int i = 0; i < wire::kMaxDepth + 5; ++i) {
        TLVariant outer;
        outer[0u] = value;
        value = outer;
    }
    QVERIFY_EXCEPTION_THROWN(wire::encodeVariant(value), wire::WireError);
}

QTEST_MAIN(tst_WireCodec)
#include "tst_wirecodec.moc"
