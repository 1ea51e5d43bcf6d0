/*
 * Pins down how TLVariant is written to and read from JSON, including the bytes it prints to
 * stdout when something goes wrong. Most cases are table rows: a _data slot fills the columns and
 * the slot of the same name fetches one row at a time. Reading goes through readJson, which hands
 * back success, stop position and captured messages, and the resulting value is judged by writing
 * it out again. The reading rows therefore also rely on the writer, which has its own rows above
 * them. The last slots cover value types, round trips and nesting depth.
 */
#include "TLVariant.h"
#include "stdoutcapture.h"
#include "varianttext.h"

#include <QtTest>

#include <cstring>
#include <limits>

// Needed before addColumn and QFETCH can carry a TLVariant, and it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TLVariant)

namespace {

// Outcome of one read. After a failure, pos and messages still matter, because they show how far
// the reader got and which levels gave up.
struct ReadResult
{
    bool ok;
    unsigned int pos;
    QByteArray messages;
};

// The reader takes pos by reference, as both starting point and result, so it is seeded with start
// and afterwards holds the place where reading stopped. The capture is alive during the call,
// which is how the messages end up in the result.
ReadResult readJson(const QByteArray& text, TLVariant& out, unsigned int start = 0)
{
    ReadResult r{false, start, {}};
    StdoutCapture capture;
    r.ok = TLVariant::DeserializeFromJSON(bytes(text), out, r.pos);
    r.messages = capture.text();
    return r;
}

TLVariant object(std::initializer_list<std::pair<const char*, TLVariant>> members)
{
    // Setting the type first makes an empty list yield an empty object instead of null.
    TLVariant v(TLVariantType_Object);
    for (const auto& m : members)
        v[m.first] = m.second;
    return v;
}

TLVariant array(std::initializer_list<TLVariant> elements)
{
    TLVariant v(TLVariantType_Array);
    // Elements are stored by index, counting up from 0, in the order of the list.
    unsigned int i = 0;
    for (const auto& e : elements)
        v[i++] = e;
    return v;
}

TLVariant str(const QByteArray& b)
{
    return TLVariant(bytes(b));
}

} // namespace

class TestTLVariantJson : public QObject
{
    Q_OBJECT

private slots:
    void writing_data();
    void writing();
    void writeFailure_data();
    void writeFailure();
    void reading_data();
    void reading();
    void readGivesInt64AndBytes();
    void roundTrip_data();
    void roundTrip();
    void arrayOrderSurvivesRoundTrip();
    void deepNestingIsRefused();
};

void TestTLVariantJson::writing_data()
{
    QTest::addColumn<TLVariant>("value");
    QTest::addColumn<QByteArray>("expected");

    // Inserted as b, a but written as a, b: output follows the byte order of the keys, not the
    // order of insertion.
    QTest::newRow("keys in byte order") << object({{"b", 1}, {"a", str("x")}}) << QByteArray("{\"a\":\"x\",\"b\":1}");
    QTest::newRow("null") << TLVariant() << QByteArray("null");
    // Type code 2 is written as null, whereas code 14 in writeFailure_data makes writing fail.
    QTest::newRow("code 2") << TLVariant(static_cast<_TLVariantType>(2)) << QByteArray("null");
    QTest::newRow("bools") << array({true, false}) << QByteArray("[true,false]");
    // Doubles get exactly four decimals, so 3 becomes 3.0000 and -1.23456 is rounded to -1.2346.
    QTest::newRow("double 0.5") << TLVariant(0.5) << QByteArray("0.5000");
    QTest::newRow("double 3") << TLVariant(3.0) << QByteArray("3.0000");
    QTest::newRow("double -1.23456") << TLVariant(-1.23456) << QByteArray("-1.2346");
    // JSON has no infinity, so null takes its place and the write still succeeds.
    QTest::newRow("infinity") << TLVariant(std::numeric_limits<double>::infinity()) << QByteArray("null");
    QTest::newRow("int64 -5") << TLVariant(-5LL) << QByteArray("-5");
    QTest::newRow("int64 min") << TLVariant(std::numeric_limits<long long>::min()) << QByteArray("-9223372036854775808");
    // The small integer types must come out as numbers, not characters, and with the right sign:
    // an unsigned char of 200 taken as signed would give -56.
    QTest::newRow("char -3") << TLVariant(char(-3)) << QByteArray("-3");
    QTest::newRow("short") << TLVariant(short(-300)) << QByteArray("-300");
    QTest::newRow("uchar 200") << TLVariant((unsigned char)200) << QByteArray("200");
    QTest::newRow("uint max") << TLVariant(4294967295u) << QByteArray("4294967295");
    // Passing this value through a signed 64-bit type would print -1.
    QTest::newRow("uint64 max") << TLVariant(std::numeric_limits<unsigned long long>::max()) << QByteArray("18446744073709551615");
    QTest::newRow("escapes") << str("/\"\\\b\f\n\r\t") << QByteArray("\"\\/\\\"\\\\\\b\\f\\n\\r\\t\"");
    QTest::newRow("other bytes unchanged") << str("\x01\x7f\xe4\xbc\x9a") << QByteArray("\"\x01\x7f\xe4\xbc\x9a\"");
    QTest::newRow("escaped key") << object({{"a/b", 1}}) << QByteArray("{\"a\\/b\":1}");
    QTest::newRow("empty containers") << object({{"o", TLVariant(TLVariantType_Object)}, {"a", TLVariant(TLVariantType_Array)}})
                                      << QByteArray("{\"a\":[],\"o\":{}}");
    QTest::newRow("empty string") << TLVariant(TLVariantType_String) << QByteArray("\"\"");
}

