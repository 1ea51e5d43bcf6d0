/*
 * Runs shape records through ShapeMessage::encode and ShapeMessage::read and compares both the
 * bytes and the records that come back. The expected bytes are put together by hand from
 * MessagePack markers, so an encoder change that still round-trips is noticed too. The helpers
 * build one fixed record and its encoded geometry, and their numbers have to agree with each
 * other. Messages to refuse come from the hostile namespace, and after a refusal the target record
 * must keep the key it had.
 */
#include "HostileMessages.h"
#include "ShapeMessage.h"

#include <QtTest>

// The shape message as bytes: the writers' exact forms, what readers take
// back, and what they refuse from other clients.
class TestShapeMessage : public QObject
{
    Q_OBJECT

private slots:
    void writesTheKnownBytes_data();
    void writesTheKnownBytes();
    void longTextIsStr16();
    void colourForms_data();
    void colourForms();
    void roundTrips_data();
    void roundTrips();
    void integerCoordinatesRead();
    void deletionCarriesOnlyTheKey();
    void trailingBytesAreIgnored();
    void hostileMessagesAreDropped_data();
    void hostileMessagesAreDropped();
    void numbersAtTheLimits_data();
    void numbersAtTheLimits();
};

namespace {

QByteArray encoded(const ShapeRecord& r)
{
    return hostile::bytesOf(ShapeMessage::encode(r));
}

// Builds a MessagePack float 64: the marker 0xcb, then the eight bytes of the value, most
// significant first. For 10 that is cb 40 24 00 00 00 00 00 00.
QByteArray doubleBytes(double v)
{
    QByteArray out("\xcb", 1);
    quint64 bits;
    // Copying gives the bit pattern without breaking the aliasing rules. The shifts below then
    // produce big-endian order whatever the host's byte order is.
    std::memcpy(&bits, &v, 8);
    for (int i = 7; i >= 0; --i)
        out.append(static_cast<char>((bits >> (8 * i)) & 0xff));
    return out;
}

// The box that shape() sets, in the order x1, y1, x2, y2. A number changed there must be changed
// here too, or the byte comparisons fail.
QByteArray geometry()
{
    return doubleBytes(10) + doubleBytes(20) + doubleBytes(30) + doubleBytes(40);
}

// The record that the expected bytes describe. Its key has 12 characters, which is why the rows
// introduce it with 0xac, the short-string marker 0xa0 plus the length. Fields not set here keep
// the defaults of ShapeRecord.
ShapeRecord shape(int type, int doc = 0, int page = 1)
{
    ShapeRecord r;
    r.docId = doc;
    r.page = page;
    r.key = "Ann:0000002A";
    r.type = type;
    r.x1 = 10;
    r.y1 = 20;
    r.x2 = 30;
    r.y2 = 40;
    r.width = 5;
    return r;
}

} // namespace

void TestShapeMessage::writesTheKnownBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("doc");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray key = QByteArray("\xac") + "Ann:0000002A";
    // 0x95 opens an array of five: version 2, operation 2, document 0, page 1 and the shape. 0x97
    // opens the shape's seven parts: key, type, four coordinates and the attribute map. The
    // literal is split after \xa5 because the c of "color" would otherwise count as a hex digit of
    // the escape, and the explicit length keeps zero bytes from ending the array early.
    QTest::newRow("line, opaque black, document 0 page 1")
        << int(ShapeTypeLine) << 0 << 1 << false << 0x000000ffu
        << QByteArray("\x95\x02\x02\x00\x01\x97", 6) + key + QByteArray("\x02", 1) + geometry()
               + QByteArray("\x82\xa5width\x05\xa5" "color\xcc\xff", 16);
    // 123456 is 0x0001e240, too large for 16 bits, so it follows the 32-bit marker 0xce. The map
    // has a third entry here, fill with true as 0xc3, which the unfilled line above does not
    // carry.
    QTest::newRow("solid rectangle, opaque red, document 123456 page 2")
        << int(ShapeTypeRectangle) << 123456 << 2 << true << 0xff0000ffu
        << QByteArray("\x95\x02\x02\xce\x00\x01\xe2\x40\x02\x97", 10) + key + QByteArray("\x03", 1) + geometry()
               + QByteArray("\x83\xa5width\x05\xa5" "color\xd2\xff\x00\x00\xff\xa4" "fill\xc3", 25);
}

void TestShapeMessage::writesTheKnownBytes()
{
    QFETCH(int, type);
    QFETCH(int, doc);
    QFETCH(int, page);
    QFETCH(bool, fill);
    QFETCH(quint32, color);
    QFETCH(QByteArray, expected);
    ShapeRecord r = shape(type, doc, page);
    r.fill = fill;
    r.color = color;
    QCOMPARE(encoded(r).toHex(' '), expected.toHex(' '));
}

