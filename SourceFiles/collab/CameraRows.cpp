/*
 * Works out the cameras a user should have rows for, and which present rows are not among them.
 */
#include "CameraRows.h"

#include "UserProperties.h"

#include <algorithm>

std::vector<int> CameraRows::of(SharedRef<CUser> user)
{
    const int main = getDefaultCameraIndex(user);
    std::vector<int> rows{main};
    const int count = getCameraCount(user);
    for (int i = 0; i < count; ++i) {
        // The main camera is already in, enabled or not: main 1 with cameras 0 to 2 enabled gives
        // 1, 0, 2.
        if (i != main && isCameraEnabled(user, unsigned(i)))
            rows.push_back(i);
    }
    return rows;
}

std::vector<int> CameraRows::stale(const std::vector<int>& present, const std::vector<int>& rows)
{
    std::vector<int> gone;
    for (int camera : present) {
        if (std::find(rows.begin(), rows.end(), camera) == rows.end())
            gone.push_back(camera);
    }
    return gone;
}
