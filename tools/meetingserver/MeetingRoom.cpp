/*
 * Keeps one meeting's shared state and relays frames between its members. handle picks a method by
 * operation; that method decodes the arguments, asks the authority where the operation needs
 * permission, updates the stored state and sends a rebuilt frame on. What is stored serves late
 * joiners: admit sends members, messages and states in the welcome, while documents, shapes and
 * the current page follow when the client asks for a board sync. remove undoes a membership and
 * resets the room once nobody is left. Members' connections are held as plain pointers, so a
 * connection must be removed from the room before it is destroyed.
 */
#include "MeetingRoom.h"

#include <QDebug>
#include <QVariant>
#include <chrono>
#include <cstdio>
#include <set>

#include "ChairApprovals.h"
#include "ChatRecord.h"
#include "EngineConnection.h"
#include "Protocol.h"
#include "ShapeMessage.h"
#include "VariantMembers.h"
#include "WireFrame.h"

using wire::FrameReader;
using wire::FrameWriter;

namespace {

std::string utf8(const QString& s)
{
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// Gives an empty string when the nickname is missing or not text, which setProperties takes as no
// change of name.
QString nickNameOf(TLVariant& properties)
{
    if (!properties.HasKey("m_NickName") || properties["m_NickName"] != TLVariantType_String)
        return QString();
    TLVariant& name = properties["m_NickName"];
    return QString::fromUtf8(static_cast<const char*>(name), static_cast<int>(name.Size()));
}

} // namespace

bool MeetingRoom::reportChairmanChanges = false;

// The authority is told whether the meeting has a chairman password and whether its type is 2.
// Going through QVariant lets the type be a number or numeric text in the meeting file.
MeetingRoom::MeetingRoom(const MeetingRecord& record, ChairApprovals* approvals, int64_t storeCapBytes,
                         ChatRecord* chats, int64_t shapeCapBytes)
    : m_record(record), m_approvals(approvals),
      m_authority(!record.chairmanPassword.isEmpty(),
                  record.info.value(QLatin1String("meetingtype")).toVariant().toInt() == 2),
      m_chats(chats), m_store(storeCapBytes), m_shapes(shapeCapBytes)
{
    // The callback captures this room's address, so the room must stay where it is for as long as
    // the authority can call it.
    m_authority.setApprovalCheck([this](int userId) { return approvedClaim(userId); });
}

// There is no separate flag: the room is locked exactly while a message of this name is stored, so
// deleting it or clearing the store unlocks the room.
bool MeetingRoom::isLocked() const
{
    return m_store.countNamed("LockRoom") > 0;
}

void MeetingRoom::admit(EngineConnection* conn, int userId, const QString& name, int thirdId, int role,
                        const TLVariant& properties)
{
    Member member;
    member.conn = conn;
    member.name = name;
    member.thirdId = thirdId;
    member.properties = properties;
    // Anything but an object is replaced by an empty one, because setProperties later writes
    // single keys into it.
    if (member.properties != TLVariantType_Object)
        member.properties = TLVariant(TLVariantType_Object);
    // The member and its role have to be registered before the frames below are built: welcome
    // lists the joiner too, and both frames read the role from the authority.
    m_members.insert(userId, member);
    m_authority.admit(userId, role);
    conn->joined(this, userId);
    sendTo(userId, welcome(userId));
    sendOthers(userId, userRecord(userId));
}

void MeetingRoom::remove(int userId)
{
    // Makes a repeated removal harmless: nothing is sent or dropped for an id that is not in the
    // room.
    if (!m_members.contains(userId))
        return;
    // Has to be asked before the authority forgets the user; dropMessagesOf needs the answer
    // afterwards.
    const bool wasChairman = m_authority.isChairman(userId);
    m_members.remove(userId);
    m_authority.remove(userId);
    // The user is already out of the member map, so this reaches the remaining members only.
    sendAll(FrameWriter(wire::op::UserOut, 1).add(userId).bytes());
    dropMessagesOf(userId, wasChairman);
    if (m_members.isEmpty()) {
        // The meeting ends with its last user: the next one starts afresh,
        // not in a room someone left locked.
        m_store.clear();
        m_states.clear();
        m_documents.clear();
        m_shapes.clear();
        m_page.clear();
    }
}

// The sender's id comes from the caller, not from the frame. An unknown operation or a malformed
// argument ends in a WireError, which is left to the caller.
void MeetingRoom::handle(int senderId, const FrameReader& frame)
{
    const std::string& op = frame.op();
    if (op == wire::op::Pub)
        publish(senderId, frame);
    else if (op == wire::op::Del)
        unpublish(senderId, frame);
    else if (op == wire::op::Prop)
        setProperties(senderId, frame);
    else if (op == wire::op::Call)
        callFunction(senderId, frame);
    else if (op == wire::op::Text)
        sendText(senderId, frame);
    else if (op == wire::op::Record || op == wire::op::Focus || op == wire::op::Sip)
        setState(frame);
    else if (op == wire::op::WbSync)
        syncBoard(senderId);
    else if (op == wire::op::Shape || op == wire::op::Unshape || op == wire::op::Page
             || op == wire::op::DocAdd || op == wire::op::DocDel)
        board(senderId, frame);
    else
        throw wire::WireError("unknown operation \"" + op + "\"");
}

// Stores a message and relays it to everyone, the sender included. A refused message is logged and
// neither stored nor relayed, and the sender gets no reply about it from here.
void MeetingRoom::publish(int senderId, const FrameReader& frame)
{
    RoomStore::Message m;
    m.name = frame.textArg(0);
    m.scope = frame.intArg(1);
    m.userId = frame.intArg(2);
    m.msgId = frame.textArg(3);
    m.assocId = frame.textArg(4);
    TLVariant body = frame.variantArg(5); // refuses a body that is no value before it is stored
    m.body = frame.packedArg(5);
    m.publisher = senderId;

    // The authority sees the message that this one would overwrite as well as the new one, since
    // taking over a key also affects whoever published it. The pointer leads into the store and is
    // not used after put.
    const RoomStore::Message* replaced = m_store.find(m.key());
    const RoomAuthority::Stored stored = replaced ? storedOf(*replaced) : RoomAuthority::Stored();
    const RoomAuthority::Verdict verdict = m_authority.checkPublish(
        senderId, {m.name, m.scope, m.userId, static_cast<bool>(body)}, replaced ? &stored : nullptr);
    if (!verdict.allowed)
        return logRefusal(senderId, "publish", m.name, verdict.rule);

    // Runs only after the check has passed, so a refused claim leaves the chairmanship as it was.
    if (m.name == "ChairmanChange") {
        m_authority.chairmanChanged(senderId, m.userId);
        if (reportChairmanChanges) {
            std::printf("meetingserver: chairman %d of meeting %s at %lld ms\n", m.userId,
                        qPrintable(m_record.id), static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count()));
            // Flushed at once so that a process reading the output through a pipe sees the line
            // without delay.
            std::fflush(stdout);
        }
    }
    // Built before the message is moved into the store, as m must not be read after that.
    const QByteArray out = FrameWriter(wire::op::Pub, 6)
                               .add(m.name).add(m.scope).add(m.userId).add(m.msgId).add(m.assocId).addPacked(m.body)
                               .bytes();
    // put returns how many messages it dropped to stay within the cap; zero logs nothing.
    if (const int dropped = m_store.put(std::move(m)))
        logEviction(&m_messageEvictions, "stored messages", m_store.cap(), " that are not room modes", dropped);
    sendAll(out);
}

