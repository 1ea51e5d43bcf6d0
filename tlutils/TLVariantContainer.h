#pragma once

// Library-internal: how an Object or Array holds its members. Not part of the
// exported interface; the access header gives the value code, the JSON
// reader and writer and the wire codec a read-only walk over the members.

#include "TLArena.h"
#include "TLVariant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A member key: up to 12 bytes in place, a longer one as a pointer to bytes
// that the container keeps. Sixteen bytes in all.
class TLMemberKey
{
public:
    static constexpr uint32_t kInline = 12;

    uint32_t size() const { return m_size; }
    const char* data() const
    {
        if (m_size <= kInline)
            return m_bytes;
        const char* p;
        std::memcpy(&p, m_bytes + 4, sizeof p);
        return p;
    }
    // `stored` holds a copy of a long key's bytes; it is not read for short
    // keys. With `padded`, 12 bytes may be read at `text` whatever the size.
    void set(const char* text, uint32_t size, const char* stored, bool padded = false)
    {
        m_size = size;
        if (size <= kInline) {
            if (padded) {
                std::memcpy(m_bytes, text, kInline);
            } else {
                for (uint32_t i = 0; i < size; ++i)
                    m_bytes[i] = text[i];
            }
        } else
            std::memcpy(m_bytes + 4, &stored, sizeof stored);
    }

private:
    uint32_t m_size;
    char m_bytes[12]; // bytes 4 to 11 hold the pointer of a long key (8-byte aligned)
};

struct TLMember
{
    TLVariant value;
    TLMemberKey key;
};

// Byte-string order: unsigned bytes, shorter first on a common prefix.
// Keys are short, so an inline loop beats a call to memcmp.
inline int tlCompareKeys(const char* a, uint32_t aSize, const char* b, uint32_t bSize)
{
    const uint32_t n = aSize < bSize ? aSize : bSize;
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    }
    return aSize < bSize ? -1 : aSize > bSize ? 1 : 0;
}

// Bump allocator for members added to a container after it was built, and
// for their long keys. A member is only ever freed with its container, so
// nothing is given back one by one.
class TLNodePool
{
public:
    TLNodePool() = default;
    TLNodePool(const TLNodePool&) = delete;
    TLNodePool& operator=(const TLNodePool&) = delete;
    ~TLNodePool();

    void* allocate(size_t bytes);

private:
    void addChunk(size_t bytes);

    struct Chunk
    {
        Chunk* next;
        size_t pad;
    };

    Chunk* m_chunks = nullptr;
    char* m_cur = nullptr;
    char* m_end = nullptr;
    size_t m_nextBytes = 128;
};

// What a container needs once members are added after it was built: those
// members live in the pool, and `order` lists every member in key order.
struct TLAddedMembers
{
    TLNodePool pool;
    TLMember** order = nullptr;
    uint32_t capacity = 0;
};

// The container record of an Object or Array. It lives in one piece with
// the members it was built with (in key order) and their long keys: one
// allocation for a copied container, none of its own for one read from JSON
// (the piece is cut from the reader's arena block, see TLArena). Members
// never move, so references to them stay valid until the container is
// destroyed. The record is kept to 16 bytes: a document read from JSON has
// one per object and array.
class TLVariantContainer
{
public:
    TLVariantContainer(const TLVariantContainer&) = delete;
    TLVariantContainer& operator=(const TLVariantContainer&) = delete;

    bool isArray() const { return m_placement & kArrayBit; }
    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The i-th member in key order.
    const TLMember& at(uint32_t i) const { return m_added ? *m_added->order[i] : slots()[i]; }
    TLMember& at(uint32_t i) { return m_added ? *m_added->order[i] : slots()[i]; }

    // The member under the key, inserted as Null when missing.
    TLVariant& member(const char* key, uint32_t size);
    // The member under the key, or null; never inserts.
    const TLVariant* find(const char* key, uint32_t size) const;

    // A new empty container.
    static TLVariantContainer* create(bool isArray);
    // A deep copy with the same array flag.
    static TLVariantContainer* copy(const TLVariantContainer& other);
    // Destroys every member, then the container.
    static void destroy(TLVariantContainer* c);
    // The same, shares of arena blocks given back through `releaser`.
    static void destroy(TLVariantContainer* c, TLArena::Releaser& releaser);

    // Building a container from members already in key order: `reserve`
    // makes room for `count` members whose long keys take `keyBytes` bytes
    // (in the arena's block when there is one and the container is small
    // enough) and points `keys` at the room for the long keys; then `place`
    // is called once per member, in key order, with that pointer.
    static TLVariantContainer* reserve(bool isArray, uint32_t count, size_t keyBytes, char*& keys,
                                       TLArena* arena = nullptr);
    // With `padded`, 12 bytes may be read at `key` whatever its size.
    TLMember& place(const char* key, uint32_t size, char*& keys, bool padded = false);

private:
    TLVariantContainer() = default;
    ~TLVariantContainer() = default;

    // The members placed at build time follow the record.
    static constexpr size_t kSlotsOffset = 16;
    TLMember* slots() { return reinterpret_cast<TLMember*>(reinterpret_cast<char*>(this) + kSlotsOffset); }
    const TLMember* slots() const
    {
        return reinterpret_cast<const TLMember*>(reinterpret_cast<const char*>(this) + kSlotsOffset);
    }

    // m_placement: the array flag in bit 0, and the distance back to the
    // start of the arena block that holds the record (a multiple of 8), or 0
    // for a record on the heap of its own.
    static constexpr uint32_t kArrayBit = 1;
    uint32_t blockOffset() const { return m_placement & ~kArrayBit; }

    // Position of the first member whose key is not less than the given one.
    uint32_t lowerBound(const char* key, uint32_t size) const;
    void growOrder();

    TLAddedMembers* m_added = nullptr; // from the first member added after building
    uint32_t m_count = 0;
    uint32_t m_placement = 0;
};
