/*
 * Picks the videos for one rotation step by moving two cursors, user and camera, which persist
 * between calls. With three single-camera users and a count of 2, the first step opens users 0 and
 * 1, the next 2 and 0.
 */
#include "VideoRotation.h"

#include <algorithm>

VideoRotation::Videos VideoRotation::step(int userCount, int count, const UserAt& userAt)
{
    Videos videos;
    const int want = std::min(userCount, count);
    int examined = 0;
    int opened = 0;
    while (want > 0 && examined < userCount && count != 0) {
        // Also covers a list that has shrunk since the last step.
        if (m_userIndex >= userCount)
            m_userIndex = 0;
        const User user = userAt(m_userIndex);
        if (!user.usable) {
            ++m_userIndex;
            ++examined;
            continue;
        }
        if (user.multiCamera) {
            const bool enabled = user.cameraEnabled && user.cameraEnabled(m_cameraIndex);
            if (enabled) {
                videos.append({user.id, m_cameraIndex});
                ++opened;
            }
            if (m_cameraIndex < user.cameraCount - 1) {
                // The same user again, at its next camera.
                ++m_cameraIndex;
            } else {
                // A user counts as examined only after its last camera, so the walk visits each
                // camera and still ends.
                ++examined;
                ++m_userIndex;
                m_cameraIndex = 0;
            }
        } else {
            videos.append({user.id, m_cameraIndex});
            ++opened;
            ++examined;
            ++m_userIndex;
            m_cameraIndex = 0;
        }
        // The cursors have already moved on, so the next step doesn't repeat the last video.
        if (opened >= want)
            break;
    }
    return videos;
}

void VideoRotation::reset()
{
    m_userIndex = 0;
    m_cameraIndex = 0;
}

VideoRotation& VideoRotation::shared()
{
    static VideoRotation cursors;
    return cursors;
}
