/*
 * Compares text without regard to ASCII case and converts UTF-8 to UTF-16 bytes. The three
 * comparisons check lengths first and then share one loop; the converter decodes and checks one
 * sequence at a time and appends one or two 16-bit units for it.
 */
#include "TextUtil.h"

#include <cstdint>

namespace updater {

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The caller must make sure that a holds at least from + b.size() characters; the loop does not
// check.
bool sameNoCase(const std::string& a, size_t from, const std::string& b)
{
    for (size_t i = 0; i < b.size(); ++i) {
        if (foldAscii(a[from + i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

void appendUnit(std::string& out, uint16_t unit)
{
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void appendCodePoint(std::string& out, uint32_t cp)
{
    if (cp < 0x10000) {
        appendUnit(out, static_cast<uint16_t>(cp));
        return;
    }
    // U+1F600 leaves 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give
    // 0xDE00.
    cp -= 0x10000;
    appendUnit(out, static_cast<uint16_t>(0xD800 + (cp >> 10)));
    appendUnit(out, static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
}

// Decodes one sequence at pos; returns its length, 0 when malformed.
size_t decodeOne(const std::string& s, size_t pos, uint32_t& cp)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    size_t len = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2; cp = lead & 0x1F; min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3; cp = lead & 0x0F; min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4; cp = lead & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > s.size())
        return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the minimum of 0x80), values beyond
    // Unicode, and surrogates, which would be stray halves of a pair in UTF-16.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && sameNoCase(a, 0, b);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && sameNoCase(text, 0, prefix);
}

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size()
        && sameNoCase(text, text.size() - suffix.size(), suffix);
}

std::string utf8ToUtf16Le(const std::string& utf8)
{
    std::string out;
    // Enough for any input: ASCII and malformed bytes double, longer sequences grow less or not at
    // all.
    out.reserve(utf8.size() * 2);
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp = 0;
        const size_t len = decodeOne(utf8, pos, cp);
        if (len == 0) {
            appendCodePoint(out, 0xFFFD);
            // Skips one byte only, so a valid character right behind it survives: E2 41 gives
            // U+FFFD, then "A".
            ++pos;
        } else {
            appendCodePoint(out, cp);
            pos += len;
        }
    }
    return out;
}

} // namespace updater