void MeetingRoom::unpublish(int senderId, const FrameReader& frame)
{
    const std::string name = frame.textArg(0);
    const int scope = frame.intArg(1);
    const int userId = frame.intArg(2);
    const std::string msgId = frame.textArg(3);
    const std::string assocId = frame.textArg(4);
    // A message without an id of its own is addressed by its name: an empty msgId with name
    // "LockRoom" looks for key "LockRoom".
    const std::string& key = msgId.empty() ? name : msgId;

    const RoomStore::Message* removed = m_store.find(key);
    const RoomAuthority::Stored stored = removed ? storedOf(*removed) : RoomAuthority::Stored();
    const RoomAuthority::Verdict verdict =
        m_authority.checkDelete(senderId, {name, scope, userId, false}, removed ? &stored : nullptr);
    if (!verdict.allowed)
        return logRefusal(senderId, "deletion of", name, verdict.rule);

    // Clients receive the stored body with the deletion. If nothing is stored under the key, the
    // deletion is still relayed, with an encoded empty variant as its body.
    RoomStore::Message gone;
    const std::string body = m_store.take(key, &gone) ? gone.body : wire::encodeVariant(TLVariant());
    sendAll(FrameWriter(wire::op::Del, 6)
                .add(name).add(scope).add(userId).add(msgId).add(assocId).addPacked(body)
                .bytes());
}

