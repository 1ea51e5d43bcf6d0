/*
 * Holds the users in two maps under one lock: counted handles that keep them alive, and plain
 * pointers to the concrete type for updates. Both maps must change together, since a pointer is
 * good only while its handle exists.
 */
#include "EngineUserMgr.h"

EngineUserMgr::~EngineUserMgr()
{
    clear();
}

int EngineUserMgr::GetUserCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_users.size());
}

SharedRef<CUser> EngineUserMgr::GetUser(int id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_users.find(id);
    return it == m_users.end() ? SharedRef<CUser>() : it->second;
}

void EngineUserMgr::add(EngineUser* user)
{
    SharedRef<CUser> handle;
    handle = user;
    // Declared before the lock, so a user displaced by a duplicate id is let go after the mutex is
    // free.
    SharedRef<CUser> replaced;
    std::lock_guard<std::mutex> lock(m_lock);
    replaced = m_users[user->GetUserId()];
    m_users[user->GetUserId()] = handle;
    m_engineUsers[user->GetUserId()] = user;
}

void EngineUserMgr::remove(int id)
{
    SharedRef<CUser> gone; // released after the lock, it may be the last handle
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_users.find(id);
    if (it == m_users.end())
        return;
    gone = it->second;
    m_users.erase(it);
    m_engineUsers.erase(id);
}

void EngineUserMgr::clear()
{
    std::map<int, SharedRef<CUser>> gone;
    std::lock_guard<std::mutex> lock(m_lock);
    gone.swap(m_users);
    m_engineUsers.clear();
}

EngineUser* EngineUserMgr::find(int id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_engineUsers.find(id);
    return it == m_engineUsers.end() ? nullptr : it->second;
}

void EngineUserMgr::changeChairman(int newChairman)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& entry : m_engineUsers) {
        // If 7 leads and 9 takes over, 7 drops to 0 and 9 gets 1; role 2 stays. An unknown id
        // still demotes 7.
        if (entry.first == newChairman)
            entry.second->setRole(1);
        else if (entry.second->GetRole() == 1)
            entry.second->setRole(0);
    }
}
