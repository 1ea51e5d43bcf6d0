/*
 * Turns a TLVariant tree into MessagePack and back by two recursions that mirror each other,
 * packValue() going out and fromObject() coming in. Kinds without a MessagePack form of their own
 * travel as extensions, which fromExt() sorts out by extension type and size. Both directions
 * count the nesting depth from 0 and throw WireError past kMaxDepth. Bytes from outside go through
 * unpackLimited() first, and the handle it returns must live until the conversion is done, because
 * the parsed objects lie in its memory.
 */
#include "WireCodec.h"

#include <climits>
#include <cstdint>

#include "TLVariantAccess.h"
#include "VariantMembers.h"

namespace wire {
namespace {

// Relies on the numeric type codes forming one unbroken range. Int is left out because it travels
// as a plain MessagePack integer.
bool isWideNumeric(int code)
{
    return code >= TLVariantType_Char && code <= TLVariantType_UInt64 && code != TLVariantType_Int;
}

bool isUnsignedCode(int code)
{
    return code >= TLVariantType_UChar && code <= TLVariantType_UInt64;
}

// Fills the field from its last byte backwards: 0x0102 in 4 bytes becomes 00 00 01 02. Bits above
// the field's width are dropped.
void putBigEndian(char* out, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<char>(v & 0xff);
        v >>= 8;
    }
}

uint64_t getBigEndian(const char* in, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(in[i]);
    return v;
}

void packValue(Packer& packer, const TLVariant& value, int depth);

void packArray(Packer& packer, const TLVariant& array, int depth)
{
    auto elements = arrayElements(array);
    // Indices are in ascending order, so the last one tells. With 0, 1, 2 the test is 2 + 1 == 3
    // and a plain array is enough; with 0, 2 it is 3 against 2, and the indices have to travel
    // too. Index 4294967295 wraps to 0, which no filled array has as its size.
    bool dense = elements.empty() || elements.back().first + 1 == elements.size();
    if (dense) {
        packer.pack_array(static_cast<uint32_t>(elements.size()));
        for (const auto& element : elements)
            packValue(packer, *element.second, depth + 1);
        return;
    }
    // The extension header states the body's length, so the map is packed into a buffer of its own
    // before the header can be written.
    msgpack::sbuffer inner;
    Packer innerPacker(inner);
    innerPacker.pack_map(static_cast<uint32_t>(elements.size()));
    for (const auto& element : elements) {
        innerPacker.pack_uint32(element.first);
        packValue(innerPacker, *element.second, depth + 1);
    }
    packer.pack_ext(inner.size(), ExtSparseArray);
    packer.pack_ext_body(inner.data(), inner.size());
}

void packObject(Packer& packer, const TLVariant& object, int depth)
{
    auto members = objectMembers(object);
    packer.pack_map(static_cast<uint32_t>(members.size()));
    for (const auto& member : members) {
        packer.pack_str(static_cast<uint32_t>(member.first.size()));
        packer.pack_str_body(member.first.data(), member.first.size());
        packValue(packer, *member.second, depth + 1);
    }
}

void packValue(Packer& packer, const TLVariant& value, int depth)
{
    // The outermost value has depth 0, so depth 48 still passes and 49 throws. What was packed
    // before the throw stays in the caller's buffer.
    if (depth > kMaxDepth)
        throw WireError("value nests too deeply");
    // The value's accessors are non-const; a shallow look goes through a copy
    // only for scalars and strings, containers are walked in place.
    const int code = TLVariantAccess::type(value);
    if (code == TLVariantType_Object)
        return packObject(packer, value, depth);
    if (code == TLVariantType_Array)
        return packArray(packer, value, depth);
    TLVariant work(value);
    switch (code) {
    case TLVariantType_Null: packer.pack_nil(); return;
    case TLVariantType_Bool: static_cast<bool>(work) ? packer.pack_true() : packer.pack_false(); return;
    case TLVariantType_Int: packer.pack_int32(static_cast<int>(work)); return;
    case TLVariantType_Double: packer.pack_double(static_cast<double>(work)); return;
    case TLVariantType_String:
        packer.pack_str(work.Size());
        packer.pack_str_body(static_cast<const char*>(work), work.Size());
        return;
    case TLVariantType_Binary:
        packer.pack_bin(work.Size());
        packer.pack_bin_body(static_cast<const char*>(work), work.Size());
        return;
    default: break;
    }
    char data[8];
    if (isWideNumeric(code)) {
        // Signed values are widened with their sign, so a Short of -2 is sent as ff ff ff ff ff ff
        // ff fe, and numericFromExt() gets -2 back by keeping the low two bytes. Unsigned kinds
        // take the other branch, so that a UInt64 above LLONG_MAX is not read through a signed
        // type.
        uint64_t bits = isUnsignedCode(code) ? static_cast<unsigned long long>(work)
                                             : static_cast<uint64_t>(static_cast<long long>(work));
        putBigEndian(data, bits, 8);
        packer.pack_ext(8, static_cast<int8_t>(code));
        packer.pack_ext_body(data, 8);
        return;
    }
    // For the remaining kinds only the type code is sent; the receiver builds an otherwise bare
    // value of that type from it.
    putBigEndian(data, static_cast<uint32_t>(code), 4);
    packer.pack_ext(4, ExtOtherCode);
    packer.pack_ext_body(data, 4);
}

TLVariant fromObject(const msgpack::object& o, int depth);

TLVariant numericFromExt(int code, const char* data)
{
    uint64_t bits = getBigEndian(data, 8);
    switch (code) {
    case TLVariantType_Char: return TLVariant(static_cast<char>(bits));
    case TLVariantType_Short: return TLVariant(static_cast<short>(bits));
    case TLVariantType_Int64: return TLVariant(static_cast<long long>(bits));
    case TLVariantType_UChar: return TLVariant(static_cast<unsigned char>(bits));
    case TLVariantType_UShort: return TLVariant(static_cast<unsigned short>(bits));
    case TLVariantType_UInt: return TLVariant(static_cast<unsigned int>(bits));
    // fromExt() lets only the wide numeric codes in, so UInt64 is the one left for the default.
    default: return TLVariant(static_cast<unsigned long long>(bits));
    }
}

// The body is a MessagePack document of its own, and its parser counts nesting from the start
// again. The depth handed in carries the outer count on, so sparse arrays inside sparse arrays
// still reach the limit in fromObject().
TLVariant sparseFromExt(const char* data, size_t size, int depth)
{
    msgpack::object_handle handle = unpackLimited(data, size);
    const msgpack::object& map = handle.get();
    if (map.type != msgpack::type::MAP)
        throw WireError("sparse array without its index map");
    TLVariant out(TLVariantType_Array);
    for (uint32_t i = 0; i < map.via.map.size; ++i) {
        const msgpack::object_kv& kv = map.via.map.ptr[i];
        // Checked before the cast, which would turn index 4294967296 into 0.
        if (kv.key.type != msgpack::type::POSITIVE_INTEGER || kv.key.via.u64 > UINT_MAX)
            throw WireError("sparse array index is not an unsigned number");
        out[static_cast<unsigned>(kv.key.via.u64)] = fromObject(kv.val, depth + 1);
    }
    return out;
}

TLVariant fromExt(const msgpack::object& o, int depth)
{
    const int8_t type = o.via.ext.type();
    const char* data = o.via.ext.data();
    const uint32_t size = o.via.ext.size;
    // The size is part of the test because numericFromExt() reads 8 bytes unconditionally. A
    // numeric code with another size ends at the throw below.
    if (isWideNumeric(type) && size == 8)
        return numericFromExt(type, data);
    if (type == ExtOtherCode && size == 4)
        return TLVariant(static_cast<_TLVariantType>(static_cast<int32_t>(getBigEndian(data, 4))));
    if (type == ExtSparseArray)
        return sparseFromExt(data, size, depth);
    throw WireError("unknown extension type in a value");
}

// Picks the first of int, long long and unsigned long long that holds the number: 2147483647 stays
// an Int, 2147483648 becomes an Int64, and 9223372036854775808 a UInt64. packValue() writes only
// Int as a plain integer, so the wider results come from numbers packed in some other way.
TLVariant fromInteger(const msgpack::object& o)
{
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        if (o.via.u64 <= INT_MAX)
            return TLVariant(static_cast<int>(o.via.u64));
        if (o.via.u64 <= LLONG_MAX)
            return TLVariant(static_cast<long long>(o.via.u64));
        return TLVariant(static_cast<unsigned long long>(o.via.u64));
    }
    if (o.via.i64 >= INT_MIN)
        return TLVariant(static_cast<int>(o.via.i64));
    return TLVariant(static_cast<long long>(o.via.i64));
}

