#include "TLString.h"

#include "TLStringValue.h"

#include <cstdint>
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
    if (TLStringValue::inItem(m_text, m_count))
        TLStringValue::freeItem(m_count);
    else
        std::free(m_count);
    m_count = nullptr;
    m_text = nullptr;
    m_length = 0;
}

// A value's own string is one item: [block offset, count][TLString][text].
// Copies of the string share the item like any other buffer, so it lives
// until the last of them is gone; the offset leads from the item to the
// arena block that holds it, or is 0 for an item of its own on the heap.
namespace {

constexpr size_t kCountOffset = 4;
constexpr size_t kObjectOffset = 8;
constexpr size_t kItemTextOffset = kObjectOffset + sizeof(TLString);
static_assert(kObjectOffset % alignof(TLString) == 0, "object placement");
// Plain buffers keep their text right after the count: the distance tells
// the two layouts apart.
static_assert(kItemTextOffset - kCountOffset != kTextOffset, "layouts must differ");

char* itemOf(const int* count)
{
    return const_cast<char*>(reinterpret_cast<const char*>(count)) - kCountOffset;
}

uint32_t blockOffsetOf(const char* item)
{
    uint32_t offset;
    std::memcpy(&offset, item, sizeof offset);
    return offset;
}

TLArenaBlock* blockOf(char* item)
{
    return reinterpret_cast<TLArenaBlock*>(item - blockOffsetOf(item));
}

constexpr size_t roundUp8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

} // namespace

bool TLStringValue::inItem(const char* text, const int* count)
{
    return text == reinterpret_cast<const char*>(count) + (kItemTextOffset - kCountOffset);
}

void TLStringValue::freeItem(int* count)
{
    char* item = itemOf(count);
    if (blockOffsetOf(item) == 0)
        std::free(item);
    else
        TLArena::release(blockOf(item), 1);
}

TLString* TLStringValue::createUnfilled(size_t capacity, TLArena* arena, char*& text)
{
    size_t bytes = kItemTextOffset + capacity + 1;
    char* item;
    uint32_t offset = 0;
    if (arena && bytes < TLArena::kMaxItemBytes) {
        TLArenaBlock* block;
        item = static_cast<char*>(arena->allocate(roundUp8(bytes), block));
        offset = static_cast<uint32_t>(item - reinterpret_cast<char*>(block));
    } else {
        item = static_cast<char*>(std::malloc(bytes));
        if (!item)
            throw std::bad_alloc();
    }
    std::memcpy(item, &offset, sizeof offset);
    int* count = reinterpret_cast<int*>(item + kCountOffset);
    *count = 1;
    text = item + kItemTextOffset;
    text[capacity] = '\0';
    return new (item + kObjectOffset) TLString(text, static_cast<unsigned int>(capacity), count);
}

void TLStringValue::setLength(TLString* s, size_t length, TLArena* arena)
{
    s->m_length = static_cast<unsigned int>(length);
    s->m_text[length] = '\0';
    // Nothing was placed after the item yet: its unused end goes back.
    char* item = itemOf(s->m_count);
    if (arena && blockOffsetOf(item) != 0)
        arena->shrinkLast(item, roundUp8(kItemTextOffset + length + 1));
}

TLString* TLStringValue::create(const char* data, int length, TLArena* arena)
{
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    char* text;
    TLString* s = createUnfilled(size, arena, text);
    if (data)
        std::memcpy(text, data, size);
    else
        std::memset(text, 0, size);
    return s;
}

void TLStringValue::destroy(TLString* s)
{
    TLArena::Releaser releaser;
    destroy(s, releaser);
}

void TLStringValue::destroy(TLString* s, TLArena::Releaser& releaser)
{
    int* count = s->m_count;
    char* item = itemOf(count);
    if (reinterpret_cast<char*>(s) != item + kObjectOffset) {
        delete s;
        return;
    }
    // The object is part of the item: it needs no destructor of its own,
    // only its share of the item given back. A count of 1 is this object's
    // own share: no other copy exists that could change it meanwhile, and
    // the locked decrement, which would stall every load after it while the
    // document is torn down, is not needed.
    if (__atomic_load_n(count, __ATOMIC_ACQUIRE) != 1 && __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL) != 0)
        return;
    if (blockOffsetOf(item) == 0)
        std::free(item);
    else
        releaser.add(blockOf(item));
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
