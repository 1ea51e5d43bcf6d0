#include "TLVariant.h"

#include "TLVariantAccess.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

using A = TLVariantAccess;

namespace {

// Failures are reported on standard output without a line end; callers that
// care read the result, the text is a trail for whoever watches the console.
void report(const char* message)
{
    std::fputs(message, stdout);
}

// ---- writing -------------------------------------------------------------

void appendQuoted(std::string& out, const char* text, size_t length)
{
    out.push_back('"');
    const char* runStart = text;
    const char* end = text + length;
    for (const char* p = text; p != end; ++p) {
        const char* escape = nullptr;
        switch (*p) {
        case '\\': escape = "\\\\"; break;
        case '/': escape = "\\/"; break;
        case '"': escape = "\\\""; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default: continue;
        }
        out.append(runStart, static_cast<size_t>(p - runStart));
        out.append(escape, 2);
        runStart = p + 1;
    }
    out.append(runStart, static_cast<size_t>(end - runStart));
    out.push_back('"');
}

template <typename T>
void appendInteger(std::string& out, T value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void appendDouble(std::string& out, double value)
{
    // Infinity and NaN have no JSON number form; null reads back cleanly.
    if (!std::isfinite(value)) {
        out.append("null", 4);
        return;
    }
    // Fixed with four decimals, as printf's %.4f in the "C" locale: the text
    // must not take a decimal comma from the user's locale. The widest finite
    // double needs about 315 characters.
    char buf[4096];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
    out.append(buf, r.ptr);
}

bool writeValue(const TLVariant& v, std::string& out);

bool writeContainer(const TLVariantContainer& c, std::string& out)
{
    out.push_back(c.isArray ? '[' : '{');
    if (c.members.empty()) {
        out.push_back(c.isArray ? ']' : '}');
        return true;
    }
    for (const auto& member : c.members) {
        if (!c.isArray) {
            appendQuoted(out, member.first.data(), member.first.size());
            out.push_back(':');
        }
        if (!writeValue(member.second, out)) {
            report("Unable to serialize to JSON");
            return false;
        }
        out.push_back(',');
    }
    out.back() = c.isArray ? ']' : '}';
    return true;
}

bool writeValue(const TLVariant& v, std::string& out)
{
    switch (static_cast<int>(A::type(v))) {
    case TLVariantType_Null:
    case 2:
        out.append("null", 4);
        return true;
    case TLVariantType_Bool:
        if (A::scalar<unsigned char>(v))
            out.append("true", 4);
        else
            out.append("false", 5);
        return true;
    case TLVariantType_Char: appendInteger<long long>(out, A::scalar<signed char>(v)); return true;
    case TLVariantType_Short: appendInteger<long long>(out, A::scalar<short>(v)); return true;
    case TLVariantType_Int: appendInteger<long long>(out, A::scalar<int>(v)); return true;
    case TLVariantType_Int64: appendInteger<long long>(out, A::scalar<long long>(v)); return true;
    case TLVariantType_UChar: appendInteger<unsigned long long>(out, A::scalar<unsigned char>(v)); return true;
    case TLVariantType_UShort: appendInteger<unsigned long long>(out, A::scalar<unsigned short>(v)); return true;
    case TLVariantType_UInt: appendInteger<unsigned long long>(out, A::scalar<unsigned int>(v)); return true;
    case TLVariantType_UInt64: appendInteger<unsigned long long>(out, A::scalar<unsigned long long>(v)); return true;
    case TLVariantType_Double: appendDouble(out, A::scalar<double>(v)); return true;
    case TLVariantType_String: {
        const TLString* s = A::string(v);
        appendQuoted(out, s->c_str(), s->length());
        return true;
    }
    case TLVariantType_Object:
    case TLVariantType_Array:
        return writeContainer(*A::container(v), out);
    default:
        return false;
    }
}

// ---- reading -------------------------------------------------------------

class Reader
{
public:
    Reader(const char* text, unsigned int length, unsigned int& pos)
        : m_text(text), m_length(length), m_pos(pos)
    {
    }

    bool readValue(TLVariant& out);

private:
    bool atEnd() const { return m_pos >= m_length; }
    unsigned int left() const { return m_length - m_pos; }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skipSpace()
    {
        while (m_pos < m_length && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    bool scanString(unsigned int& close, bool& escaped);
    void unescape(unsigned int start, unsigned int close, std::string& plain) const;
    bool readString(TLVariant& out);
    bool readKey(std::string& key, TLVariant& scratch);
    bool readNumber(TLVariant& out);
    bool readKeyword(TLVariant& out, const char* word, unsigned int size, const char* error);
    bool readContainer(TLVariant& out, bool isArray);
    bool readDelimiter(char& c);
    static void store(TLMembers& members, const std::string& key, TLVariant& value);

    const char* m_text;
    unsigned int m_length;
    unsigned int& m_pos;
    unsigned int m_depth = 0;
};

// Each nested container costs a few stack frames; text nested deeper than
// any record we write is refused instead of running out of stack.
constexpr unsigned int kMaxDepth = 1024;

bool Reader::readValue(TLVariant& out)
{
    out.Reset();
    if (atEnd())
        return false;
    skipSpace();
    if (atEnd())
        return false;
    const char c = m_text[m_pos];
    switch (c) {
    case '"': return readString(out);
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        return readNumber(out);
    case 'f': case 'F': return readKeyword(out, "false", 5, "Invalid JSON bool");
    case 't': case 'T': return readKeyword(out, "true", 4, "Invalid JSON bool");
    case 'n': case 'N': return readKeyword(out, "null", 4, "Invalid JSON null");
    case '[': return readContainer(out, true);
    case '{': return readContainer(out, false);
    default: return false;
    }
}

// Finds the string that opens at m_pos. On success `close` is the index of
// its closing quote and `escaped` tells whether any backslash occurs inside.
bool Reader::scanString(unsigned int& close, bool& escaped)
{
    if (left() < 2) {
        report("Invalid JSON string");
        return false;
    }
    escaped = false;
    for (close = m_pos + 1; close < m_length; ++close) {
        const char c = m_text[close];
        if (c == '"')
            return true;
        if (c == '\\') {
            escaped = true;
            // The character after a backslash can never close the string.
            if (++close == m_length)
                break;
        }
    }
    report("Invalid JSON string");
    return false;
}

void Reader::unescape(unsigned int start, unsigned int close, std::string& plain) const
{
    plain.clear();
    plain.reserve(close - start);
    for (unsigned int i = start; i < close; ++i) {
        char c = m_text[i];
        if (c != '\\') {
            plain.push_back(c);
            continue;
        }
        const char next = m_text[++i];
        switch (next) {
        case '/': c = '/'; break;
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        default:
            plain.push_back('\\');
            c = next;
            break;
        }
        plain.push_back(c);
    }
}

bool Reader::readString(TLVariant& out)
{
    unsigned int close;
    bool escaped;
    if (!scanString(close, escaped))
        return false;
    const unsigned int start = m_pos + 1;
    TLString* text;
    if (!escaped) {
        text = new TLString(m_text + start, static_cast<int>(close - start));
    } else {
        std::string plain;
        unescape(start, close, plain);
        text = new TLString(plain.data(), static_cast<int>(plain.size()));
    }
    A::setScalar(out, TLVariantType_String, text);
    m_pos = close + 1;
    return true;
}

// Reads a member key as readValue would and turns it into the text that
// operator[] would use: up to the first NUL. String keys, by far the usual
// case, go straight into `key` without a temporary value.
bool Reader::readKey(std::string& key, TLVariant& scratch)
{
    if (!atEnd())
        skipSpace();
    if (atEnd() || m_text[m_pos] != '"') {
        if (!readValue(scratch))
            return false;
        TLString t = scratch;
        key.assign(t.c_str(), std::strlen(t.c_str()));
        return true;
    }
    unsigned int close;
    bool escaped;
    if (!scanString(close, escaped))
        return false;
    const unsigned int start = m_pos + 1;
    if (escaped)
        unescape(start, close, key);
    else
        key.assign(m_text + start, close - start);
    const size_t nul = key.find('\0');
    if (nul != std::string::npos)
        key.resize(nul);
    m_pos = close + 1;
    return true;
}

bool Reader::readNumber(TLVariant& out)
{
    unsigned int p = m_pos;
    const bool negative = m_text[p] == '-';
    if (negative)
        ++p;
    const unsigned int runStart = p;
    while (p < m_length && ((m_text[p] >= '0' && m_text[p] <= '9') || m_text[p] == '.'))
        ++p;
    if (p == runStart) {
        report("Invalid JSON number");
        return false;
    }
    // Digits up to the first point count; the value is held to the 32-bit
    // range the stored records were written with.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    for (unsigned int i = runStart; i < p && m_text[i] != '.'; ++i) {
        magnitude = magnitude * 10 + (m_text[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
            // Further digits only make it larger; skip them.
            break;
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    A::setScalar(out, TLVariantType_Int64, value);
    m_pos = p;
    return true;
}

bool Reader::readKeyword(TLVariant& out, const char* word, unsigned int size, const char* error)
{
    if (left() < size) {
        report(error);
        return false;
    }
    for (unsigned int i = 0; i < size; ++i) {
        char c = m_text[m_pos + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) {
            report(error);
            return false;
        }
    }
    if (word[0] == 't')
        A::setScalar<unsigned char>(out, TLVariantType_Bool, 1);
    else if (word[0] == 'f')
        A::setScalar<unsigned char>(out, TLVariantType_Bool, 0);
    m_pos += size;
    return true;
}

// The text has ended where a delimiter belongs: say so, then let the
// container add its own message.
bool Reader::readDelimiter(char& c)
{
    if (atEnd()) {
        report("Invalid JSON delimiter");
        return false;
    }
    c = m_text[m_pos++];
    skipSpace();
    return true;
}

bool Reader::readContainer(TLVariant& out, bool isArray)
{
    const char open = isArray ? '[' : '{';
    const char close = isArray ? ']' : '}';
    const char* error = isArray ? "Invalid JSON array" : "Invalid JSON object";

    auto* container = new TLVariantContainer;
    container->isArray = isArray;
    A::setScalar(out, isArray ? TLVariantType_Array : TLVariantType_Object, container);
    if (left() < 2 || m_text[m_pos] != open || m_depth >= kMaxDepth) {
        report(error);
        return false;
    }
    ++m_pos;
    struct DepthGuard
    {
        unsigned int& depth;
        explicit DepthGuard(unsigned int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_depth);

    auto& members = container->members;
    TLVariant scratch;
    TLVariant value;
    std::string keyText;
    for (;;) {
        if (atEnd())
            return false;
        if (m_text[m_pos] == close) {
            ++m_pos;
            return true;
        }
        char delimiter = 0;
        if (!isArray) {
            if (!readKey(keyText, scratch)) {
                report(error);
                return false;
            }
            if (!readDelimiter(delimiter) || delimiter != ':') {
                report(error);
                return false;
            }
        }
        if (!readValue(value)) {
            report(error);
            return false;
        }
        if (isArray)
            keyText = tlIndexKey(static_cast<unsigned int>(members.size()));
        store(members, keyText, value);
        if (!readDelimiter(delimiter)) {
            report(error);
            return false;
        }
        if (delimiter == close)
            return true;
        if (delimiter != ',') {
            report(error);
            return false;
        }
    }
}

// Text written by SerializeToJSON has its keys in ascending order, so a new
// key usually belongs at the end: the hint makes that a single comparison.
// A repeated key keeps the last value.
void Reader::store(TLMembers& members, const std::string& key, TLVariant& value)
{
    const size_t before = members.size();
    auto it = members.emplace_hint(members.end(), std::piecewise_construct, std::forward_as_tuple(key),
                                   std::forward_as_tuple());
    if (members.size() == before)
        it->second.Reset();
    A::take(it->second, value);
}

} // namespace

bool TLVariant::SerializeToJSON(TLString& out)
{
    std::string text;
    text.reserve(256);
    if (!writeValue(*this, text))
        return false;
    out = TLString(text.data(), static_cast<int>(text.size()));
    return true;
}

bool TLVariant::DeserializeFromJSON(const TLString& text, TLVariant& out, unsigned int& pos)
{
    // A copy of our own keeps the bytes alive whatever happens to `out`.
    const TLString working(text);
    Reader reader(working.c_str(), working.length(), pos);
    return reader.readValue(out);
}
