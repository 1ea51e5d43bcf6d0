/*
 * Declares a variant that owns its content: scalars sit inside the object, while strings and
 * containers hang off a pointer in the same bytes. The type code is the only record of what those
 * bytes mean, so the two must change together. The conversions do not report a mismatch but return
 * zero, false or empty text, so callers who need to tell the cases apart must compare the type
 * first.
 */
#pragma once

#include "TLString.h"
#include "tlutils_export.h"

// The numeric codes must stay adjacent, from Char to Double, because they are tested as a range.
enum _TLVariantType : int
{
    TLVariantType_Null = 1,
    TLVariantType_Bool = 3,
    TLVariantType_Char = 4,
    TLVariantType_Short = 5,
    TLVariantType_Int = 6,
    TLVariantType_Int64 = 7,
    TLVariantType_UChar = 8,
    TLVariantType_UShort = 9,
    TLVariantType_UInt = 10,
    TLVariantType_UInt64 = 11,
    TLVariantType_Double = 12,
    // A query code for operator==, which matches it against Char through Double; a stored number
    // carries its own specific code.
    TLVariantType_Number = 13,
    TLVariantType_String = 17,
    TLVariantType_Binary = 18,
    TLVariantType_Object = 19,
    TLVariantType_Array = 20,
};

// The tagged value of the engine interface: a type code and an 8-byte payload
// holding a scalar in place or a pointer to a string or a container.
class TLUTILS_EXPORT TLVariant
{
public:
    TLVariant();
    TLVariant(_TLVariantType type);
    TLVariant(const TLVariant& other);
    TLVariant(const bool& v);
    TLVariant(const char& v);
    TLVariant(const short& v);
    TLVariant(const int& v);
    TLVariant(const long long& v);
    TLVariant(const unsigned char& v);
    TLVariant(const unsigned short& v);
    TLVariant(const unsigned int& v);
    TLVariant(const unsigned long long& v);
    TLVariant(const double& v);
    TLVariant(const TLString& v);
    TLVariant(const char* data, int length);
    // Text enters as a TLString; without these a string literal would
    // silently become the Bool true.
    TLVariant(const char* text) = delete;
    ~TLVariant();

    TLVariant& operator=(const TLVariant& other);
    TLVariant& operator=(const bool& v);
    TLVariant& operator=(const char& v);
    TLVariant& operator=(const short& v);
    TLVariant& operator=(const int& v);
    TLVariant& operator=(const long long& v);
    TLVariant& operator=(const unsigned char& v);
    TLVariant& operator=(const unsigned short& v);
    TLVariant& operator=(const unsigned int& v);
    TLVariant& operator=(const unsigned long long& v);
    TLVariant& operator=(const double& v);
    TLVariant& operator=(const TLString& v);
    TLVariant& operator=(const char* text) = delete;

    operator _TLVariantType();
    operator bool();
    operator char();
    operator unsigned char();
    operator short();
    operator unsigned short();
    operator int();
    operator unsigned int();
    operator long long();
    operator unsigned long long();
    operator double();
    operator TLString();
    operator const char*();

    bool operator==(_TLVariantType type);
    bool operator!=(_TLVariantType type);

    // Both subscripts can insert members and replace the value's type, so use HasKey to test for a
    // key without changes.
    TLVariant& operator[](const char* key);
    TLVariant& operator[](const unsigned int& index);
    bool HasKey(const char* key);
    unsigned int Size();
    void Reset();

    bool SerializeToJSON(TLString& out);
    static bool DeserializeFromJSON(const TLString& text, TLVariant& out, unsigned int& pos);

private:
    friend struct TLVariantAccess;

    void InternalCopy(const TLVariant& other);

    _TLVariantType m_type;
    // Read and written with memcpy, so that any payload type can use the bytes without aliasing
    // trouble; 8 bytes hold the widest scalar or a pointer.
    alignas(8) unsigned char m_payload[8];
};
