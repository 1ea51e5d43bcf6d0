/*
 * Stores the members of objects and arrays sorted by key, so that lookups can use binary search. A
 * container of known size is built as one piece holding the record, its member slots and the long
 * keys. Members added later live in a pool, and from then on an array of pointers gives the order
 * of old and new members alike. Members never move once built, so references to their values last
 * as long as the container. Destruction releases the values first and then the memory they stand
 * in.
 */
#include "TLVariantContainer.h"

#include "TLStringValue.h"
#include "TLVariantAccess.h"

#include <cstdlib>
#include <new>

namespace {

void* allocateOrThrow(size_t bytes)
{
    void* p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// Rounds up to a multiple of 16, so 17 becomes 32 and 16 stays. The mask works only because 16 is
// a power of two.
constexpr size_t alignUp(size_t n)
{
    return (n + 15) & ~size_t(15);
}

constexpr size_t alignUp8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

} // namespace

TLNodePool::~TLNodePool()
{
    while (m_chunks) {
        Chunk* next = m_chunks->next;
        std::free(m_chunks);
        m_chunks = next;
    }
}

// Pieces are cut off one after another and are freed only with the whole pool. When a request does
// not fit, the rest of the current chunk is left unused.
void* TLNodePool::allocate(size_t bytes)
{
    bytes = alignUp(bytes);
    if (static_cast<size_t>(m_end - m_cur) < bytes)
        addChunk(bytes);
    void* p = m_cur;
    m_cur += bytes;
    return p;
}

void TLNodePool::addChunk(size_t bytes)
{
    // Chunks double from a few members up to just under 1 KB: glibc treats
    // larger requests as large and consolidates its free lists for each one,
    // which costs more than the extra chunks.
    constexpr size_t kMaxChunkBytes = 1000;
    // A request larger than the planned size gets a chunk that fits it, so allocate() can cut its
    // piece without checking again.
    size_t size = sizeof(Chunk) + (m_nextBytes > bytes ? m_nextBytes : bytes);
    if (m_nextBytes < kMaxChunkBytes - sizeof(Chunk))
        m_nextBytes *= 2;
    auto* chunk = static_cast<Chunk*>(allocateOrThrow(size));
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_cur = reinterpret_cast<char*>(chunk + 1);
    m_end = reinterpret_cast<char*>(chunk) + size;
}

// Returns a container whose slots are still raw memory and sets `keys` to the first byte behind
// them. The caller may then place at most `count` members and `keyBytes` bytes of long keys.
TLVariantContainer* TLVariantContainer::reserve(bool isArray, uint32_t count, size_t keyBytes, char*& keys,
                                                TLArena* arena)
{
    static_assert(kSlotsOffset >= sizeof(TLVariantContainer) && kSlotsOffset % alignof(TLMember) == 0,
                  "members follow the record");
    const size_t bytes = kSlotsOffset + size_t(count) * sizeof(TLMember) + keyBytes;
    void* piece;
    uint32_t offset = 0;
    if (arena && bytes < TLArena::kMaxItemBytes) {
        TLArenaBlock* block;
        piece = arena->allocate(alignUp8(bytes), block);
        // The distance back to the block lets destroy() find it again; 0 marks a piece from the
        // heap.
        offset = static_cast<uint32_t>(static_cast<char*>(piece) - reinterpret_cast<char*>(block));
    } else {
        piece = allocateOrThrow(bytes);
    }
    auto* c = new (piece) TLVariantContainer;
    c->m_placement = offset | (isArray ? kArrayBit : 0);
    keys = reinterpret_cast<char*>(c->slots() + count);
    return c;
}

// Does no search and no bounds check: callers must supply distinct keys in sorted order, within
// the reserved room. Only keys longer than kInline use the key area, and `keys` moves on past
// them.
TLMember& TLVariantContainer::place(const char* key, uint32_t size, char*& keys, bool padded)
{
    TLMember* m = new (slots() + m_count) TLMember;
    const char* stored = nullptr;
    if (size > TLMemberKey::kInline) {
        std::memcpy(keys, key, size);
        stored = keys;
        keys += size;
    }
    m->key.set(key, size, stored, padded);
    ++m_count;
    return *m;
}

TLVariantContainer* TLVariantContainer::create(bool isArray)
{
    char* keys;
    return reserve(isArray, 0, 0, keys);
}

TLVariantContainer* TLVariantContainer::copy(const TLVariantContainer& other)
{
    // The long keys are totalled first so that one allocation holds everything. Reading through
    // at() also folds members added later back into plain slots, in order.
    size_t keyBytes = 0;
    for (uint32_t i = 0; i < other.m_count; ++i) {
        const uint32_t size = other.at(i).key.size();
        if (size > TLMemberKey::kInline)
            keyBytes += size;
    }
    char* keys;
    TLVariantContainer* c = reserve(other.isArray(), other.m_count, keyBytes, keys);
    try {
        for (uint32_t i = 0; i < other.m_count; ++i) {
            const TLMember& from = other.at(i);
            c->place(from.key.data(), from.key.size(), keys).value = from.value;
        }
    } catch (...) {
        // m_count covers just the members built so far, so destroy() releases the partial copy
        // correctly.
        destroy(c);
        throw;
    }
    return c;
}

void TLVariantContainer::destroy(TLVariantContainer* c)
{
    // One releaser serves the whole tree below this container, collecting the block shares given
    // back by nested strings and containers.
    TLArena::Releaser releaser;
    destroy(c, releaser);
}

namespace {

// What Reset does for a member, without a call for the scalars that most
// members are.
inline void releaseMember(TLVariant& v, TLArena::Releaser& releaser)
{
    // The payload is released but the value is not reset, so nothing may read it afterwards; its
    // memory goes right after.
    switch (static_cast<int>(TLVariantAccess::type(v))) {
    case TLVariantType_String:
    case TLVariantType_Binary:
        TLStringValue::destroy(TLVariantAccess::string(v), releaser);
        break;
    case TLVariantType_Object:
    case TLVariantType_Array:
        TLVariantContainer::destroy(TLVariantAccess::container(v), releaser);
        break;
    default:
        break;
    }
}

} // namespace

void TLVariantContainer::destroy(TLVariantContainer* c, TLArena::Releaser& releaser)
{
    // Once members have been added, the pointer array lists all of them, those in the slots
    // included. Deleting `added` frees the pool, so the values must be released before.
    if (TLAddedMembers* added = c->m_added) {
        for (uint32_t i = 0; i < c->m_count; ++i)
            releaseMember(added->order[i]->value, releaser);
        std::free(added->order);
        delete added;
    } else {
        TLMember* members = c->slots();
        for (uint32_t i = 0; i < c->m_count; ++i)
            releaseMember(members[i].value, releaser);
    }
    // Read before the destructor ends the record's life, because it decides how the memory is
    // given back.
    const uint32_t offset = c->blockOffset();
    c->~TLVariantContainer();
    if (offset)
        releaser.add(reinterpret_cast<TLArenaBlock*>(reinterpret_cast<char*>(c) - offset));
    else
        std::free(c);
}

// Gives the first position whose key is not less than the given one, or m_count if there is none.
// With keys a, c, e and a search for d: mid 1 is less, so lo is 2; mid 2 is not, so hi is 2 and
// the result is 2, where d would be inserted.
uint32_t TLVariantContainer::lowerBound(const char* key, uint32_t size) const
{
    uint32_t lo = 0;
    uint32_t hi = m_count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const TLMemberKey& k = at(mid).key;
        if (tlCompareKeys(k.data(), k.size(), key, size) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

const TLVariant* TLVariantContainer::find(const char* key, uint32_t size) const
{
    const uint32_t pos = lowerBound(key, size);
    if (pos == m_count)
        return nullptr;
    const TLMember& m = at(pos);
    return tlCompareKeys(m.key.data(), m.key.size(), key, size) == 0 ? &m.value : nullptr;
}

void TLVariantContainer::growOrder()
{
    // Always leaves room for at least one more pointer: 0 to 3 members give 8, and 8 give 16.
    const uint32_t capacity = m_count < 4 ? 8 : m_count * 2;
    auto** order = static_cast<TLMember**>(allocateOrThrow(size_t(capacity) * sizeof(TLMember*)));
    // Filled before the old array is freed, since the added members can be reached only through
    // it.
    for (uint32_t i = 0; i < m_count; ++i)
        order[i] = &at(i);
    if (!m_added) {
        try {
            m_added = new TLAddedMembers;
        } catch (...) {
            std::free(order);
            throw;
        }
    } else {
        std::free(m_added->order);
    }
    m_added->order = order;
    m_added->capacity = capacity;
}

// Returns the value of an existing key or inserts the key at its sorted place.
TLVariant& TLVariantContainer::member(const char* key, uint32_t size)
{
    const uint32_t pos = lowerBound(key, size);
    if (pos < m_count) {
        TLMember& m = at(pos);
        if (tlCompareKeys(m.key.data(), m.key.size(), key, size) == 0)
            return m.value;
    }
    if (!m_added || m_count == m_added->capacity)
        growOrder();
    // All allocations come before the order array is touched, so a failure leaves the visible
    // members unchanged.
    void* slot = m_added->pool.allocate(sizeof(TLMember));
    const char* stored = nullptr;
    if (size > TLMemberKey::kInline) {
        char* bytes = static_cast<char*>(m_added->pool.allocate(size));
        std::memcpy(bytes, key, size);
        stored = bytes;
    }
    TLMember* m = new (slot) TLMember;
    m->key.set(key, size, stored);
    TLMember** order = m_added->order;
    // Opens a gap at `pos`: with 3 members and pos 1, two pointers move up by one. The ranges
    // overlap, which is why this is memmove.
    std::memmove(order + pos + 1, order + pos, size_t(m_count - pos) * sizeof(TLMember*));
    order[pos] = m;
    ++m_count;
    return m->value;
}
