#include "TLString.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The count and the bytes share one allocation: one trip to the heap per
// string instead of two. The count sits first, so the cell pointer is also
// the address of the block and the bytes follow it.
constexpr size_t kTextOffset = sizeof(int);

int* allocateBlock(size_t textBytes)
{
    void* block = std::malloc(kTextOffset + textBytes);
    if (!block)
        throw std::bad_alloc();
    return static_cast<int*>(block);
}

char* textOf(int* count)
{
    return reinterpret_cast<char*>(count) + kTextOffset;
}

} // namespace

TLString::TLString()
{
    initStr(nullptr, 0);
}

TLString::TLString(const char* data, int length)
{
    initStr(data, length);
}

TLString::TLString(const TLString& other)
    : m_text(other.m_text)
    , m_length(other.m_length)
    , m_count(other.m_count)
{
    __atomic_add_fetch(m_count, 1, __ATOMIC_RELAXED);
}

TLString::~TLString()
{
    decUsed();
}

TLString& TLString::operator=(const TLString& other)
{
    if (m_count == other.m_count)
        return *this;
    __atomic_add_fetch(other.m_count, 1, __ATOMIC_RELAXED);
    decUsed();
    m_text = other.m_text;
    m_length = other.m_length;
    m_count = other.m_count;
    return *this;
}

TLString& TLString::operator=(const char* text)
{
    // Build the new buffer before dropping the old one: the text may be our
    // own c_str().
    TLString fresh(text, static_cast<int>(std::strlen(text)));
    *this = fresh;
    return *this;
}

bool TLString::operator==(const TLString& other) const
{
    return std::strcmp(m_text, other.m_text) == 0;
}

bool TLString::operator!=(const TLString& other) const
{
    return !(*this == other);
}

unsigned int TLString::length() const
{
    return m_length;
}

const char* TLString::c_str() const
{
    return m_text;
}

void TLString::initStr(const char* data, int length)
{
    // A negative length would wrap the buffer size; treat it as empty rather
    // than write outside the allocation.
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    m_count = allocateBlock(size + 1);
    *m_count = 1;
    m_text = textOf(m_count);
    if (data)
        std::memcpy(m_text, data, size);
    else
        std::memset(m_text, 0, size);
    m_text[size] = '\0';
    m_length = static_cast<unsigned int>(size);
}

void TLString::decUsed()
{
    if (!m_count)
        return;
    if (__atomic_sub_fetch(m_count, 1, __ATOMIC_ACQ_REL) != 0)
        return;
    std::free(m_count);
    m_count = nullptr;
    m_text = nullptr;
    m_length = 0;
}

int* new_int(int value)
{
    return new int(value);
}

void del_int(int* cell)
{
    delete cell;
}