// Forty characters exceed the 31 that a short string can hold. The writer must then use str 16,
// 0xda with the two length bytes 00 28, and not the str 8 form 0xd9 that MessagePack also offers.
// No other byte of this message is 0xd9, so finding one means the wrong form was used.
void TestShapeMessage::longTextIsStr16()
{
    ShapeRecord r = shape(ShapeTypeText);
    r.text = std::string(40, 'a');
    const QByteArray bytes = encoded(r);
    const QByteArray expected = QByteArray("\xa4text\xda\x00\x28", 8) + QByteArray(40, 'a');
    QVERIFY(bytes.endsWith(expected));
    QVERIFY(!bytes.contains('\xd9'));
    ShapeRecord back;
    QVERIFY(ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &back));
    QCOMPARE(QByteArray::fromStdString(back.text), QByteArray(40, 'a'));
}

// The colour has red in its top byte and alpha in its lowest, and it is written as if the 32 bits
// were a signed number. 0xffffffff is then -1 and takes the single byte ff, 0xff0000ff is a large
// negative number behind 0xd2, and 0x00ff0080 stays positive behind 0xce.
void TestShapeMessage::colourForms_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("opaque black") << 0x000000ffu << QByteArray("\xcc\xff", 2);
    QTest::newRow("opaque white") << 0xffffffffu << QByteArray("\xff", 1);
    QTest::newRow("opaque red") << 0xff0000ffu << QByteArray("\xd2\xff\x00\x00\xff", 5);
    QTest::newRow("half-transparent green") << 0x00ff0080u << QByteArray("\xce\x00\xff\x00\x80", 5);
}

// Without fill or text the colour is the last entry of the map, so the message must end with the
// written form. Reading has to give the unsigned value back, from the negative forms as well.
void TestShapeMessage::colourForms()
{
    QFETCH(quint32, color);
    QFETCH(QByteArray, written);
    ShapeRecord r = shape(ShapeTypeLine);
    r.color = color;
    const QByteArray bytes = encoded(r);
    QVERIFY2(bytes.endsWith(QByteArray("\xa5" "color", 6) + written), bytes.toHex(' ').constData());
    ShapeRecord back;
    QVERIFY(ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &back));
    QCOMPARE(back.color, color);
}

void TestShapeMessage::roundTrips_data()
{
    QTest::addColumn<int>("type");
    // Counts on the type numbers from pen to text having no gaps.
    for (int type = ShapeTypePen; type <= ShapeTypeText; ++type)
        QTest::newRow(QByteArray::number(type).constData()) << type;
}

void TestShapeMessage::roundTrips()
{
    QFETCH(int, type);
    ShapeRecord r = shape(type, -7, 3);
    r.key = "Zoë:FFFFFFFF";
    r.color = 0x12345678;
    r.width = type == ShapeTypePen ? 20 : 72;
    r.fill = type == ShapeTypeRectangle || type == ShapeTypeEllipse;
    if (type == ShapeTypeText)
        r.text = "two\nlines ✓";
    if (type == ShapeTypePen) {
        // The points stay within the box 10,20 to 30,40. The reader widens the box to hold its
        // points, so a point outside would change the corners and fail the comparisons below.
        r.points = {{10, 40}, {20.5, 30}, {30, 20}};
    }
    const QByteArray bytes = encoded(r);
    ShapeRecord back;
    QVERIFY(ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &back));
    QCOMPARE(back.version, 2);
    QCOMPARE(back.op, int(ShapeOpAdd));
    QCOMPARE(back.docId, -7);
    QCOMPARE(back.page, 3);
    QCOMPARE(back.key, r.key);
    QCOMPARE(back.type, type);
    QCOMPARE(back.x1, 10.0);
    QCOMPARE(back.y2, 40.0);
    QCOMPARE(back.width, r.width);
    QCOMPARE(back.color, r.color);
    QCOMPARE(back.fill, r.fill);
    QCOMPARE(back.text, r.text);
    // Compared before the loop, which indexes back.points by the size of r.points. A failed
    // QCOMPARE leaves the function, so the loop cannot run past the end.
    QCOMPARE(back.points.size(), r.points.size());
    for (size_t i = 0; i < r.points.size(); ++i) {
        QCOMPARE(back.points[i].x, r.points[i].x);
        QCOMPARE(back.points[i].y, r.points[i].y);
    }
}