void TestTLVariantJson::writing()
{
    QFETCH(TLVariant, value);
    QFETCH(QByteArray, expected);
    StdoutCapture capture;
    const QByteArray text = json(value);
    // A successful write must also be silent.
    QCOMPARE(capture.text(), QByteArray());
    QCOMPARE(text, expected);
}

void TestTLVariantJson::writeFailure_data()
{
    QTest::addColumn<TLVariant>("value");
    QTest::addColumn<QByteArray>("messages");

    const TLVariant binary("\x00\x01", 2);
    // A value that cannot be written fails without a message when it stands alone. The message
    // comes from the containers around it, one per level, so the binary inside a list inside an
    // object gives two.
    QTest::newRow("binary alone") << binary << QByteArray();
    QTest::newRow("spare code") << TLVariant(static_cast<_TLVariantType>(14)) << QByteArray();
    QTest::newRow("number code") << TLVariant(TLVariantType_Number) << QByteArray();
    QTest::newRow("binary member") << object({{"a", 1}, {"bin", binary}}) << QByteArray("Unable to serialize to JSON");
    QTest::newRow("binary element") << array({1, binary}) << QByteArray("Unable to serialize to JSON");
    QTest::newRow("nested two deep") << object({{"list", array({binary})}})
                                     << QByteArray("Unable to serialize to JSON"
                                                   "Unable to serialize to JSON");
}

void TestTLVariantJson::writeFailure()
{
    QFETCH(TLVariant, value);
    QFETCH(QByteArray, messages);
    TLString out("untouched", 9);
    const char* before = out.c_str();
    StdoutCapture capture;
    const bool ok = value.SerializeToJSON(out);
    QCOMPARE(capture.text(), messages);
    QVERIFY(!ok);
    QCOMPARE(out.c_str(), before);
}

