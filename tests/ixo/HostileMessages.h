/*
 * Builds shape messages for testing a reader: messages() lists ones to refuse, and numberRows()
 * lists numbers on both sides of the limits, each with the expected answer. lineWith() writes the
 * valid fields in front and lets a callback write the payload, and small helpers supply the
 * payload parts that should stay valid. Array and map headers only announce a count, so whoever
 * writes one must also write that many elements unless the mismatch is the point. Faults outside
 * the payload are given as raw bytes or by cutting a valid message.
 */
#pragma once

// Messages no writer produces, each next to a valid start so that only the
// named fault is wrong. Readers must drop every one of them unchanged.

#include "ShapeMessage.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <cmath>
#include <limits>
#include <type_traits>

namespace hostile {

inline QByteArray bytesOf(const msgpack::sbuffer& buffer)
{
    // Copies the bytes, because the buffer is released when the calling function returns.
    return QByteArray(buffer.data(), static_cast<int>(buffer.size()));
}

// A valid line message with one element replaced by a writer callback.
template <typename Payload>
QByteArray lineWith(Payload writePayload)
{
    msgpack::sbuffer buffer;
    ShapePacker pk(buffer);
    // Four of the five root elements are written here, so the callback must write exactly one
    // value, the payload.
    pk.pack_array(5);
    pk.pack_uint16(2);
    pk.pack_uint8(2);
    pk.pack_int32(0);
    pk.pack_int32(1);
    writePayload(pk);
    return bytesOf(buffer);
}

// Payload header: elements, key and type; then the four coordinates unless
// the caller writes its own.
inline void payloadHead(ShapePacker& pk, int elements, int type, const std::string& key = "Eve:00000001")
{
    // The count is only announced here. A line has 7 elements: key, type, four coordinates and
    // attributes. A pen has 8, the last being its points.
    pk.pack_array(static_cast<uint32_t>(elements));
    ShapeMessage::writeString(pk, key);
    pk.pack_uint8(static_cast<uint8_t>(type));
}

// Always float 64: the packer's own pack_double writes whole numbers, -0.0
// included, as integers.
inline void packFloat64(ShapePacker& pk, double value)
{
    // writeDouble() fills a buffer, not a packer, so the value is encoded in a buffer of its own
    // and its bytes are then appended unchanged.
    msgpack::sbuffer bytes;
    ShapeMessage::writeDouble(bytes, value);
    pk.pack_v4raw_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

inline void plainCoordinates(ShapePacker& pk)
{
    // Writes 0, 1, 2 and 3, all well inside the accepted range.
    for (int i = 0; i < 4; ++i)
        pk.pack_double(i);
}

inline void lineHead(ShapePacker& pk, int type, double x1)
{
    // Announces 7 elements but writes 6, key and type included. The caller still has to add the
    // attributes.
    payloadHead(pk, 7, type);
    pk.pack_double(x1);
    pk.pack_double(1);
    pk.pack_double(2);
    pk.pack_double(3);
}

inline void lineAttributes(ShapePacker& pk)
{
    // The count is of pairs, so four values follow.
    pk.pack_map(2);
    ShapeMessage::writeString(pk, "width");
    pk.pack_int32(5);
    ShapeMessage::writeString(pk, "color");
    pk.pack_int32(255);
}

inline QByteArray validLine()
{
    // The plain accepted form. messages() cuts it short to get its truncated entry.
    return lineWith([](ShapePacker& pk) {
        lineHead(pk, ShapeTypeLine, 10);
        lineAttributes(pk);
    });
}

using Entry = QPair<const char*, QByteArray>;

// A line whose attributes are written by the callback.
template <typename Attributes>
QByteArray lineWithAttributes(Attributes writeAttributes)
{
    return lineWith([&](ShapePacker& pk) {
        lineHead(pk, ShapeTypeLine, 10);
        writeAttributes(pk);
    });
}

// A line whose "width" (or "color") is the given value, the other plain.
template <typename Value>
QByteArray lineWithNumber(const char* name, Value writeValue)
{
    return lineWithAttributes([&](ShapePacker& pk) {
        pk.pack_map(2);
        ShapeMessage::writeString(pk, name);
        writeValue(pk);
        // The other attribute is always written as well, with a plain 5, so a refusal can only
        // come from the value under test.
        ShapeMessage::writeString(pk, std::string(name) == "width" ? "color" : "width");
        pk.pack_int32(5);
    });
}

struct NumberRow
{
    const char* name;
    QByteArray bytes;
    // Whether a reader has to take the message; the rows just inside a limit are true and those
    // just beyond it false.
    bool accepted;
};

// Numbers at and beyond what a message may carry (readers drop the rows not
// accepted): coordinates in the signed
// 32-bit range whether written as integer or float, widths from 0 to the
// largest, colours of 32 bits signed or unsigned.
inline QList<NumberRow> numberRows()
{
    const auto x1 = [](double v) {
        return lineWith([v](ShapePacker& pk) {
            payloadHead(pk, 7, ShapeTypeLine);
            // All four coordinates are written as floats, so these rows exercise a reader's float
            // path. An integer coordinate out of range is among messages().
            packFloat64(pk, v);
            for (int i = 1; i < 4; ++i)
                packFloat64(pk, i);
            lineAttributes(pk);
        });
    };
    const auto pack = [](ShapePacker& pk, auto v) {
        // The type of v decides the encoding: a double such as 1e12 stays a float although it is
        // whole, and integers keep their sign. The casts in the rows below pick that type.
        if constexpr (std::is_floating_point_v<decltype(v)>)
            packFloat64(pk, v);
        else
            pk.pack(v);
    };
    const auto width = [pack](auto v) { return lineWithNumber("width", [&](ShapePacker& pk) { pack(pk, v); }); };
    const auto color = [pack](auto v) { return lineWithNumber("color", [&](ShapePacker& pk) { pack(pk, v); }); };
    // A double holds 2^31 and its neighbours exactly, so two31 - 1 is precisely the largest signed
    // 32-bit value, 2147483647, and -two31 precisely the smallest.
    const double two31 = 2147483648.0;
    return {
        {"float 2^40 coordinate", x1(1099511627776.0), false},
        {"float -2^40 coordinate", x1(-1099511627776.0), false},
        {"float 1e308 coordinate", x1(1e308), false},
        {"float 2^31 coordinate", x1(two31), false},
        {"float -2^31-1 coordinate", x1(-two31 - 1), false},
        {"float 2^31-1 coordinate", x1(two31 - 1), true},
        {"float -2^31 coordinate", x1(-two31), true},
        {"float -0.0 coordinate", x1(-0.0), true},
        {"float 2^40 point", lineWith([](ShapePacker& pk) {
             // The coordinates are fine here. The number out of range is the x of the single
             // point, which a reader must check separately.
             payloadHead(pk, 8, ShapeTypePen);
             plainCoordinates(pk);
             lineAttributes(pk);
             pk.pack_array(1);
             pk.pack_map(2);
             ShapeMessage::writeString(pk, "x");
             packFloat64(pk, 1099511627776.0);
             ShapeMessage::writeString(pk, "y");
             pk.pack_double(1);
         }), false},
        {"width 2^31-1", width(int32_t(2147483647)), false},
        {"width -5", width(int32_t(-5)), false},
        {"width float 1e12", width(1e12), false},
        {"width 1001", width(int32_t(ShapeMessage::kMaxWidth + 1)), false},
        {"width 1000", width(int32_t(ShapeMessage::kMaxWidth)), true},
        {"width 0", width(int32_t(0)), true},
        {"width float 7.9", width(7.9), true},
        {"colour 2^32", color(uint64_t(1) << 32), false},
        {"colour -2^31-1", color(int64_t(-2147483649LL)), false},
        {"colour float 1e19", color(1e19), false},
        {"colour 0xffffffff unsigned", color(uint32_t(0xffffffffu)), true},
        {"colour -2^31", color(int32_t(-2147483647 - 1)), true},
    };
}

inline QList<Entry> messages()
{
    QList<Entry> list;
    const QByteArray line = validLine();
    // One byte short, with all that precedes it valid, so the fault shows only at the very end.
    list << Entry("truncated", line.left(line.size() - 1));
    list << Entry("empty", QByteArray());
    // The length is given explicitly, since a zero byte would otherwise end the text early.
    list << Entry("not msgpack", QByteArray("\xc1\x00\x01", 3));
    list << Entry("root is a map", QByteArray("\x81\xa1k\x01", 4));
    list << Entry("root is an int", QByteArray("\x05", 1));
    list << Entry("root of four", QByteArray("\x94\x02\x02\x00\x01", 5));
    list << Entry("payload not an array", lineWith([](ShapePacker& pk) { pk.pack_int32(7); }));
    list << Entry("payload empty", lineWith([](ShapePacker& pk) { pk.pack_array(0); }));
    // A complete line apart from its type, so nothing else gives a reader cause to refuse it.
    list << Entry("type 6", lineWith([](ShapePacker& pk) {
                          lineHead(pk, 6, 10);
                          lineAttributes(pk);
                      }));
    // The count of 6 matches what is written: the msgpack is sound and only the attributes are
    // absent.
    list << Entry("short payload", lineWith([](ShapePacker& pk) {
                          payloadHead(pk, 6, ShapeTypeLine);
                          plainCoordinates(pk);
                      }));
    list << Entry("attributes not a map", lineWith([](ShapePacker& pk) {
                          lineHead(pk, ShapeTypeLine, 10);
                          pk.pack_int32(1);
                      }));
    // Has the 8 elements a pen needs, but the last is a number where the points array belongs.
    list << Entry("pen without points array", lineWith([](ShapePacker& pk) {
                          payloadHead(pk, 8, ShapeTypePen);
                          plainCoordinates(pk);
                          lineAttributes(pk);
                          pk.pack_int32(0);
                      }));
    // An array header that claims four thousand million elements.
    list << Entry("huge array claim", QByteArray("\x95\x02\x02\x00\x01\xdd\xff\xff\xff\xff\xa1k", 12));
    // Announces 100000 pairs and writes none, so the announced count cannot be relied on for
    // sizing anything.
    list << Entry("huge map claim", lineWith([](ShapePacker& pk) {
                          lineHead(pk, ShapeTypeLine, 10);
                          pk.pack_map(100000);
                      }));
    // Twelve arrays, each holding the next, around one number. This is well-formed msgpack that
    // makes a recursive reader go twelve levels down from the attributes' place.
    list << Entry("too deep", lineWith([](ShapePacker& pk) {
                          payloadHead(pk, 7, ShapeTypeLine);
                          plainCoordinates(pk);
                          for (int i = 0; i < 12; ++i)
                              pk.pack_array(1);
                          pk.pack_int32(0);
                      }));
    // NaN compares false with both limits, so a test such as "below minimum or above maximum"
    // alone does not catch it.
    list << Entry("NaN coordinate", lineWith([](ShapePacker& pk) {
                          lineHead(pk, ShapeTypeLine, std::numeric_limits<double>::quiet_NaN());
                          lineAttributes(pk);
                      }));
    list << Entry("infinite coordinate", lineWith([](ShapePacker& pk) {
                          lineHead(pk, ShapeTypeLine, std::numeric_limits<double>::infinity());
                          lineAttributes(pk);
                      }));
    // The integer form of the 2^40 float in numberRows(), 1099511627776. The count is still right:
    // one bad coordinate and three plain ones.
    list << Entry("2^40 coordinate", lineWith([](ShapePacker& pk) {
                          payloadHead(pk, 7, ShapeTypeLine);
                          pk.pack_uint64(1ull << 40);
                          for (int i = 0; i < 3; ++i)
                              pk.pack_double(1);
                          lineAttributes(pk);
                      }));
    // The payload is complete and well-formed; only the length of the key is out of bounds.
    list << Entry("600-byte key", lineWith([](ShapePacker& pk) {
                          payloadHead(pk, 7, ShapeTypeLine, std::string(600, 'k'));
                          plainCoordinates(pk);
                          lineAttributes(pk);
                      }));
    // lineWith() always writes the same fields before the payload, so a fault in one of them needs
    // raw bytes.
    list << Entry("page beyond 32 bits", QByteArray("\x95\x02\x02\x00\xcf\x00\x00\x01\x00\x00\x00\x00\x00\x91\xa1k", 16));
    list << Entry("binary key", QByteArray("\x95\x02\x02\x00\x01\x97\xc4\x01k", 9));
    return list;
}

} // namespace hostile
