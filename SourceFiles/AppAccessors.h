#pragma once

// Whole, not only declared: a caller that lets one of the handles below go
// may be the one that deletes its user.
#include "CUser.h"
#include "SharedRef.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <string>
#include <vector>

class Application;
class CMeetingSession;
class IxoMeeting;
class WebSocketManger;

// Process-wide accessors; each is null while the application does not exist.
Application* getApplication();
IxoMeeting* getMainWindow();
CMeetingSession* getMeetingSession();
WebSocketManger* getWebSocketManager();
int getMyUserId();

void setMultiStreamEnabled(bool enabled);
bool isMultiStreamActive();
void loadMultiStreamSetting();
void setCurrentMicIndex(int index);
int getCurrentMicIndex();

// User lookups: placeholders (negative ids) and stream users live in the
// client's own registry, everybody else in the engine.
SharedRef<CUser> getSelfUser();
SharedRef<CUser> getUserById(int id);
SharedRef<CUser> getUserByIndex(int index);
SharedRef<CUser> findUserByThirdId(int thirdId);

// Ids 2,000,000,000 to 2,099,999,999 name stream users, which the client
// keeps itself.
bool isStreamUserId(int id);

// The ids shown in the meeting, in order of arrival.
void addUserId(int id);
void removeUserId(int id);
void clearUserIds();
std::vector<int>& getUserIdList();
int getUserIdCount();
int getOnlineUserCount();

QColor randomAvatarColour();
void makeUserAvatar(int id);
QPixmap getUserAvatar(int id);
void forgetUserAvatar(int id);
QPixmap getDocIcon(const QString& fileName);
// Theme name of the icon for a document's file name.
QString docIconName(const QString& fileName);
