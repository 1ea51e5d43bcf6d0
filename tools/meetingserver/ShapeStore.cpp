/*
 * Keeps shapes in one list in arrival order and finds them through a two-level index, document id
 * and then shape id, whose values are list iterators. The private erase adjusts only the list and
 * m_bytes; put, remove and removeDocument take care of the index around it.
 */
#include "ShapeStore.h"

int ShapeStore::put(int fileId, const std::string& shapeId, const std::string& bytes)
{
    // Dropping the old entry first gives the replacement the last place and keeps its cost from
    // counting twice.
    remove(fileId, shapeId);
    m_order.push_back(Shape {fileId, shapeId, bytes});
    m_bytes += costOf(m_order.back());
    m_index[fileId].emplace(shapeId, std::prev(m_order.end()));
    int dropped = 0;
    // The newest shape stays even alone over the cap: a late joiner then
    // still sees the last thing drawn.
    while (m_bytes > m_cap && m_order.size() > 1) {
        // This reference dies with the node, so the index is cleaned up before erase. With a cap
        // of 600 and shapes costing 300, the third put drops one.
        const Shape& oldest = m_order.front();
        auto document = m_index.find(oldest.fileId);
        document->second.erase(oldest.shapeId);
        if (document->second.empty())
            m_index.erase(document);
        erase(m_order.begin());
        ++dropped;
    }
    return dropped;
}

void ShapeStore::remove(int fileId, const std::string& shapeId)
{
    const auto document = m_index.find(fileId);
    if (document == m_index.end())
        return;
    const auto known = document->second.find(shapeId);
    if (known == document->second.end())
        return;
    erase(known->second);
    document->second.erase(known);
}

void ShapeStore::removeDocument(int fileId)
{
    const auto document = m_index.find(fileId);
    if (document == m_index.end())
        return;
    for (const auto& entry : document->second)
        erase(entry.second);
    // The iterators in this map are dangling by now, so the whole map goes at once.
    m_index.erase(document);
}

void ShapeStore::clear()
{
    m_order.clear();
    m_index.clear();
    m_bytes = 0;
}

int64_t ShapeStore::costOf(const Shape& shape)
{
    return static_cast<int64_t>(shape.shapeId.size() + shape.bytes.size()) + kEntryOverhead;
}

void ShapeStore::erase(Position position)
{
    m_bytes -= costOf(*position);
    m_order.erase(position);
}
