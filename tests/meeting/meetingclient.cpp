// One meeting client in a process of its own, for the tests that run several
// clients against the stand-in meeting server: the real application object,
// meeting session and main window on the engine stand-in, reporting what the
// window tells its panels on standard output, one line per event, and taking
// commands on standard input.
//
//   meetingclient START-ADDRESS [--screenshot FILE]
//
// Output: "connect RESULT", "in ID", "out ID", "present", "chairman OLD NEW",
// "me ID", "storage REMAINING TOTAL", "shot FILE", "end CODE",
// "videolayout MODE" (the video area's mode after a synchronised layout),
// "tile USER VIDEO" (a tile was opened), "call OPERATION" and "calls end".
// Input: "leave" (the engine leaves; its disconnection ends the program),
// "chair ID" (the session makes user ID chairman, as the moderator panel does);
// for the video area: "open USER VIDEO", "roomlayout LAYOUT" (the room's
// window layout, as a chairman sets it), "layout CODE" (a layout button),
// "camera USER VIDEO ACTION" (the camera bar of that tile), "allowcamera 0|1"
// (the own camera may be moved by others), "calls PREFIX" (the engine's
// recorded operations that start so).

#include <QDir>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "meeting/IxoMeeting.h"
#include "tlui/themeloader.h"
#include "video/VideoBtnWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The commands that drive the video area, one line split into words.
void videoCommand(const QStringList& words, CClient* engine, int (*callLog)(CClient*, char*, int))
{
    IxoMeeting* window = getMainWindow();
    CMeetingSession* session = getMeetingSession();
    if (!window || !session || words.isEmpty())
        return;
    videoareawidget* area = window->getVideoAreaWidget();
    const QString& command = words[0];
    const int a = words.value(1).toInt();
    const int b = words.value(2).toInt();
    if (command == QLatin1String("open")) {
        emit window->signal_controlVideo(a, b, true);
    } else if (command == QLatin1String("roomlayout")) {
        session->SetLayoutMode(a);
    } else if (command == QLatin1String("layout")) {
        area->getVideoBtnWidget()->setCurrentLayout(a);
    } else if (command == QLatin1String("camera")) {
        if (uservideowidget* tile = area->getVideoWidget(a, b))
            tile->onCameraAction(words.value(3).toInt());
    } else if (command == QLatin1String("allowcamera")) {
        TLVariant change(TLVariantType_Object);
        change["m_HasVideoControl"] = true;
        change["m_AllowVideoControl"] = a != 0;
        session->SetUserProperty(change, getMyUserId());
    } else if (command == QLatin1String("calls") && callLog) {
        QByteArray log(callLog(engine, nullptr, 0) + 1, 0);
        callLog(engine, log.data(), log.size());
        for (const QByteArray& line : log.left(log.indexOf('\0')).split('\n'))
            if (!line.isEmpty() && line.startsWith(words.value(1).toUtf8()))
                say(QStringLiteral("call ") + QString::fromUtf8(line));
        say(QStringLiteral("calls end"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: meetingclient START-ADDRESS [--screenshot FILE]\n", stderr);
        return 2;
    }
    // The engine and the language files live in the program folder.
    appDirPath = QStringLiteral(TALVO_PROGRAM_DIR "/");
    Application app(argc, argv);
    loadLanguage(QStringLiteral("language_EN.ini"), appDirPath);
    loadThemeDatabase(appDirPath + QStringLiteral("skins.db"));
    if (!parseLaunchParams(QString::fromUtf8(argv[1]))) {
        say(QStringLiteral("error launch parameter"));
        return 2;
    }
    const QString shot = argc >= 4 && qstrcmp(argv[2], "--screenshot") == 0 ? QString::fromLocal8Bit(argv[3]) : QString();

    QLibrary engine(appDirPath + QStringLiteral("libproxy.so"));
    auto getClient = reinterpret_cast<CClient* (*)()>(engine.resolve("GetClient"));
    if (!getClient) {
        say(QStringLiteral("error ") + engine.errorString());
        return 2;
    }
    CClient* engineClient = getClient();
    auto callLog = reinterpret_cast<int (*)(CClient*, char*, int)>(engine.resolve("ProxyCallLog"));
    app.setClient(engineClient);
    IxoMeeting::setApplicationExit([](int code) {
        say(QStringLiteral("end %1").arg(code));
        QCoreApplication::exit(code);
    });
    app.showMeeting();
    IxoMeeting* window = getMainWindow();
    auto takeShot = [window, shot] {
        if (shot.isEmpty())
            return;
        // Give the window a moment to paint what the engine delivered.
        QTimer::singleShot(1500, window, [window, shot] {
            window->grab().save(shot);
            say(QStringLiteral("shot ") + shot);
        });
    };
    QObject::connect(window, &IxoMeeting::sig_OnConnect, [takeShot](QString result, int) {
        say(QStringLiteral("connect ") + result);
        say(QStringLiteral("me %1").arg(getMyUserId()));
        // A refused join stays on the mask: that is the picture to take.
        if (result != QLatin1String("NetConnection.Connect.Success"))
            takeShot();
    });
    QObject::connect(window, &IxoMeeting::sig_getStorageSizeResult, [](int, qlonglong remaining, qlonglong total) {
        say(QStringLiteral("storage %1 %2").arg(remaining).arg(total));
    });
    QObject::connect(window, &IxoMeeting::sig_OnUserIn, [](int id) { say(QStringLiteral("in %1").arg(id)); });
    QObject::connect(window, &IxoMeeting::sig_OnUserOut, [](int id) { say(QStringLiteral("out %1").arg(id)); });
    QObject::connect(window, &IxoMeeting::sig_OnChairManChange,
                     [](int was, int now) { say(QStringLiteral("chairman %1 %2").arg(was).arg(now)); });
    QObject::connect(window, &IxoMeeting::sig_OnPresentComplete, [takeShot] {
        say(QStringLiteral("present"));
        takeShot();
    });

    // After the area's own connection: the area has applied the layout.
    QObject::connect(window, &IxoMeeting::sig_onVideoLayout, [window] {
        say(QStringLiteral("videolayout %1").arg(window->getVideoAreaWidget()->getVideoLayoutMode()));
    });
    QObject::connect(window, &IxoMeeting::signal_controlVideo, [window](int user, int video, bool open) {
        if (open && window->getVideoAreaWidget()->getVideoWidget(user, video))
            say(QStringLiteral("tile %1 %2").arg(user).arg(video));
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input, engineClient, callLog] {
        char line[256];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        line[n] = 0;
        for (const QString& one : QString::fromUtf8(line).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (one.startsWith(QLatin1String("leave")) && getMeetingSession())
                getMeetingSession()->LeaveMeeting();
            else if (one.startsWith(QLatin1String("chair ")) && getMeetingSession())
                getMeetingSession()->ChangeChairman(one.mid(6).trimmed().toInt());
            else
                videoCommand(one.split(QLatin1Char(' '), Qt::SkipEmptyParts), engineClient, callLog);
        }
    });
    return app.exec();
}
