/*
 * Decides which context menu entries an attendee row offers, from the facts passed in alone. The
 * result is one flat list: each entry carries its text, its action and the menu it belongs to, and
 * an OpenSubmenu entry also names the menu it opens. Entries are appended in display order, first
 * those for another user's row, then either the chairman's or the own row's.
 */
#include "AttendeeMenu.h"

#include "gui/LngTexts.h"
#include "UserProperties.h"

namespace {

using Entry = AttendeeMenu::Entry;

bool isDevice(int type)
{
    return type >= 0 && type <= 3;
}

Entry videoEntry(const AttendeeMenu::Facts& f)
{
    // Opening and closing share one action and differ only in the text, so the handler has to tell
    // them apart by the current state.
    return {f.watched ? LngTexts::lng_userlist_closevideo : LngTexts::lng_userlist_openvideo, AttendeeMenu::OpenVideo,
            AttendeeMenu::Main};
}

void addMainSpeaker(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (f.role == UserRole::Observer || !isDevice(f.type) || f.extraCamera)
        return;
    // With no control or full control one entry toggles the state. A waiting request can be
    // granted or refused, so it gets a submenu with a separate action for each; an unknown status
    // adds nothing.
    if (f.controlStatus == ControlStatus::None) {
        out << Entry{LngTexts::lng_userlist_setmainspeaker, AttendeeMenu::SetMainSpeaker, AttendeeMenu::Main};
    } else if (f.controlStatus == ControlStatus::InControl) {
        out << Entry{LngTexts::lng_userlist_cancelmainspeaker, AttendeeMenu::SetMainSpeaker, AttendeeMenu::Main};
    } else if (f.controlStatus == ControlStatus::Waiting) {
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
    // Telephones get a hang-up entry whatever their audio status, in place of the speak entries.
    if (UserKind::isTelephone(f.type)) {
        out << Entry{LngTexts::lng_userlist_hungup, AttendeeMenu::HungUp, AttendeeMenu::Main};
    } else if (f.audioStatus == SpeakStatus::None) {
        out << Entry{LngTexts::lng_userlist_setspeak, AttendeeMenu::AllowSpeak, AttendeeMenu::Main};
    } else if (f.audioStatus == SpeakStatus::Speaking) {
        out << Entry{LngTexts::lng_userlist_cancelspeak, AttendeeMenu::AllowSpeak, AttendeeMenu::Main};
    } else if (f.audioStatus == SpeakStatus::Waiting) {
        out << Entry{LngTexts::lng_userlist_speak, AttendeeMenu::OpenSubmenu, AttendeeMenu::Main,
                     AttendeeMenu::SpeakMenu}
            << Entry{LngTexts::lng_userlist_allowspeak, AttendeeMenu::AllowSpeak, AttendeeMenu::SpeakMenu}
            << Entry{LngTexts::lng_userlist_cancelspeak, AttendeeMenu::CancelSpeak, AttendeeMenu::SpeakMenu};
    }
}

void addChairmanEntries(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (!UserKind::isTelephone(f.type))
        out << Entry{LngTexts::lng_userlist_rename, AttendeeMenu::Rename, AttendeeMenu::Main};
    if (f.role != UserRole::Observer && f.hasVideo)
        out << Entry{LngTexts::lng_userlist_asfocus, AttendeeMenu::SetFocus, AttendeeMenu::Main};
    if (f.videoForSipFeature && f.role != UserRole::Observer && f.hasVideo && f.attendeeType)
        out << Entry{LngTexts::lng_userlist_video4sip, AttendeeMenu::Video4Sip, AttendeeMenu::Main};
    addMainSpeaker(f, out);
    addSpeak(f, out);
    // entries() adds the video entry only to other users' rows, so the chairman's own row gets it
    // here. Removing a user or passing on the chair is offered for others only.
    if (f.ownRow) {
        out << videoEntry(f);
    } else if (!UserKind::isTelephone(f.type) && !f.extraCamera) {
        // Passing on the chair needs a type from 0 to 3 and a role other than observer; the kick
        // entry below also applies to observers.
        if (f.role != UserRole::Observer && isDevice(f.type))
            out << Entry{LngTexts::lng_userlist_changechairman, AttendeeMenu::ChangeChairman, AttendeeMenu::Main};
        out << Entry{LngTexts::lng_userlist_kicked, AttendeeMenu::Kick, AttendeeMenu::Main};
    }
}

void addOwnRowEntries(const AttendeeMenu::Facts& f, QList<Entry>& out)
{
    if (!f.extraCamera) {
        out << Entry{LngTexts::lng_userlist_rename, AttendeeMenu::Rename, AttendeeMenu::Main}
            << Entry{f.ownAudioStatus == SpeakStatus::None ? LngTexts::lng_userlist_applyspeak
                                                           : LngTexts::lng_userlist_cancelspeak,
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
    // Rows of invitees and streams get an empty list, even for the chairman.
    if (f.type == UserKind::Invited || f.type == UserKind::Stream)
        return out;
    if (!f.ownRow) {
        if (!UserKind::isTelephone(f.type) && f.type != 5 && f.role != UserRole::Observer && !f.extraCamera)
            out << Entry{LngTexts::lng_userlist_dochat, Chat, Main};
        // Type 7 is not excluded here, so a SIP telephone with video gets the video entry although
        // it gets no chat entry.
        if (f.type != UserKind::Telephone && f.role != UserRole::Observer && f.hasVideo)
            out << videoEntry(f);
    }
    // The chairman's entries take precedence on the own row too. For an attendee of type 0 with
    // video, no control, no speech and no SIP video feature, the chairman sees eight entries:
    // chat, video, rename, focus, main speaker, speak, change chairman and kick. Another
    // participant sees only the first two.
    if (f.localChairman)
        addChairmanEntries(f, out);
    else if (f.ownRow)
        addOwnRowEntries(f, out);
    return out;
}
