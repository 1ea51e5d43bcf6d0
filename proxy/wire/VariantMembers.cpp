/*
 * Walks the container behind a TLVariant and lists its entries as pairs of a key or index and a
 * pointer. Both walkers test the type code first and return an empty list for any other kind. The
 * pointers lead into the caller's value, so nothing below the top level is copied here.
 * objectKeys() takes its names from objectMembers() and keeps their order.
 */
#include "VariantMembers.h"

#include <algorithm>
#include <cstdlib>

#include "TLVariantAccess.h"

namespace wire {

std::vector<std::pair<std::string, const TLVariant*>> objectMembers(const TLVariant& object)
{
    std::vector<std::pair<std::string, const TLVariant*>> out;
    if (TLVariantAccess::type(object) != TLVariantType_Object)
        return out;
    const TLVariantContainer* c = TLVariantAccess::container(object);
    for (uint32_t i = 0; i < c->size(); ++i) {
        const TLMember& member = c->at(i);
        out.emplace_back(std::string(member.key.data(), member.key.size()), &member.value);
    }
    return out;
}

std::vector<std::pair<unsigned, const TLVariant*>> arrayElements(const TLVariant& array)
{
    std::vector<std::pair<unsigned, const TLVariant*>> out;
    if (TLVariantAccess::type(array) != TLVariantType_Array)
        return out;
    // Elements are keyed by the index written as a signed 32-bit number.
    const TLVariantContainer* c = TLVariantAccess::container(array);
    for (uint32_t i = 0; i < c->size(); ++i) {
        const TLMember& element = c->at(i);
        const std::string key(element.key.data(), element.key.size());
        // The key "-1" becomes index 4294967295, so the unsigned sort below puts it last, not
        // before 0.
        long long index = std::strtoll(key.c_str(), nullptr, 10);
        out.emplace_back(static_cast<unsigned>(static_cast<int>(index)), &element.value);
    }
    // packArray() judges from the last element alone whether indices are missing, so it depends on
    // this order.
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::vector<std::string> objectKeys(const TLVariant& object)
{
    std::vector<std::string> keys;
    for (const auto& member : objectMembers(object))
        keys.push_back(member.first);
    return keys;
}

} // namespace wire
