/*
 * Decisions of the meeting window are kept here as functions without stored state: values go in,
 * and a text, number, flag or list comes out. They do not call one another, and acting on a result
 * is left to the caller.
 */
#include "MeetingRules.h"

#include "gui/LngTexts.h"
#include "network/UrlPolicy.h"


#include <algorithm>

namespace MeetingRules {

// Text that is no number converts to 0 and so lands in the default case, which offers the retry
// line. Only 4008 and 4110 ask for a password.
Refusal refusal(const QString& result)
{
    Refusal r;
    switch (result.toInt()) {
    case 3002: r.text = LngTexts::lng_connect_campanyfrozened_failed; break;
    case 3003: r.text = LngTexts::lng_connect_meetingdeleted_failed; break;
    case 4007: r.text = LngTexts::lng_connect_nomeeting_failed; break;
    case 4008:
        r.text = LngTexts::lng_connect_meetingpassword_wrong;
        r.askPassword = true;
        break;
    case 4103: r.text = LngTexts::lng_connect_meetingpepole_exceed; break;
    case 4109: r.text = LngTexts::lng_connect_meetingauth_wrong; break;
    case 4110:
        r.text = LngTexts::lng_connect_meetingpassword_needed;
        r.askPassword = true;
        break;
    case 4111: r.text = LngTexts::lng_mask_registrationrequired; break;
    default:
        r.text = LngTexts::lng_connect_getmeetinginfo_failed;
        r.retryLine = true;
        break;
    }
    return r;
}

// Grows with num between two limits: up to 59 gives 5000, 120 gives 12000, and 3000 or more gives
// 300000. Integer division makes the steps ten wide.
int onlineCountInterval(int num)
{
    const int n = num / 10;
    if (n <= 4)
        return 5000;
    if (n >= 300)
        return 300000;
    return n * 1000;
}

bool mustStopServerRecord(bool recording, bool ownUserIsChairman, qint64 remaining)
{
    // Reaching the reserve exactly already stops the recording.
    return recording && ownUserIsChairman && remaining <= kRecordStorageReserve;
}

// Stops at 0: 100 remaining less 250 bytes gives 0, not -150.
qint64 reduceRemaining(qint64 remaining, qint64 bytes)
{
    return std::max<qint64>(0, remaining - bytes);
}

// Only an address that already has a query is extended: "page?x=1" becomes
// "page?x=1&fileid=7&pageid=2&usertype=0&thirdid=5" for those ids. Without a query, or with an
// empty one, it comes back unchanged.
QString jumpAddress(const QString& url, int fileId, int pageId, int userType, int thirdId)
{
    if (!url.contains(QLatin1Char('?')) || url.endsWith(QLatin1Char('?')))
        return url;
    QString address = url;
    if (!address.endsWith(QLatin1Char('&')))
        address += QLatin1Char('&');
    address += QStringLiteral("fileid=%1&pageid=%2&usertype=%3&thirdid=%4")
                   .arg(fileId)
                   .arg(pageId)
                   .arg(userType)
                   .arg(thirdId);
    return address;
}

bool isWebAddress(const QString& address)
{
    // Blanks at the ends are ignored for the test only; the caller's text keeps them.
    return isWebUrl(address.trimmed());
}

// Matches exact values, so 899 gives no tip. A caller that skips 900 while counting down misses
// that tip; an empty result means nothing to show.
QString meetingTimeTip(qint64 remaining)
{
    switch (remaining) {
    case 900: return LngTexts::sys_tip_meetingtime1;
    case 300: return LngTexts::sys_tip_meetingtime2;
    case 60: return LngTexts::sys_tip_meetingtime3;
    case 15: return LngTexts::sys_tip_meetingtime4;
    default: return QString();
    }
}

// With two cameras, the second nameless, and setting "5", the default falls back to camera 0. The
// second is listed as the nickname plus "_1" and is not enabled, because it has neither its own
// name nor the default mark. An empty setting or -1 gives an empty list.
TLVariant cameraList(int count, const QString& defaultSetting, const std::function<QString(int)>& cameraName,
                     const QString& nickname)
{
    TLVariant list(TLVariantType_Array);
    if (defaultSetting.isEmpty() || count <= 0)
        return list;
    int defaultIndex = defaultSetting.toInt();
    if (defaultIndex == -1)
        return list;
    if (defaultIndex >= count)
        defaultIndex = 0;
    for (int i = 0; i < count; ++i) {
        const QString stored = cameraName(i);
        // Held in a local so that the bytes outlive the TLString call below, which takes a pointer
        // and a length in bytes, not characters.
        const QByteArray name = (stored.isEmpty() ? nickname + QLatin1Char('_') + QString::number(i) : stored).toUtf8();
        const bool isDefault = i == defaultIndex;
        TLVariant camera;
        camera["m_CameraIndex"] = i;
        camera["m_CameraName"] = TLString(name.constData(), name.size());
        camera["m_CameraEnable"] = !stored.isEmpty() || isDefault;
        camera["m_DefaultCamera"] = isDefault;
        list[unsigned(i)] = camera;
    }
    return list;
}

} // namespace MeetingRules
