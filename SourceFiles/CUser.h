#pragma once

#include "TLVariant.h"

// A meeting user as the engine hands it out; the engine's own users and the
// client's placeholders (CUserEx) implement it. The order of the virtual
// operations is part of the engine interface and must not change.
class CUser
{
public:
    virtual ~CUser() {}
    // 1, 2, 3 attendees; 4 and 7 telephone participants; 20 invited
    // placeholder; 21 stream user.
    virtual int GetType() = 0;
    virtual int GetUserId() = 0;
    // The user's id in the web system.
    virtual int GetThirdId() = 0;
    // UTF-8 nick name.
    virtual const char* GetName() = 0;
    // 1 for the chairman.
    virtual int GetRole() = 0;
    virtual bool HasVideo() = 0;
    virtual bool HasAudio() = 0;
    // Null when the property is absent.
    virtual TLVariant GetProperty(const char* name) = 0;
    virtual void SetProperty(const char* name, const TLVariant& value) = 0;
};
