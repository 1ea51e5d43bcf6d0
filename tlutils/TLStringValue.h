#pragma once

// Library-internal: the strings that values own. A value's string object and
// its text share one item with the count, [block offset][count][TLString][text],
// which halves the allocations of reading JSON; the reader places items in
// the blocks of its document (TLArena), everything else on the heap, where
// the block offset is 0. Anything that releases a value's string goes through
// destroy().

#include "TLArena.h"
#include "TLString.h"

#include <cstddef>
#include <cstring>

struct TLStringValue
{
    // A string that takes over a block of the layout a TLString's own text
    // has ([count][text]), count and closing NUL already in place.
    static TLString adopt(int* block, size_t length);

    // A string object with its own copy of the bytes, in one item, in the
    // arena's block when there is one and the item is small enough.
    static TLString* create(const char* data, int length, TLArena* arena = nullptr);
    // The same with room for `capacity` bytes left for the caller to fill
    // at `text`; setLength() then gives the length actually used.
    static TLString* createUnfilled(size_t capacity, TLArena* arena, char*& text);
    static void setLength(TLString* s, size_t length, TLArena* arena);

    // Releases a string object held by a value, made by create() or by new.
    static void destroy(TLString* s);
    // The same, the share of an arena block given back through `releaser`.
    static void destroy(TLString* s, TLArena::Releaser& releaser);

    // Whether a string's text lies in an item, and freeing the item its
    // last reference has let go of.
    static bool inItem(const char* text, const int* count);
    static void freeItem(int* count);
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
