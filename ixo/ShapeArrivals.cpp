/*
 * Pairs two ordered lists with a hash that holds each key's list and position, so moving or
 * removing a key needs no search through a list.
 */
#include "ShapeArrivals.h"

void ShapeArrivals::arrived(const QString& key, bool shown)
{
    remove(key);
    List& list = listOf(shown);
    m_index.insert(key, Entry {shown, list.insert(list.end(), key)});
}

void ShapeArrivals::setShown(const QString& key, bool shown)
{
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd() && it->shown != shown)
        arrived(key, shown);
}

void ShapeArrivals::remove(const QString& key)
{
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return;
    // The entry holds the list position, so it must outlive the list's erase.
    listOf(it->shown).erase(it->at);
    m_index.erase(it);
}

QString ShapeArrivals::first() const
{
    if (!m_hidden.empty())
        return m_hidden.front();
    return m_shown.empty() ? QString() : m_shown.front();
}
