#include "RoomAuthority.h"

#include "VariantMembers.h"

namespace {

constexpr const char* kChairmanChange = "ChairmanChange";

// What the session's mode setters publish, and the view switches that the
// video area, the data area, the window and the moderator panel publish only
// when their own user is the chairman.
const char* const kChairmanOnly[] = {
    "SpeakMode",      "ControlMode",  "AllowRecord", "SyncVideoMode",   "LayoutMode",  "LockRoom",
    "MainVideoId",    "SyncWatchVideo", "SyncVideoLayout", "ChangeWhitebd", "VideoFullScreen",
    "WhitebdFullscreen", "HideSidebar",
};

RoomAuthority::Verdict allow(const char* rule)
{
    return {true, rule};
}

RoomAuthority::Verdict refuse(const char* rule)
{
    return {false, rule};
}

// Values of the privileged properties that a user may give itself: they
// grant nothing (no chair, not speaking, not in control).
bool isHarmlessOwnValue(const std::string& key, TLVariant value)
{
    const int v = static_cast<int>(value);
    if (key == "m_UserType")
        return v == 0;
    if (key == "m_ControlStatus" || key == "m_AudioStatus")
        return v == 0 || v == 2;
    return true;
}

} // namespace

void RoomAuthority::admit(int userId, int role)
{
    m_members.insert(userId, Member {role, role == 1});
}

void RoomAuthority::remove(int userId)
{
    m_members.remove(userId);
    if (userId == m_handedOverBy || userId == m_handedOverTo)
        m_handedOverBy = m_handedOverTo = 0;
}

bool RoomAuthority::hasChairman() const
{
    for (const Member& m : m_members)
        if (m.role == 1)
            return true;
    return false;
}

bool RoomAuthority::isChairmanOnly(const std::string& name)
{
    for (const char* n : kChairmanOnly)
        if (name == n)
            return true;
    return false;
}

bool RoomAuthority::isRequest(const std::string& name)
{
    return name == "RequestSpeak" || name == "RequestControl";
}

bool RoomAuthority::isModeMessage(const std::string& name)
{
    return name == kChairmanChange || isRequest(name) || isChairmanOnly(name);
}

RoomAuthority::Verdict RoomAuthority::checkPublish(int sender, const Message& message, const Stored* replaced)
{
    // Replacing a stored message removes it: the same rights as deleting it.
    if (replaced && !mayReplace(sender, message, *replaced))
        return refuse("replaces a message of the chairman or of another user");
    if (message.name == kChairmanChange)
        return checkChairmanChange(sender, message);
    if (isChairmanOnly(message.name))
        return isChairman(sender) ? allow("chairman") : refuse("room switch from a user who is not the chairman");
    if (isRequest(message.name))
        return checkRequest(sender, message);
    if (message.name == "ChangeName" && message.userId != sender && !isChairman(sender))
        return refuse("renames another user without the chair");
    if (message.name == "AddBanner" && message.userId != sender && !isChairman(sender))
        return refuse("sets another user's caption without the chair");
    return allow("open to every user");
}

RoomAuthority::Verdict RoomAuthority::checkDelete(int sender, const Message& message, const Stored* removed) const
{
    if (isChairman(sender))
        return allow("chairman");
    if (message.name == kChairmanChange || isChairmanOnly(message.name)
        || (removed && (removed->name == kChairmanChange || isChairmanOnly(removed->name))))
        return refuse("room switch from a user who is not the chairman");
    // The deletion reaches the clients under the user it names, so both that
    // user and the owner of what goes must be the sender.
    if (message.userId != sender || (removed && ownerOf(*removed) != sender))
        return refuse("deletes a message of another user");
    return allow("own message");
}

RoomAuthority::Verdict RoomAuthority::checkProperties(int sender, int target, const TLVariant& changes) const
{
    if (isChairman(sender))
        return allow("chairman");
    if (target != sender)
        return refuse("sets another user's properties without the chair");
    for (const auto& member : wire::objectMembers(changes))
        if (!isHarmlessOwnValue(member.first, *member.second))
            return refuse("gives itself the chair, control or the floor");
    return allow("own properties");
}

void RoomAuthority::chairmanChanged(int sender, int newChairman)
{
    const bool handOver = sender != newChairman && isChairman(sender);
    m_handedOverBy = handOver ? sender : 0;
    m_handedOverTo = handOver ? newChairman : 0;
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if (it.key() == newChairman)
            it->role = 1;
        else if (it->role == 1)
            it->role = 0;
    }
}

RoomAuthority::Verdict RoomAuthority::checkChairmanChange(int sender, const Message& message)
{
    if (isChairman(sender))
        return allow("chairman hands over");
    if (message.userId != sender)
        return refuse("hands over a chair it does not hold");
    if (m_members.value(sender).mayHoldChair)
        return allow("claim of a user who joined as chairman");
    if (m_instant)
        return allow("claim in an instant meeting, where anyone may take the chair");
    if (!m_chairmanPassword && !hasChairman())
        return allow("claim of a free chair in a meeting without chairman password");
    // Asked last: an approval is used up by the claim it lets through.
    if (m_approved && m_approved(sender))
        return allow("claim approved by the chairman password");
    return refuse("claims the chair without the right");
}

RoomAuthority::Verdict RoomAuthority::checkRequest(int sender, const Message& message) const
{
    if (isChairman(sender))
        return allow("chairman");
    if (message.userId == sender && !message.grant)
        return allow("own request");
    // The session of the client that handed the chair over grants the new
    // chairman's pending requests right after the change.
    if (message.grant && sender == m_handedOverBy && message.userId == m_handedOverTo
        && isChairman(m_handedOverTo))
        return allow("hand-over grants the new chairman's request");
    return message.userId == sender ? refuse("grants its own request") : refuse("request for another user");
}

bool RoomAuthority::mayReplace(int sender, const Message& message, const Stored& replaced) const
{
    if (isChairman(sender))
        return true;
    if (replaced.name == kChairmanChange)
        return message.name == kChairmanChange; // the claim rules decide
    if (isChairmanOnly(replaced.name))
        return false;
    if (!isUserOwned(replaced.name) || replaced.userId == sender)
        return true; // a shared key (the current view, the summary lock ...) or the sender's own
    // A request may be replaced by whoever may publish that user's request.
    return isRequest(replaced.name) && replaced.name == message.name && replaced.userId == message.userId;
}

int RoomAuthority::ownerOf(const Stored& stored)
{
    return isUserOwned(stored.name) ? stored.userId : stored.publisher;
}

bool RoomAuthority::isUserOwned(const std::string& name)
{
    return isRequest(name) || name == "StartWebShare" || name == "StartAppShare" || name == "StartMediaShare";
}
