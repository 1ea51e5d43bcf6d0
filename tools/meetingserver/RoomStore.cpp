/*
 * Keeps messages in a list in publish order, with m_index mapping a key to its list node and
 * m_names counting entries per name. The list, the index, the counts and m_bytes have to change
 * together; the private erase updates all but m_index, so its callers drop the index entry
 * themselves. List iterators stay valid while other nodes come and go, which is why the index can
 * hold them.
 */
#include "RoomStore.h"

#include "RoomAuthority.h"

const RoomStore::Message* RoomStore::find(const std::string& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &*it->second;
}

int RoomStore::put(Message message)
{
    take(message.key());
    // Cost and name are read before the move below empties the message.
    m_bytes += costOf(message);
    ++m_names[message.name];
    m_order.push_back(std::move(message));
    auto last = std::prev(m_order.end());
    m_index.emplace(last->key(), last);
    return evictOverCap();
}

bool RoomStore::take(const std::string& key, Message* out)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return false;
    Order::iterator entry = it->second;
    m_index.erase(it);
    // Copied, not moved: erase still needs the texts to subtract the same cost that put added.
    if (out)
        *out = *entry;
    erase(entry);
    return true;
}

void RoomStore::clear()
{
    m_index.clear();
    m_order.clear();
    m_names.clear();
    m_bytes = 0;
}

int RoomStore::countNamed(const std::string& name) const
{
    auto it = m_names.find(name);
    return it == m_names.end() ? 0 : it->second;
}

void RoomStore::forEach(const std::function<void(const Message&)>& visit) const
{
    for (const Message& m : m_order)
        visit(m);
}

std::vector<std::string> RoomStore::keysWhere(const std::function<bool(const Message&)>& match) const
{
    std::vector<std::string> keys;
    for (const Message& m : m_order)
        if (match(m))
            keys.push_back(m.key());
    // Copies of the keys, so the caller may take messages while walking the result.
    return keys;
}

int64_t RoomStore::costOf(const Message& message)
{
    return static_cast<int64_t>(message.name.size() + message.msgId.size() + message.assocId.size()
                                + message.body.size())
           + kEntryOverhead;
}

void RoomStore::erase(Order::iterator it)
{
    m_bytes -= costOf(*it);
    auto name = m_names.find(it->name);
    if (name != m_names.end() && --name->second == 0)
        m_names.erase(name);
    m_order.erase(it);
}

int RoomStore::evictOverCap()
{
    // The message put has just stored can go as well, when mode messages hold the room or it
    // exceeds the cap alone.
    int dropped = 0;
    // Mode messages are few (a handful per meeting and two per user), so
    // stepping over them from the front stays cheap.
    for (auto it = m_order.begin(); m_bytes > m_cap && it != m_order.end();) {
        if (RoomAuthority::isModeMessage(it->name)) {
            ++it;
            continue;
        }
        auto next = std::next(it);
        // The key lives inside the node, so the index entry goes first.
        m_index.erase(it->key());
        erase(it);
        it = next;
        ++dropped;
    }
    return dropped;
}
