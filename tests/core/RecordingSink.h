/*
 * Each override passes its callback name and arguments to add(), which has note() check the
 * calling thread, renders the arguments through the text() overloads and appends the finished line
 * to events. Tests then compare those lines, or filter them with named(), to see what arrived and
 * in which order. OnUserOut also runs a hook that a test may set. A QCoreApplication must exist
 * before the first event, because note() asks it for its thread.
 */
#pragma once

#include <functional>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include "CMeetingEvent.h"
#include "TLVariant.h"

// Records every event the session passes on, one line of text each, and
// whether any arrived outside the GUI thread.
class RecordingSink : public CMeetingEvent
{
public:
    // Kept in arrival order. Nothing here clears it, so lines from earlier steps stay until the
    // test removes them.
    QStringList events;
    // Latches: the first event from another thread sets it, and nothing here sets it back.
    bool offGuiThread = false;
    // Optional hook, run inside OnUserOut on the thread that delivered the event.
    std::function<void(int)> onUserOut;

    // Events whose text starts with the prefix.
    QStringList named(const QString& prefix) const
    {
        // The match is case-sensitive and purely textual: "OnUserOut(7" finds users 7 and 70,
        // "OnUserOut(7)" only user 7, and an empty prefix returns every line.
        QStringList out;
        for (const QString& e : events) {
            if (e.startsWith(prefix))
                out << e;
        }
        return out;
    }

    void OnConnect(QString result, int id) override { add("OnConnect", result, id); }
    void OnDisConnect(int code) override { add("OnDisConnect", code); }
    void OnUserIn(int userId) override { add("OnUserIn", userId); }
    void OnUserOut(int userId) override
    {
        // Recorded before the hook runs, so the hook already finds this departure in events.
        add("OnUserOut", userId);
        // Calling an empty std::function would throw, hence the test.
        if (onUserOut)
            onUserOut(userId);
    }
    // Without arguments the line is the bare name, with no parentheses.
    void OnPresentComplete() override { add("OnPresentComplete"); }
    void OnUserPropertyChange(int userId, const TLVariant& properties) override
    {
        add("OnUserPropertyChange", userId, properties);
    }
    void OnSpeakChange(int userId, int status) override { add("OnSpeakChange", userId, status); }
    void OnSpeakModeChange(int mode) override { add("OnSpeakModeChange", mode); }
    void OnControlModeChange(int mode) override { add("OnControlModeChange", mode); }
    void OnRecordModeChange(int mode) override { add("OnRecordModeChange", mode); }
    // Bools are written as words, so on without automatic gives
    // "OnSyncVideoModeChange(true,false)".
    void OnSyncVideoModeChange(bool on, bool automatic) override { add("OnSyncVideoModeChange", on, automatic); }
    void OnSyncWatchVideo(int userId, int videoId, bool watch) override
    {
        add("OnSyncWatchVideo", userId, videoId, watch);
    }
    void OnChairManChange(int previous, int now) override { add("OnChairManChange", previous, now); }
    void OnLayoutChange(int layout) override { add("OnLayoutChange", layout); }
    void OnLockRoomChange(bool locked) override { add("OnLockRoomChange", locked); }
    void OnMainVideo(int userId, int videoId, bool on) override { add("OnMainVideo", userId, videoId, on); }
    void OnHostChange(int userId, int status) override { add("OnHostChange", userId, status); }
    void OnReceiveTextMsg(int first, int second, QString text, const TLVariant& extra, QString secondText) override
    {
        // Commas inside the message are not escaped, so a line is meant to be compared whole
        // rather than split back into arguments.
        add("OnReceiveTextMsg", first, second, text, extra, secondText);
    }
    void OnKickOut(int reason) override { add("OnKickOut", reason); }
    void OnAppShareMsg(int userId, bool started) override { add("OnAppShareMsg", userId, started); }
    void OnTelStatus(QString text, int status) override { add("OnTelStatus", text, status); }
    void OnCallClientFunction(QString name, int caller, const TLVariant& parameter) override
    {
        add("OnCallClientFunction", name, caller, parameter);
    }
    void OnServerRecordChange(bool started, int userId, int videoId) override
    {
        add("OnServerRecordChange", started, userId, videoId);
    }
    void OnMediaShareMsg(int userId, bool started) override { add("OnMediaShareMsg", userId, started); }
    void OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocId,
                        const TLVariant& body) override
    {
        add("OnRemotePubMsg", name, scope, userId, msgId, assocId, body);
    }
    void OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocId,
                        const TLVariant& body) override
    {
        add("OnRemoteDelMsg", name, scope, userId, msgId, assocId, body);
    }
    void OnMicVolumeReport(int volume) override { add("OnMicVolumeReport", volume); }
    void OnReleaseWidget(int userId, int videoId) override { add("OnReleaseWidget", userId, videoId); }
    void OnVideoSizeChanged(int userId, int videoId, int width, int height) override
    {
        add("OnVideoSizeChanged", userId, videoId, width, height);
    }
    void OnVideoDeviceChanged(int index, bool added) override { add("OnVideoDeviceChanged", index, added); }
    void onLog(QString text) override { add("onLog", text); }
    void OnFocusUserChange(bool set, int userId, int videoId) override
    {
        add("OnFocusUserChange", set, userId, videoId);
    }
    void OnVideoForSipChange(bool set, int userId, int videoId) override
    {
        add("OnVideoForSipChange", set, userId, videoId);
    }

private:
    void add(const char* name)
    {
        note();
        events << QString::fromLatin1(name);
    }
    // Takes one or more arguments; a call with the name alone picks the plain overload above.
    // OnConnect with "ok" and 5 becomes "OnConnect(ok,5)".
    template <typename... Args>
    void add(const char* name, Args... args)
    {
        note();
        // The fold below appends the rendered arguments from left to right, which keeps them in
        // the callback's parameter order.
        QStringList parts;
        (parts << ... << text(args));
        events << QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    void note()
    {
        // The thread that owns the application object counts as the GUI thread.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offGuiThread = true;
    }
    static QString text(int v) { return QString::number(v); }
    // Needed beside the int overload: without it a bool would be promoted and printed as 1 or 0. A
    // raw char pointer would also land here and print "true", so strings must arrive as QString.
    static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // Keeps a null string apart from an empty one, which leaves nothing between its commas.
    static QString text(const QString& v) { return v.isNull() ? QStringLiteral("<null>") : v; }
    static QString text(const TLVariant& v)
    {
        TLVariant copy(v);
        TLString json;
        copy.SerializeToJSON(json);
        // The explicit length means the text is not cut at an embedded zero byte.
        return QString::fromUtf8(json.c_str(), int(json.length()));
    }
};
