#pragma once

#include "SharedRef.h"

#include <QString>

#include <functional>
#include <vector>

class CUser;

// The attendee order: chairman, main speaker and speakers first, then the
// others by name; stream users, observers and invited persons who have not
// joined after them, in that order; ids without a user last. These
// rules leave some pairs unordered, so the order ends on the lower-case name
// and then the id: every two users compare one way, which std::sort needs.
class AttendeeOrder
{
public:
    // What the order reads of one user, read once per sort.
    struct Key
    {
        int rank = 0;      // 0 attendees and chairmen, 1 stream, 2 observer, 3 invited, 4 missing
        int chairman = 1;  // 0 for the chairman (rank 0 only)
        int control = 1;   // 0 while holding the main-speaker right (rank 0 only)
        int speaking = 1;  // 0 while speaking (rank 0 only)
        QString name;      // lower case
    };

    // Where the users come from: the caller's registry (the meeting's, or
    // a test's own); a null user counts as missing.
    using UserLookup = std::function<SharedRef<CUser>(int)>;

    static Key keyOf(int userId, const UserLookup& lookup);
    static bool less(const Key& first, int firstId, const Key& second, int secondId);
    // Whether the first user sorts before the second; looks both up.
    static bool userLessThan(int first, int second, const UserLookup& lookup);
    // Sorts the ids in place, looking every user up once.
    static void sort(std::vector<int>& ids, const UserLookup& lookup);
};
