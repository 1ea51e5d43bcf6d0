#include "TLVariant.h"

#include "TLStringValue.h"
#include "TLVariantAccess.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using A = TLVariantAccess;

namespace {

// Failures are reported on standard output without a line end; callers that
// care read the result, the text is a trail for whoever watches the console.
void report(const char* message)
{
    std::fputs(message, stdout);
}

// ---- writing -------------------------------------------------------------

// The letter after the backslash for each byte that is written escaped, 0
// for the bytes written as they are.
struct EscapeTable
{
    char letter[256] = {};
    constexpr EscapeTable()
    {
        letter[static_cast<unsigned char>('\\')] = '\\';
        letter[static_cast<unsigned char>('/')] = '/';
        letter[static_cast<unsigned char>('"')] = '"';
        letter[static_cast<unsigned char>('\b')] = 'b';
        letter[static_cast<unsigned char>('\f')] = 'f';
        letter[static_cast<unsigned char>('\n')] = 'n';
        letter[static_cast<unsigned char>('\r')] = 'r';
        letter[static_cast<unsigned char>('\t')] = 't';
    }
};
constexpr EscapeTable kEscapes;

void appendQuoted(TLTextBuilder& out, const char* text, size_t length)
{
    out.push_back('"');
    const char* runStart = text;
    const char* end = text + length;
    for (const char* p = text; p != end; ++p) {
        const char letter = kEscapes.letter[static_cast<unsigned char>(*p)];
        if (!letter)
            continue;
        out.append(runStart, static_cast<size_t>(p - runStart));
        const char escape[2] = {'\\', letter};
        out.append(escape, 2);
        runStart = p + 1;
    }
    out.append(runStart, static_cast<size_t>(end - runStart));
    out.push_back('"');
}

template <typename T>
void appendInteger(TLTextBuilder& out, T value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void appendDouble(TLTextBuilder& out, double value)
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
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

bool writeValue(const TLVariant& v, TLTextBuilder& out);

bool writeContainer(const TLVariantContainer& c, TLTextBuilder& out)
{
    const bool isArray = c.isArray();
    out.push_back(isArray ? '[' : '{');
    if (c.empty()) {
        out.push_back(isArray ? ']' : '}');
        return true;
    }
    for (uint32_t i = 0; i < c.size(); ++i) {
        const TLMember& member = c.at(i);
        if (!isArray) {
            appendQuoted(out, member.key.data(), member.key.size());
            out.push_back(':');
        }
        if (!writeValue(member.value, out)) {
            report("Unable to serialize to JSON");
            return false;
        }
        out.push_back(',');
    }
    out.back() = isArray ? ']' : '}';
    return true;
}

bool writeValue(const TLVariant& v, TLTextBuilder& out)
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

// A member read but not yet placed: its value, owned until it is, and where
// its key lies in the key stack.
struct Pending
{
    _TLVariantType type;
    uint64_t bits;
    uint32_t keyOffset;
    uint32_t keySize;
};

class Reader
{
public:
    Reader(const char* text, unsigned int length, unsigned int& pos)
        : m_text(text), m_length(length), m_pos(pos), m_arena(pos < length ? length - pos : 0)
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

    bool scanString(unsigned int& close, bool& special);
    // Writes the unescaped bytes between start and close to `to`, which has
    // room for close - start bytes; returns how many it wrote.
    size_t unescape(unsigned int start, unsigned int close, char* to) const;
    bool readString(TLVariant& out);
    bool readKey(TLVariant& scratch);
    bool readNumber(TLVariant& out);
    bool readKeyword(TLVariant& out, const char* word, unsigned int size, const char* error);
    bool readContainer(TLVariant& out, bool isArray);
    bool readDelimiter(char& c);
    bool finishContainer(TLVariant& out, bool isArray, size_t base, bool sorted, bool result);
    int compareKeys(const Pending& a, const Pending& b) const
    {
        return tlCompareKeys(m_keys.data() + a.keyOffset, a.keySize, m_keys.data() + b.keyOffset, b.keySize);
    }

    const char* m_text;
    unsigned int m_length;
    unsigned int& m_pos;
    unsigned int m_depth = 0;
    // Where the containers and strings of the document are placed.
    TLArena m_arena;
    // The members of the containers being read, innermost last, and their
    // key bytes: a container is built in one piece once its members are
    // known, so the stacks only ever grow at their ends. They are kept per
    // thread between reads, so reading a small message allocates nothing
    // but the value itself.
    // Bytes appended and dropped at the end only, appended inline.
    class ByteStack
    {
    public:
        const char* data() const { return m_bytes.data(); }
        size_t size() const { return m_size; }
        void clear() { m_size = 0; }
        void resize(size_t n) { m_size = n; }
        // Room for n more bytes at the end, to be kept with resize().
        char* reserveEnd(size_t n)
        {
            // Sixteen spare bytes past the end: a short key is copied out
            // of here as one fixed-size block.
            if (m_bytes.size() - m_size < n + 16)
                m_bytes.resize(std::max(m_bytes.size() * 2, m_size + n + 256));
            return m_bytes.data() + m_size;
        }
        void append(const char* p, size_t n)
        {
            char* to = reserveEnd(n);
            for (size_t i = 0; i < n; ++i)
                to[i] = p[i];
            m_size += n;
        }
        size_t find(char c, size_t from) const
        {
            for (size_t i = from; i < m_size; ++i) {
                if (m_bytes[i] == c)
                    return i;
            }
            return std::string::npos;
        }

    private:
        std::vector<char> m_bytes;
        size_t m_size = 0;
    };

    struct Scratch
    {
        std::vector<Pending> pending;
        ByteStack keys;
        std::vector<uint32_t> order;
    };
    static Scratch& scratch()
    {
        thread_local Scratch s;
        s.pending.clear();
        s.keys.clear();
        return s;
    }

    Scratch& m_scratch = scratch();
    std::vector<Pending>& m_pending = m_scratch.pending;
    ByteStack& m_keys = m_scratch.keys;
    std::vector<uint32_t>& m_order = m_scratch.order;
};

// Each nested container costs a few stack frames; text nested deeper than
// any record we write is refused instead of running out of stack.
constexpr unsigned int kMaxDepth = 1024;

bool Reader::readValue(TLVariant& out)
{
    if (A::type(out) != TLVariantType_Null)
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
// its closing quote and `special` tells whether a backslash or a NUL byte
// occurs inside: only then do its bytes need a second look.
// Inlined into its two callers: it runs for every key and string.
__attribute__((always_inline)) inline bool Reader::scanString(unsigned int& close, bool& special)
{
    if (left() < 2) {
        report("Invalid JSON string");
        return false;
    }
    special = false;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the lowest byte of a word comes first");
    // Most strings have no quote, backslash or NUL but the closing quote:
    // look at eight bytes at a time for the next of those three.
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const auto zeroBytes = [](uint64_t x) { return (x - ones) & ~x & highs; };
    for (close = m_pos + 1; close < m_length; ++close) {
        while (m_length - close >= 8) {
            uint64_t word;
            std::memcpy(&word, m_text + close, sizeof word);
            // Exact at its lowest set bit, which is all that is used.
            const uint64_t found = zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\')) | zeroBytes(word);
            if (found) {
                close += static_cast<unsigned int>(__builtin_ctzll(found)) / 8;
                break;
            }
            close += 8;
        }
        if (close >= m_length)
            break;
        const char c = m_text[close];
        if (c == '"')
            return true;
        if (c == '\0') {
            special = true;
        } else if (c == '\\') {
            special = true;
            // The character after a backslash can never close the string.
            if (++close == m_length)
                break;
        }
    }
    report("Invalid JSON string");
    return false;
}

size_t Reader::unescape(unsigned int start, unsigned int close, char* to) const
{
    char* out = to;
    for (unsigned int i = start; i < close; ++i) {
        char c = m_text[i];
        if (c != '\\') {
            *out++ = c;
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
            *out++ = '\\';
            c = next;
            break;
        }
        *out++ = c;
    }
    return static_cast<size_t>(out - to);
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
        text = TLStringValue::create(m_text + start, static_cast<int>(close - start), &m_arena);
    } else {
        // Unescaping only ever shortens the text: it goes straight into
        // the string, which then gives back what it did not use.
        char* to;
        text = TLStringValue::createUnfilled(close - start, &m_arena, to);
        TLStringValue::setLength(text, unescape(start, close, to), &m_arena);
    }
    A::setScalar(out, TLVariantType_String, text);
    m_pos = close + 1;
    return true;
}

// Reads a member key as readValue would and appends to the key stack the
// text that operator[] would use: up to the first NUL. String keys, by far
// the usual case, go straight onto the stack without a temporary value.
bool Reader::readKey(TLVariant& scratch)
{
    const size_t start = m_keys.size();
    if (!atEnd())
        skipSpace();
    if (atEnd() || m_text[m_pos] != '"') {
        if (!readValue(scratch))
            return false;
        TLString t = scratch;
        m_keys.append(t.c_str(), std::strlen(t.c_str()));
        return true;
    }
    unsigned int close;
    bool escaped;
    if (!scanString(close, escaped))
        return false;
    const unsigned int begin = m_pos + 1;
    if (escaped) {
        m_keys.resize(start + unescape(begin, close, m_keys.reserveEnd(close - begin)));
        const size_t nul = m_keys.find('\0', start);
        if (nul != std::string::npos)
            m_keys.resize(nul);
    } else {
        m_keys.append(m_text + begin, close - begin);
    }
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
    // Digits up to the first point count; the value is held to the 32-bit
    // range the stored records were written with.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    bool counting = true;
    for (; p < m_length; ++p) {
        const char c = m_text[p];
        if (c >= '0' && c <= '9') {
            if (counting) {
                magnitude = magnitude * 10 + (c - '0');
                // Further digits only make it larger.
                if (magnitude > limit) {
                    magnitude = limit;
                    counting = false;
                }
            }
        } else if (c == '.') {
            counting = false;
        } else {
            break;
        }
    }
    if (p == runStart) {
        report("Invalid JSON number");
        return false;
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

    const size_t base = m_pending.size();
    if (left() < 2 || m_text[m_pos] != open || m_depth >= kMaxDepth) {
        report(error);
        return finishContainer(out, isArray, base, true, false);
    }
    ++m_pos;
    struct DepthGuard
    {
        unsigned int& depth;
        explicit DepthGuard(unsigned int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_depth);

    // Text written by SerializeToJSON has its keys in ascending order; only
    // other text needs sorting when the container is built.
    bool sorted = true;
    TLVariant scratch;
    TLVariant value;
    for (;;) {
        if (atEnd())
            return finishContainer(out, isArray, base, sorted, false);
        if (m_text[m_pos] == close) {
            ++m_pos;
            return finishContainer(out, isArray, base, sorted, true);
        }
        const size_t keyOffset = m_keys.size();
        char delimiter = 0;
        if (!isArray) {
            if (!readKey(scratch)) {
                m_keys.resize(keyOffset);
                report(error);
                return finishContainer(out, isArray, base, sorted, false);
            }
            if (!readDelimiter(delimiter) || delimiter != ':') {
                m_keys.resize(keyOffset);
                report(error);
                return finishContainer(out, isArray, base, sorted, false);
            }
        }
        if (!readValue(value)) {
            m_keys.resize(keyOffset);
            report(error);
            return finishContainer(out, isArray, base, sorted, false);
        }
        if (isArray) {
            // The index is the array's size before the element: no element
            // of an array read from text repeats a key.
            char index[12];
            m_keys.append(index, tlIndexKey(static_cast<unsigned int>(m_pending.size() - base), index));
        }
        Pending p{A::type(value), A::bits(value), static_cast<uint32_t>(keyOffset),
                  static_cast<uint32_t>(m_keys.size() - keyOffset)};
        if (sorted && m_pending.size() > base && compareKeys(m_pending.back(), p) >= 0)
            sorted = false;
        m_pending.push_back(p);
        A::detach(value);
        if (!readDelimiter(delimiter)) {
            report(error);
            return finishContainer(out, isArray, base, sorted, false);
        }
        if (delimiter == close)
            return finishContainer(out, isArray, base, sorted, true);
        if (delimiter != ',') {
            report(error);
            return finishContainer(out, isArray, base, sorted, false);
        }
    }
}

// Builds the container from the members read since `base` (what a failed
// read leaves behind too), in key order, a repeated key keeping the last
// value, and pops them off the stacks.
bool Reader::finishContainer(TLVariant& out, bool isArray, size_t base, bool sorted, bool result)
{
    const size_t count = m_pending.size() - base;
    m_order.clear();
    if (!sorted) {
        for (uint32_t i = 0; i < count; ++i)
            m_order.push_back(static_cast<uint32_t>(base + i));
        std::stable_sort(m_order.begin(), m_order.end(), [this](uint32_t a, uint32_t b) {
            return compareKeys(m_pending[a], m_pending[b]) < 0;
        });
        // Of a run of equal keys, the last one read stays.
        size_t kept = 0;
        for (size_t i = 0; i < m_order.size(); ++i) {
            const Pending& p = m_pending[m_order[i]];
            if (i + 1 < m_order.size() && compareKeys(p, m_pending[m_order[i + 1]]) == 0) {
                TLVariant dropped;
                A::attach(dropped, p.type, p.bits);
            } else {
                m_order[kept++] = m_order[i];
            }
        }
        m_order.resize(kept);
    }
    const size_t kept = sorted ? count : m_order.size();
    const auto pendingAt = [&](size_t i) -> const Pending& { return m_pending[sorted ? base + i : m_order[i]]; };
    size_t keyBytes = 0;
    for (size_t i = 0; i < kept; ++i) {
        if (pendingAt(i).keySize > TLMemberKey::kInline)
            keyBytes += pendingAt(i).keySize;
    }
    char* longKeys;
    TLVariantContainer* c =
        TLVariantContainer::reserve(isArray, static_cast<uint32_t>(kept), keyBytes, longKeys, &m_arena);
    for (size_t i = 0; i < kept; ++i) {
        const Pending& p = pendingAt(i);
        A::attach(c->place(m_keys.data() + p.keyOffset, p.keySize, longKeys, true).value, p.type, p.bits);
    }
    A::setScalar(out, isArray ? TLVariantType_Array : TLVariantType_Object, c);
    const size_t keyBase = count ? m_pending[base].keyOffset : m_keys.size();
    m_pending.resize(base);
    m_keys.resize(keyBase);
    return result;
}

} // namespace

bool TLVariant::SerializeToJSON(TLString& out)
{
    TLTextBuilder text;
    if (!writeValue(*this, text))
        return false;
    out = text.take();
    return true;
}

bool TLVariant::DeserializeFromJSON(const TLString& text, TLVariant& out, unsigned int& pos)
{
    // A copy of our own keeps the bytes alive whatever happens to `out`.
    const TLString working(text);
    Reader reader(working.c_str(), working.length(), pos);
    return reader.readValue(out);
}
