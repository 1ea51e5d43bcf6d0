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

constexpr size_t alignUp(size_t n)
{
    return (n + 15) & ~size_t(15);
}

// The header is followed by the placed members, which need its alignment.
constexpr size_t kHeaderBytes = alignUp(sizeof(TLVariantContainer));

} // namespace

TLNodePool::~TLNodePool()
{
    while (m_chunks) {
        Chunk* next = m_chunks->next;
        std::free(m_chunks);
        m_chunks = next;
    }
}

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
    size_t size = sizeof(Chunk) + (m_nextBytes > bytes ? m_nextBytes : bytes);
    if (m_nextBytes < kMaxChunkBytes - sizeof(Chunk))
        m_nextBytes *= 2;
    auto* chunk = static_cast<Chunk*>(allocateOrThrow(size));
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_cur = reinterpret_cast<char*>(chunk + 1);
    m_end = reinterpret_cast<char*>(chunk) + size;
}

TLVariantContainer* TLVariantContainer::reserve(bool isArray, uint32_t count, size_t keyBytes)
{
    const size_t bytes = kHeaderBytes + size_t(count) * sizeof(TLMember) + keyBytes;
    void* block = allocateOrThrow(bytes);
    auto* c = new (block) TLVariantContainer;
    c->m_isArray = isArray;
    c->m_slots = reinterpret_cast<TLMember*>(static_cast<char*>(block) + kHeaderBytes);
    c->m_keyCursor = reinterpret_cast<char*>(c->m_slots + count);
    return c;
}

TLMember& TLVariantContainer::place(const char* key, uint32_t size, bool padded)
{
    TLMember* m = new (m_slots + m_count) TLMember;
    const char* stored = nullptr;
    if (size > TLMemberKey::kInline) {
        std::memcpy(m_keyCursor, key, size);
        stored = m_keyCursor;
        m_keyCursor += size;
    }
    m->key.set(key, size, stored, padded);
    ++m_count;
    return *m;
}

TLVariantContainer* TLVariantContainer::create(bool isArray)
{
    return reserve(isArray, 0, 0);
}

TLVariantContainer* TLVariantContainer::copy(const TLVariantContainer& other)
{
    size_t keyBytes = 0;
    for (uint32_t i = 0; i < other.m_count; ++i) {
        const uint32_t size = other.at(i).key.size();
        if (size > TLMemberKey::kInline)
            keyBytes += size;
    }
    TLVariantContainer* c = reserve(other.m_isArray, other.m_count, keyBytes);
    try {
        for (uint32_t i = 0; i < other.m_count; ++i) {
            const TLMember& from = other.at(i);
            c->place(from.key.data(), from.key.size()).value = from.value;
        }
    } catch (...) {
        destroy(c);
        throw;
    }
    return c;
}

void TLVariantContainer::destroy(TLVariantContainer* c)
{
    // What Reset does for each member, without a call for the scalars that
    // most members are.
    for (uint32_t i = 0; i < c->m_count; ++i) {
        TLVariant& v = c->at(i).value;
        switch (static_cast<int>(TLVariantAccess::type(v))) {
        case TLVariantType_String:
        case TLVariantType_Binary:
            TLStringValue::destroy(TLVariantAccess::string(v));
            break;
        case TLVariantType_Object:
        case TLVariantType_Array:
            destroy(TLVariantAccess::container(v));
            break;
        default:
            break;
        }
    }
    std::free(c->m_order);
    delete c->m_pool;
    c->~TLVariantContainer();
    std::free(c);
}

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
    const uint32_t capacity = m_count < 4 ? 8 : m_count * 2;
    auto** order = static_cast<TLMember**>(allocateOrThrow(size_t(capacity) * sizeof(TLMember*)));
    for (uint32_t i = 0; i < m_count; ++i)
        order[i] = &at(i);
    std::free(m_order);
    m_order = order;
    m_orderCapacity = capacity;
}

TLVariant& TLVariantContainer::member(const char* key, uint32_t size)
{
    const uint32_t pos = lowerBound(key, size);
    if (pos < m_count) {
        TLMember& m = at(pos);
        if (tlCompareKeys(m.key.data(), m.key.size(), key, size) == 0)
            return m.value;
    }
    if (!m_pool)
        m_pool = new TLNodePool;
    if (!m_order || m_count == m_orderCapacity)
        growOrder();
    void* slot = m_pool->allocate(sizeof(TLMember));
    const char* stored = nullptr;
    if (size > TLMemberKey::kInline) {
        char* bytes = static_cast<char*>(m_pool->allocate(size));
        std::memcpy(bytes, key, size);
        stored = bytes;
    }
    TLMember* m = new (slot) TLMember;
    m->key.set(key, size, stored);
    std::memmove(m_order + pos + 1, m_order + pos, size_t(m_count - pos) * sizeof(TLMember*));
    m_order[pos] = m;
    ++m_count;
    return m->value;
}