void TestTLVariantJson::reading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("start");
    QTest::addColumn<bool>("ok");
    // On success this is the index just after what was consumed. On failure it depends on the
    // error: a bad keyword leaves it at the keyword's start, while a wrong delimiter has already
    // been stepped over.
    QTest::addColumn<uint>("pos");
    QTest::addColumn<QByteArray>("value"); // what the value writes back
    QTest::addColumn<QByteArray>("messages");

    // Numbers
    QTest::newRow("trailing text") << QByteArray("12abc") << 0u << true << 2u << QByteArray("12") << QByteArray();
    QTest::newRow("negative") << QByteArray("-5") << 0u << true << 2u << QByteArray("-5") << QByteArray();
    // The fraction is consumed, hence position 6, but its value is discarded. A double that was
    // written out therefore reads back as an integer.
    QTest::newRow("fraction dropped") << QByteArray("0.5000") << 0u << true << 6u << QByteArray("0") << QByteArray();
    // Numbers are clamped to the 32-bit range although they are stored as Int64 (see
    // readGivesInt64AndBytes). Larger integers that the writer can produce do not survive a round
    // trip.
    QTest::newRow("clamped high") << QByteArray("3000000000") << 0u << true << 10u << QByteArray("2147483647") << QByteArray();
    QTest::newRow("clamped low") << QByteArray("-99999999999999999999") << 0u << true << 21u << QByteArray("-2147483648") << QByteArray();
    QTest::newRow("int32 min") << QByteArray("-2147483648") << 0u << true << 11u << QByteArray("-2147483648") << QByteArray();
    // The number ends before the e, so a lone 1e5 succeeds as 1 with the rest unread. Inside an
    // array the e is then taken as the delimiter and refused, which leaves the position at 3.
    QTest::newRow("exponent left over") << QByteArray("1e5") << 0u << true << 1u << QByteArray("1") << QByteArray();
    QTest::newRow("lone minus") << QByteArray("-") << 0u << false << 0u << QByteArray("null") << QByteArray("Invalid JSON number");
    QTest::newRow("exponent in array") << QByteArray("[1e5]") << 0u << false << 3u << QByteArray("[1]") << QByteArray("Invalid JSON array");

    // Keywords
    QTest::newRow("TRUE") << QByteArray("TRUE") << 0u << true << 4u << QByteArray("true") << QByteArray();
    QTest::newRow("False") << QByteArray("False") << 0u << true << 5u << QByteArray("false") << QByteArray();
    QTest::newRow("Null") << QByteArray("Null") << 0u << true << 4u << QByteArray("null") << QByteArray();
    QTest::newRow("tru") << QByteArray("tru") << 0u << false << 0u << QByteArray("null") << QByteArray("Invalid JSON bool");
    QTest::newRow("trux") << QByteArray("trux") << 0u << false << 0u << QByteArray("null") << QByteArray("Invalid JSON bool");
    QTest::newRow("nul") << QByteArray("nul") << 0u << false << 0u << QByteArray("null") << QByteArray("Invalid JSON null");

    // Strings
    QTest::newRow("empty string") << QByteArray("\"\"") << 0u << true << 2u << QByteArray("\"\"") << QByteArray();
    QTest::newRow("lone quote") << QByteArray("\"") << 0u << false << 0u << QByteArray("null") << QByteArray("Invalid JSON string");
    // The final quote is preceded by a backslash and so belongs to the text, leaving the string
    // without an end.
    QTest::newRow("unclosed") << QByteArray("\"abc\\\"") << 0u << false << 0u << QByteArray("null") << QByteArray("Invalid JSON string");
    QTest::newRow("unicode escape kept") << QByteArray("\"\\u0041\"") << 0u << true << 8u << QByteArray("\"\\\\u0041\"") << QByteArray();
    QTest::newRow("raw control bytes") << QByteArray("\"a\tb\x01\"") << 0u << true << 6u << QByteArray("\"a\\tb\x01\"") << QByteArray();

    // Containers
    QTest::newRow("empty object") << QByteArray("{}") << 0u << true << 2u << QByteArray("{}") << QByteArray();
    QTest::newRow("empty array") << QByteArray("[]") << 0u << true << 2u << QByteArray("[]") << QByteArray();
    // An empty container is recognised only when the closing character directly follows the
    // opening one. Here the space is skipped as if before a value, and the brace at index 2 cannot
    // start one.
    QTest::newRow("spaced object") << QByteArray("{ }") << 0u << false << 2u << QByteArray("{}") << QByteArray("Invalid JSON object");
    QTest::newRow("spaced array") << QByteArray("[ ]") << 0u << false << 2u << QByteArray("[]") << QByteArray("Invalid JSON array");
    QTest::newRow("trailing comma object") << QByteArray("{\"a\":1,}") << 0u << true << 8u << QByteArray("{\"a\":1}") << QByteArray();
    QTest::newRow("trailing comma array") << QByteArray("[1,2,]") << 0u << true << 6u << QByteArray("[1,2]") << QByteArray();
    QTest::newRow("spaces after delimiters") << QByteArray(" \r\n\t{\"a\": [1, 2],\n\"b\":\"x\"}") << 0u << true << 26u
                                             << QByteArray("{\"a\":[1,2],\"b\":\"x\"}") << QByteArray();
    QTest::newRow("space before delimiter") << QByteArray("[1 ,2]") << 0u << false << 3u << QByteArray("[1]") << QByteArray("Invalid JSON array");
    QTest::newRow("repeated key keeps last") << QByteArray("{\"k\":1,\"k\":2}") << 0u << true << 13u << QByteArray("{\"k\":2}") << QByteArray();
    // A key need not be a string: a number or keyword is read as a value and turned into text.
    // Large numbers lose digits on the way, as the next row shows.
    QTest::newRow("number key") << QByteArray("{1:2}") << 0u << true << 5u << QByteArray("{\"1\":2}") << QByteArray();
    QTest::newRow("big number key") << QByteArray("{12345678:1}") << 0u << true << 12u << QByteArray("{\"1.23457e+007\":1}") << QByteArray();
    QTest::newRow("keyword and null keys") << QByteArray("{true:1,null:2}") << 0u << true << 15u << QByteArray("{\"\":2,\"true\":1}") << QByteArray();
    QTest::newRow("brace at end") << QByteArray("{") << 0u << false << 0u << QByteArray("{}") << QByteArray("Invalid JSON object");
    QTest::newRow("bracket at end") << QByteArray("[") << 0u << false << 0u << QByteArray("[]") << QByteArray("Invalid JSON array");
    // A missing delimiter adds its own message before the object's. The key has no value yet, so
    // no member is stored.
    QTest::newRow("ends after key") << QByteArray("{\"a\"") << 0u << false << 4u << QByteArray("{}")
                                    << QByteArray("Invalid JSON delimiterInvalid JSON object");
    QTest::newRow("ends after member") << QByteArray("{\"a\":1") << 0u << false << 6u << QByteArray("{\"a\":1}")
                                       << QByteArray("Invalid JSON delimiterInvalid JSON object");
    // Running out of text right after a comma fails without any message.
    QTest::newRow("ends after comma") << QByteArray("{\"a\":1,") << 0u << false << 7u << QByteArray("{\"a\":1}") << QByteArray();
    QTest::newRow("wrong delimiter") << QByteArray("{\"a\";1}") << 0u << false << 5u << QByteArray("{}") << QByteArray("Invalid JSON object");
    QTest::newRow("wrong separator") << QByteArray("{\"a\":1;\"b\":2}") << 0u << false << 7u << QByteArray("{\"a\":1}")
                                     << QByteArray("Invalid JSON object");
    // Messages run from the innermost failure outwards: the bool at index 9, its array, the
    // object, the outer array. A child that failed is not stored in its parent, so the outermost
    // array stays empty.
    QTest::newRow("nested failure trail") << QByteArray("[{\"a\":[1,tru]}]") << 0u << false << 9u << QByteArray("[]")
                                          << QByteArray("Invalid JSON boolInvalid JSON arrayInvalid JSON objectInvalid JSON array");
    // The outermost container keeps what it had completed, here the 1, but the inner object is
    // dropped whole, including its finished member a.
    QTest::newRow("members kept before failure") << QByteArray("[1,{\"a\":2,\"b\":x}]") << 0u << false << 14u << QByteArray("[1]")
                                                 << QByteArray("Invalid JSON objectInvalid JSON array");

    // Positions
    QTest::newRow("start inside text") << QByteArray("xx[1]yy") << 2u << true << 5u << QByteArray("[1]") << QByteArray();
    // White space after a closing delimiter is consumed, moving the position from 3 to 5. The
    // empty container in the next row ends at once and leaves the spaces unread.
    QTest::newRow("space after closing delimiter eaten") << QByteArray("[1]  ,") << 0u << true << 5u << QByteArray("[1]") << QByteArray();
    QTest::newRow("space after empty container kept") << QByteArray("[]  ,") << 0u << true << 2u << QByteArray("[]") << QByteArray();
    QTest::newRow("past the end") << QByteArray("1") << 5u << false << 5u << QByteArray("null") << QByteArray();
    QTest::newRow("empty text") << QByteArray() << 0u << false << 0u << QByteArray("null") << QByteArray();
    QTest::newRow("only spaces") << QByteArray("   ") << 0u << false << 3u << QByteArray("null") << QByteArray();
    QTest::newRow("unexpected character") << QByteArray("x") << 0u << false << 0u << QByteArray("null") << QByteArray();
}

