/*
 * Turns caption records into engine calls and into room messages. For the local cameras a record
 * goes from m_banners through applyBanner, which scales both fonts to the frame height and lets
 * sendTitle and sendScroll set or clear one part each. An edit takes another path: addBanner
 * changes a copy, and publishAndStore sends it to the user concerned and writes it as JSON to the
 * settings, from where republishBanner can send it again. Both paths need a meeting session to
 * reach anyone and do nothing towards the engine without one.
 */
#include "BannerMgr.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"
#include "Utilities.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

const char kBannerGroup[] = "banner";
const int kFrameHeights[] = {144, 240, 480, 720, 1080};

// Converting a double outside the int range, or NaN, to int is undefined behaviour in C++, so
// those values are caught before the cast.
int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

void sendTitle(CMeetingSession* session, int index, const BannerInfo& info, int size)
{
    if (info.bannerText.isEmpty()) {
        session->ClearUserBanner(index);
        return;
    }
    // The strings are kept in locals because the engine call takes bare character pointers into
    // them, which must stay valid until it returns.
    const std::string family = qStringToStdString(info.bannerFont.family());
    const std::string text = qStringToStdString(info.bannerText);
    session->SetUserBanner(index, info.align, BannerInfo::isItalic(info.bannerFont),
                           BannerInfo::isBold(info.bannerFont), info.bannerFont.strikeOut(),
                           info.bannerFont.underline(), size, BannerInfo::colorToInt(info.bannerColor),
                           family.c_str(), text.c_str(), info.bannerTransparent,
                           BannerInfo::colorToInt(info.bannerBkColor), 12, 99);
}

void sendScroll(CMeetingSession* session, int index, const BannerInfo& info, int size)
{
    if (info.scrollText.isEmpty()) {
        session->ClearUserScroll(index);
        return;
    }
    const std::string family = qStringToStdString(info.scrollFont.family());
    const std::string text = qStringToStdString(info.scrollText);
    session->SetUserScroll(index, BannerInfo::isItalic(info.scrollFont), BannerInfo::isBold(info.scrollFont),
                           info.scrollFont.strikeOut(), info.scrollFont.underline(), size,
                           BannerInfo::colorToInt(info.scrollColor), family.c_str(), text.c_str(), 1, 1,
                           info.scrollTransparent, BannerInfo::colorToInt(info.scrollBkColor), 9, 9);
}

} // namespace

BannerMgr* BannerMgr::getInstance()
{
    static BannerMgr* instance = new BannerMgr; // lives until the process ends
    return instance;
}

void BannerMgr::setBannerInfo(int index, const BannerInfo& info)
{
    m_banners[index] = info;
}

BannerInfo BannerMgr::getBannerInfo(int index)
{
    if (!m_banners.contains(index)) {
        // Looking up an unknown index also adds it, so hasBannerInfo is true from then on and
        // applyBanner uses this default record instead of the local user's name.
        BannerInfo info;
        info.setDefaults();
        m_banners.insert(index, info);
    }
    return m_banners.value(index);
}

void BannerMgr::applyBanner(int index)
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    // The name caption is built anew on each call and not put into m_banners, so a record that is
    // set later simply takes its place.
    const BannerInfo info = m_banners.contains(index) ? m_banners.value(index) : ownNameBanner();
    sendTitle(session, index, info, scaledFontSize(index, info.bannerFont.pointSize()));
    sendScroll(session, index, info, scaledFontSize(index, info.scrollFont.pointSize()));
}

// The height comes from the settings only on the first call for an index. After that the cached
// value counts until onResolutionChange replaces it, so a changed setting alone has no effect
// here.
int BannerMgr::videoHeight(int index)
{
    const auto cached = m_videoHeights.constFind(index);
    if (cached != m_videoHeights.constEnd())
        return cached.value();
    const int stored = Utilities::GetConfigValue(QStringLiteral("devOption"),
                                                 QStringLiteral("videoSize") + QString::number(index), 0)
                           .toInt();
    // -1 .. 3 are the qualities; anything else counts as the default 240 lines.
    const int position = stored >= -1 && stored <= 3 ? stored + 1 : 1;
    // A stored 2 gives position 3 and so 720 lines; a stored 7 is out of range, gives position 1
    // and so 240.
    const int height = kFrameHeights[position];
    m_videoHeights.insert(index, height);
    return height;
}

int BannerMgr::scaledFontSize(int index, int pointSize)
{
    return clampToInt(double(videoHeight(index)) / 480.0 * double(pointSize) + 1.0);
}

