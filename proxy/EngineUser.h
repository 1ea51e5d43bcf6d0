#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "CUser.h"

// A meeting user as the engine stand-in knows it, from the server's user
// record. Read from the GUI thread and updated on the engine thread at once,
// so everything that can change is guarded.
class EngineUser : public CUser
{
public:
    EngineUser(int id, const std::string& name, int thirdId, int role, int type, const TLVariant& properties);

    int GetType() override { return m_type; }
    int GetUserId() override { return m_id; }
    int GetThirdId() override { return m_thirdId; }
    const char* GetName() override;
    int GetRole() override { return m_role; }
    bool HasVideo() override { return flag("m_HasVideo"); }
    bool HasAudio() override { return flag("m_HasAudio"); }
    TLVariant GetProperty(const char* name) override;
    void SetProperty(const char* name, const TLVariant& value) override;

    void setRole(int role) { m_role = role; }
    // Merges the changed members; a new "m_NickName" renames the user.
    void applyProperties(const TLVariant& changes);

private:
    bool flag(const char* name);

    const int m_id;
    const int m_thirdId;
    const int m_type;
    std::atomic<int> m_role;
    std::mutex m_lock;
    // Earlier names stay alive: a caller may still hold the pointer that
    // GetName returned before a rename.
    std::deque<std::string> m_names;
    TLVariant m_properties;
};
