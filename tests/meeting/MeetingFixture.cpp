/*
 * Drives one meeting window by script. reset builds a fresh engine and web API and installs the
 * process-wide hooks, open shows the window, and the event methods make the engine report
 * something and then call deliver, so its effects are there when they return. The constructor
 * makes no engine, so reset must run before any step that uses one. The hooks record into this
 * object's lists until the destructor removes them.
 */
#include "MeetingFixture.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "CUserMgrEx.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "Utilities.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MeetingWebApi.h"
#include "platform/CompanionWindow.h"

#include <QApplication>
#include "gui/QMessageBoxEx.h"
#include <QFile>
#include <QTimer>

// The bytes differ between snapshots: the first file holds "picture 1", the second "picture 2". A
// snapshotResult of 0 writes no file, and a file that cannot be opened also gives 0; neither uses
// up a number.
int MeetingEngine::TakeSnapshot(int userId, int videoId, const char* fileName)
{
    ScriptedEngine::TakeSnapshot(userId, videoId, fileName);
    if (snapshotResult == 0)
        return 0;
    QFile file(QString::fromUtf8(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write("picture " + QByteArray::number(++snapshots));
    return snapshotResult;
}

MeetingFixture::MeetingFixture()
{
    appDirPath = folder.path() + QLatin1Char('/');
}

MeetingFixture::~MeetingFixture()
{
    // The hooks that reset installs hold raw pointers to this object or its web API, so they must
    // go before the members are destroyed.
    CompanionWindow::setSender(nullptr);
    IxoMeeting::setClock(nullptr);
    IxoMeeting::setApplicationExit(nullptr);
    MeetingWebApi::setProvider(nullptr, nullptr);
}

void MeetingFixture::reset()
{
    Application* app = getApplication();
    // Earlier windows stay alive (the application owns the newest) but must
    // not act on the next test's session.
    if (window) {
        window->stopMeetingTimers();
        window->hide();
        if (app->session())
            app->session()->SetEventSink(nullptr);
    }
    // The session goes while the engine it ran on still exists; the assignment below destroys that
    // engine.
    delete app->session();
    engine = std::make_unique<MeetingEngine>();
    app->setClient(engine.get());
    webApi = std::make_unique<FakeWebApi>();
    FakeWebApi* api = webApi.get();
    // The provider keeps a raw pointer, so it must be set again whenever webApi is replaced.
    MeetingWebApi::setProvider([api] { return api; }, [] {});
    companion.clear();
    exitCodes.clear();
    CompanionWindow::setSender([this](const QString& title, unsigned message, long wParam, long lParam) {
        companion << CompanionRecord{title, message, wParam, lParam};
        return true;
    });
    // Reads now at each call, so a test moves time by assigning to it; reset leaves its value
    // alone.
    IxoMeeting::setClock([this] { return now; });
    IxoMeeting::setApplicationExit([this](int code) { exitCodes << code; });

    LaunchParams& launch = launchParams();
    launch = LaunchParams();
    launch.ip = QStringLiteral("127.0.0.1");
    launch.port = QStringLiteral("8080");
    launch.meetingid = QStringLiteral("123456");
    launch.pwd = QStringLiteral("secret");
    launch.nickname = QStringLiteral("Alice");
    launch.usertype = QStringLiteral("0");
    launch.thirdid = 100;
    meetingInfo() = TLVariant();
    applyFeatureSwitches(QString());
    setVersionType01(false);
    setMultiStreamEnabled(false);
    clearUserIds();
    ownVideo = true;
    CUserMgrEx::instance()->clear();
    // Deletes whatever folder appDirPath names at this moment, contents included, then makes it
    // again empty.
    QDir(appDirPath).removeRecursively();
    QDir().mkpath(appDirPath);
}

IxoMeeting* MeetingFixture::open()
{
    getApplication()->showMeeting();
    window = getMainWindow();
    return window;
}

void MeetingFixture::connect(int own, int role, const QString& features, int meetingType, qint64 endTime)
{
    // Must come first: result passes on the myId that is set here.
    describeMeeting(own, role, features, meetingType, endTime);
    result("NetConnection.Connect.Success");
}

void MeetingFixture::describeMeeting(int own, int role, const QString& features, int meetingType, qint64 endTime)
{
    engine->myId = own;
    engine->users.add(new MeetingUser(own, "Alice", launchParams().thirdid, role, 1, ownVideo));
    TLVariant info;
    if (!features.isEmpty()) {
        const QByteArray text = features.toLatin1();
        info["chairmancontrol"] = TLString(text.constData(), text.size());
    }
    info["meetinglayout"] = 1;
    info["meetingtype"] = meetingType;
    info["userid"] = launchParams().thirdid;
    if (endTime != 0)
        info["endtime"] = int(endTime);
    engine->meetingInfo = info;
}

void MeetingFixture::result(const char* text)
{
    const int own = engine->myId;
    engine->fire([&](IClientListener* l) { l->OnConnect(text, own); });
    deliver();
}

// The loop ends when the window has opened the videos or is destroyed, which turns the QPointer
// null.
void MeetingFixture::completePresence()
{
    engine->fire([](IClientListener* l) { l->OnPresentComplete(); });
    deliver();
    // The videos of those present open on later turns of the event loop.
    while (window && window->isOpeningRoomVideos())
        QCoreApplication::processEvents();
}

void MeetingFixture::join(int role, const QString& features, int meetingType)
{
    open();
    connect(1, role, features, meetingType);
    completePresence();
    window->show();
    // Drops what joining itself caused, so calls() then starts with the test's own steps.
    engine->calls.clear();
}

QStringList MeetingFixture::calls(const QString& prefix) const
{
    QStringList found;
    for (const QString& call : engine->calls)
        if (call.startsWith(prefix))
            found << call;
    return found;
}

void MeetingFixture::userIn(MeetingUser* user)
{
    engine->userIn(user);
    deliver();
}

void MeetingFixture::userOut(int id)
{
    engine->userOut(id);
    deliver();
}

void MeetingFixture::publish(const char* name, int user, const TLVariant& body, const char* msgId)
{
    engine->publish(name, -1, user, msgId, "", body);
    deliver();
}

void MeetingFixture::unpublish(const char* name, int user, const char* msgId)
{
    engine->unpublish(name, -1, user, msgId, "");
    deliver();
}

void MeetingFixture::callFunction(const char* name, int caller, const TLVariant& parameter)
{
    engine->callFunction(name, caller, parameter);
    deliver();
}

void MeetingFixture::deliver()
{
    // Runs the queued calls of all objects in this thread but leaves timers and other event types
    // waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // What the window leaves for after the delivered events (it would run
    // on the next turn of the event loop).
    if (CMeetingSession* session = getMeetingSession())
        session->runPendingWork();
}

// Call this before the step that opens the box: a modal box blocks its caller, and the timer ticks
// inside the box's event loop. With no box it keeps polling and answers a later one, so shown must
// stay valid until then.
void MeetingFixture::answerNextQuestion(bool accept, QString* shown)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, accept, shown] {
        auto* box = qobject_cast<QMessageBoxEx*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that a second box opened by the click is not answered too;
        // deleteLater, because the timer is still emitting its signal.
        poll->stop();
        poll->deleteLater();
        if (shown)
            *shown = box->text();
        if (accept)
            box->onClickSure(false);
        else
            box->onClickCannel(false);
    });
    poll->start(5);
}

CMeetingSession* MeetingFixture::session() const
{
    return getMeetingSession();
}