void TestShapeMessage::integerCoordinatesRead()
{
    // Another writer may send whole numbers as integers, points included,
    // and points widen the box.
    msgpack::sbuffer buffer;
    ShapePacker pk(buffer);
    pk.pack_array(5);
    pk.pack_uint16(7);  // another version reads the same
    pk.pack_uint8(2);
    pk.pack_int32(0);
    pk.pack_int32(1);
    // A pen has eight parts: its array of points follows the attribute map.
    pk.pack_array(8);
    ShapeMessage::writeString(pk, "Bo:00000001");
    pk.pack_uint8(ShapeTypePen);
    pk.pack_int32(10);
    pk.pack_int32(-5);
    pk.pack_float(30.5f);
    pk.pack_int32(40);
    pk.pack_map(0);
    pk.pack_array(1);
    pk.pack_map(2);
    ShapeMessage::writeString(pk, "x");
    pk.pack_int32(-20);
    ShapeMessage::writeString(pk, "y");
    pk.pack_int32(90);
    ShapeRecord r;
    QVERIFY(ShapeMessage::read(buffer.data(), buffer.size(), &r));
    QCOMPARE(r.version, 7);
    // The box sent is 10,-5 to 30.5,40 and the point is -20,90. x1 therefore drops from 10 to -20
    // and y2 rises from 40 to 90, while y1 and x2 stay. 30.5 is exact in a 32-bit float, so it
    // compares equal as a double.
    QCOMPARE(r.x1, -20.0);
    QCOMPARE(r.y1, -5.0);
    QCOMPARE(r.x2, 30.5);
    QCOMPARE(r.y2, 90.0);
    QCOMPARE(r.width, 1);            // absent: the default
    QCOMPARE(r.color, 0x000000ffu);  // absent: opaque black
}

// The bytes are version 2, operation 3, document 4 and page 9, then 0x91, an array holding the key
// alone. The type, box and width that shape() has set must not reach the message.
void TestShapeMessage::deletionCarriesOnlyTheKey()
{
    ShapeRecord r = shape(ShapeTypeLine, 4, 9);
    r.op = ShapeOpDelete;
    const QByteArray bytes = encoded(r);
    QCOMPARE(bytes.toHex(' '), (QByteArray("\x95\x02\x03\x04\x09\x91\xac", 7) + "Ann:0000002A").toHex(' '));
    ShapeRecord back;
    QVERIFY(ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &back));
    QCOMPARE(back.op, int(ShapeOpDelete));
    QCOMPARE(back.key, r.key);
}

void TestShapeMessage::trailingBytesAreIgnored()
{
    // MessagePack never assigns 0xc1, so a reader that went on after the first complete object
    // would fail here. The length 10 is given because the tail contains a zero byte.
    const QByteArray bytes = hostile::validLine() + QByteArray("\xc1\xff\x00garbage", 10);
    ShapeRecord r;
    QVERIFY(ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &r));
    QCOMPARE(r.type, int(ShapeTypeLine));
    QCOMPARE(r.width, 5);
}

void TestShapeMessage::hostileMessagesAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const auto& m : hostile::messages())
        QTest::newRow(m.first) << m.second;
}

void TestShapeMessage::hostileMessagesAreDropped()
{
    QFETCH(QByteArray, bytes);
    ShapeRecord r;
    // A key set beforehand shows whether a refused message was already being copied into the
    // record.
    r.key = "untouched";
    QVERIFY(!ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &r));
    QCOMPARE(r.key, std::string("untouched"));
}

void TestShapeMessage::numbersAtTheLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    for (const hostile::NumberRow& row : hostile::numberRows())
        QTest::newRow(row.name) << row.bytes << row.accepted;
}

void TestShapeMessage::numbersAtTheLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    ShapeRecord r;
    r.key = "untouched";
    QCOMPARE(ShapeMessage::read(bytes.constData(), size_t(bytes.size()), &r), accepted);
    if (!accepted) {
        QCOMPARE(r.key, std::string("untouched"));
        return;
    }
    // What is taken writes back as the same numbers.
    const QByteArray again = encoded(r);
    ShapeRecord back;
    QVERIFY(ShapeMessage::read(again.constData(), size_t(again.size()), &back));
    QCOMPARE(back.x1, r.x1);
    // Zero and minus zero compare equal, so only the sign bit tells whether a minus zero survived.
    QCOMPARE(std::signbit(back.x1), std::signbit(r.x1));
    QCOMPARE(back.width, r.width);
    QCOMPARE(back.color, r.color);
}

// No application object is created, since nothing here needs an event loop. The class is declared
// in a .cpp file, so the output of moc has to be included after it.
QTEST_APPLESS_MAIN(TestShapeMessage)
#include "tst_shapemessage.moc"
