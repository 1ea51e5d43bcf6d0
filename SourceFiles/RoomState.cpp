/*
 * Applies room messages to lists of user ids, deciding for a request whether it takes effect at
 * once or waits. The lists are ordered oldest first: the front is the next request served and the
 * first speaker to give way. publishSpeak and publishControl settle a single user, while
 * fillSpeakers and grantControlRequests work off the waiting lists once the mode is 0. The
 * outcomes returned tell the caller whose status changed.
 */
#include "RoomState.h"

#include "Utilities.h"

#include <algorithm>

bool RoomState::contains(const std::vector<int>& list, int user)
{
    return std::find(list.begin(), list.end(), user) != list.end();
}

bool RoomState::appendOnce(std::vector<int>& list, int user)
{
    if (contains(list, user))
        return false;
    list.push_back(user);
    return true;
}

void RoomState::removeAll(std::vector<int>& list, int user)
{
    list.erase(std::remove(list.begin(), list.end(), user), list.end());
}

RoomState::SpeakOutcome RoomState::publishSpeak(int user, bool granted)
{
    SpeakOutcome out;
    // With a limit of 9, a grant at 9 speakers leaves 10; the next one sees 10, appends an
    // eleventh and drops the front, so the list is back at 10.
    const int count = int(speakers.size());
    if (granted) {
        // Done before the early return, so a user who already speaks does not stay in the queue.
        removeAll(speakRequests, user);
        if (contains(speakers, user))
            return out;
        speakers.push_back(user);
        out.becameSpeaker = true;
        // The count taken before the grant is compared, so grants may bring
        // the list one above the limit before the earliest speaker yields.
        if (count > speakerLimit) {
            out.evicted = speakers.front();
            out.hasEvicted = true;
            speakers.erase(speakers.begin());
        }
        return out;
    }
    if (speakMode != 0 || count >= speakerLimit)
        out.queued = appendOnce(speakRequests, user);
    else
        out.becameSpeaker = appendOnce(speakers, user);
    return out;
}

std::vector<int> RoomState::fillSpeakers()
{
    std::vector<int> added;
    if (speakMode != 0)
        return added;
    // With a limit of 9, 7 speakers and 3 waiting, the first two move up and the third keeps
    // waiting.
    while (int(speakers.size()) < speakerLimit && !speakRequests.empty()) {
        const int user = speakRequests.front();
        speakRequests.erase(speakRequests.begin());
        // A waiting user who already speaks leaves the queue without taking a place or being
        // reported.
        if (appendOnce(speakers, user))
            added.push_back(user);
    }
    return added;
}

void RoomState::dropSpeaker(int user)
{
    removeAll(speakers, user);
    removeAll(speakRequests, user);
}

bool RoomState::publishControl(int user, bool granted)
{
    if (granted || controlMode == 0) {
        removeAll(controlRequests, user);
        appendOnce(controllers, user);
        return true;
    }
    // A repeated request keeps its first place in the queue.
    appendOnce(controlRequests, user);
    return false;
}

std::vector<int> RoomState::grantControlRequests()
{
    std::vector<int> granted;
    if (controlMode != 0)
        return granted;
    // The swap empties the waiting list and keeps its order for the result, which also names users
    // who already held control.
    granted.swap(controlRequests);
    for (int user : granted)
        appendOnce(controllers, user);
    return granted;
}

void RoomState::dropController(int user)
{
    removeAll(controllers, user);
    removeAll(controlRequests, user);
}

void RoomState::addWatchedVideo(const TLVariant& entry)
{
    watchedVideos.push_back(entry);
}

bool RoomState::removeWatchedVideo(int user, int video)
{
    for (auto it = watchedVideos.begin(); it != watchedVideos.end(); ++it) {
        if (Utilities::VariantMemberAsInt(*it, "userID") == user && Utilities::VariantMemberAsInt(*it, "videoID") == video) {
            // Erasing invalidates the iterator, so the loop must be left here.
            watchedVideos.erase(it);
            return true;
        }
    }
    return false;
}

bool RoomState::addOwnVideoWatcher(int video)
{
    // Indexing creates a count of 0 for a video not seen before, so its first watcher brings it to
    // 1.
    int& count = ownVideoWatchers[video];
    ++count;
    return count == 1;
}

bool RoomState::chairmanFuncSet(const std::string& text, std::size_t position, char fallback)
{
    // For the text "101", position 1 gives false, and position 5 gives true only with a fallback
    // of '1'.
    const char c = position < text.size() ? text[position] : fallback;
    return c == '1';
}

void RoomState::reset()
{
    presenceComplete = false;
    speakerLimit = DefaultSpeakerLimit;
    syncVideoOn = false;
    syncVideoAuto = false;
    roomLocked = false;
    layoutMode = MeetingLayout::None;
    ownVideoWatchers.clear();
    watchedVideos.clear();
    speakers.clear();
    controlRequests.clear();
    speakRequests.clear();
    speakMode = 0;
    controlMode = 0;
    recordMode = 0;
    appSharer = 0;
    chairman = 0;
}