TLVariant fromObject(const msgpack::object& o, int depth)
{
    if (depth > kMaxDepth)
        throw WireError("value nests too deeply");
    switch (o.type) {
    case msgpack::type::NIL: return TLVariant();
    case msgpack::type::BOOLEAN: return TLVariant(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: return fromInteger(o);
    case msgpack::type::FLOAT32:
    // The library stores both float widths in f64, so one read serves both.
    case msgpack::type::FLOAT64: return TLVariant(o.via.f64);
    case msgpack::type::STR: return TLVariant(TLString(o.via.str.ptr, static_cast<int>(o.via.str.size)));
    case msgpack::type::BIN: return TLVariant(o.via.bin.ptr, static_cast<int>(o.via.bin.size));
    case msgpack::type::EXT: return fromExt(o, depth);
    case msgpack::type::ARRAY: {
        // Created with its type before the loop, so an empty array comes back as an array and not
        // as null.
        TLVariant out(TLVariantType_Array);
        for (uint32_t i = 0; i < o.via.array.size; ++i)
            out[i] = fromObject(o.via.array.ptr[i], depth + 1);
        return out;
    }
    case msgpack::type::MAP: {
        TLVariant out(TLVariantType_Object);
        for (uint32_t i = 0; i < o.via.map.size; ++i) {
            const msgpack::object_kv& kv = o.via.map.ptr[i];
            if (kv.key.type != msgpack::type::STR)
                throw WireError("object key is not a string");
            // The parsed key has a length but no terminating zero; the copy supplies the one that
            // c_str() needs.
            std::string key(kv.key.via.str.ptr, kv.key.via.str.size);
            out[key.c_str()] = fromObject(kv.val, depth + 1);
        }
        return out;
    }
    }
    throw WireError("unknown MessagePack type");
}

} // namespace

void packVariant(Packer& packer, const TLVariant& value)
{
    packValue(packer, value, 0);
}

TLVariant variantFromObject(const msgpack::object& object)
{
    return fromObject(object, 0);
}

std::string encodeVariant(const TLVariant& value)
{
    msgpack::sbuffer buffer;
    Packer packer(buffer);
    packVariant(packer, value);
    return std::string(buffer.data(), buffer.size());
}

TLVariant decodeVariant(const char* data, size_t size)
{
    msgpack::object_handle handle = unpackLimited(data, size);
    return variantFromObject(handle.get());
}

msgpack::object_handle unpackLimited(const char* data, size_t size)
{
    // The limits are, in order, array elements, map entries, string, binary and extension bytes,
    // and depth: 65536 for the first two, 1 MiB for the next three. With no reference function
    // given, the library copies strings into the handle, so the result does not depend on data
    // afterwards.
    const msgpack::unpack_limit limits(1u << 16, 1u << 16, 1u << 20, 1u << 20, 1u << 20, kMaxDepth);
    try {
        return msgpack::unpack(data, size, nullptr, nullptr, limits);
    } catch (const std::exception& e) {
        throw WireError(e.what());
    }
}

} // namespace wire
