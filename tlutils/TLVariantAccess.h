#pragma once

// Library-internal view of a TLVariant's payload, shared by the value code
// and the JSON reader and writer. Not part of the exported interface.

#include "TLVariant.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

// Byte-string order: unsigned bytes, shorter first on a common prefix. Keys
// are short, so an inline loop beats a call to memcmp.
struct TLKeyLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.data());
        const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.data());
        for (size_t i = 0; i < n; ++i) {
            if (pa[i] != pb[i])
                return pa[i] < pb[i];
        }
        return a.size() < b.size();
    }
};

// Bump allocator for the members of one container. A member is never
// removed on its own, only with the whole container, so its node never needs
// to be freed alone: nodes sit side by side in a few growing chunks, which
// saves one heap allocation per member and keeps a container's members close
// together in memory. The pool belongs to exactly one container and is used
// by one thread at a time, like the container.
class TLNodePool
{
public:
    TLNodePool() = default;
    TLNodePool(const TLNodePool&) = delete;
    TLNodePool& operator=(const TLNodePool&) = delete;
    ~TLNodePool();

    void* allocate(size_t bytes);
    // Only the most recent allocation can be given back (a node built for a
    // key that turned out to exist); anything else waits for the container.
    void deallocate(void* p, size_t bytes);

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
    size_t m_nextNodes = 2;
};

template <typename T>
struct TLPoolAllocator
{
    using value_type = T;

    explicit TLPoolAllocator(TLNodePool* pool) : pool(pool) {}
    template <typename U>
    TLPoolAllocator(const TLPoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= alignof(void*) * 2, "pool chunks are 16-byte aligned");
        return static_cast<T*>(pool->allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) { pool->deallocate(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const TLPoolAllocator<U>& other) const { return pool == other.pool; }
    template <typename U>
    bool operator!=(const TLPoolAllocator<U>& other) const { return pool != other.pool; }

    TLNodePool* pool;
};

using TLMembers = std::map<std::string, TLVariant, TLKeyLess,
                           TLPoolAllocator<std::pair<const std::string, TLVariant>>>;

// std::map keeps every member at a fixed address once it has been inserted,
// so references handed out by operator[] stay valid. A container is owned by
// one value and never shared; copying it copies every member.
struct TLVariantContainer
{
    TLVariantContainer() = default;
    TLVariantContainer(const TLVariantContainer& other);
    TLVariantContainer& operator=(const TLVariantContainer&) = delete;

    TLNodePool pool; // declared first: the members are destroyed before it
    TLMembers members{TLMembers::allocator_type(&pool)};
    bool isArray = false;
};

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

// Key text of an array element: the index as a signed 32-bit decimal.
std::string tlIndexKey(unsigned int index);
