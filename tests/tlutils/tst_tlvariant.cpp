/*
 * Checks TLVariant, a value that holds null, a scalar, a string, binary data, an object or an
 * array, and that changes its type according to how it is used. Table-driven tests build a value,
 * convert it to each C++ type or compare its JSON text, and so cover numeric conversion as well as
 * member order. Container contents can also be built by small scripts, which run() applies step by
 * step to one variant. The remaining tests cover ownership: copies are deep in structure but share
 * string bytes, and references to members stay valid while others are inserted.
 */
#include "TLVariant.h"
#include "varianttext.h"

#include <QtTest>

#include <cstring>
#include <limits>

// Lets a test table store a TLVariant in a column and QFETCH take it out again. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(TLVariant)

namespace {

// Takes the length from the string, so a text with an inner NUL would not be cut short.
QByteArray textOf(TLVariant v)
{
    TLString s = v;
    return QByteArray(s.c_str(), int(s.length()));
}

// Makes type codes that may have no enumerator, such as 99.
_TLVariantType code(int c)
{
    return static_cast<_TLVariantType>(c);
}

// Runs steps separated by ";" on a value:
//   read TEXT      the value read from JSON
//   PATH=N         an Int at the path; PATH="T" a String
//   reset PATH     Reset of the value at the path
//   copy           the value replaced by a copy of itself, the old one
//                  destroyed, so everything after works on the copy
void run(TLVariant& v, const QByteArray& script)
{
    // Steps run from left to right on the same value. A script's texts cannot contain a semicolon,
    // as it always ends a step.
    for (const QByteArray& step : script.split(';')) {
        if (step.startsWith("read ")) {
            const QByteArray text = step.mid(5);
            // The read position is passed as a variable and starts at the first byte of the text.
            unsigned int pos = 0;
            QVERIFY(TLVariant::DeserializeFromJSON(TLString(text.constData(), text.size()), v, pos));
        } else if (step.startsWith("reset ")) {
            at(v, step.mid(6)).Reset();
        } else if (step == "copy") {
            // The copy is finished before v is reset, so whatever v holds afterwards came through
            // the copy and not from the old members.
            TLVariant copy(v);
            v.Reset();
            v = copy;
        } else {
            const int eq = step.indexOf('=');
            const QByteArray value = step.mid(eq + 1);
            // A path that does not exist yet is created here, which is how a script can start from
            // a null value.
            TLVariant& target = at(v, step.left(eq));
            if (value.startsWith('"'))
                target = TLString(value.constData() + 1, value.size() - 2);
            else
                target = value.toInt();
        }
    }
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TestTLVariant : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void wideConversions();
    void binaryAndEmptyText();
    void typeConstructorGivesEmptyPayload();
    void numberComparison_data();
    void numberComparison();
    void nesting();
    void hasKeyNeverInserts();
    void arrayIndexOrder();
    void wrongContainerDiscardsMembers();
    void memberReferenceSurvivesInsertions();
    void containerSemantics_data();
    void containerSemantics();
    void readMembersStayPutAndShareTheirText();
    void copiesAreDeep();
    void stringPayloadSharesBuffer();
    void selfAndMemberAssignment();
    void resetLeavesNull();
};

void TestTLVariant::conversions_data()
{
    QTest::addColumn<TLVariant>("value");
    QTest::addColumn<bool>("asBool");
    // The narrow results are held as int, so they compare and print as numbers and not as
    // characters.
    QTest::addColumn<int>("asChar");
    QTest::addColumn<int>("asUChar");
    QTest::addColumn<int>("asShort");
    QTest::addColumn<int>("asUShort");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<uint>("asUInt");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("null") << TLVariant() << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray();
    QTest::newRow("code 2") << TLVariant(code(2)) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray();
    QTest::newRow("code 14") << TLVariant(code(14)) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray();
    // A type code passed to the constructor sets only the type; with no number stored, each
    // conversion gives zero.
    QTest::newRow("number code") << TLVariant(TLVariantType_Number) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray();
    QTest::newRow("bool true") << TLVariant(true) << true << 1 << 1 << 1 << 1 << 1 << 1u << 1.0 << QByteArray("true");
    QTest::newRow("bool false") << TLVariant(false) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray("false");
    // The bits are kept and read at each width: all ones is -1 when signed, and 255, 65535 or
    // 4294967295 when unsigned.
    QTest::newRow("int -1") << TLVariant(-1) << true << -1 << 255 << -1 << 65535 << -1 << 4294967295u << -1.0 << QByteArray("-1");
    QTest::newRow("char -1") << TLVariant(char(-1)) << true << -1 << 255 << -1 << 65535 << -1 << 4294967295u << -1.0 << QByteArray("-1");
    // 200 does not fit a signed char and wraps to 200 - 256 = -56.
    QTest::newRow("uchar 200") << TLVariant((unsigned char)200) << true << -56 << 200 << 200 << 200 << 200 << 200u << 200.0 << QByteArray("200");
    QTest::newRow("ushort 65535") << TLVariant((unsigned short)65535) << true << -1 << 255 << -1 << 65535 << 65535 << 65535u << 65535.0 << QByteArray("65535");
    // Text has six significant digits and an exponent of at least three digits, so 4294967295
    // becomes 4.29497e+009.
    QTest::newRow("uint max") << TLVariant(4294967295u) << true << -1 << 255 << -1 << 65535 << -1 << 4294967295u << 4294967295.0 << QByteArray("4.29497e+009");
    QTest::newRow("int 42") << TLVariant(42) << true << 42 << 42 << 42 << 42 << 42 << 42u << 42.0 << QByteArray("42");
    // 1234567 is 0x12D687. The low byte 0x87 is 135 or -121, and the low 16 bits 0xD687 are 54919
    // or -10617. Seven digits are one too many for plain text, hence the exponent.
    QTest::newRow("int 1234567") << TLVariant(1234567) << true << -121 << 135 << -10617 << 54919 << 1234567 << 1234567u << 1234567.0 << QByteArray("1.23457e+006");
    // Narrowing keeps the low bits, and those of 2^32 + 5 are just 5. The double still holds the
    // whole value.
    QTest::newRow("int64 2^32+5") << TLVariant(4294967301LL) << true << 5 << 5 << 5 << 5 << 5 << 5u << 4294967301.0 << QByteArray("4.29497e+009");
    QTest::newRow("double 2.9") << TLVariant(2.9) << true << 2 << 2 << 2 << 2 << 2 << 2u << 2.9 << QByteArray("2.9");
    // The fraction is cut towards zero, to -2, before narrowing: 256 - 2 = 254 as an unsigned
    // char.
    QTest::newRow("double -2.9") << TLVariant(-2.9) << true << -2 << 254 << -2 << 65534 << -2 << 4294967294u << -2.9 << QByteArray("-2.9");
    QTest::newRow("double 0.5") << TLVariant(0.5) << true << 0 << 0 << 0 << 0 << 0 << 0u << 0.5 << QByteArray("0.5");
    QTest::newRow("double +0") << TLVariant(0.0) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray("0");
    // Minus zero counts as true although plus zero is false, so the bool conversion cannot be a
    // plain comparison with 0. The sign shows in the text too.
    QTest::newRow("double -0") << TLVariant(-0.0) << true << 0 << 0 << 0 << 0 << 0 << 0u << -0.0 << QByteArray("-0");
    // Here the text changes to an exponent, whereas 0.0001 in the next row is still written out.
    QTest::newRow("double 1e-5") << TLVariant(0.00001) << true << 0 << 0 << 0 << 0 << 0 << 0u << 0.00001 << QByteArray("1e-005");
    QTest::newRow("double 0.0001") << TLVariant(0.0001) << true << 0 << 0 << 0 << 0 << 0 << 0u << 0.0001 << QByteArray("0.0001");
    // 123456 is 0x1E240: low byte 0x40 = 64, low 16 bits 0xE240 = 57920 or -7616. Six digits still
    // fit without an exponent.
    QTest::newRow("double 123456") << TLVariant(123456.0) << true << 64 << 64 << -7616 << 57920 << 123456 << 123456u << 123456.0 << QByteArray("123456");
    // Far outside any integer range, the low bits all come out as ones, so the signed types give
    // -1 and the unsigned ones their maximum.
    QTest::newRow("double 1e100") << TLVariant(1e100) << true << -1 << 255 << -1 << 65535 << -1 << 4294967295u << 1e100 << QByteArray("1e+100");
    // Text is not parsed: neither "true" nor "12" converts to anything but false and zero.
    QTest::newRow("string true") << TLVariant(TLString("true", 4)) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray("true");
    QTest::newRow("string 12") << TLVariant(TLString("12", 2)) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray("12");
    // A char pointer with a length makes a Binary, not a String, and a Binary has no text.
    QTest::newRow("binary") << TLVariant("\x01\x02", 2) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray();
    QTest::newRow("object") << TLVariant(TLVariantType_Object) << false << 0 << 0 << 0 << 0 << 0 << 0u << 0.0 << QByteArray();
}

void TestTLVariant::conversions()
{
    QFETCH(TLVariant, value);
    QFETCH(bool, asBool);
    QFETCH(int, asChar);
    QFETCH(int, asUChar);
    QFETCH(int, asShort);
    QFETCH(int, asUShort);
    QFETCH(int, asInt);
    QFETCH(uint, asUInt);
    QFETCH(double, asDouble);
    QFETCH(QByteArray, text);

    QCOMPARE(bool(value), asBool);
    QCOMPARE(int(char(value)), asChar);
    QCOMPARE(int((unsigned char)value), asUChar);
    QCOMPARE(int(short(value)), asShort);
    QCOMPARE(int((unsigned short)value), asUShort);
    QCOMPARE(int(value), asInt);
    QCOMPARE((unsigned int)value, asUInt);
    const double d = value;
    QCOMPARE(d, asDouble);
    // QCOMPARE takes 0.0 and -0.0 as equal, so the sign is compared separately.
    QCOMPARE(std::signbit(d), std::signbit(asDouble));
    QCOMPARE(textOf(value), text);
    // Both 64-bit conversions give the same bits.
    QCOMPARE((unsigned long long)(long long)value, (unsigned long long)value);
}

void TestTLVariant::wideConversions()
{
    TLVariant maxU64(std::numeric_limits<unsigned long long>::max());
    QCOMPARE((long long)maxU64, -1LL);
    // The nearest double is 2^64, to which the literal on the right rounds as well.
    QCOMPARE(double(maxU64), 18446744073709551615.0);
    QCOMPARE(textOf(maxU64), QByteArray("1.84467e+019"));

    TLVariant minusOne(-1);
    QCOMPARE((unsigned long long)minusOne, std::numeric_limits<unsigned long long>::max());
    QCOMPARE((long long)minusOne, -1LL);

    // 1e19 is above the largest signed value, about 9.2e18, but below 2^64, so it has to be
    // converted as unsigned.
    TLVariant big(1e19);
    QCOMPARE((unsigned long long)big, 10000000000000000000ULL);

    // NaN becomes 0, and a double below the signed range becomes its minimum.
    TLVariant nan(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE((long long)nan, 0LL);
    TLVariant huge(-1e300);
    QCOMPARE((long long)huge, std::numeric_limits<long long>::min());
}

void TestTLVariant::binaryAndEmptyText()
{
    // The NUL in the middle must not end the data: the size is 3 and all three bytes are compared.
    const char bytes[] = {'x', '\0', 'y'};
    TLVariant bin(bytes, 3);
    QCOMPARE(_TLVariantType(bin), TLVariantType_Binary);
    QCOMPARE(bin.Size(), 3u);
    QCOMPARE(std::memcmp((const char*)bin, bytes, 3), 0);
    QCOMPARE(textOf(bin), QByteArray());

    TLVariant str(TLVariantType_String);
    QCOMPARE(str.Size(), 0u);
    const char* p = str;
    QVERIFY(p != nullptr);
    QCOMPARE(p[0], '\0');

    // A null variant still converts to a pointer to an empty text, never to a null pointer, so
    // callers can read the first byte.
    TLVariant n;
    const char* empty = n;
    QVERIFY(empty != nullptr);
    QCOMPARE(empty[0], '\0');
}

void TestTLVariant::typeConstructorGivesEmptyPayload()
{
    TLVariant obj(TLVariantType_Object);
    QCOMPARE(_TLVariantType(obj), TLVariantType_Object);
    QCOMPARE(obj.Size(), 0u);
    QCOMPARE(json(obj), QByteArray("{}"));

    TLVariant arr(TLVariantType_Array);
    QCOMPARE(_TLVariantType(arr), TLVariantType_Array);
    QCOMPARE(json(arr), QByteArray("[]"));

    // An unknown code is kept as the type, but the value acts as if it had no content: zero as a
    // number and size 0.
    TLVariant odd(code(99));
    QCOMPARE(int(_TLVariantType(odd)), 99);
    QCOMPARE(int(odd), 0);
    QCOMPARE(odd.Size(), 0u);
}

void TestTLVariant::numberComparison_data()
{
    QTest::addColumn<TLVariant>("value");
    QTest::addColumn<bool>("isNumber");

    QTest::newRow("char") << TLVariant('a') << true;
    QTest::newRow("short") << TLVariant(short(1)) << true;
    QTest::newRow("int") << TLVariant(1) << true;
    QTest::newRow("int64") << TLVariant(1LL) << true;
    QTest::newRow("uchar") << TLVariant((unsigned char)1) << true;
    QTest::newRow("ushort") << TLVariant((unsigned short)1) << true;
    QTest::newRow("uint") << TLVariant(1u) << true;
    QTest::newRow("uint64") << TLVariant(1ULL) << true;
    QTest::newRow("double") << TLVariant(1.0) << true;
    // A bool is not a number here, although it converts to 1.
    QTest::newRow("bool") << TLVariant(true) << false;
    QTest::newRow("null") << TLVariant() << false;
    // Comparing with TLVariantType_Number asks whether a number is stored. Even a value made from
    // that very code answers no, as it holds none.
    QTest::newRow("number code") << TLVariant(TLVariantType_Number) << false;
    QTest::newRow("string") << TLVariant(TLString("1", 1)) << false;
    QTest::newRow("object") << TLVariant(TLVariantType_Object) << false;
    QTest::newRow("array") << TLVariant(TLVariantType_Array) << false;
}

void TestTLVariant::numberComparison()
{
    QFETCH(TLVariant, value);
    QFETCH(bool, isNumber);
    QCOMPARE(value == TLVariantType_Number, isNumber);
    QCOMPARE(value != TLVariantType_Number, !isNumber);
}

void TestTLVariant::nesting()
{
    TLVariant meeting;
    // Indexing creates what is missing: a text key turns a null into an object, and an unsigned
    // index turns it into an array.
    meeting["room"]["name"] = TLString("Weekly", 6);
    // The suffix in 0u matters: a plain 0 could also be taken as a null pointer and so as a key.
    meeting["room"]["users"][0u]["id"] = 7;
    meeting["room"]["users"][1u]["id"] = 9;
    meeting["room"]["users"][1u]["tags"][0u] = TLString("host", 4);

    QCOMPARE(_TLVariantType(meeting), TLVariantType_Object);
    QCOMPARE(_TLVariantType(meeting["room"]["users"]), TLVariantType_Array);
    QCOMPARE(meeting["room"]["users"].Size(), 2u);
    QCOMPARE(int(meeting["room"]["users"][1u]["id"]), 9);
    QCOMPARE(textOf(meeting["room"]["users"][1u]["tags"][0u]), QByteArray("host"));
    QCOMPARE(json(meeting),
             QByteArray("{\"room\":{\"name\":\"Weekly\",\"users\":[{\"id\":7},{\"id\":9,\"tags\":[\"host\"]}]}}"));
}

void TestTLVariant::hasKeyNeverInserts()
{
    TLVariant v;
    // operator[] inserts a null member just by being asked, so the size is 1 before anything is
    // assigned. HasKey() is the way to look without that effect.
    TLVariant& member = v["k"];
    QCOMPARE(_TLVariantType(v), TLVariantType_Object);
    QCOMPARE(_TLVariantType(member), TLVariantType_Null);
    QCOMPARE(v.Size(), 1u);
    QVERIFY(v.HasKey("k"));
    QVERIFY(!v.HasKey("missing"));
    QVERIFY(!v.HasKey(""));
    QCOMPARE(v.Size(), 1u);

    TLVariant arr;
    arr[0u] = 1;
    // An array never has a key, not even the text of an index that exists.
    QVERIFY(!arr.HasKey("0"));
    QCOMPARE(_TLVariantType(arr), TLVariantType_Array);
    QCOMPARE(arr.Size(), 1u);

    TLVariant scalar(5);
    // The question must not turn the number into an object, as v["x"] would.
    QVERIFY(!scalar.HasKey("x"));
    QCOMPARE(int(scalar), 5);
}

void TestTLVariant::arrayIndexOrder()
{
    TLVariant sparse(TLVariantType_Array);
    // Only stored elements count: index 5 alone gives size 1, not 6.
    sparse[5u] = 50;
    QCOMPARE(sparse.Size(), 1u);
    QCOMPARE(int(sparse[5u]), 50);
    QCOMPARE(sparse.Size(), 1u);

    TLVariant arr;
    for (unsigned int i = 0; i <= 10; ++i)
        arr[i] = int(i);
    QCOMPARE(arr.Size(), 11u);
    // Elements are ordered by the text of their index, so "10" comes after "1" and before "2".
    QCOMPARE(json(arr), QByteArray("[0,1,10,2,3,4,5,6,7,8,9]"));
}

void TestTLVariant::wrongContainerDiscardsMembers()
{
    TLVariant obj;
    obj["a"] = 1;
    obj["b"] = 2;
    // An index used on an object turns it into an array and drops a and b; only the new element is
    // left. A text key does the same to an array or a string.
    obj[3u] = 3;
    QCOMPARE(_TLVariantType(obj), TLVariantType_Array);
    QCOMPARE(obj.Size(), 1u);

    obj["c"] = 4;
    QCOMPARE(_TLVariantType(obj), TLVariantType_Object);
    QCOMPARE(obj.Size(), 1u);
    QCOMPARE(json(obj), QByteArray("{\"c\":4}"));

    TLVariant str(TLString("text", 4));
    str["x"] = 1;
    QCOMPARE(_TLVariantType(str), TLVariantType_Object);
    QCOMPARE(str.Size(), 1u);
}

void TestTLVariant::memberReferenceSurvivesInsertions()
{
    TLVariant v;
    // Callers may hold such a reference while members are added, so insertion must not move
    // existing members in memory.
    TLVariant& first = v["m"];
    first = 1;
    for (int i = 0; i < 1000; ++i)
        v[QByteArray::number(i).constData()] = i;
    first = 2;
    QCOMPARE(int(v["m"]), 2);
    // Comparing addresses shows that it is the same member, not another one with an equal value.
    QCOMPARE(&v["m"], &first);
}

void TestTLVariant::copiesAreDeep()
{
    TLVariant original;
    original["list"][0u]["name"] = TLString("a", 1);
    TLVariant copy(original);
    // Changes a value two levels down and adds an element to the copy; a shared container would
    // show either of them in the original.
    copy["list"][0u]["name"] = TLString("b", 1);
    copy["list"][1u] = 2;
    QCOMPARE(json(original), QByteArray("{\"list\":[{\"name\":\"a\"}]}"));
    QCOMPARE(json(copy), QByteArray("{\"list\":[{\"name\":\"b\"},2]}"));

    TLVariant assigned;
    assigned = original;
    // The assigned value has to stay whole after its source is gone.
    original.Reset();
    QCOMPARE(json(assigned), QByteArray("{\"list\":[{\"name\":\"a\"}]}"));
}

void TestTLVariant::stringPayloadSharesBuffer()
{
    TLString text("shared", 6);
    TLVariant v(text);
    // Equal pointers mean that the variant took a share of the TLString's buffer and did not copy
    // the bytes. The copy made from it shares the buffer too.
    QCOMPARE((const char*)v, text.c_str());
    TLVariant copy(v);
    QCOMPARE((const char*)copy, text.c_str());
    TLString back = copy;
    QCOMPARE(back, text);

    TLVariant bin("raw", 3);
    // Binary data is shared between copies in the same way and keeps its type.
    TLVariant binCopy(bin);
    QCOMPARE((const char*)binCopy, (const char*)bin);
    QCOMPARE(_TLVariantType(binCopy), TLVariantType_Binary);
}

void TestTLVariant::selfAndMemberAssignment()
{
    TLVariant v;
    v["a"]["b"] = 1;
    v["c"] = TLString("x", 1);
    TLVariant& self = v;
    v = self;
    QCOMPARE(json(v), QByteArray("{\"a\":{\"b\":1},\"c\":\"x\"}"));

    // The source is a member of the target, so it must be copied or moved out before the old
    // members are destroyed.
    v = v["a"];
    QCOMPARE(json(v), QByteArray("{\"b\":1}"));

    TLVariant s(TLString("keep", 4));
    s = TLString(s);
    QCOMPARE(textOf(s), QByteArray("keep"));
}

// In a path "/" goes one level down, and "#" with a number is an array index. The expected JSON
// also fixes the member order, and size counts only the top level.
void TestTLVariant::containerSemantics_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<unsigned int>("size");

    QTest::newRow("inserted out of order") << QByteArray("b=1;c=2;a=3") << QByteArray("{\"a\":3,\"b\":1,\"c\":2}") << 3u;
    // Four writes but two members: a known key gets a new value, even of another type, and keeps
    // its single entry.
    QTest::newRow("replaced in place") << QByteArray("b=1;a=2;b=\"x\";a=4") << QByteArray("{\"a\":4,\"b\":\"x\"}") << 2u;
    QTest::newRow("scalar replaced by object") << QByteArray("a=1;a/x=2") << QByteArray("{\"a\":{\"x\":2}}") << 1u;
    // Reset() empties the value but does not take its key out of the object.
    QTest::newRow("reset member stays as null") << QByteArray("a=1;b=2;reset a") << QByteArray("{\"a\":null,\"b\":2}") << 2u;
    // Keys are ordered by unsigned byte value: B is 0x42, a 0x61, b 0x62 and the last key starts
    // with 0xc3. Signed bytes would put that one first. A prefix such as "a" comes before "ab".
    QTest::newRow("byte order of keys")
        << QByteArray("b=1;B=2;\xc3\xa9=3;a=4;ab=6")
        << QByteArray("{\"B\":2,\"a\":4,\"ab\":6,\"b\":1,\"\xc3\xa9\":3}") << 5u;
    // Keys of 3, 12, 13 and 26 bytes, each the beginning of the next longer one, so the order
    // depends on their lengths alone.
    QTest::newRow("long and short keys")
        << QByteArray("abcdefghijklm=1;abcdefghijkl=2;abcdefghijklmnopqrstuvwxyz=3;abc=4")
        << QByteArray("{\"abc\":4,\"abcdefghijkl\":2,\"abcdefghijklm\":1,\"abcdefghijklmnopqrstuvwxyz\":3}") << 4u;
    QTest::newRow("array index text order")
        << QByteArray("#0=0;#1=1;#2=2;#3=3;#4=4;#5=5;#6=6;#7=7;#8=8;#9=9;#10=10;#11=11")
        << QByteArray("[0,1,10,11,2,3,4,5,6,7,8,9]") << 12u;
    // As text, "40" sorts between "2" and "5", and the gaps are not filled with nulls.
    QTest::newRow("array holes") << QByteArray("#5=5;#2=2;#40=40") << QByteArray("[2,40,5]") << 3u;
    // The new keys go before, between and after the members that were read, so each kind of
    // position is tried.
    QTest::newRow("read then inserted")
        << QByteArray("read {\"b\":1,\"d\":2};c=3;a=0;e=4") << QByteArray("{\"a\":0,\"b\":1,\"c\":3,\"d\":2,\"e\":4}") << 5u;
    QTest::newRow("read then replaced")
        << QByteArray("read {\"b\":1,\"d\":2};d=\"y\";b/x=1") << QByteArray("{\"b\":{\"x\":1},\"d\":\"y\"}") << 2u;
    // Later values win even when the type changes: a goes from array to string, and b from number
    // to object.
    QTest::newRow("read out of order, repeated key keeps the last")
        << QByteArray("read {\"b\":1,\"a\":[1],\"b\":{\"c\":2},\"a\":\"z\"}") << QByteArray("{\"a\":\"z\",\"b\":{\"c\":2}}") << 2u;
    // Elements that were read have the same index keys as inserted ones: #3 replaces the fourth
    // number, and #12 lands behind 11 in text order.
    QTest::newRow("read array of twelve then appended")
        << QByteArray("read [0,1,2,3,4,5,6,7,8,9,10,11];#12=12;#3=33")
        << QByteArray("[0,1,10,11,12,2,33,4,5,6,7,8,9]") << 13u;
    // The keys agree in a long beginning, and the inserted one differs from the first only in its
    // last letter, which places it between the other two.
    QTest::newRow("read long keys then inserted")
        << QByteArray("read {\"a-very-long-key-one\":1,\"a-very-long-key-two\":2};a-very-long-key-onf=3")
        << QByteArray("{\"a-very-long-key-one\":1,\"a-very-long-key-onf\":3,\"a-very-long-key-two\":2}") << 3u;
    QTest::newRow("copy then modified")
        << QByteArray("read {\"l\":[{\"n\":\"a\"}],\"z\":1};copy;l/#0/n=\"b\";l/#1=2;m=\"new\"")
        << QByteArray("{\"l\":[{\"n\":\"b\"},2],\"m\":\"new\",\"z\":1}") << 3u;
    // b holds only index 1, so after the copy it still prints as [3] with one element.
    QTest::newRow("copy of a grown container")
        << QByteArray("c=1;a=2;b/#1=3;copy;aa=4") << QByteArray("{\"a\":2,\"aa\":4,\"b\":[3],\"c\":1}") << 4u;
}

void TestTLVariant::containerSemantics()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, expected);
    QFETCH(unsigned int, size);

    TLVariant v;
    run(v, script);
    QCOMPARE(json(v), expected);
    QCOMPARE(v.Size(), size);
}

