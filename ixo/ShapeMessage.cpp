#include "ShapeMessage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Bounds for messages from other clients: generous for any real shape, small
// enough that a hostile message cannot make the reader allocate without end.
// An array never holds more elements than the message has bytes, so a claim
// beyond that is refused before the reader reserves room for it.
msgpack::unpack_limit limitsFor(size_t length)
{
    return msgpack::unpack_limit(std::min<size_t>(100000, length) /* array */, 16 /* map */, 65535 /* str */,
                                 0 /* bin */, 0 /* ext */, 8 /* depth */);
}

void writeKeyedInt(ShapePacker& pk, const char* name, int value)
{
    ShapeMessage::writeString(pk, name);
    pk.pack_int32(value);
}

bool isString(const msgpack::object& o, const char* text)
{
    const size_t n = std::strlen(text);
    return o.type == msgpack::type::STR && o.via.str.size == n && std::memcmp(o.via.str.ptr, text, n) == 0;
}

// An integer or float coordinate; other types read as 0. False drops the
// message: a coordinate no writer produces (not finite, or beyond 32 bits
// in either form: an integer or a float 64 must not get past the reader
// just by its encoding).
bool readCoordinate(const msgpack::object& o, double* value)
{
    switch (o.type) {
    case msgpack::type::POSITIVE_INTEGER:
        if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        *value = static_cast<double>(o.via.u64);
        return true;
    case msgpack::type::NEGATIVE_INTEGER:
        if (o.via.i64 < std::numeric_limits<int32_t>::min())
            return false;
        *value = static_cast<double>(o.via.i64);
        return true;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // The comparisons are false for NaN, so it is refused as well.
        if (!(o.via.f64 >= std::numeric_limits<int32_t>::min() && o.via.f64 <= std::numeric_limits<int32_t>::max()))
            return false;
        *value = o.via.f64;
        return true;
    default:
        *value = 0;
        return true;
    }
}

// "width" and "color" as a whole number: an integer as it is, a float
// truncated. Other types leave the value as it was. False for a number
// outside [low, high] or a float that is not finite.
bool readWhole(const msgpack::object& o, int64_t low, int64_t high, int64_t* value)
{
    int64_t whole;
    switch (o.type) {
    case msgpack::type::POSITIVE_INTEGER:
        if (o.via.u64 > static_cast<uint64_t>(high))
            return false;
        whole = static_cast<int64_t>(o.via.u64);
        break;
    case msgpack::type::NEGATIVE_INTEGER:
        whole = o.via.i64;
        break;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        if (!(o.via.f64 > static_cast<double>(low) - 1 && o.via.f64 < static_cast<double>(high) + 1))
            return false;
        whole = static_cast<int64_t>(o.via.f64);
        break;
    default:
        return true;
    }
    if (whole < low || whole > high)
        return false;
    *value = whole;
    return true;
}

bool readAttributes(const msgpack::object& map, ShapeRecord* r)
{
    if (map.type != msgpack::type::MAP)
        return false;
    const bool solidKind = r->type == ShapeTypeRectangle || r->type == ShapeTypeEllipse;
    for (uint32_t i = 0; i < map.via.map.size; ++i) {
        const msgpack::object& k = map.via.map.ptr[i].key;
        const msgpack::object& v = map.via.map.ptr[i].val;
        if (isString(k, "width")) {
            int64_t width = r->width;
            if (!readWhole(v, 0, ShapeMessage::kMaxWidth, &width))
                return false;
            r->width = static_cast<int>(width);
        } else if (isString(k, "color")) {
            // Writers send the colour as a signed 32-bit value; another one
            // may send it unsigned. Both name the same 32 bits.
            int64_t color = r->color;
            if (!readWhole(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), &color))
                return false;
            r->color = static_cast<quint32>(static_cast<uint64_t>(color));
        } else if (solidKind && isString(k, "fill")) {
            if (v.type == msgpack::type::BOOLEAN)
                r->fill = v.via.boolean;
        } else if (r->type == ShapeTypeText && isString(k, "text")) {
            if (v.type == msgpack::type::STR)
                r->text.assign(v.via.str.ptr, v.via.str.size);
        }
    }
    return true;
}

bool readPoints(const msgpack::object& array, ShapeRecord* r)
{
    if (array.type != msgpack::type::ARRAY)
        return false;
    r->points.reserve(array.via.array.size);
    for (uint32_t i = 0; i < array.via.array.size; ++i) {
        const msgpack::object& point = array.via.array.ptr[i];
        if (point.type != msgpack::type::MAP)
            return false;
        ShapePoint p;
        for (uint32_t j = 0; j < point.via.map.size; ++j) {
            const msgpack::object& k = point.via.map.ptr[j].key;
            if (isString(k, "x")) {
                if (!readCoordinate(point.via.map.ptr[j].val, &p.x))
                    return false;
            } else if (isString(k, "y")) {
                if (!readCoordinate(point.via.map.ptr[j].val, &p.y))
                    return false;
            }
        }
        r->x1 = std::min(r->x1, p.x);
        r->y1 = std::min(r->y1, p.y);
        r->x2 = std::max(r->x2, p.x);
        r->y2 = std::max(r->y2, p.y);
        r->points.push_back(p);
    }
    return true;
}

