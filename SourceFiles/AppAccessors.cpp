/*
 * Gives the client one set of free functions for reaching the application's objects, the users of
 * the meeting, their avatars and the document icons. The id list, the online count, the two avatar
 * caches and the device settings are file-level variables shared by these functions and hold no
 * lock. Adding an id records it, draws its avatar and links a matching placeholder; removing the
 * id undoes those steps. User lookups pick the client's registry or the meeting session by the
 * range the id falls in.
 */
#include "AppAccessors.h"

#include "Application.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "MeetingInfo.h"
#include "Utilities.h"
#include "tlui/stylelookup.h"

#include <QHash>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kStreamIdFirst = 2000000000;
constexpr int kStreamIdLast = 2099999999;
constexpr int kAvatarSize = 30;

// addUserId keeps the entries unique and in order of arrival; negative placeholder ids stand among
// the others.
std::vector<int> g_userIds;
// Counts only the non-negative ids, so it can be smaller than the list: the ids -7, 12 and 15 give
// a count of 2.
int g_onlineCount = 0;
QHash<int, QColor> g_avatarColours;
QHash<int, QPixmap> g_avatars;
bool g_multiStream = false;
int g_micIndex = 0;

// Both range ends belong to the client: -7, 2000000000 and 2099999999 give true, while 0 and
// 2100000000 give false.
bool isClientOwnedId(int id)
{
    return id < 0 || (id >= kStreamIdFirst && id <= kStreamIdLast);
}

SharedRef<CUser> sessionUser(int id)
{
    CMeetingSession* session = getMeetingSession();
    return session ? session->GetUser(id) : SharedRef<CUser>();
}

} // namespace

Application* getApplication()
{
    // The cast also yields null when the running application object is of another class, so
    // callers have to test the result.
    return qobject_cast<Application*>(QCoreApplication::instance());
}

IxoMeeting* getMainWindow()
{
    Application* app = getApplication();
    return app ? app->mainWindow() : nullptr;
}

CMeetingSession* getMeetingSession()
{
    Application* app = getApplication();
    return app ? app->session() : nullptr;
}

WebSocketManger* getWebSocketManager()
{
    Application* app = getApplication();
    return app ? app->webSocketManager() : nullptr;
}

int getMyUserId()
{
    CMeetingSession* session = getMeetingSession();
    return session ? session->GetMyId() : 0;
}

void setMultiStreamEnabled(bool enabled)
{
    g_multiStream = enabled;
}

bool isMultiStreamActive()
{
    // Combined on each call, so the stored switch keeps its value while the meeting type decides
    // whether it takes effect.
    return g_multiStream && !isFixedProfileMeetingType();
}

void loadMultiStreamSetting()
{
    // Only the exact text "true" turns the setting on; an empty value or "True" turns it off.
    setMultiStreamEnabled(
        Utilities::GetConfigValue(QStringLiteral("multiStream"), QStringLiteral("m_MutliCameraEnable"), QVariant())
            .toString() == QLatin1String("true"));
}

void setCurrentMicIndex(int index)
{
    g_micIndex = index;
}

int getCurrentMicIndex()
{
    return g_micIndex;
}

bool isStreamUserId(int id)
{
    return id >= kStreamIdFirst && id <= kStreamIdLast;
}

SharedRef<CUser> getSelfUser()
{
    return sessionUser(getMyUserId());
}

SharedRef<CUser> getUserById(int id)
{
    if (!isClientOwnedId(id))
        return sessionUser(id);
    SharedRef<CUser> user = CUserMgrEx::instance()->GetUser(id);
    // A placeholder linked to an invitee who joined stands for that user.
    if (id < 0 && user && user->GetUserId() > 0)
        return sessionUser(id);
    return user;
}

SharedRef<CUser> getUserByIndex(int index)
{
    if (index < 0 || index >= int(g_userIds.size()))
        return SharedRef<CUser>();
    return getUserById(g_userIds[size_t(index)]);
}

SharedRef<CUser> findUserByThirdId(int thirdId)
{
    for (int index = 0; index < int(g_userIds.size()); ++index) {
        SharedRef<CUser> user = getUserByIndex(index);
        if (!user)
            return SharedRef<CUser>();
        if (user->GetThirdId() == thirdId)
            return user;
    }
    return SharedRef<CUser>();
}

