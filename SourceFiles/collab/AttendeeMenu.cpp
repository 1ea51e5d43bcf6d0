#include "AttendeeMenu.h"

#include "gui/LngTexts.h"

namespace {

using Entry = AttendeeMenu::Entry;

bool isTelephone(int type)
{
    return type == 4 || type == 7;
}

bool isDevice(int type)
{
    return type >= 0 && type <= 3;
}

Entry videoEntry(const AttendeeMenu::Facts& f)
{
    return {f.watched ? LngTexts::lng_userlist_closevideo : LngTexts::lng_userlist_openvideo, AttendeeMenu::OpenVideo,
            AttendeeMenu::Main};
}

void addMainSpeaker(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (f.role == 2 || !isDevice(f.type) || f.extraCamera)
        return;
    if (f.controlStatus == 0) {
        out << Entry{LngTexts::lng_userlist_setmainspeaker, AttendeeMenu::SetMainSpeaker, AttendeeMenu::Main};
    } else if (f.controlStatus == 1) {
        out << Entry{LngTexts::lng_userlist_cancelmainspeaker, AttendeeMenu::SetMainSpeaker, AttendeeMenu::Main};
    } else if (f.controlStatus == 2) {
        out << Entry{LngTexts::lng_userlist_mainspeaker, AttendeeMenu::OpenSubmenu, AttendeeMenu::Main,
                     AttendeeMenu::MainSpeakerMenu}
            << Entry{LngTexts::lng_userlist_agreemainspeaker, AttendeeMenu::SetMainSpeaker,
                     AttendeeMenu::MainSpeakerMenu}
            << Entry{LngTexts::lng_userlist_cancelmainspeaker, AttendeeMenu::CancelMainSpeaker,
                     AttendeeMenu::MainSpeakerMenu};
    }
}

void addSpeak(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (f.extraCamera)
        return;
    if (isTelephone(f.type)) {
        out << Entry{LngTexts::lng_userlist_hungup, AttendeeMenu::HungUp, AttendeeMenu::Main};
    } else if (f.audioStatus == 0) {
        out << Entry{LngTexts::lng_userlist_setspeak, AttendeeMenu::AllowSpeak, AttendeeMenu::Main};
    } else if (f.audioStatus == 1) {
        out << Entry{LngTexts::lng_userlist_cancelspeak, AttendeeMenu::AllowSpeak, AttendeeMenu::Main};
    } else if (f.audioStatus == 2) {
        out << Entry{LngTexts::lng_userlist_speak, AttendeeMenu::OpenSubmenu, AttendeeMenu::Main,
                     AttendeeMenu::SpeakMenu}
            << Entry{LngTexts::lng_userlist_allowspeak, AttendeeMenu::AllowSpeak, AttendeeMenu::SpeakMenu}
            << Entry{LngTexts::lng_userlist_cancelspeak, AttendeeMenu::CancelSpeak, AttendeeMenu::SpeakMenu};
    }
}

void addChairmanEntries(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (!isTelephone(f.type))
        out << Entry{LngTexts::lng_userlist_rename, AttendeeMenu::Rename, AttendeeMenu::Main};
    if (f.role != 2 && f.hasVideo)
        out << Entry{LngTexts::lng_userlist_asfocus, AttendeeMenu::SetFocus, AttendeeMenu::Main};
    if (f.videoForSipFeature && f.role != 2 && f.hasVideo && f.attendeeType)
        out << Entry{LngTexts::lng_userlist_video4sip, AttendeeMenu::Video4Sip, AttendeeMenu::Main};
    addMainSpeaker(f, out);
    addSpeak(f, out);
    if (f.ownRow) {
        out << videoEntry(f);
    } else if (!isTelephone(f.type) && !f.extraCamera) {
        if (f.role != 2 && isDevice(f.type))
            out << Entry{LngTexts::lng_userlist_changechairman, AttendeeMenu::ChangeChairman, AttendeeMenu::Main};
        out << Entry{LngTexts::lng_userlist_kicked, AttendeeMenu::Kick, AttendeeMenu::Main};
    }
}

void addOwnRowEntries(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (!f.extraCamera) {
        out << Entry{LngTexts::lng_userlist_rename, AttendeeMenu::Rename, AttendeeMenu::Main}
            << Entry{f.ownAudioStatus == 0 ? LngTexts::lng_userlist_applyspeak : LngTexts::lng_userlist_cancelspeak,
                     AttendeeMenu::AllowSpeak, AttendeeMenu::Main};
    }
    out << videoEntry(f);
    if (!f.multiStream) {
        out << Entry{f.ownHasVideo ? LngTexts::lng_userlist_disablevideo : LngTexts::lng_userlist_enablevideo,
                     AttendeeMenu::VideoDevice, AttendeeMenu::Main};
    }
}

} // namespace

QList<AttendeeMenu::Entry> AttendeeMenu::entries(const Facts& f)
{
    QList<Entry> out;
    if (f.type == 20 || f.type == 21)
        return out;
    if (!f.ownRow) {
        if (!isTelephone(f.type) && f.type != 5 && f.role != 2 && !f.extraCamera)
            out << Entry{LngTexts::lng_userlist_dochat, Chat, Main};
        if (f.type != 4 && f.role != 2 && f.hasVideo)
            out << videoEntry(f);
    }
    if (f.localChairman)
        addChairmanEntries(f, out);
    else if (f.ownRow)
        addOwnRowEntries(f, out);
    return out;
}