void TestTLVariantJson::reading()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, start);
    QFETCH(bool, ok);
    QFETCH(uint, pos);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, messages);

    // Starts out non-null, so rows expecting null show that a failed read discards the previous
    // value.
    TLVariant out(TLString("previous", 8));
    const ReadResult r = readJson(text, out, start);
    QCOMPARE(r.messages, messages);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.pos, pos);
    QCOMPARE(json(out), value);
}

void TestTLVariantJson::readGivesInt64AndBytes()
{
    TLVariant v;
    QVERIFY(readJson("{\"n\":7,\"s\":\"a\\nb\"}", v).ok);
    QCOMPARE(_TLVariantType(v["n"]), TLVariantType_Int64);
    QCOMPARE((long long)v["n"], 7LL);
    QCOMPARE(QByteArray((const char*)v["s"]), QByteArray("a\nb"));

    // NUL bytes in the text are ordinary characters.
    const QByteArray withNul("[\"a\0b\",1]", 9);
    // The length 9 was given explicitly because construction from a plain C string would have
    // stopped at the NUL, after three bytes.
    QVERIFY(readJson(withNul, v).ok);
    QCOMPARE(v.Size(), 2u);
    // Size counts the bytes of the string, the embedded NUL included and no terminator. The
    // comparison below uses memcmp for the same reason.
    QCOMPARE(v[0u].Size(), 3u);
    QCOMPARE(std::memcmp((const char*)v[0u], "a\0b", 3), 0);
}

