#pragma once

#include <QString>

#include <functional>

#include "TLVariant.h"

// The meeting window's decisions that need no widget.
namespace MeetingRules {

// What the mask shows for a connect result that is not one of the four
// connection texts: a server refusal code, read as a decimal number (0 when
// it is none).
struct Refusal
{
    QString text;
    bool askPassword = false; // password edit and join link
    bool retryLine = false;
};
Refusal refusal(const QString& result);

// Next online-count poll in ms after an answer of num people.
int onlineCountInterval(int num);

constexpr qint64 kRecordStorageReserve = 20971520; // 20 MiB
bool mustStopServerRecord(bool recording, bool ownUserIsChairman, qint64 remaining);

// The remaining storage after an upload of bytes; never below 0.
qint64 reduceRemaining(qint64 remaining, qint64 bytes);

// The jump address with the page, user type and web-system id appended when
// it carries a query.
QString jumpAddress(const QString& url, int fileId, int pageId, int userType, int thirdId);

// Only web pages may be opened from outside input.
bool isWebAddress(const QString& address);

// The tip for the remaining meeting time in seconds, or empty.
QString meetingTimeTip(qint64 remaining);

// The own camera list announced on connect; an empty array when nothing is
// to be announced. defaultSetting is the stored "m_DefaultCamera" text,
// cameraName(i) the stored name of camera i.
TLVariant cameraList(int count, const QString& defaultSetting, const std::function<QString(int)>& cameraName,
                     const QString& nickname);

} // namespace MeetingRules
