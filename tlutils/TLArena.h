#pragma once

// Library-internal: the blocks a document read from JSON is built in.
//
// A trip to the heap for every container and string of a document would
// make reading cost whatever the rest of the process left the heap like (a
// heap full of small holes left by another library is much slower to
// allocate from, and scatters the document, than a clean one). The reader
// therefore cuts its containers and strings off a few blocks of up to
// kMaxBlockBytes, one after another.
//
// No one object owns a block: every container and string placed in it holds
// one share of it, and the block is freed when the last of them is released,
// on whichever thread that happens. Nothing is ever placed in a block once the
// read that made it has ended, so a document that is edited afterwards (its
// new members and values live on the heap as before) never makes its blocks
// grow; what it gives up is given back when the last item of a block goes.
// The price: a string shared out of a document (into a TLString or a copied
// value) or a member that outlives its document keeps its whole block, at
// most kMaxBlockBytes, until it is released in turn.

#include <cstddef>
#include <cstdint>

struct TLArenaBlock
{
    // Items placed here and not yet released. While the read that fills the
    // block is still placing items, kOpenShares more, so that an item
    // released during the read (a repeated key's first value) never frees it.
    int live;
};

class TLArena
{
public:
    // Items this large or larger go to the heap on their own: a block holds
    // many items, and one large item left behind would keep little else.
    static constexpr size_t kMaxItemBytes = 4096;
    // Just below 64 KiB: glibc consolidates all its free lists whenever a
    // chunk of 64 KiB or more is freed, and maps blocks from 128 KiB on
    // (page faults on every read); below both, a block is an ordinary chunk.
    static constexpr size_t kMaxBlockBytes = 64 * 1024 - 64;

    // `textBytes`: how much text the read may look at, which sizes the first
    // block so that a small message fits one block of its size.
    explicit TLArena(size_t textBytes);
    // Hands the open block over to its items.
    ~TLArena();
    TLArena(const TLArena&) = delete;
    TLArena& operator=(const TLArena&) = delete;

    // Room for an item of `bytes` (a multiple of 8, below kMaxItemBytes),
    // 8-byte aligned; `block` is set to the block that holds it, which the
    // item gives back with release() when it is freed.
    void* allocate(size_t bytes, TLArenaBlock*& block)
    {
        if (static_cast<size_t>(m_end - m_cursor) < bytes)
            openBlock(bytes);
        void* p = m_cursor;
        m_cursor += bytes;
        ++m_placed;
        block = m_block;
        return p;
    }
    // The item just allocated at `item` needs only `bytes` (a multiple of 8).
    void shrinkLast(void* item, size_t bytes) { m_cursor = static_cast<char*>(item) + bytes; }

    // Gives back `items` shares of a block; the last share frees it.
    static void release(TLArenaBlock* block, int items);

    // Gives back shares one by one but calls release() once per run of items
    // in the same block: destroying a document releases its items in about
    // the order they were placed, so this costs one atomic operation per
    // block rather than per item.
    class Releaser
    {
    public:
        Releaser() = default;
        ~Releaser() { flush(); }
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;

        void add(TLArenaBlock* block)
        {
            if (block != m_block) {
                flush();
                m_block = block;
            }
            ++m_items;
        }

    private:
        void flush()
        {
            if (m_block)
                release(m_block, m_items);
            m_block = nullptr;
            m_items = 0;
        }

        TLArenaBlock* m_block = nullptr;
        int m_items = 0;
    };

private:
    void openBlock(size_t itemBytes);
    void seal();

    TLArenaBlock* m_block = nullptr;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    int m_placed = 0;
    size_t m_nextBytes;
};
