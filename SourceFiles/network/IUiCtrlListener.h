#pragma once

#include <QJsonArray>

// What the remote-control executor hands to the server to push to the page.
// Each operation builds one push message of its type and sends it to the
// current page, if any. The slot order is fixed.
class IUiCtrlListener
{
public:
    virtual ~IUiCtrlListener() = default;

    // Push 116: the array holds one user entry.
    virtual void NotifyUserIn(const QJsonArray& user) = 0;
    // Push 101: the payload is [userId].
    virtual void NotifyUserOut(int userId) = 0;
    // Push 117: the array holds one user entry.
    virtual void NotifyUserUpdate(const QJsonArray& user) = 0;
    // Push 118: kept for the page protocol; nothing sends it today.
    virtual void NotifyType118(const QJsonArray& payload) = 0;
    // Push 119: the window state.
    virtual void NotifyGuiUpdate(const QJsonArray& state) = 0;
};
