#pragma once

#include "SharedRef.h"

#include <vector>

class CUser;

// The attendee list's rows for one user's cameras. The camera list is what
// that user's client announced, so it may name several default cameras or
// none, repeat an index or not be a list at all: whatever it holds, the user
// keeps exactly one main row, under the default camera (camera 0 when the
// list names none), and gets one more row for each other enabled camera.
class CameraRows
{
public:
    // The cameras that have a row: the main row's first, then the others
    // in ascending order, each once.
    static std::vector<int> of(SharedRef<CUser> user);
    // Which of a user's present rows (their camera indexes) no longer belong
    // to the cameras of(); never the main row.
    static std::vector<int> stale(const std::vector<int>& present, const std::vector<int>& rows);
};