void TestTLVariantJson::roundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("slash quote backslash") << QByteArray("/\"\\");
    // Written as abc followed by two backslashes and the closing quote. The reader must pair the
    // backslashes, or it would take that quote for an escaped one.
    QTest::newRow("ends with backslash") << QByteArray("abc\\");
    // Undoing the escapes in the wrong order would turn these two characters into a newline.
    QTest::newRow("backslash n stays two characters") << QByteArray("\\n");
    QTest::newRow("control escapes") << QByteArray("\b\f\n\r\t");
    QTest::newRow("utf-8") << QByteArray("\xe4\xbc\x9a\xe8\xae\xae caf\xc3\xa9");
}

void TestTLVariantJson::roundTrip()
{
    QFETCH(QByteArray, text);
    // The key holds a backslash, a slash and a quote too, so keys go through the same escaping as
    // values in every row.
    TLVariant original = object({{"key \\/\"", str(text)}});
    TLString json;
    QVERIFY(original.SerializeToJSON(json));

    TLVariant back;
    const ReadResult r = readJson(toQt(json), back);
    QVERIFY(r.ok);
    // The whole output must be consumed, with nothing left behind the closing brace.
    QCOMPARE(r.pos, json.length());
    QVERIFY(back.HasKey("key \\/\""));
    const TLString s = back["key \\/\""];
    QCOMPARE(toQt(s), text);
}

void TestTLVariantJson::arrayOrderSurvivesRoundTrip()
{
    TLVariant arr;
    // Eleven elements are the fewest that show the effect: index 10 is the first with two digits.
    for (unsigned int i = 0; i <= 10; ++i)
        arr[i] = int(i);
    TLString json;
    QVERIFY(arr.SerializeToJSON(json));
    // The writer orders elements by the text of their index, so 10 comes between 1 and 2.
    QCOMPARE(toQt(json), QByteArray("[0,1,10,2,3,4,5,6,7,8,9]"));

    TLVariant back;
    QVERIFY(readJson(toQt(json), back).ok);
    QCOMPARE(back.Size(), 11u);
    // The reader numbers elements by their place in the text: what was element 10 is now at index
    // 2, and the old 9 has moved to index 10.
    QCOMPARE(int(back[2u]), 10);
    QCOMPARE(int(back[10u]), 9);
}

void TestTLVariantJson::deepNestingIsRefused()
{
    // Must equal the depth the reader accepts: 1024 levels pass and 1025 fail.
    const int limit = 1024;
    TLVariant v;
    const QByteArray deepest = QByteArray(limit, '[') + QByteArray(limit, ']');
    ReadResult r = readJson(deepest, v);
    QVERIFY(r.ok);
    QCOMPARE(r.pos, uint(deepest.size()));

    const QByteArray tooDeep = QByteArray(limit + 1, '[') + QByteArray(limit + 1, ']');
    r = readJson(tooDeep, v);
    QVERIFY(!r.ok);
    // Reading stops at the first bracket beyond the limit, which has index 1024. The refused level
    // reports an error as well as the 1024 around it, hence limit + 1 messages.
    QCOMPARE(r.pos, uint(limit));
    QCOMPARE(r.messages, QByteArray("Invalid JSON array").repeated(limit + 1));

    // A megabyte of brackets must give an error, not exhaust the stack.
    r = readJson(QByteArray(1 << 20, '{'), v);
    // Each brace after the first stands where a key is expected, so the depth limit has to hold
    // for keys as well as values.
    QVERIFY(!r.ok);
}

// Runs the slots without a GUI. The moc output is included below because a class with Q_OBJECT is
// defined in this source file.
QTEST_GUILESS_MAIN(TestTLVariantJson)
#include "tst_tlvariantjson.moc"
