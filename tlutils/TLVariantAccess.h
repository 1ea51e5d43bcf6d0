#pragma once

// Library-internal view of a TLVariant's payload, shared by the value code
// and the JSON reader and writer. Not part of the exported interface.

#include "TLVariant.h"

#include "TLVariantContainer.h"

#include <cstdint>
#include <cstring>
#include <string>

struct TLVariantAccess
{
    static _TLVariantType type(const TLVariant& v) { return v.m_type; }

    static uint64_t bits(const TLVariant& v)
    {
        uint64_t b;
        std::memcpy(&b, v.m_payload, sizeof b);
        return b;
    }

    template <typename T>
    static T scalar(const TLVariant& v)
    {
        T value;
        std::memcpy(&value, v.m_payload, sizeof value);
        return value;
    }

    template <typename T>
    static void setScalar(TLVariant& v, _TLVariantType type, T value)
    {
        v.m_type = type;
        std::memset(v.m_payload, 0, sizeof v.m_payload);
        std::memcpy(v.m_payload, &value, sizeof value);
    }

    static TLString* string(const TLVariant& v) { return scalar<TLString*>(v); }
    static TLVariantContainer* container(const TLVariant& v) { return scalar<TLVariantContainer*>(v); }

    // Lets go of the payload without releasing it: whoever read its type
    // and bits owns it now. The value is left Null.
    static void detach(TLVariant& v)
    {
        v.m_type = TLVariantType_Null;
        std::memset(v.m_payload, 0, sizeof v.m_payload);
    }

    // Gives a Null value a payload that was detached from another.
    static void attach(TLVariant& v, _TLVariantType type, uint64_t bits)
    {
        v.m_type = type;
        std::memcpy(v.m_payload, &bits, sizeof bits);
    }

    // Moves the payload of `from` into `to` (which must be Null) and leaves
    // `from` Null; no allocation, no copy.
    static void take(TLVariant& to, TLVariant& from)
    {
        to.m_type = from.m_type;
        std::memcpy(to.m_payload, from.m_payload, sizeof to.m_payload);
        from.m_type = TLVariantType_Null;
        std::memset(from.m_payload, 0, sizeof from.m_payload);
    }
};

// Number text as a default-formatted stream writes a double, with the
// exponent widened to at least three digits ("1.23457e+006").
void tlAppendNumberText(std::string& out, double value);

// Key text of an array element: the index as a signed 32-bit decimal,
// written into `buf` (at least 12 bytes); returns its length.
uint32_t tlIndexKey(unsigned int index, char* buf);
