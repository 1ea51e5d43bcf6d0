/*
 * Implements a tagged value whose type code decides how its 8 payload bytes are read: as a scalar
 * held in place, or as a pointer to an owned string or container. Constructors and assignments
 * write code and payload together, and Reset releases whatever the code says is owned and leaves
 * Null, so each assignment resets before it stores. Numeric conversions pass through two helpers,
 * one giving 64 integer bits and one a double, and a type that has no numeric meaning yields zero.
 * Copying a value shares string bytes but duplicates containers member by member. The subscript
 * operators turn a value of another type into the container they need.
 */
#include "TLVariant.h"

#include "TLStringValue.h"
#include "TLVariantAccess.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>

using A = TLVariantAccess;

namespace {

// Relies on the numeric codes being contiguous, 4 to 12. Bool (3) and the query code Number (13)
// fall outside, so callers handle Bool separately.
bool isNumeric(int type)
{
    return type >= TLVariantType_Char && type <= TLVariantType_Double;
}

bool isText(int type)
{
    return type == TLVariantType_String || type == TLVariantType_Binary;
}

bool isContainer(int type)
{
    return type == TLVariantType_Object || type == TLVariantType_Array;
}

// A double outside the 64-bit range saturates; within it the bits are the
// signed or (from 2^63 on) unsigned integer value truncated toward zero.
uint64_t doubleBits(double d)
{
    // NaN passes none of the range comparisons below and would reach a cast whose result is
    // undefined, so it is settled first.
    if (std::isnan(d))
        return 0;
    if (d >= 18446744073709551616.0)
        return UINT64_MAX;
    // From 2^63 up to 2^64 the value fits only the unsigned type; casting it to int64_t would be
    // undefined.
    if (d >= 9223372036854775808.0)
        return static_cast<uint64_t>(d);
    // The comparison is strict because -2^63 itself is representable and can take the normal cast.
    if (d < -9223372036854775808.0)
        return static_cast<uint64_t>(INT64_MIN);
    // Casting through the signed type keeps negatives in two's complement: -1.5 becomes -1, which
    // is all 64 bits set.
    return static_cast<uint64_t>(static_cast<int64_t>(d));
}

// The value of a Bool or numeric type as 64 bits of a two's-complement
// integer; every other type gives 0.
uint64_t integerBits(const TLVariant& v)
{
    // Signed types are widened with their sign before they become unsigned. A Char of -1 therefore
    // gives 64 set bits, and narrowing that to int still gives -1.
    switch (static_cast<int>(A::type(v))) {
    case TLVariantType_Bool: return A::scalar<unsigned char>(v) ? 1 : 0;
    case TLVariantType_Char: return static_cast<uint64_t>(static_cast<int64_t>(A::scalar<signed char>(v)));
    case TLVariantType_Short: return static_cast<uint64_t>(static_cast<int64_t>(A::scalar<short>(v)));
    case TLVariantType_Int: return static_cast<uint64_t>(static_cast<int64_t>(A::scalar<int>(v)));
    case TLVariantType_Int64: return static_cast<uint64_t>(A::scalar<long long>(v));
    case TLVariantType_UChar: return A::scalar<unsigned char>(v);
    case TLVariantType_UShort: return A::scalar<unsigned short>(v);
    case TLVariantType_UInt: return A::scalar<unsigned int>(v);
    case TLVariantType_UInt64: return A::scalar<unsigned long long>(v);
    case TLVariantType_Double: return doubleBits(A::scalar<double>(v));
    default: return 0;
    }
}

double doubleValue(const TLVariant& v)
{
    switch (static_cast<int>(A::type(v))) {
    case TLVariantType_Bool:
    case TLVariantType_Char:
    case TLVariantType_Short:
    case TLVariantType_Int:
    case TLVariantType_Int64:
        // Signed types must go back through int64_t, or -1 would come out as about 1.8e19.
        return static_cast<double>(static_cast<int64_t>(integerBits(v)));
    case TLVariantType_UChar:
    case TLVariantType_UShort:
    case TLVariantType_UInt:
    case TLVariantType_UInt64:
        return static_cast<double>(integerBits(v));
    case TLVariantType_Double:
        return A::scalar<double>(v);
    default:
        return 0.0;
    }
}

const char kEmptyText[] = "";

} // namespace

