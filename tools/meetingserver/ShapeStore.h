#pragma once

#include <list>
#include <string>
#include <unordered_map>

// The whiteboard shapes of a meeting as the server keeps them for late
// joiners: one entry per (document id, shape key), replayed in the order of
// their last arrival. Every operation is constant time (a whole document's
// removal: in its own number of shapes), so a board of ten thousand shapes
// stores and replays in linear time.
class ShapeStore
{
public:
    struct Shape
    {
        int fileId = 0;
        std::string shapeId;
        std::string bytes;
    };

    // Stores the shape; a shape of the same key moves to the end, replaced.
    void put(int fileId, const std::string& shapeId, const std::string& bytes);
    void remove(int fileId, const std::string& shapeId);
    void removeDocument(int fileId);
    void clear();

    // In arrival order.
    const std::list<Shape>& shapes() const { return m_order; }
    size_t size() const { return m_order.size(); }

private:
    using Position = std::list<Shape>::iterator;
    std::list<Shape> m_order;
    std::unordered_map<int, std::unordered_map<std::string, Position>> m_index;
};
