/*
 * Turns each callback into a line of text and appends it to a list that tests can read, count or
 * clear. Pointer texts and variants are formatted before add takes the lock, so the lock covers
 * just the list and the thread check. Readers get a copy of the list and can go through it while
 * callbacks keep arriving.
 */
#include "RecordingListener.h"

#include "VariantMembers.h"

namespace {

QString s(const char* text)
{
    // A null pointer gets its own marker, so a test can tell it from an empty text.
    return text ? QString::fromUtf8(text) : QStringLiteral("<null>");
}

QString b(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString RecordingListener::describe(const TLVariant& value)
{
    TLVariant copy(value);
    const int code = static_cast<_TLVariantType>(copy);
    QString inner;
    if (code == TLVariantType_Object) {
        QStringList members;
        // Each member is described by a recursive call, so nested values keep their type codes
        // too; an object with members a and b gives {a=6:1,b=6:2} inside its own code.
        for (const auto& m : wire::objectMembers(value))
            members << QString::fromStdString(m.first) + QLatin1Char('=') + describe(*m.second);
        inner = QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    } else if (code == TLVariantType_Array) {
        QStringList elements;
        // Elements are written with their index, as in [0=6:1,1=6:2], so a gap in the indexes
        // stays visible.
        for (const auto& e : wire::arrayElements(value))
            elements << QString::number(e.first) + QLatin1Char('=') + describe(*e.second);
        inner = QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
    } else if (code == TLVariantType_String || code == TLVariantType_Binary) {
        // The size is passed explicitly, so bytes after an embedded zero are kept. The hex form
        // stands for binary values and is replaced by the plain text for strings.
        inner = QString::fromUtf8(QByteArray(static_cast<const char*>(copy), static_cast<int>(copy.Size())).toHex());
        if (code == TLVariantType_String)
            inner = QString::fromUtf8(static_cast<const char*>(copy), static_cast<int>(copy.Size()));
    } else if (code == TLVariantType_Double) {
        // 17 significant digits tell any two different doubles apart; 0.1 becomes
        // 0.10000000000000001.
        inner = QString::number(static_cast<double>(copy), 'g', 17);
    } else if (code == TLVariantType_UInt64) {
        // Kept apart from the signed branch below, where the largest 64-bit value would come out
        // as -1.
        inner = QString::number(static_cast<unsigned long long>(copy));
    } else if (code != TLVariantType_Null) {
        // The remaining types are written as signed integers; a null value skips this and leaves
        // nothing after the colon.
        inner = QString::number(static_cast<long long>(copy));
    }
    return QString::number(code) + QLatin1Char(':') + inner;
}

QStringList RecordingListener::events() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_events;
}

int RecordingListener::count(const QString& event) const
{
    // Counts lines equal to the whole text, arguments included, not lines that merely contain it.
    // It takes no lock itself because events() does, and the mutex is not recursive.
    return events().count(event);
}

void RecordingListener::clear()
{
    std::lock_guard<std::mutex> locker(m_lock);
    // Only the lines are dropped; a callback seen earlier on the GUI thread stays remembered.
    m_events.clear();
}

void RecordingListener::add(const QString& event)
{
    std::lock_guard<std::mutex> locker(m_lock);
    // Compares with the thread that constructed the listener, so the object must be created on the
    // GUI thread for the flag to mean anything.
    if (QThread::currentThreadId() == m_guiThread)
        m_onGuiThread = true;
    m_events.append(event);
}

void RecordingListener::OnConnect(const char* result, int id)
{
    add(QStringLiteral("OnConnect(%1,%2)").arg(s(result)).arg(id));
}

void RecordingListener::OnDisConnect(int code)
{
    add(QStringLiteral("OnDisConnect(%1)").arg(code));
}

void RecordingListener::OnWarning(int code)
{
    add(QStringLiteral("OnWarning(%1)").arg(code));
}

void RecordingListener::OnUserIn(int userId)
{
    add(QStringLiteral("OnUserIn(%1)").arg(userId));
}

void RecordingListener::OnUserOut(int userId)
{
    add(QStringLiteral("OnUserOut(%1)").arg(userId));
}

void RecordingListener::OnPresentComplete()
{
    add(QStringLiteral("OnPresentComplete()"));
}

void RecordingListener::OnCallClientFunction(const char* name, int callerUserId, const TLVariant& parameter)
{
    add(QStringLiteral("OnCallClientFunction(%1,%2,%3)").arg(s(name)).arg(callerUserId).arg(describe(parameter)));
}

void RecordingListener::OnUserPropertyChange(int userId, const TLVariant& properties)
{
    add(QStringLiteral("OnUserPropertyChange(%1,%2)").arg(userId).arg(describe(properties)));
}

void RecordingListener::OnRemotePubMsg(const char* name, int scope, int userId, const char* msgId,
                                       const char* assocMsgId, const TLVariant& body)
{
    // The last three texts go into one arg call, which fills them in a single pass, so a "%5"
    // inside a message id is not taken for a placeholder.
    add(QStringLiteral("OnRemotePubMsg(%1,%2,%3,%4,%5,%6)")
            .arg(s(name)).arg(scope).arg(userId).arg(s(msgId), s(assocMsgId), describe(body)));
}

void RecordingListener::OnRemoteDelMsg(const char* name, int scope, int userId, const char* msgId,
                                       const char* assocMsgId, const TLVariant& body)
{
    add(QStringLiteral("OnRemoteDelMsg(%1,%2,%3,%4,%5,%6)")
            .arg(s(name)).arg(scope).arg(userId).arg(s(msgId), s(assocMsgId), describe(body)));
}

void RecordingListener::OnRecTextMsg(int first, int second, const char* text, const TLVariant& extra,
                                     const char* secondText)
{
    // The texts are filled together here too, since chat text may well contain a percent sign and
    // a digit.
    add(QStringLiteral("OnRecTextMsg(%1,%2,%3,%4,%5)")
            .arg(first).arg(second).arg(s(text), describe(extra), s(secondText)));
}

void RecordingListener::OnMicVolumeReport(int volume)
{
    add(QStringLiteral("OnMicVolumeReport(%1)").arg(volume));
}

void RecordingListener::OnRenderWindowReleased(int userId, int videoId)
{
    add(QStringLiteral("OnRenderWindowReleased(%1,%2)").arg(userId).arg(videoId));
}

void RecordingListener::OnVideoSizeChanged(int userId, int videoId, int width, int height)
{
    add(QStringLiteral("OnVideoSizeChanged(%1,%2,%3,%4)").arg(userId).arg(videoId).arg(width).arg(height));
}

void RecordingListener::OnVideoDeviceChange(int deviceIndex, bool added)
{
    add(QStringLiteral("OnVideoDeviceChange(%1,%2)").arg(deviceIndex).arg(b(added)));
}

void RecordingListener::OnServerRecordChange(bool started, int userId, int videoId)
{
    // The flag is written as a word, so a start for user 5 and video 0 reads
    // OnServerRecordChange(true,5,0).
    add(QStringLiteral("OnServerRecordChange(%1,%2,%3)").arg(b(started)).arg(userId).arg(videoId));
}

void RecordingListener::OnFocusUserChange(bool set, int userId, int videoId)
{
    add(QStringLiteral("OnFocusUserChange(%1,%2,%3)").arg(b(set)).arg(userId).arg(videoId));
}

void RecordingListener::OnCallSipACK(const char* text, int status)
{
    add(QStringLiteral("OnCallSipACK(%1,%2)").arg(s(text)).arg(status));
}

void RecordingListener::OnLog(const char* text)
{
    // Log lines share the list with the other events, so a comparison of the whole list includes
    // them.
    add(QStringLiteral("OnLog(%1)").arg(s(text)));
}

void RecordingListener::OnVideoForSipChange(bool set, int userId, int videoId)
{
    add(QStringLiteral("OnVideoForSipChange(%1,%2,%3)").arg(b(set)).arg(userId).arg(videoId));
}
