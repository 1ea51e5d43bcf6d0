// Write-read round trip: whatever the reader accepts, the writer must write,
// the reader must read that text back, and a second pass must give the same
// text. Arrays longer than ten elements are the one documented exception:
// the writer puts their elements in the order of their index texts (0, 1,
// 10, 2, ...), so each pass reorders them; for those only the length of the
// text must stay. A copy of what was read must outlive the document.
#include "FuzzCheck.h"
#include "TLVariant.h"
#include "TLVariantAccess.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool hasLongArray(const TLVariant& v)
{
    const auto type = TLVariantAccess::type(v);
    if (type != TLVariantType_Object && type != TLVariantType_Array)
        return false;
    const TLVariantContainer* c = TLVariantAccess::container(v);
    if (type == TLVariantType_Array && c->size() > 10)
        return true;
    for (uint32_t i = 0; i < c->size(); ++i) {
        if (hasLongArray(c->at(i).value))
            return true;
    }
    return false;
}

bool sameText(const TLString& a, const TLString& b)
{
    return a.length() == b.length() && std::memcmp(a.c_str(), b.c_str(), a.length()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discardStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const TLString input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    unsigned int pos = 0;
    TLVariant first;
    if (!TLVariant::DeserializeFromJSON(input, first, pos))
        return 0;

    TLString firstText;
    FUZZ_CHECK(first.SerializeToJSON(firstText));
    const bool longArray = hasLongArray(first);

    // A copy shares the strings of the document it was copied from and
    // must read the same once that document is gone.
    TLVariant kept(first);
    first.Reset();
    TLString keptText;
    FUZZ_CHECK(kept.SerializeToJSON(keptText));
    FUZZ_CHECK(sameText(keptText, firstText));

    TLVariant second;
    pos = 0;
    FUZZ_CHECK(TLVariant::DeserializeFromJSON(firstText, second, pos));
    FUZZ_CHECK(pos == firstText.length());

    TLString secondText;
    FUZZ_CHECK(second.SerializeToJSON(secondText));
    if (longArray)
        FUZZ_CHECK(secondText.length() == firstText.length());
    else
        FUZZ_CHECK(sameText(secondText, firstText));
    return 0;
}
