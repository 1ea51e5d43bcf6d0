#pragma once

#include <string>
#include <utility>
#include <vector>

#include "TLVariant.h"

namespace wire {

// The value type's public interface reaches members only by key; the codec
// needs to walk them. This is the one place that reads the container itself
// (through the library's access header), in the container's own order.

// Members of an Object: key and a pointer to the member, valid while the
// object is not changed. Empty for anything else.
std::vector<std::pair<std::string, const TLVariant*>> objectMembers(const TLVariant& object);

// Elements of an Array in ascending index order, with their indices.
std::vector<std::pair<unsigned, const TLVariant*>> arrayElements(const TLVariant& array);

// Keys only, for code that assigns through operator[].
std::vector<std::string> objectKeys(const TLVariant& object);

} // namespace wire
