#pragma once

#include <msgpack.hpp>
#include <stdexcept>
#include <string>

#include "TLVariant.h"

// TLVariant <-> MessagePack, used by the engine stand-in and the meeting
// server alike. Every type code survives the trip: the common kinds use the
// natural MessagePack forms (nil, bool, int for Int, float 64 for Double,
// str, bin, map, array); the other numeric widths travel as fixext 8 whose
// ext type is the type code, so a UShort comes back a UShort.
namespace wire {

// Thrown for any input that is not a well-formed value of this protocol.
class WireError : public std::runtime_error
{
public:
    explicit WireError(const std::string& what) : std::runtime_error(what) {}
};

// Ext types beyond the numeric type codes 4..11.
enum ExtType : int8_t
{
    ExtOtherCode = 0x20,   // fixext 4: a type code without payload (2, 13..16, ...)
    ExtSparseArray = 0x21, // an array whose indices are not 0..n-1: a map index -> value
};

// How deep values may nest; deeper input is refused instead of recursing on.
constexpr int kMaxDepth = 48;

using Packer = msgpack::packer<msgpack::sbuffer>;

void packVariant(Packer& packer, const TLVariant& value);
TLVariant variantFromObject(const msgpack::object& object);

// Convenience for tests and stores: a whole value as one MessagePack buffer.
std::string encodeVariant(const TLVariant& value);
TLVariant decodeVariant(const char* data, size_t size);

// One-shot unpack with limits on container sizes and depth, so a few bytes
// claiming a huge array cannot make the reader allocate for it. Throws
// WireError for truncated or malformed bytes.
msgpack::object_handle unpackLimited(const char* data, size_t size);

} // namespace wire
