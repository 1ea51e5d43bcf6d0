#pragma once

#include <QMap>
#include <functional>
#include <string>

#include "TLVariant.h"

// Who may publish, replace or delete which room message and set which user
// property, in one meeting. The clients trust "the user of the last
// ChairmanChange" and the control and speak states carried by the room, so
// the server is the only place where a plain attendee can be stopped from
// making itself chairman or switching the room's modes.
//
// The chairman is the member holding role 1: the role a join was given
// (after the server's password checks), moved by every accepted
// "ChairmanChange". Nothing here touches the network; the room asks before
// it stores or relays and drops what is refused.
class RoomAuthority
{
public:
    struct Verdict
    {
        bool allowed = false;
        const char* rule = ""; // the rule that decided, for the log and the tests
    };

    // A message as a publish or deletion names it.
    struct Message
    {
        std::string name;
        int scope = 0;
        int userId = 0;    // the user the message is about
        bool grant = false; // its body reads as true (a granted request)
    };

    // A stored message that a publish would replace or a deletion remove.
    struct Stored
    {
        std::string name;
        int scope = 0;
        int userId = 0;
        int publisher = 0;
    };

    // Whether a self-claim of the chair by this user was approved through the
    // web API just before; an approval is used up by the claim it allows.
    using ApprovalCheck = std::function<bool(int userId)>;

    // instantMeeting: a meeting of type 2, where the product lets any
    // attendee take the chair with one click.
    explicit RoomAuthority(bool meetingHasChairmanPassword, bool instantMeeting = false)
        : m_chairmanPassword(meetingHasChairmanPassword), m_instant(instantMeeting)
    {
    }

    void setApprovalCheck(ApprovalCheck check) { m_approved = std::move(check); }

    // role: what the join was given; 1 only with the right chairman password
    // when the meeting has one.
    void admit(int userId, int role);
    void remove(int userId);

    int role(int userId) const { return m_members.value(userId).role; }
    bool isChairman(int userId) const { return m_members.contains(userId) && role(userId) == 1; }
    bool hasChairman() const;

    Verdict checkPublish(int sender, const Message& message, const Stored* replaced);
    Verdict checkDelete(int sender, const Message& message, const Stored* removed) const;
    Verdict checkProperties(int sender, int target, const TLVariant& changes) const;

    // An accepted "ChairmanChange" from sender naming newChairman.
    void chairmanChanged(int sender, int newChairman);

    // Room-wide switches that only the chairman's client publishes.
    static bool isChairmanOnly(const std::string& name);
    // The messages that make up the room's modes: the switches above, the
    // chairmanship and the speak and control requests. A full store keeps
    // them longest.
    static bool isModeMessage(const std::string& name);
    static bool isRequest(const std::string& name);

private:
    struct Member
    {
        int role = 0;
        bool mayHoldChair = false; // joined as chairman
    };

    Verdict checkChairmanChange(int sender, const Message& message);
    Verdict checkRequest(int sender, const Message& message) const;
    bool mayReplace(int sender, const Message& message, const Stored& replaced) const;
    // A user's speak and control requests (granted or not) and its shares
    // belong to the user they name, whoever published them; anything else to
    // its publisher.
    static int ownerOf(const Stored& stored);
    static bool isUserOwned(const std::string& name);

    bool m_chairmanPassword;
    bool m_instant;
    QMap<int, Member> m_members;
    ApprovalCheck m_approved;
    // The last hand-over: the new chairman's pending requests are granted by
    // the client that handed over, right after the change.
    int m_handedOverBy = 0;
    int m_handedOverTo = 0;
};