bool readMessage(const msgpack::object& root, ShapeRecord* r)
{
    if (root.type != msgpack::type::ARRAY || root.via.array.size < 5)
        return false;
    const msgpack::object* e = root.via.array.ptr;
    const msgpack::object& payload = e[4];
    if (payload.type != msgpack::type::ARRAY || payload.via.array.size < 1)
        return false;
    r->version = e[0].as<int32_t>();
    r->op = e[1].as<int32_t>();
    r->docId = e[2].as<int32_t>();
    r->page = e[3].as<int32_t>();
    const msgpack::object* p = payload.via.array.ptr;
    r->key = p[0].as<std::string>();
    if (r->key.size() > static_cast<size_t>(ShapeMessage::kMaxKeyBytes))
        return false;
    if (r->op == ShapeOpDelete)
        return true;
    if (payload.via.array.size < 2)
        return false;
    r->type = p[1].as<int32_t>();
    if (r->type < ShapeTypePen || r->type > ShapeTypeText)
        return false;
    const uint32_t needed = r->type == ShapeTypePen ? 8 : 7;
    if (payload.via.array.size < needed)
        return false;
    if (!readCoordinate(p[2], &r->x1) || !readCoordinate(p[3], &r->y1) || !readCoordinate(p[4], &r->x2)
        || !readCoordinate(p[5], &r->y2))
        return false;
    if (!readAttributes(p[6], r))
        return false;
    return r->type != ShapeTypePen || readPoints(p[7], r);
}

} // namespace

void ShapeMessage::writeString(ShapePacker& pk, const std::string& text)
{
    // The "raw" forms of the older format: fixstr, str 16 and str 32; never
    // the one-byte-length str 8, which older readers do not know.
    pk.pack_v4raw(static_cast<uint32_t>(text.size()));
    pk.pack_v4raw_body(text.data(), static_cast<uint32_t>(text.size()));
}

void ShapeMessage::writeDouble(msgpack::sbuffer& out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[9];
    bytes[0] = static_cast<char>(0xcb);
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xff);
    out.write(bytes, sizeof bytes);
}

void ShapeMessage::write(msgpack::sbuffer& out, const ShapeRecord& r)
{
    ShapePacker pk(out);
    const bool remove = r.op == ShapeOpDelete;
    pk.pack_array(5);
    pk.pack_uint16(2);
    pk.pack_uint8(remove ? ShapeOpDelete : ShapeOpAdd);
    pk.pack_int32(r.docId);
    pk.pack_int32(r.page);
    if (remove) {
        pk.pack_array(1);
        writeString(pk, r.key);
        return;
    }
    const bool pen = r.type == ShapeTypePen;
    pk.pack_array(pen ? 8 : 7);
    writeString(pk, r.key);
    pk.pack_uint8(static_cast<uint8_t>(r.type));
    writeDouble(out, r.x1);
    writeDouble(out, r.y1);
    writeDouble(out, r.x2);
    writeDouble(out, r.y2);
    switch (r.type) {
    case ShapeTypePen:
        pk.pack_map(2);
        writeString(pk, "width");
        pk.pack_uint32(static_cast<uint32_t>(r.width));
        writeKeyedInt(pk, "color", static_cast<int32_t>(r.color));
        pk.pack_array(static_cast<uint32_t>(r.points.size()));
        for (const ShapePoint& point : r.points) {
            pk.pack_map(2);
            writeString(pk, "x");
            writeDouble(out, point.x);
            writeString(pk, "y");
            writeDouble(out, point.y);
        }
        break;
    case ShapeTypeRectangle:
    case ShapeTypeEllipse:
        pk.pack_map(3);
        writeKeyedInt(pk, "width", r.width);
        writeKeyedInt(pk, "color", static_cast<int32_t>(r.color));
        writeString(pk, "fill");
        if (r.fill)
            pk.pack_true();
        else
            pk.pack_false();
        break;
    case ShapeTypeText:
        pk.pack_map(3);
        writeKeyedInt(pk, "width", r.width);
        writeKeyedInt(pk, "color", static_cast<int32_t>(r.color));
        writeString(pk, "text");
        writeString(pk, r.text);
        break;
    default:  // arrow and line
        pk.pack_map(2);
        writeKeyedInt(pk, "width", r.width);
        writeKeyedInt(pk, "color", static_cast<int32_t>(r.color));
        break;
    }
}

msgpack::sbuffer ShapeMessage::encode(const ShapeRecord& record)
{
    msgpack::sbuffer buffer(kInitialBuffer);
    write(buffer, record);
    return buffer;
}

bool ShapeMessage::read(const char* data, size_t length, ShapeRecord* record)
{
    if (!data || length == 0 || length > static_cast<size_t>(kMaxBytes) || !record)
        return false;
    ShapeRecord r;
    try {
        size_t offset = 0;
        const msgpack::object_handle handle = msgpack::unpack(data, length, offset, nullptr, nullptr, limitsFor(length));
        if (!readMessage(handle.get(), &r))
            return false;
    } catch (const msgpack::insufficient_bytes&) {
        return false;
    } catch (const msgpack::parse_error&) {
        return false;
    } catch (const msgpack::type_error&) {
        return false;
    } catch (const std::exception&) {
        // The size and depth limits, and memory that ran out.
        return false;
    }
    *record = std::move(r);
    return true;
}