void MeetingRoom::setProperties(int senderId, const FrameReader& frame)
{
    const int userId = frame.intArg(0);
    TLVariant changes = frame.variantArg(1);
    if (changes != TLVariantType_Object)
        throw wire::WireError("user properties are not an object");
    // A change for a user who has left meanwhile is dropped silently, not treated as bad input.
    auto it = m_members.find(userId);
    if (it == m_members.end())
        return;
    const RoomAuthority::Verdict verdict = m_authority.checkProperties(senderId, userId, changes);
    if (!verdict.allowed)
        return logRefusal(senderId, "properties of user", std::to_string(userId), verdict.rule);
    // Merges key by key, so properties not mentioned keep their values. With {a:1, b:2} stored, a
    // change of {b:3} leaves {a:1, b:3}, which late joiners get whole, while present members are
    // sent just the change.
    for (const std::string& key : wire::objectKeys(changes))
        it->properties[key.c_str()] = changes[key.c_str()];
    // The name is held apart from the properties and goes into user records and chat texts, so a
    // new nickname has to be copied over. An empty one leaves the old name.
    QString nick = nickNameOf(changes);
    if (!nick.isEmpty())
        it->name = nick;
    sendAll(FrameWriter(wire::op::Prop, 2).add(userId).addPacked(frame.packedArg(1)).bytes());
}

void MeetingRoom::callFunction(int senderId, const FrameReader& frame)
{
    const std::string name = frame.textArg(0);
    const int target = frame.intArg(1);
    // The result is not used; decoding makes a body that is no value fail here instead of at the
    // receivers.
    frame.variantArg(2);
    // The sender's id takes the place of the target in the relayed frame, so a receiver learns who
    // made the call.
    QByteArray out = FrameWriter(wire::op::Call, 3).add(name).add(senderId).addPacked(frame.packedArg(2)).bytes();
    // Both -1 and 0 address everyone except the sender; any other number is a single user id.
    if (target == -1 || target == 0)
        sendOthers(senderId, out);
    else
        sendTo(target, out);
}

void MeetingRoom::sendText(int senderId, const FrameReader& frame)
{
    const int target = frame.intArg(0);
    const std::string text = frame.textArg(1);
    frame.variantArg(2);
    // Target 0 is the public chat. The relayed frame marks a private text with 2 and a public one
    // with 0, and carries the sender's name so that it can be shown without a lookup.
    const bool isPrivate = target != 0;
    QByteArray out = FrameWriter(wire::op::Text, 5)
                         .add(senderId).add(isPrivate ? 2 : 0).add(text).addPacked(frame.packedArg(2))
                         .add(utf8(m_members.value(senderId).name))
                         .bytes();
    if (!isPrivate) {
        sendOthers(senderId, out);
        // Only public texts are kept in the chat record, and only if the room was given one.
        if (m_chats)
            m_chats->add(m_record.id, m_members.value(senderId).name, QString::fromStdString(text));
    }
    else if (target != senderId)
        sendTo(target, out);
}

void MeetingRoom::setState(const FrameReader& frame)
{
    bool set = frame.boolArg(0);
    int userId = frame.intArg(1);
    int videoId = frame.intArg(2);
    const std::string& op = frame.op();
    // If the stored frame says recording is on for user 7 and video 3, a stop that names neither
    // is sent out as off, 7, 3. This has to read the stored frame before it is removed below.
    if (!set && op == wire::op::Record && m_states.contains(op)) {
        // Stopping names no video: report the one that was being recorded.
        FrameReader last(m_states.value(op));
        userId = last.intArg(1);
        videoId = last.intArg(2);
    }
    QByteArray out = FrameWriter(op.c_str(), 3).add(set).add(userId).add(videoId).bytes();
    // Only states that are switched on are kept, so the welcome lists just what is running.
    if (set)
        m_states.insert(op, out);
    else
        m_states.remove(op);
    sendAll(out);
}

