#pragma once

#include <map>

#include "CUserEx.h"
#include "CUserMgr.h"

// The client's own registry of invited placeholders and stream users, keyed
// by the user id each had when it was added (the key does not follow later
// changes of the id). GUI thread only; the handles it gives out may travel.
class CUserMgrEx : public CUserMgr
{
public:
    // The process-wide registry, created on first use and never destroyed.
    static CUserMgrEx* instance();

    CUserMgrEx();
    virtual ~CUserMgrEx();

    int GetUserCount() override;
    SharedRef<CUser> GetUser(int key) override;

    // Takes ownership; replaces an entry under the same id.
    void addUser(CUserEx* user);
    SharedRef<CUserEx> getUserByKey(int key);
    // First entry, in key order, whose current user id is id.
    SharedRef<CUserEx> findUserById(int id);
    void clear();

private:
    std::map<int, SharedRef<CUserEx>> m_users;
};
