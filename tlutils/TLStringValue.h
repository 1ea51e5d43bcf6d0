#pragma once

// Library-internal: the strings that values own. A value's string object and
// its text share one allocation, which halves the allocations of reading
// JSON; anything that releases a value's string goes through destroy().

#include "TLString.h"

#include <cstddef>
#include <cstring>

struct TLStringValue
{
    // A string that takes over a block of the layout a TLString's own text
    // has ([count][text]), count and closing NUL already in place.
    static TLString adopt(int* block, size_t length);

    // A string object with its own copy of the bytes, in one block.
    static TLString* create(const char* data, int length);
    // Releases a string object held by a value, made by create() or by new.
    static void destroy(TLString* s);
};

// Text built piece by piece directly in the block that the finished string
// keeps, so a long text is never copied once more at the end; growing by
// realloc lets the C library move large blocks without copying them.
class TLTextBuilder
{
public:
    TLTextBuilder();
    ~TLTextBuilder();
    TLTextBuilder(const TLTextBuilder&) = delete;
    TLTextBuilder& operator=(const TLTextBuilder&) = delete;

    void push_back(char c)
    {
        if (m_size == m_capacity)
            grow(1);
        m_text[m_size++] = c;
    }
    void append(const char* data, size_t n)
    {
        if (m_capacity - m_size < n)
            grow(n);
        std::memcpy(m_text + m_size, data, n);
        m_size += n;
    }
    char& back() { return m_text[m_size - 1]; }
    size_t size() const { return m_size; }

    // The text as a string; the builder is empty afterwards.
    TLString take();

private:
    void grow(size_t more);

    int* m_block = nullptr;
    char* m_text = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
