/*
 * Turns each user id into a Key of small numbers and compares Keys field by field, the lower value
 * first. keyOf() reads the user once, less() compares two Keys and ends on the ids, and both
 * sort() and userLessThan() go through these two, so a single comparison and a full sort agree.
 */
#include "AttendeeOrder.h"

#include "CUser.h"
#include "UserProperties.h"

#include <algorithm>
#include <tuple>

AttendeeOrder::Key AttendeeOrder::keyOf(int userId, const UserLookup& lookup)
{
    Key key;
    SharedRef<CUser> user = lookup(userId);
    if (!user) {
        key.rank = 4;
        return key;
    }
    key.name = QString::fromUtf8(user->GetName()).toLower();
    const int type = user->GetType();
    const int role = user->GetRole();
    // Tested before the role, so an invited observer gets rank 3, not 2. Outside rank 0 the three
    // flags keep their 1, which leaves the name to decide.
    if (type == UserKind::Invited) {
        key.rank = 3;
    } else if (role == UserRole::Observer) {
        key.rank = 2;
    } else if (type == UserKind::Stream) {
        key.rank = 1;
    } else {
        key.chairman = role == UserRole::Chairman ? 0 : 1;
        key.control = getControlStatus(user) == ControlStatus::InControl ? 0 : 1;
        key.speaking = getAudioStatus(user) == SpeakStatus::Speaking ? 0 : 1;
    }
    return key;
}

bool AttendeeOrder::less(const Key& a, int firstId, const Key& b, int secondId)
{
    return std::tie(a.rank, a.chairman, a.control, a.speaking, a.name, firstId)
           < std::tie(b.rank, b.chairman, b.control, b.speaking, b.name, secondId);
}

bool AttendeeOrder::userLessThan(int first, int second, const UserLookup& lookup)
{
    return less(keyOf(first, lookup), first, keyOf(second, lookup), second);
}

void AttendeeOrder::sort(std::vector<int>& ids, const UserLookup& lookup)
{
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(ids.size());
    for (int id : ids)
        keyed.emplace_back(keyOf(id, lookup), id);
    // Compares stored Keys only, so no lookup runs during the sort.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return less(a.first, a.second, b.first, b.second);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        ids[i] = keyed[i].second;
}
