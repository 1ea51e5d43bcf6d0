#pragma once

#include <map>
#include <mutex>

#include "CUserMgr.h"
#include "EngineUser.h"

// The engine's user manager: the users of the current meeting, own user
// included. Filled and emptied on the engine thread, read from any thread.
class EngineUserMgr : public CUserMgr
{
public:
    ~EngineUserMgr();

    int GetUserCount() override;
    SharedRef<CUser> GetUser(int id) override;

    void add(EngineUser* user);
    void remove(int id);
    void clear();
    // Engine thread only: the users it changes are removed on that thread too.
    EngineUser* find(int id);
    // Role 1 to the new chairman, 0 to any previous one.
    void changeChairman(int newChairman);

private:
    std::mutex m_lock;
    std::map<int, SharedRef<CUser>> m_users;
    std::map<int, EngineUser*> m_engineUsers;
};
