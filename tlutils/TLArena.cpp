#include "TLArena.h"

#include <cstdlib>
#include <new>

namespace {

// More than a block can ever hold items, and far from overflowing an int.
constexpr int kOpenShares = 1 << 30;

constexpr size_t kHeaderBytes = (sizeof(TLArenaBlock) + 7) & ~size_t(7);

// A first block much smaller than the text would only be followed by a
// second; much larger would be kept whole by a small value.
constexpr size_t kMinFirstBlock = 256;
constexpr size_t kMaxFirstBlock = 16 * 1024;

} // namespace

TLArena::TLArena(size_t textBytes)
{
    // A document of short members takes about three times its text.
    size_t first = textBytes < kMaxFirstBlock / 4 ? textBytes * 4 : kMaxFirstBlock;
    if (first < kMinFirstBlock)
        first = kMinFirstBlock;
    m_nextBytes = first;
}

TLArena::~TLArena()
{
    seal();
}

void TLArena::openBlock(size_t itemBytes)
{
    seal();
    size_t bytes = m_nextBytes;
    if (bytes < itemBytes + kHeaderBytes)
        bytes = itemBytes + kHeaderBytes;
    m_nextBytes = bytes * 2 < kMaxBlockBytes ? bytes * 2 : kMaxBlockBytes;
    auto* block = static_cast<TLArenaBlock*>(std::malloc(bytes));
    if (!block)
        throw std::bad_alloc();
    block->live = kOpenShares;
    m_block = block;
    m_cursor = reinterpret_cast<char*>(block) + kHeaderBytes;
    m_end = reinterpret_cast<char*>(block) + bytes;
    m_placed = 0;
}

// From here on only the items hold the block: what is left of the opening
// shares is given back, which frees the block if its items are all gone.
void TLArena::seal()
{
    if (!m_block)
        return;
    TLArenaBlock* block = m_block;
    m_block = nullptr;
    m_cursor = m_end = nullptr;
    release(block, kOpenShares - m_placed);
}

void TLArena::release(TLArenaBlock* block, int items)
{
    if (__atomic_sub_fetch(&block->live, items, __ATOMIC_ACQ_REL) == 0)
        std::free(block);
}
