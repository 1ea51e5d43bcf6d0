#pragma once

#include "tlutils_export.h"

// Immutable, reference-counted byte string shared across the engine boundary.
// Copies share one buffer; the count is atomic so copies may be released on
// any thread. Every buffer and count is allocated and freed inside tlutils.
class TLUTILS_EXPORT TLString
{
public:
    TLString();
    TLString(const char* data, int length);
    TLString(const TLString& other);
    ~TLString();

    TLString& operator=(const TLString& other);
    TLString& operator=(const char* text);

    bool operator==(const TLString& other) const;
    bool operator!=(const TLString& other) const;

    unsigned int length() const;
    const char* c_str() const;

private:
    friend struct TLStringValue;
    // Takes over a block made inside the library, count already set.
    TLString(char* text, unsigned int length, int* count);

    void initStr(const char* data, int length);
    void decUsed();

    char* m_text;
    unsigned int m_length;
    int* m_count;
};

// Count cells for the client's shared pointer, kept on the library's heap.
extern "C" TLUTILS_EXPORT int* new_int(int value);
extern "C" TLUTILS_EXPORT void del_int(int* cell);
