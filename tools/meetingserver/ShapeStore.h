#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

// The whiteboard shapes of a meeting as the server keeps them for late
// joiners: one entry per (document id, shape key), replayed in the order of
// their last arrival. Every operation is constant time (a whole document's
// removal: in its own number of shapes), so a board of ten thousand shapes
// stores and replays in linear time. The stored bytes are capped; past the
// cap the shapes that arrived first go first, so a client flooding the board
// cannot grow the server without bound.
class ShapeStore
{
public:
    struct Shape
    {
        int fileId = 0;
        std::string shapeId;
        std::string bytes;
    };

    static constexpr int64_t kDefaultCapBytes = 64LL * 1024 * 1024;
    // What one entry costs beyond its key and bytes: the list and index
    // nodes and the string headers, so that many tiny shapes count too.
    static constexpr int64_t kEntryOverhead = 256;

    explicit ShapeStore(int64_t capBytes = kDefaultCapBytes) : m_cap(capBytes) {}

    // Stores the shape; a shape of the same key moves to the end, replaced.
    // Then drops the oldest shapes while the store is over its cap and
    // returns how many went.
    int put(int fileId, const std::string& shapeId, const std::string& bytes);
    void remove(int fileId, const std::string& shapeId);
    void removeDocument(int fileId);
    void clear();

    // In arrival order.
    const std::list<Shape>& shapes() const { return m_order; }
    size_t size() const { return m_order.size(); }
    int64_t bytes() const { return m_bytes; }
    int64_t cap() const { return m_cap; }

    static int64_t costOf(const Shape& shape);

private:
    using Position = std::list<Shape>::iterator;

    void erase(Position position);

    int64_t m_cap;
    int64_t m_bytes = 0;
    std::list<Shape> m_order;
    std::unordered_map<int, std::unordered_map<std::string, Position>> m_index;
};
