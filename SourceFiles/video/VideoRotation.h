#pragma once

#include <QPair>
#include <QVector>

#include <functional>

// The walk of the video rotation through the meeting's users: which videos
// one step opens, and where the next step goes on. Free of widgets and of the
// engine, so the walk can be checked over any set of users.
class VideoRotation
{
public:
    // One entry of the user-id list as the walk sees it.
    struct User
    {
        // False for a missing user, a user without video and an observer:
        // the walk passes over it.
        bool usable = false;
        int id = 0;
        // The user sends several cameras; then each enabled one is shown.
        bool multiCamera = false;
        int cameraCount = 0;
        std::function<bool(int camera)> cameraEnabled;
    };
    using UserAt = std::function<User(int index)>;
    // User id and camera index of a video to open, in order.
    using Videos = QVector<QPair<int, int>>;

    // The videos of one step of at most `count` videos over `userCount`
    // users, starting at the cursors and moving them on. At most one pass
    // over the users; nothing with count 0.
    Videos step(int userCount, int count, const UserAt& userAt);
    void reset();

    int userIndex() const { return m_userIndex; }
    int cameraIndex() const { return m_cameraIndex; }

    // The cursors of the whole process: a rotation goes on where the last
    // one stopped until the video area is cleared.
    static VideoRotation& shared();

private:
    int m_userIndex = 0;
    int m_cameraIndex = 0;
};