// Appends to `out` without clearing it. For 1234567 the buffer holds "1.23457e+06": the mantissa
// is 7 characters, the exponent digits are 2, so one zero is inserted and "1.23457e+006" is
// appended. Text without an exponent, such as "100000" or "inf", is appended unchanged.
void tlAppendNumberText(std::string& out, double value)
{
    // to_chars is printf's %g in the "C" locale: the text must not take a
    // decimal comma from the user's locale.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    const size_t n = static_cast<size_t>(r.ptr - buf);
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', n));
    if (!e) {
        out.append(buf, n);
        return;
    }
    // The exponent comes with at least two digits; the stored forms use three.
    const size_t mantissa = static_cast<size_t>(e - buf);
    const char sign = e[1];
    const char* digits = e + 2;
    const size_t digitCount = n - mantissa - 2;
    out.append(buf, mantissa);
    out.push_back('e');
    out.push_back(sign);
    // An exponent that already has three digits, as in "1e+300", gets no padding.
    for (size_t i = digitCount; i < 3; ++i)
        out.push_back('0');
    out.append(digits, digitCount);
}

// The cast makes indexes from 2^31 on negative: 4294967295 gives "-1". The longest text,
// "-2147483648", has 11 characters; no NUL is written, so callers must use the returned length.
uint32_t tlIndexKey(unsigned int index, char* buf)
{
    auto r = std::to_chars(buf, buf + 12, static_cast<int>(index));
    return static_cast<uint32_t>(r.ptr - buf);
}

TLVariant::TLVariant()
{
    A::setScalar<uint64_t>(*this, TLVariantType_Null, 0);
}

TLVariant::TLVariant(_TLVariantType type)
{
    // Text and container types get a real, empty object below, because the accessors dereference
    // the payload without a null check. Other types keep the zero payload.
    A::setScalar<uint64_t>(*this, type, 0);
    if (isText(type)) {
        A::setScalar(*this, type, TLStringValue::create(nullptr, 0));
    } else if (isContainer(type)) {
        A::setScalar(*this, type, TLVariantContainer::create(type == TLVariantType_Array));
    }
}

TLVariant::TLVariant(const TLVariant& other)
{
    // InternalCopy begins with Reset, which reads the type code, so the code must be valid before
    // the call.
    A::setScalar<uint64_t>(*this, TLVariantType_Null, 0);
    InternalCopy(other);
}

TLVariant::TLVariant(const bool& v) { A::setScalar<unsigned char>(*this, TLVariantType_Bool, v ? 1 : 0); }
// The byte is read back as signed char, so 0xFF counts as -1 whether or not plain char is signed.
TLVariant::TLVariant(const char& v) { A::setScalar(*this, TLVariantType_Char, v); }
TLVariant::TLVariant(const short& v) { A::setScalar(*this, TLVariantType_Short, v); }
TLVariant::TLVariant(const int& v) { A::setScalar(*this, TLVariantType_Int, v); }
TLVariant::TLVariant(const long long& v) { A::setScalar(*this, TLVariantType_Int64, v); }
TLVariant::TLVariant(const unsigned char& v) { A::setScalar(*this, TLVariantType_UChar, v); }
TLVariant::TLVariant(const unsigned short& v) { A::setScalar(*this, TLVariantType_UShort, v); }
TLVariant::TLVariant(const unsigned int& v) { A::setScalar(*this, TLVariantType_UInt, v); }
TLVariant::TLVariant(const unsigned long long& v) { A::setScalar(*this, TLVariantType_UInt64, v); }
TLVariant::TLVariant(const double& v) { A::setScalar(*this, TLVariantType_Double, v); }
// The new string object shares the bytes of `v`; only the object itself is allocated.
TLVariant::TLVariant(const TLString& v) { A::setScalar(*this, TLVariantType_String, new TLString(v)); }
TLVariant::TLVariant(const char* data, int length)
{
    A::setScalar(*this, TLVariantType_Binary, TLStringValue::create(data, length));
}

