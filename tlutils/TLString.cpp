#include "TLString.h"

#include "TLStringValue.h"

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

TLString::TLString(char* text, unsigned int length, int* count)
    : m_text(text)
    , m_length(length)
    , m_count(count)
{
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

// The text of a value's own string sits in one block with the string object,
// after the count: [count, padding][TLString][text]. Copies of the string share
// the block like any other, so it lives until the last of them is gone.
constexpr size_t kObjectOffset = 8;
static_assert(kObjectOffset >= sizeof(int) && kObjectOffset % alignof(TLString) == 0, "object placement");

TLString* TLStringValue::create(const char* data, int length)
{
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    int* count = allocateBlock(kObjectOffset - kTextOffset + sizeof(TLString) + size + 1);
    *count = 1;
    char* object = reinterpret_cast<char*>(count) + kObjectOffset;
    char* text = object + sizeof(TLString);
    if (data)
        std::memcpy(text, data, size);
    else
        std::memset(text, 0, size);
    text[size] = '\0';
    return new (object) TLString(text, static_cast<unsigned int>(size), count);
}

void TLStringValue::destroy(TLString* s)
{
    int* count = s->m_count;
    if (reinterpret_cast<char*>(s) != reinterpret_cast<char*>(count) + kObjectOffset) {
        delete s;
        return;
    }
    // The object is part of the block: it needs no destructor of its own,
    // only its share of the block given back.
    if (__atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) == 0)
        std::free(count);
}

TLString TLStringValue::adopt(int* block, size_t length)
{
    *block = 1;
    return TLString(textOf(block), static_cast<unsigned int>(length), block);
}

TLTextBuilder::TLTextBuilder()
{
    grow(256);
}

TLTextBuilder::~TLTextBuilder()
{
    std::free(m_block);
}

void TLTextBuilder::grow(size_t more)
{
    size_t capacity = m_capacity ? m_capacity * 2 : 0;
    if (capacity < m_size + more)
        capacity = m_size + more;
    // Room for the count before the text and the NUL after it.
    void* block = std::realloc(m_block, kTextOffset + capacity + 1);
    if (!block)
        throw std::bad_alloc();
    m_block = static_cast<int*>(block);
    m_text = textOf(m_block);
    m_capacity = capacity;
}

TLString TLTextBuilder::take()
{
    m_text[m_size] = '\0';
    int* block = m_block;
    const size_t length = m_size;
    m_block = nullptr;
    m_text = nullptr;
    m_size = m_capacity = 0;
    return TLStringValue::adopt(block, length);
}

int* new_int(int value)
{
    return new int(value);
}

void del_int(int* cell)
{
    delete cell;
}
