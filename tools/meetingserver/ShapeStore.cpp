#include "ShapeStore.h"

void ShapeStore::put(int fileId, const std::string& shapeId, const std::string& bytes)
{
    auto& document = m_index[fileId];
    const auto known = document.find(shapeId);
    if (known != document.end()) {
        m_order.erase(known->second);
        document.erase(known);
    }
    m_order.push_back(Shape {fileId, shapeId, bytes});
    document.emplace(shapeId, std::prev(m_order.end()));
}

void ShapeStore::remove(int fileId, const std::string& shapeId)
{
    const auto document = m_index.find(fileId);
    if (document == m_index.end())
        return;
    const auto known = document->second.find(shapeId);
    if (known == document->second.end())
        return;
    m_order.erase(known->second);
    document->second.erase(known);
}

void ShapeStore::removeDocument(int fileId)
{
    const auto document = m_index.find(fileId);
    if (document == m_index.end())
        return;
    for (const auto& entry : document->second)
        m_order.erase(entry.second);
    m_index.erase(document);
}

void ShapeStore::clear()
{
    m_order.clear();
    m_index.clear();
}