// Members of a container that was read from text keep their place when more
// are inserted, and copies share string bytes until one is given a new text.
void TestTLVariant::readMembersStayPutAndShareTheirText()
{
    const QByteArray text("{\"b\":\"bee\",\"d\":{\"e\":[1,2]}}");
    TLVariant v;
    unsigned int pos = 0;
    QVERIFY(TLVariant::DeserializeFromJSON(TLString(text.constData(), text.size()), v, pos));
    // Both references are taken before the insertions, one to a top-level member and one two
    // levels further down.
    TLVariant& b = v["b"];
    TLVariant& e1 = v["d"]["e"][1u];
    // Keys made of digits sort before "b" and "d", so all 300 go in front of the members that were
    // read.
    for (int i = 0; i < 300; ++i)
        v[QByteArray::number(i).constData()] = i;
    QCOMPARE(&v["b"], &b);
    QCOMPARE(&v["d"]["e"][1u], &e1);
    QCOMPARE(QByteArray(static_cast<const char*>(b)), QByteArray("bee"));

    TLVariant copy(v);
    const char* shared = static_cast<const char*>(v["b"]);
    QCOMPARE(static_cast<const char*>(copy["b"]), shared);
    // A new text gives the copy its own buffer; v still reads the shared one.
    copy["b"] = TLString("wasp", 4);
    QCOMPARE(QByteArray(static_cast<const char*>(v["b"])), QByteArray("bee"));
    // Destroys the original, so the copy's string and its nested array must not depend on it.
    v.Reset();
    QCOMPARE(QByteArray(static_cast<const char*>(copy["b"])), QByteArray("wasp"));
    QCOMPARE(int(copy["d"]["e"][1u]), 2);
    // The 300 inserted members plus b and d.
    QCOMPARE(copy.Size(), 302u);
}

void TestTLVariant::resetLeavesNull()
{
    TLVariant v;
    v["a"][0u] = 1.5;
    // Drops the whole tree, so the value is null with size 0 and not an empty object.
    v.Reset();
    QCOMPARE(_TLVariantType(v), TLVariantType_Null);
    QCOMPARE(v.Size(), 0u);
    QCOMPARE(json(v), QByteArray("null"));
}

// Nothing here needs a window system, so the main function creates no GUI application.
QTEST_GUILESS_MAIN(TestTLVariant)
#include "tst_tlvariant.moc"