void MeetingRoom::board(int senderId, const FrameReader& frame)
{
    const std::string& op = frame.op();
    const int fileId = frame.intArg(0);
    QByteArray out;
    if (op == wire::op::Shape) {
        const std::string shapeId = frame.textArg(1);
        const std::string bytes = frame.binaryArg(2);
        // Clients drop what is no shape; a late joiner is not sent it either.
        ShapeRecord shape;
        // A shape that cannot be read, or one whose operation is a delete, is still relayed below
        // but not stored.
        if (ShapeMessage::read(bytes.data(), bytes.size(), &shape) && shape.op != ShapeOpDelete) {
            if (const int dropped = m_shapes.put(fileId, shapeId, bytes))
                logEviction(&m_shapeEvictions, "whiteboard shapes", m_shapes.cap(), "", dropped);
        }
        out = FrameWriter(wire::op::Shape, 3).add(fileId).add(shapeId).addBinary(bytes.data(), bytes.size()).bytes();
    } else if (op == wire::op::Unshape) {
        const std::string shapeId = frame.textArg(1);
        m_shapes.remove(fileId, shapeId);
        out = FrameWriter(wire::op::Unshape, 2).add(fileId).add(shapeId).bytes();
    } else if (op == wire::op::Page) {
        out = FrameWriter(wire::op::Page, 2).add(fileId).add(frame.intArg(1)).bytes();
        // One frame for the whole room: a page change in any document replaces it.
        m_page = out;
    } else if (op == wire::op::DocAdd) {
        out = FrameWriter(wire::op::DocAdd, 5).add(fileId).add(frame.textArg(1)).add(frame.textArg(2))
                  .add(frame.intArg(3)).add(frame.intArg(4)).bytes();
        // Keeps the finished frame, which syncBoard can then send unchanged. Adding the same file
        // id again replaces the earlier entry.
        m_documents.insert(fileId, out);
    } else {
        // handle lets five operations through to here, so this last branch is the removal of a
        // document. Its shapes go with it, or a board sync would send shapes for a document that
        // is no longer listed.
        m_documents.remove(fileId);
        m_shapes.removeDocument(fileId);
        out = FrameWriter(wire::op::DocDel, 1).add(fileId).bytes();
    }
    sendOthers(senderId, out);
}

// Replays the board to the one user who asked, as the same kinds of frames that live changes use.
// Documents go first so that shapes and the page refer to files already announced.
void MeetingRoom::syncBoard(int userId)
{
    for (const QByteArray& doc : m_documents)
        sendTo(userId, doc);
    for (const ShapeStore::Shape& s : m_shapes.shapes())
        sendTo(userId, FrameWriter(wire::op::Shape, 3).add(s.fileId).add(s.shapeId)
                           .addBinary(s.bytes.data(), s.bytes.size()).bytes());
    if (!m_page.isEmpty())
        sendTo(userId, m_page);
}

void MeetingRoom::dropMessagesOf(int userId, bool wasChairman)
{
    // Messages published with scope -1 belong to the user they name (speak
    // and control requests, the chairmanship): they go with the user. The
    // messages associated with a message that goes (by its name) go too, and
    // so do the chairman's room modes when a chairman leaves. A late joiner
    // then finds the room as the clients that saw the departure keep it.
    std::vector<std::string> gone =
        m_store.keysWhere([userId](const RoomStore::Message& m) { return m.scope == -1 && m.userId == userId; });
    // Two work lists drive the loop: gone holds keys to delete, leaders holds names whose
    // associated messages must follow. If user 7 leaves and a message "A" of theirs is taken out,
    // "A" becomes a leader, messages with assocId "A" join gone, and their names are followed in
    // turn. Nothing is sent, as clients do the same on the user-out frame.
    std::vector<std::string> leaders;
    std::set<std::string> followed;
    // Followed even when no message of that name is stored, so the room modes tied to the
    // chairmanship go in that case too.
    if (wasChairman)
        leaders.push_back("ChairmanChange");
    while (!gone.empty() || !leaders.empty()) {
        if (!gone.empty()) {
            const std::string key = gone.back();
            gone.pop_back();
            RoomStore::Message m;
            // A key can be queued twice or be gone already; take then fails and nothing more
            // follows from it.
            if (m_store.take(key, &m))
                leaders.push_back(m.name);
            continue;
        }
        const std::string leader = leaders.back();
        leaders.pop_back();
        // Each name is followed once, which ends the loop even when messages are associated with
        // each other in a circle.
        if (!followed.insert(leader).second)
            continue;
        const std::vector<std::string> led =
            m_store.keysWhere([&leader](const RoomStore::Message& m) { return m.assocId == leader; });
        gone.insert(gone.end(), led.begin(), led.end());
    }
}

