// One meeting client in a process of its own, for the tests that run several
// clients against the stand-in meeting server: the real application object,
// meeting session and main window on the engine stand-in, reporting what the
// window tells its panels on standard output, one line per event, and taking
// commands on standard input.
//
//   meetingclient START-ADDRESS [--screenshot FILE] [--program-dir DIR]
//
// Output: "connect RESULT", "in ID", "out ID", "present", "chairman OLD NEW",
// "me ID", "storage REMAINING TOTAL", "shot FILE", "end CODE",
// "text SENDER KIND TEXT" (a chat message received), "rows USER:CAMERA ..."
// (the attendee list in its order), "translated TEXT" (the translation
// pop-up's answer), "videolayout MODE" (the video area's mode after a
// synchronised layout), "tile USER VIDEO" (a tile was opened), "call OPERATION"
// and "calls end".
// Input, one command a line: "leave" (the engine leaves; its disconnection
// ends the program), "chat TARGET TEXT" (typed into the chat and sent with
// Return to user TARGET, 0 for everyone), "rows", "translate TEXT" (English
// to Chinese in the chat's translation pop-up), "chair ID" (the session makes
// user ID chairman, as the moderator panel does); for the video area:
// "open USER VIDEO", "roomlayout LAYOUT" (the room's window layout, as a
// chairman sets it), "layout CODE" (a layout button), "camera USER VIDEO
// ACTION" (the camera bar of that tile), "allowcamera 0|1" (the own camera may
// be moved by others), "calls PREFIX" (the engine's recorded operations that
// start so).
// The whiteboard's commands and lines: meetingclientboard.h.
// --program-dir takes the engine, the theme, the language files and
// settings.ini from DIR instead of the build's program folder.

#include <QDir>
#include <QKeyEvent>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "Utilities.h"
#include "collab/ChatWidget.h"
#include "collab/TranslateWidget.h"
#include "collab/chatMenuBar.h"
#include "collab/userlistwidget.h"
#include "gui/LanguageLoader.h"
#include "meeting/IxoMeeting.h"
#include "meeting/menuArea.h"
#include "tlui/themeloader.h"
#include "video/VideoBtnWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"
#include "meetingclientboard.h"

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString option(int argc, char** argv, const char* name)
{
    for (int i = 2; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString();
}

void sendChat(IxoMeeting* window, int target, const QString& text)
{
    ChatWidget* chat = window->getMenuArea()->getChatWidget();
    chat->onChat(target);
    chat->inputBox()->setPlainText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(chat->inputBox(), &enter);
}

void translate(IxoMeeting* window, const QString& text)
{
    chatMenuBar* bar = window->getMenuArea()->getChatWidget()->menuBar();
    if (!bar->translatePopup()) {
        bar->onClickTranslate(true);
        QObject::connect(bar->translatePopup()->resultBox(), &QTextEdit::textChanged, [bar] {
            const QString answer = bar->translatePopup()->resultBox()->toPlainText();
            if (!answer.isEmpty())
                say(QStringLiteral("translated ") + answer);
        });
    }
    TranslateWidget* popup = bar->translatePopup();
    popup->inputBox()->setPlainText(text);
    popup->OnEn2ZhClick();
    popup->OnStartTranslateClick();
}

// The engine and its call log, for "calls".
CClient* g_engine = nullptr;
int (*g_callLog)(CClient*, char*, int) = nullptr;

// The commands that drive the video area; false for any other.
bool videoCommand(IxoMeeting* window, const QString& line)
{
    CMeetingSession* session = getMeetingSession();
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!session || words.isEmpty())
        return false;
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
    } else if (command == QLatin1String("calls") && g_callLog) {
        QByteArray log(g_callLog(g_engine, nullptr, 0) + 1, 0);
        g_callLog(g_engine, log.data(), log.size());
        for (const QByteArray& call : log.left(log.indexOf('\0')).split('\n'))
            if (!call.isEmpty() && call.startsWith(words.value(1).toUtf8()))
                say(QStringLiteral("call ") + QString::fromUtf8(call));
        say(QStringLiteral("calls end"));
    } else {
        return false;
    }
    return true;
}

void runCommand(IxoMeeting* window, MeetingClientBoard& board, const QString& line)
{
    if (line == QLatin1String("leave")) {
        if (getMeetingSession())
            getMeetingSession()->LeaveMeeting();
    } else if (line.startsWith(QLatin1String("chat "))) {
        sendChat(window, line.section(QLatin1Char(' '), 1, 1).toInt(), line.section(QLatin1Char(' '), 2));
    } else if (line == QLatin1String("rows")) {
        say(QStringLiteral("rows ") + window->getMenuArea()->getUserListWidget()->rowKeys().join(QLatin1Char(' ')));
    } else if (line.startsWith(QLatin1String("translate "))) {
        translate(window, line.mid(10));
    } else if (line.startsWith(QLatin1String("chair ")) && getMeetingSession()) {
        getMeetingSession()->ChangeChairman(line.mid(6).trimmed().toInt());
    } else if (!videoCommand(window, line)) {
        board.command(line);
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
    const QString programDir = option(argc, argv, "--program-dir");
    appDirPath = programDir.isEmpty() ? QStringLiteral(TALVO_PROGRAM_DIR "/") : programDir + QLatin1Char('/');
    Application app(argc, argv);
    loadLanguage(QStringLiteral("language_EN.ini"), appDirPath);
    loadThemeDatabase(appDirPath + QStringLiteral("skins.db"));
    if (!parseLaunchParams(QString::fromUtf8(argv[1]))) {
        say(QStringLiteral("error launch parameter"));
        return 2;
    }
    const QString shot = option(argc, argv, "--screenshot");

    QLibrary engine(appDirPath + QStringLiteral("libproxy.so"));
    auto getClient = reinterpret_cast<CClient* (*)()>(engine.resolve("GetClient"));
    if (!getClient) {
        say(QStringLiteral("error ") + engine.errorString());
        return 2;
    }
    g_engine = getClient();
    g_callLog = reinterpret_cast<int (*)(CClient*, char*, int)>(engine.resolve("ProxyCallLog"));
    app.setClient(g_engine);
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
    QObject::connect(window, &IxoMeeting::sig_OnReceiveTextMsg, [](int sender, int kind, QString text, TLVariant, QString) {
        say(QStringLiteral("text %1 %2 %3").arg(sender).arg(kind).arg(text));
    });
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

    MeetingClientBoard board(say);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&input, &pending, window, &board] {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(chunk, int(n));
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            runCommand(window, board, line);
        }
    });
    return app.exec();
}