TLVariant::~TLVariant()
{
    Reset();
}

TLVariant& TLVariant::operator=(const TLVariant& other)
{
    // Copy first: the source may be this value or live inside it.
    TLVariant copy(other);
    // If the copy throws, this value is still intact. After take() the temporary is Null, so its
    // destructor releases nothing.
    Reset();
    A::take(*this, copy);
    return *this;
}

TLVariant& TLVariant::operator=(const bool& v) { Reset(); A::setScalar<unsigned char>(*this, TLVariantType_Bool, v ? 1 : 0); return *this; }
TLVariant& TLVariant::operator=(const char& v) { Reset(); A::setScalar(*this, TLVariantType_Char, v); return *this; }
TLVariant& TLVariant::operator=(const short& v) { Reset(); A::setScalar(*this, TLVariantType_Short, v); return *this; }
TLVariant& TLVariant::operator=(const int& v) { Reset(); A::setScalar(*this, TLVariantType_Int, v); return *this; }
TLVariant& TLVariant::operator=(const long long& v) { Reset(); A::setScalar(*this, TLVariantType_Int64, v); return *this; }
TLVariant& TLVariant::operator=(const unsigned char& v) { Reset(); A::setScalar(*this, TLVariantType_UChar, v); return *this; }
TLVariant& TLVariant::operator=(const unsigned short& v) { Reset(); A::setScalar(*this, TLVariantType_UShort, v); return *this; }
TLVariant& TLVariant::operator=(const unsigned int& v) { Reset(); A::setScalar(*this, TLVariantType_UInt, v); return *this; }
TLVariant& TLVariant::operator=(const unsigned long long& v) { Reset(); A::setScalar(*this, TLVariantType_UInt64, v); return *this; }
TLVariant& TLVariant::operator=(const double& v) { Reset(); A::setScalar(*this, TLVariantType_Double, v); return *this; }

TLVariant& TLVariant::operator=(const TLString& v)
{
    // Share the buffer before releasing: the string may belong to this value.
    TLString* s = new TLString(v);
    Reset();
    A::setScalar(*this, TLVariantType_String, s);
    return *this;
}

TLVariant::operator _TLVariantType() { return m_type; }

TLVariant::operator bool()
{
    if (m_type == TLVariantType_Bool)
        return A::scalar<unsigned char>(*this) != 0;
    // Tests the raw payload, not the converted number, so 0.5 is true although it converts to
    // integer 0. This works for narrow types because setScalar clears the bytes they don't fill.
    if (isNumeric(m_type))
        return A::bits(*this) != 0;
    return false;
}

// The integer conversions keep the low bits of the 64-bit form: an Int of 300 read as unsigned
// char gives 44, and a Double of 3e9 read as int gives -1294967296.
TLVariant::operator char() { return static_cast<char>(integerBits(*this)); }
TLVariant::operator unsigned char() { return static_cast<unsigned char>(integerBits(*this)); }
TLVariant::operator short() { return static_cast<short>(integerBits(*this)); }
TLVariant::operator unsigned short() { return static_cast<unsigned short>(integerBits(*this)); }
TLVariant::operator int() { return static_cast<int>(integerBits(*this)); }
TLVariant::operator unsigned int() { return static_cast<unsigned int>(integerBits(*this)); }
TLVariant::operator long long() { return static_cast<long long>(integerBits(*this)); }
TLVariant::operator unsigned long long() { return static_cast<unsigned long long>(integerBits(*this)); }
TLVariant::operator double() { return doubleValue(*this); }

