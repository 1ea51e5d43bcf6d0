#pragma once

#include "CUser.h"
#include "SharedRef.h"

// Registry of users by id, as the engine's user manager offers it. The
// order of the virtual operations is part of the engine interface. It has
// no virtual destructor, so it is never deleted through this type.
class CUserMgr
{
public:
    virtual int GetUserCount() = 0;
    // An empty handle when the id is unknown.
    virtual SharedRef<CUser> GetUser(int id) = 0;

protected:
    ~CUserMgr() = default;
};
