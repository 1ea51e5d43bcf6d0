#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

// The published room messages of one meeting, kept for late joiners: found
// by key in constant time and replayed in publish order. The stored bytes
// are capped; past the cap the oldest messages that are not room modes go
// first, so a busy meeting cannot grow the server without bound.
class RoomStore
{
public:
    struct Message
    {
        std::string name;
        int scope = 0;
        int userId = 0;
        std::string msgId;
        std::string assocId;
        std::string body; // MessagePack as published
        int publisher = 0;

        // The message id, or the name when the id is empty.
        const std::string& key() const { return msgId.empty() ? name : msgId; }
    };

    static constexpr int64_t kDefaultCapBytes = 64LL * 1024 * 1024;
    // What one entry costs beyond its texts and body: the list and index
    // nodes and the string headers, so that many tiny messages count too.
    static constexpr int64_t kEntryOverhead = 256;

    explicit RoomStore(int64_t capBytes = kDefaultCapBytes) : m_cap(capBytes) {}

    const Message* find(const std::string& key) const;
    // Stores the message under its key; one already there goes (the new one
    // takes the last place in publish order). Then drops the oldest
    // non-mode messages while the store is over its cap and returns how
    // many went.
    int put(Message message);
    // Removes the message of that key into out (when given); false when
    // there is none.
    bool take(const std::string& key, Message* out = nullptr);
    void clear();

    int size() const { return static_cast<int>(m_order.size()); }
    int64_t bytes() const { return m_bytes; }
    int64_t cap() const { return m_cap; }
    int countNamed(const std::string& name) const;

    // Every message in publish order.
    void forEach(const std::function<void(const Message&)>& visit) const;
    // Keys of the messages that match, in publish order.
    std::vector<std::string> keysWhere(const std::function<bool(const Message&)>& match) const;

    static int64_t costOf(const Message& message);

private:
    using Order = std::list<Message>;

    void erase(Order::iterator it);
    int evictOverCap();

    int64_t m_cap;
    int64_t m_bytes = 0;
    Order m_order;
    std::unordered_map<std::string, Order::iterator> m_index;
    std::unordered_map<std::string, int> m_names;
};
