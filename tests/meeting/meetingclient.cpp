// One meeting client in a process of its own, for the tests that run several
// clients against the stand-in meeting server: the real application object,
// meeting session and main window on the engine stand-in, reporting what the
// window tells its panels on standard output, one line per event, and taking
// commands on standard input.
//
//   meetingclient START-ADDRESS [--screenshot FILE]
//
// Output: "connect RESULT", "in ID", "out ID", "present", "chairman OLD NEW",
// "me ID", "storage REMAINING TOTAL", "shot FILE", "end CODE".
// Input: "leave" (the engine leaves; its disconnection ends the program),
// "chair ID" (the session makes user ID chairman, as the moderator panel does),
// "ctrlcode" (the moderator panel's remote-control code), "signcode" (the
// title bar's sign-in code), "signdialog" (the sign-in activity dialog).
// The whiteboard's commands and lines: meetingclientboard.h.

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
#include "collab/moderatorCtlWidget.h"
#include "gui/LanguageLoader.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "tlui/themeloader.h"
#include "meetingclientboard.h"

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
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
    app.setClient(getClient());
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
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input, &board] {
        char line[256];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        line[n] = 0;
        for (const QString& command : QString::fromUtf8(line).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (command.startsWith(QLatin1String("leave")) && getMeetingSession())
                getMeetingSession()->LeaveMeeting();
            else if (command.startsWith(QLatin1String("chair ")) && getMeetingSession())
                getMeetingSession()->ChangeChairman(command.mid(6).trimmed().toInt());
            else if (command.startsWith(QLatin1String("ctrlcode")) && getMainWindow())
                getMainWindow()->getMenuArea()->getModeratorCtlWidget()->OnClickCtrlCode();
            else if (command.startsWith(QLatin1String("signcode")) && getMainWindow())
                getMainWindow()->getTitleWidget()->onBtnClickSign(false);
            else if (command.startsWith(QLatin1String("signdialog")) && getMainWindow())
                getMainWindow()->getMenuArea()->getModeratorCtlWidget()->OnClickSignCode();
            else
                board.command(command);
        }
    });
    return app.exec();
}