RoomAuthority::Stored MeetingRoom::storedOf(const RoomStore::Message& m)
{
    return {m.name, m.scope, m.userId, m.publisher};
}

// The authority calls this through the callback set in the constructor. An approval is looked up
// by meeting and peer address, not by user id. take comes last, so it is not called without an
// approvals object or for a user who is not a member.
bool MeetingRoom::approvedClaim(int userId) const
{
    auto it = m_members.constFind(userId);
    return m_approvals && it != m_members.constEnd() && m_approvals->take(m_record.id, it->conn->peerAddress());
}

void MeetingRoom::logRefusal(int senderId, const char* what, const std::string& name, const char* rule) const
{
    qWarning().noquote() << QStringLiteral("meetingserver: meeting %1: refused %2 \"%3\" from user %4: %5")
                                .arg(m_record.id, QLatin1String(what), QString::fromStdString(name))
                                .arg(senderId)
                                .arg(QLatin1String(rule));
}

void MeetingRoom::logEviction(EvictionLog* log, const char* what, int64_t cap, const char* which, int dropped)
{
    // Once when the store first overflows, then at most every ten seconds
    // with the count since: a flood of publishes must not flood the log.
    log->unlogged += dropped;
    // The timer is invalid until the first report, which therefore goes out at once. If 3 drops
    // are logged, 5 more two seconds later are only counted, and 1 more after eleven seconds logs
    // 6.
    if (log->since.isValid() && log->since.elapsed() < 10000)
        return;
    qWarning().noquote() << QStringLiteral("meetingserver: meeting %1: %2 over their cap of %3 bytes; "
                                           "dropped the %4 oldest%5")
                                .arg(m_record.id, QLatin1String(what))
                                .arg(cap)
                                .arg(log->unlogged)
                                .arg(QLatin1String(which));
    log->unlogged = 0;
    log->since.start();
}

QByteArray MeetingRoom::userRecord(int userId) const
{
    const Member& m = m_members[userId];
    FrameWriter w(wire::op::UserIn, 1);
    // The user record is one argument that is itself an array of six. welcome writes the same six
    // fields in the same order, so a change to one has to be made in both.
    w.packer().pack_array(6);
    w.add(userId).add(utf8(m.name)).add(m.thirdId).add(m_authority.role(userId)).add(m.type).add(m.properties);
    return w.bytes();
}

QByteArray MeetingRoom::welcome(int userId) const
{
    // The five arguments are the joiner's id, the meeting information, the users, the stored
    // messages and the running states. Each array's length is written ahead of its elements, so
    // every count below must match exactly what its loop adds, or the rest of the frame is
    // misread.
    FrameWriter w(wire::op::Welcome, 5);
    w.add(userId);
    w.add(MeetingCatalog::infoVariant(m_record.info));
    // Everyone, the joiner too: its engine needs its own record.
    w.packer().pack_array(static_cast<uint32_t>(m_members.size()));
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        w.packer().pack_array(6);
        w.add(it.key()).add(utf8(it->name)).add(it->thirdId).add(m_authority.role(it.key())).add(it->type)
            .add(it->properties);
    }
    w.packer().pack_array(static_cast<uint32_t>(m_store.size()));
    m_store.forEach([&w](const RoomStore::Message& m) {
        w.packer().pack_array(6);
        w.add(m.name).add(m.scope).add(m.userId).add(m.msgId).add(m.assocId).addPacked(m.body);
    });
    w.packer().pack_array(static_cast<uint32_t>(m_states.size()));
    // Each state goes in as a complete frame wrapped in binary, in the form it was sent to the
    // members.
    for (const QByteArray& state : m_states)
        w.addBinary(state.constData(), static_cast<size_t>(state.size()));
    return w.bytes();
}

// An id that is not in the room is ignored, so a call or private text to someone who has just left
// is dropped without an error.
void MeetingRoom::sendTo(int userId, const QByteArray& frame)
{
    auto it = m_members.constFind(userId);
    if (it != m_members.constEnd())
        it->conn->send(frame);
}

void MeetingRoom::sendAll(const QByteArray& frame)
{
    for (const Member& m : m_members)
        m.conn->send(frame);
}

void MeetingRoom::sendOthers(int exceptId, const QByteArray& frame)
{
    for (auto it = m_members.constBegin(); it != m_members.constEnd(); ++it)
        if (it.key() != exceptId)
            it->conn->send(frame);
}
