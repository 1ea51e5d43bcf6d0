#pragma once

#include <string>

namespace updater {

// ASCII-only case folding: every name and keyword the updater compares is
// ASCII, and folding other bytes would break UTF-8 paths.
bool equalsNoCase(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& text, const std::string& prefix);
bool endsWithNoCase(const std::string& text, const std::string& suffix);

// UTF-8 to UTF-16 little-endian bytes; malformed input becomes U+FFFD so a
// strange file name never stops the log.
std::string utf8ToUtf16Le(const std::string& utf8);

} // namespace updater
