// Any bytes as JSON text, read from the start and from a position the input
// chooses. The reader must end with a clear result and a position inside the
// text, whatever the bytes.
#include "FuzzCheck.h"
#include "TLVariant.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discardStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const TLString text(reinterpret_cast<const char*>(data), static_cast<int>(size));

    unsigned int pos = 0;
    TLVariant value;
    if (TLVariant::DeserializeFromJSON(text, value, pos))
        FUZZ_CHECK(pos > 0 && pos <= size);
    else
        FUZZ_CHECK(pos <= size);

    // A caller reading records one after another starts in the middle.
    if (size > 0) {
        pos = data[0] % size;
        const unsigned int start = pos;
        if (TLVariant::DeserializeFromJSON(text, value, pos))
            FUZZ_CHECK(pos > start && pos <= size);
    }
    return 0;
}
