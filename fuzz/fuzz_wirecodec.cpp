// Values on the engine <-> server channel: any bytes as one MessagePack
// value. Decoding refuses bad input with WireError and nothing else; what it
// accepts must encode, and the encoding must decode to a value that encodes
// to the same bytes.
#include "FuzzCheck.h"
#include "WireCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    TLVariant value;
    try {
        value = wire::decodeVariant(reinterpret_cast<const char*>(data), size);
    } catch (const wire::WireError&) {
        return 0;
    }
    const std::string first = wire::encodeVariant(value);
    const TLVariant again = wire::decodeVariant(first.data(), first.size());
    FUZZ_CHECK(wire::encodeVariant(again) == first);
    return 0;
}