TLVariant::operator TLString()
{
    if (m_type == TLVariantType_Bool)
        return A::scalar<unsigned char>(*this) ? TLString("true", 4) : TLString("false", 5);
    if (isNumeric(m_type)) {
        // Every number is formatted as a double with six significant digits, so an Int of 123456
        // gives "123456" but 1234567 gives "1.23457e+006".
        std::string text;
        tlAppendNumberText(text, doubleValue(*this));
        return TLString(text.data(), static_cast<int>(text.size()));
    }
    if (m_type == TLVariantType_String)
        return *A::string(*this);
    return TLString();
}

// Returns a pointer borrowed from the value's string, so it must not be kept past a Reset or
// assignment. Numbers are not formatted here; they give the static empty text.
TLVariant::operator const char*()
{
    if (isText(m_type))
        return A::string(*this)->c_str();
    return kEmptyText;
}

bool TLVariant::operator==(_TLVariantType type)
{
    if (type == TLVariantType_Number)
        return isNumeric(m_type);
    return m_type == type;
}

bool TLVariant::operator!=(_TLVariantType type)
{
    return !(*this == type);
}

TLVariant& TLVariant::operator[](const char* key)
{
    if (m_type != TLVariantType_Object) {
        // Build the new container first: the key may live in the old payload.
        TLVariantContainer* c = TLVariantContainer::create(false);
        // The returned reference stays good after the hand-over below, since only the container's
        // pointer is stored in the payload and the container does not move.
        TLVariant& member = c->member(key, static_cast<uint32_t>(std::strlen(key)));
        Reset();
        A::setScalar(*this, TLVariantType_Object, c);
        return member;
    }
    return A::container(*this)->member(key, static_cast<uint32_t>(std::strlen(key)));
}

// Replaces any value that is not an Array, an Object included, by an empty array. An index that is
// absent adds just that one element: index 5 on an empty array gives Size() 1, not 6.
TLVariant& TLVariant::operator[](const unsigned int& index)
{
    char key[12];
    const uint32_t size = tlIndexKey(index, key);
    if (m_type != TLVariantType_Array) {
        Reset();
        A::setScalar(*this, TLVariantType_Array, TLVariantContainer::create(true));
    }
    return A::container(*this)->member(key, size);
}

// A pure lookup: unlike operator[], it neither adds the key nor changes the type.
bool TLVariant::HasKey(const char* key)
{
    if (m_type != TLVariantType_Object)
        return false;
    return A::container(*this)->find(key, static_cast<uint32_t>(std::strlen(key))) != nullptr;
}

// Bytes for text, members for containers, and 0 for scalars and Null.
unsigned int TLVariant::Size()
{
    if (isText(m_type))
        return A::string(*this)->length();
    if (isContainer(m_type))
        return A::container(*this)->size();
    return 0;
}

void TLVariant::Reset()
{
    if (isText(m_type))
        TLStringValue::destroy(A::string(*this));
    else if (isContainer(m_type))
        TLVariantContainer::destroy(A::container(*this));
    // Going back to Null keeps a second Reset, such as the destructor's, from releasing the same
    // payload twice.
    A::setScalar<uint64_t>(*this, TLVariantType_Null, 0);
}

// Since it resets first, `other` must not be this value or live inside it; operator= ensures that
// by copying into a temporary. Containers are copied recursively, because each member's value is
// assigned through operator= and so comes back here.
void TLVariant::InternalCopy(const TLVariant& other)
{
    Reset();
    if (isText(other.m_type)) {
        A::setScalar(*this, other.m_type, new TLString(*A::string(other)));
    } else if (isContainer(other.m_type)) {
        A::setScalar(*this, other.m_type, TLVariantContainer::copy(*A::container(other)));
    } else {
        m_type = other.m_type;
        std::memcpy(m_payload, other.m_payload, sizeof m_payload);
    }
}
