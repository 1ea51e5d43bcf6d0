#pragma once

// The local user's request to speak, as the function panel and the
// audio/video control bar both switch it.
namespace SpeakToggle {

enum class Result {
    NoMeeting, // no session or no own user yet: nothing done
    NoAudio,   // no microphone and nothing to speak with: the caller tips
    Requested,
    Cancelled,
};

// Cancels a running request or speech, otherwise asks to speak. Without a
// microphone a request is still allowed while the user shares a media file
// of their own, whose sound is what they speak with.
Result toggle();

} // namespace SpeakToggle
