/*
 * Turns an attendee's state into the name of a theme picture and, separately, a name into a scaled
 * pixmap. The naming functions depend on their arguments alone, so a row can call them again after
 * any change of state. toWidth() and toHeight() share the cache in scaledOnce(), which has no lock
 * and holds pixmaps, so they belong on the GUI thread.
 */
#include "AttendeeIcons.h"

#include "gui/LngTexts.h"
#include "tlui/stylelookup.h"
#include "UserProperties.h"

#include <QHash>

namespace {

bool isComputer(int type)
{
    return type == 0 || type == 1;
}

bool isMobile(int type)
{
    return type == 2 || type == 3;
}

// Types outside 0 to 3 get the fallback, which lets identity() pass the name chosen so far and
// have it survive a rule that has no picture for that type.
QString byDevice(int type, const char* computer, const char* mobile, const QString& otherwise)
{
    if (isComputer(type))
        return QLatin1String(computer);
    if (isMobile(type))
        return QLatin1String(mobile);
    return otherwise;
}

QPixmap scaledOnce(const QString& name, int size, bool byWidth)
{
    static QHash<QString, QPixmap> cache;
    // Direction and size are part of the key, since the same picture at width 16 and at height 16
    // can differ.
    const QString key = name + (byWidth ? QLatin1Char('w') : QLatin1Char('h')) + QString::number(size);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();
    const QPixmap source = themePixmap(name);
    QPixmap scaled;
    if (!source.isNull() && size > 0)
        scaled = byWidth ? source.scaledToWidth(size, Qt::SmoothTransformation)
                         : source.scaledToHeight(size, Qt::SmoothTransformation);
    // A null result is stored too, so a picture the theme lacks is looked up once per size, not at
    // each request.
    cache.insert(key, scaled);
    return scaled;
}

} // namespace

namespace AttendeeIcons {

// The rules run in order and a later match replaces an earlier one: role and type first, then
// control status, then chairman or extra camera. A chairman on type 2 who is in control gets
// "#MainSpeaker_mobile" first and ends with "#ChairMan16_mobile". A telephone attendee in control
// keeps "#telphone16", because byDevice() has no control picture for type 4.
QString identity(int role, int type, int controlStatus, const QString& previous)
{
    QString name = previous;
    if (role == UserRole::Observer) {
        name = byDevice(type, "#SideUser_pc", "#SideUser_mobile", name);
    } else if (role == UserRole::Attendee) {
        name = byDevice(type, "#com_user_pc", "#com_user_mobile", name);
        // These types are neither computer nor mobile, so byDevice() left the previous name in
        // place and they are named here.
        if (type == UserKind::Telephone)
            name = QStringLiteral("#telphone16");
        else if (type == 5 || type == UserKind::SipTelephone)
            name = QStringLiteral("#H323User16");
        else if (type == UserKind::Invited)
            name = QStringLiteral("#SideUser_pc");
        else if (type == UserKind::Stream)
            name = QStringLiteral("#com_user_pc");
    }
    if (controlStatus == ControlStatus::InControl)
        name = byDevice(type, "#MainSpeaker_pc", "#MainSpeaker_mobile", name);
    else if (controlStatus == ControlStatus::Waiting)
        name = byDevice(type, "#ApplyMainSpeaker_pc", "#ApplyMainSpeaker_mobile", name);
    if (role == UserRole::Chairman)
        name = byDevice(type, "#ChairMan16_pc", "#ChairMan16_mobile", name);
    else if (role == UserRole::ExtraCamera)
        name = QStringLiteral("#muti_camera");
    return name;
}

QString camera(bool multiMain, bool focus, bool watched)
{
    if (multiMain) {
        if (watched)
            return focus ? QStringLiteral("#muti_main_camera_open_focus") : QStringLiteral("#muti_main_camera_open");
        return focus ? QStringLiteral("#muti_main_camera_close_focus") : QStringLiteral("#muti_main_camera_close");
    }
    if (watched)
        return focus ? QStringLiteral("#userlist_cam_open_focus") : QStringLiteral("#userlist_cam-1");
    return focus ? QStringLiteral("#userlist_cam_close_focus") : QStringLiteral("#userlist_cam-8");
}

QString manualSyncCamera()
{
    return QStringLiteral("#userlist_cam_open_manual_sync");
}

QString microphone(int audioStatus)
{
    if (audioStatus == SpeakStatus::Speaking)
        return QStringLiteral("#userlist_mic-1");
    if (audioStatus == SpeakStatus::Waiting)
        return QStringLiteral("#waitspeak");
    return QStringLiteral("#userlist_mic-8");
}

QString microphoneTip(int audioStatus)
{
    // The tip names what a press would do, not the present state: while a request to speak is
    // waiting it offers to allow it. An unknown status is treated like not speaking.
    if (audioStatus == SpeakStatus::Speaking)
        return LngTexts::lng_ixomeeting_cancelspeak;
    if (audioStatus == SpeakStatus::Waiting)
        return LngTexts::lng_ixomeeting_allowspeak;
    return LngTexts::lng_ixomeeting_requestspeak;
}

int micLevel(int value)
{
    // Values under 90 count as silence. Above that the limits lie 6553 apart: 6552 gives 1, 6553
    // gives 2, and 19659 to 32766 give 4.
    if (value < 90 || value >= 32767)
        return 0;
    if (value <= 6552)
        return 1;
    if (value <= 13105)
        return 2;
    if (value <= 19658)
        return 3;
    return 4;
}

QString micLevelPicture(int level)
{
    return QStringLiteral("#userlist_mic_value-") + QString::number(level);
}

QString mark(bool marked, bool ownRowHidden)
{
    return marked && !ownRowHidden ? QStringLiteral("#userlist_sign-2") : QStringLiteral("#userlist_sign-1");
}

QPixmap toWidth(const QString& name, int width)
{
    return scaledOnce(name, width, true);
}

QPixmap toHeight(const QString& name, int height)
{
    return scaledOnce(name, height, false);
}

} // namespace AttendeeIcons
