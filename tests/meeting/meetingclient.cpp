// One meeting client in a process of its own, for the tests that run several
// clients against the stand-in meeting server: the real application object,
// meeting session and main window on the engine stand-in, reporting what the
// window tells its panels on standard output, one line per event, and taking
// commands on standard input.
//
//   meetingclient START-ADDRESS [--screenshot FILE] [--own-folder] [--multi-stream]
//
// --own-folder gives the client a program folder of its own (the program
// folder's files linked into a temporary one), so that clients of one test
// keep their settings.ini apart; --multi-stream joins sending several cameras.
//
// Output: "connect RESULT", "in ID", "out ID", "present", "chairman OLD NEW",
// "me ID", "storage REMAINING TOTAL", "shot FILE", "end CODE".
// Input: "leave" (the engine leaves; its disconnection ends the program),
// "chair ID" (the session makes user ID chairman, as the moderator panel does).
// The whiteboard's commands and lines: meetingclientboard.h; the caption and
// settings commands: MeetingClientCommands.h.

#include <QDir>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "AppAccessors.h"
#include "MeetingClientCommands.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "meeting/IxoMeeting.h"
#include "tlui/themeloader.h"
#include "meetingclientboard.h"

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A temporary folder with links to every file of the program folder but the
// ones a client writes.
QString linkedProgramFolder(QTemporaryDir& folder)
{
    const QDir program(QStringLiteral(TALVO_PROGRAM_DIR));
    for (const QString& name : program.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("settings.ini") && name != QLatin1String("meeting.log"))
            QFile::link(program.filePath(name), folder.filePath(name));
    }
    return folder.path() + QLatin1Char('/');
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
    QTemporaryDir ownFolder;
    for (int i = 2; i < argc; ++i)
        if (qstrcmp(argv[i], "--own-folder") == 0)
            appDirPath = linkedProgramFolder(ownFolder);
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
    CClient* client = getClient();
    app.setClient(client);
    for (int i = 2; i < argc; ++i)
        if (qstrcmp(argv[i], "--multi-stream") == 0)
            setMultiStreamEnabled(true);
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

    MeetingClientBoard board(say);
    MeetingClientCommands::Engine hooks;
    hooks.client = client;
    hooks.callLog = reinterpret_cast<int (*)(CClient*, char*, int)>(engine.resolve("ProxyCallLog"));
    hooks.clearCallLog = reinterpret_cast<void (*)(CClient*)>(engine.resolve("ProxyClearCallLog"));
    MeetingClientCommands commands(hooks, say);
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input, &board, &commands, &pending] {
        char line[256];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(line, int(n));
        // A read may hold several commands, or part of one.
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString command = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (command.startsWith(QLatin1String("leave")) && getMeetingSession())
                getMeetingSession()->LeaveMeeting();
            else if (command.startsWith(QLatin1String("chair ")) && getMeetingSession())
                getMeetingSession()->ChangeChairman(command.mid(6).trimmed().toInt());
            else if (!commands.run(command))
                board.command(command);
        }
    });
    return app.exec();
}
