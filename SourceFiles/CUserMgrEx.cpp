/*
 * Keeps the placeholders in a map of shared handles, where a lookup by key is direct and a lookup
 * by current id walks the entries.
 */
#include "CUserMgrEx.h"

CUserMgrEx* CUserMgrEx::instance()
{
    static CUserMgrEx* registry = new CUserMgrEx;
    return registry;
}

CUserMgrEx::CUserMgrEx() = default;
CUserMgrEx::~CUserMgrEx() = default;

int CUserMgrEx::GetUserCount()
{
    return static_cast<int>(m_users.size());
}

SharedRef<CUser> CUserMgrEx::GetUser(int key)
{
    return getUserByKey(key);
}

void CUserMgrEx::addUser(CUserEx* user)
{
    if (!user)
        return;
    // The handle in the map takes over the raw pointer, so the caller must not delete it.
    m_users[user->GetUserId()] = user;
}

SharedRef<CUserEx> CUserMgrEx::getUserByKey(int key)
{
    const auto it = m_users.find(key);
    return it == m_users.end() ? SharedRef<CUserEx>() : it->second;
}

SharedRef<CUserEx> CUserMgrEx::findUserById(int id)
{
    for (auto& entry : m_users) {
        // The two ids can differ: a user added as -7 and later set to 12 is found here by 12, but
        // by key still under -7.
        if (entry.second && entry.second->GetUserId() == id)
            return entry.second;
    }
    return SharedRef<CUserEx>();
}

void CUserMgrEx::clear()
{
    // Swap first, so a user deleted by its last release finds the registry
    // already empty.
    std::map<int, SharedRef<CUserEx>> old;
    old.swap(m_users);
}
