#pragma once

#include <map>
#include <string>
#include <vector>

#include "TLVariant.h"
#include "MeetingVocabulary.h"

// The room state that the clients of one meeting agree on through shared
// messages, kept as plain data so its list rules can be used and tested
// without the engine. Per-user statuses live in the users' properties and are
// applied by the session from the outcomes returned here.
class RoomState
{
public:
    static constexpr int DefaultSpeakerLimit = 9;

    // What a published speak request did to the lists.
    struct SpeakOutcome
    {
        bool becameSpeaker = false; // appended to the speakers now
        bool queued = false;        // appended to the speak requests now
        int evicted = 0;            // earliest speaker pushed out by a grant
        bool hasEvicted = false;
    };

    // A request (granted false) or a chairman's grant (granted true).
    SpeakOutcome publishSpeak(int user, bool granted);
    // Moves waiting users into free speaker places while speaking needs no
    // approval; returns them in the order they became speakers.
    std::vector<int> fillSpeakers();
    void dropSpeaker(int user);

    // True when the user holds control now, false when the user waits.
    bool publishControl(int user, bool granted);
    // Grants every waiting control request while control needs no approval;
    // returns the users granted, in order.
    std::vector<int> grantControlRequests();
    void dropController(int user);

    void addWatchedVideo(const TLVariant& entry);
    // Removes the first watch of this user and video; false when none.
    bool removeWatchedVideo(int user, int video);
    // Counts a remote watcher of an own video; true when it is the first.
    bool addOwnVideoWatcher(int video);

    // The position of the "chairmanfunc" text is '1'; positions beyond its
    // end take the given default.
    static bool chairmanFuncSet(const std::string& text, std::size_t position, char fallback);

    // Back to the state of a room never joined, keeping what outlives a
    // reconnection (controllers, media sharer, main video id).
    void reset();

    static bool contains(const std::vector<int>& list, int user);
    static bool appendOnce(std::vector<int>& list, int user);
    static void removeAll(std::vector<int>& list, int user);

    std::vector<int> speakers;
    std::vector<int> speakRequests;
    std::vector<int> controlRequests;
    std::vector<int> controllers;
    int speakerLimit = DefaultSpeakerLimit;
    int chairman = 0;
    int appSharer = 0;
    int mediaSharer = 0;
    bool syncVideoOn = false;
    bool syncVideoAuto = false;
    std::vector<TLVariant> watchedVideos;
    std::map<int, int> ownVideoWatchers;
    int layoutMode = MeetingLayout::None;
    bool roomLocked = false;
    int speakMode = 0;
    int controlMode = 0;
    int recordMode = 0;
    int mainVideoId = 0;
    bool presenceComplete = false;
};