// A nonzero third id identifies the user by itself, as in "57_1" for id 57 and video 1. Otherwise
// id and name are combined, with 0 in place of the local user's own id, so that the key of one's
// own captions does not depend on that id: "0_Ann_2".
QString BannerMgr::bannerKey(int userId, int index)
{
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return QString();
    if (user->GetThirdId() != 0)
        return QStringLiteral("%1_%2").arg(user->GetThirdId()).arg(index);
    const int id = userId == getMyUserId() ? 0 : userId;
    return QStringLiteral("%1_%2_%3").arg(id).arg(QString::fromUtf8(user->GetName())).arg(index);
}

void BannerMgr::addBanner(int userId, int index, bool scroll, int align, bool italic, bool bold, bool strikeOut,
                          bool underline, int pointSize, int fontColor, const QString& family, const QString& text,
                          bool transparent, int bkColor)
{
    // Starting from the existing record keeps the part that is not being edited: setting the
    // scrolling text leaves title, title font and title colours as they were. The result goes into
    // a copy, so m_banners is not changed by the edit.
    BannerInfo info = getBannerInfo(index);
    info.align = align;
    const QFont font = BannerInfo::makeFont(family, pointSize, bold, italic, strikeOut, underline);
    const QColor color = BannerInfo::intToColor(fontColor);
    const QColor background = BannerInfo::intToColor(bkColor);
    if (scroll) {
        info.scrollText = text;
        info.scrollFont = font;
        info.scrollColor = color;
        info.scrollTransparent = transparent;
        info.scrollBkColor = background;
    } else {
        info.bannerText = text;
        info.bannerFont = font;
        info.bannerColor = color;
        info.bannerTransparent = transparent;
        info.bannerBkColor = background;
    }
    publishAndStore(userId, index, info);
}

void BannerMgr::addBanner(int userId, int index, int part, int align, bool italic, bool bold, bool strikeOut,
                          bool underline, int pointSize, int fontColor, const QString& family, const QString& text,
                          bool transparent, int bkColor, int)
{
    addBanner(userId, index, part != 0, align, italic, bold, strikeOut, underline, pointSize, fontColor, family, text,
              transparent, bkColor);
}

// Sends the stored JSON again without writing it back, so the settings stay as the last edit left
// them.
void BannerMgr::republishBanner(int userId, int index)
{
    const QString stored =
        Utilities::GetConfigValue(QString::fromLatin1(kBannerGroup), bannerKey(userId, index), QString()).toString();
    if (stored.isEmpty())
        return;
    TLVariant parsed;
    unsigned position = 0;
    // A damaged text is published as far as it could be read: the owner's
    // client reads what it can and falls back to empty parts.
    TLVariant::DeserializeFromJSON(Utilities::QStringToTLString(stored), parsed, position);
    publish(userId, index, parsed);
}

void BannerMgr::publishAndStore(int userId, int index, const BannerInfo& info)
{
    TLVariant body = info.toVariant();
    // Set before serializing, so that the stored text carries the index as well.
    body["index"] = index;
    publish(userId, index, body);
    TLString json;
    body.SerializeToJSON(json);
    // Storing does not depend on the outcome of publish: a record that was not sent for lack of a
    // session is still there for republishBanner.
    Utilities::SetConfigValue(QString::fromLatin1(kBannerGroup), bannerKey(userId, index),
                              Utilities::TLStringToQString(json));
}

BannerInfo BannerMgr::ownNameBanner()
{
    BannerInfo info;
    info.setDefaults();
    info.align = 0;
    info.bannerFont = BannerInfo::makeFont(QStringLiteral("宋体"), 72, false, false, false, false);
    info.bannerColor = QColor(255, 0, 0);
    info.bannerBkColor = QColor(255, 0, 0);
    info.bannerTransparent = true;
    SharedRef<CUser> self = getSelfUser();
    // Without a user record the text is empty, and sendTitle then clears the title instead of
    // drawing it.
    info.bannerText = self ? QString::fromUtf8(self->GetName()) : QString();
    return info;
}

void BannerMgr::onResolutionChange(int index, int, int height)
{
    // The new height must be in place before applyBanner, which computes both font sizes from it.
    m_videoHeights[index] = height;
    applyBanner(index);
}

void BannerMgr::publish(int userId, int index, TLVariant body)
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    // Another user's caption is the chairman's to set; a record this client
    // stored while it held the chair is not sent again once it has lost it.
    if (userId != getMyUserId() && !isChairman(getSelfUser())) {
        qWarning("caption of user %d not published: only the chairman sets another user's caption", userId);
        return;
    }
    // A record read back from damaged settings text may lack the index, so it is written here for
    // each message.
    body["index"] = index;
    session->PubRoomMsg(RoomMsg::AddBanner, userId, userId, RoomMsg::AddBanner, "", &body);
}
