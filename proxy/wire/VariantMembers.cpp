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
    for (const auto& member : TLVariantAccess::container(object)->members)
        out.emplace_back(member.first, &member.second);
    return out;
}

std::vector<std::pair<unsigned, const TLVariant*>> arrayElements(const TLVariant& array)
{
    std::vector<std::pair<unsigned, const TLVariant*>> out;
    if (TLVariantAccess::type(array) != TLVariantType_Array)
        return out;
    // Elements are keyed by the index written as a signed 32-bit number.
    for (const auto& element : TLVariantAccess::container(array)->members) {
        long long index = std::strtoll(element.first.c_str(), nullptr, 10);
        out.emplace_back(static_cast<unsigned>(static_cast<int>(index)), &element.second);
    }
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