void addUserId(int id)
{
    // A repeated id must stop here, or it would be counted twice and one removal would leave the
    // count too high.
    if (std::find(g_userIds.begin(), g_userIds.end(), id) != g_userIds.end())
        return;
    g_userIds.push_back(id);
    if (id < 0)
        return;
    makeUserAvatar(id);
    ++g_onlineCount;
    SharedRef<CUser> user = getUserById(id);
    const int thirdId = user ? user->GetThirdId() : 0;
    if (thirdId == 0)
        return;
    // Placeholders are looked up under the negated third id. If user 12 has third id 345, the key
    // is -345 and that placeholder's user id becomes 12.
    SharedRef<CUserEx> placeholder = CUserMgrEx::instance()->getUserByKey(-thirdId);
    if (placeholder)
        placeholder->SetUserId(id);
}

void removeUserId(int id)
{
    const auto it = std::find(g_userIds.begin(), g_userIds.end(), id);
    if (it == g_userIds.end())
        return;
    g_userIds.erase(it);
    if (id < 0)
        return;
    --g_onlineCount;
    forgetUserAvatar(id);
    SharedRef<CUserEx> placeholder = CUserMgrEx::instance()->findUserById(id);
    // Reverses the link made in addUserId: with third id 345 the user id goes from 12 back to
    // -345, which is negative again.
    if (placeholder)
        placeholder->SetUserId(-placeholder->GetThirdId());
}

void clearUserIds()
{
    g_userIds.clear();
    g_onlineCount = 0;
}

// Hands out the live vector, not a copy. Changing it directly bypasses the online count, the
// avatars and the placeholder links, and an added or removed id can invalidate iterators a caller
// still holds.
std::vector<int>& getUserIdList()
{
    return g_userIds;
}

int getUserIdCount()
{
    return int(g_userIds.size());
}

int getOnlineUserCount()
{
    return g_onlineCount;
}

QColor randomAvatarColour()
{
    static const QColor colours[] = {
        {95, 193, 238}, {77, 223, 125}, {179, 169, 239}, {243, 124, 174},
        {212, 188, 92}, {57, 208, 178}, {81, 168, 241}, {255, 152, 61},
    };
    // The divisor must equal the number of colours above; the index then runs from 0 to 7.
    return colours[std::rand() % 8];
}

void makeUserAvatar(int id)
{
    SharedRef<CUser> user = getUserById(id);
    if (!user)
        return;
    // The colour is picked once per id, so drawing the avatar again keeps it until
    // forgetUserAvatar drops it.
    if (!g_avatarColours.contains(id))
        g_avatarColours.insert(id, randomAvatarColour());
    QPixmap avatar(kAvatarSize, kAvatarSize);
    // A new pixmap has undefined content; clearing it keeps the corners outside the circle
    // transparent.
    avatar.fill(Qt::transparent);
    QPainter painter(&avatar);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g_avatarColours.value(id));
    const QRect area(0, 0, kAvatarSize, kAvatarSize);
    painter.drawEllipse(area);
    // The circle was drawn without a pen, and text needs one. An empty name leaves a plain disc.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, QString::fromUtf8(user->GetName()).left(1));
    painter.end();
    g_avatars.insert(id, avatar);
}

QPixmap getUserAvatar(int id)
{
    return g_avatars.value(id);
}

void forgetUserAvatar(int id)
{
    g_avatars.remove(id);
    g_avatarColours.remove(id);
}

QString docIconName(const QString& fileName)
{
    static const QMap<QString, QString> byExtension = {
        {"doc", "#Doc_icon_02"}, {"docx", "#Doc_icon_02"}, {"xls", "#Doc_icon_03"}, {"xlsx", "#Doc_icon_03"},
        {"ppt", "#Doc_icon_04"}, {"pptx", "#Doc_icon_04"}, {"pdf", "#Doc_icon_05"}, {"txt", "#Doc_icon_06"},
        {"rtf", "#Doc_icon_06"}, {"jpg", "#Doc_icon_07"}, {"png", "#Doc_icon_07"}, {"bmp", "#Doc_icon_07"},
        {"jpeg", "#Doc_icon_07"}, {"flv", "#Doc_icon_08"}, {"swf", "#Doc_icon_08"}, {"mp4", "#Doc_icon_08"},
    };
    // The text after the last dot counts, in lower case: "plan.v2.PDF" gives "pdf". A name without
    // a dot is taken whole, so "readme" gets the default icon, as does an empty name.
    const QString extension = fileName.split(QLatin1Char('.')).last().toLower();
    return byExtension.value(extension, QStringLiteral("#Doc_icon_01"));
}

QPixmap getDocIcon(const QString& fileName)
{
    return themePixmap(docIconName(fileName));
}
