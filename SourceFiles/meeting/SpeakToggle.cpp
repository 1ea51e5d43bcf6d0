/*
 * Switches speaking by the status read from the own user at each call, keeping no state of its
 * own.
 */
#include "SpeakToggle.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "UserProperties.h"
#include "meeting/IxoMeeting.h"

namespace SpeakToggle {

Result toggle()
{
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    if (!self || !session)
        return Result::NoMeeting;
    IxoMeeting* window = getMainWindow();
    const int audioStatus = getAudioStatus(self);
    // Requires status None, so someone whose microphone has gone can still cancel. A missing
    // window counts as no media share.
    if (!self->HasAudio() && audioStatus == SpeakStatus::None && !(window && window->isOwnMediaShare()))
        return Result::NoAudio;
    if (audioStatus != SpeakStatus::None) {
        session->CancelSpeak(self->GetUserId());
        return Result::Cancelled;
    }
    session->RequestSpeak(self->GetUserId());
    return Result::Requested;
}

} // namespace SpeakToggle
