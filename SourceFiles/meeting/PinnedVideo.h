#pragma once

// A video the room singles out (the focus video, the video sent to telephone
// participants), with the one it replaced so that tile can be redrawn.
struct PinnedVideo
{
    int userId = 0;
    int videoId = 0;
    int prevUserId = 0;
    int prevVideoId = 0;

    void moveTo(int user, int video)
    {
        prevUserId = userId;
        prevVideoId = videoId;
        userId = user;
        videoId = video;
    }

    void clear() { userId = videoId = prevUserId = prevVideoId = 0; }
};
