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
// "view CODE" (the data area shows that view), "page FILE PAGE" (another
// client turned the board's page), "url ADDRESS" (the web view loaded it).
// Input: "leave" (the engine leaves; its disconnection ends the program),
// "chair ID" (the session makes user ID chairman, as the moderator panel does),
// "view CODE" (click that tab), "page FILE PAGE" (show a board page),
// "web ADDRESS" (share a web page), "sync MODE" (room video sync mode),
// "layout N" (the room's layout), "desk" (share the desktop), "media PATH"
// (share a media file).
// The whiteboard's commands and lines: meetingclientboard.h.

#include <QDir>
#include <QLibrary>
#include <QMouseEvent>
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
#include "meeting/DataBtnWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/ShareWebWidget.h"
#include "meeting/dataareawidget.h"
#include "platform/WebBrowser.h"
#include "tlui/tlbutton.h"
#include "tlui/tllineedit.h"
#include "tlui/themeloader.h"
#include "meetingclientboard.h"

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// What the data area shows, reported as it changes.
void reportDataArea(IxoMeeting* window)
{
    dataareawidget* area = window->getDataAreaWidget();
    DataBtnWidget* strip = area->getDataBtnWidget();
    const std::pair<void (DataBtnWidget::*)(), int> views[] = {
        {&DataBtnWidget::sig_showFileShare, 0}, {&DataBtnWidget::sig_showDeskShare, 1},
        {&DataBtnWidget::sig_showWebShare, 2},  {&DataBtnWidget::sig_showMediaShare, 3},
        {&DataBtnWidget::sig_showUrlWidget, 10}};
    for (const auto& view : views) {
        const int code = view.second;
        QObject::connect(strip, view.first, [code] { say(QStringLiteral("view %1").arg(code)); });
    }
    QObject::connect(window, &IxoMeeting::sig_OnRemotePageChange,
                     [](int file, int page, int) { say(QStringLiteral("page %1 %2").arg(file).arg(page)); });
    WebBrowser* browser = area->webView()->browser();
    QObject::connect(browser, &WebBrowser::loadFinished, [browser](bool ok) {
        if (ok)
            say(QStringLiteral("url ") + browser->url().toString());
    });
}

// Shares a web page: the share first, the page once the room made this
// client its owner.
void shareWebPage(IxoMeeting* window, const QString& address)
{
    window->startWebShare();
    auto* wait = new QTimer(window);
    QObject::connect(wait, &QTimer::timeout, window, [window, wait, address] {
        if (!window->isOwnWebShare())
            return;
        wait->deleteLater();
        ShareWebWidget* web = window->getDataAreaWidget()->webView();
        web->addressField()->setText(address);
        web->onDownLoadWeb();
    });
    wait->start(50);
}

void dataAreaCommand(IxoMeeting* window, const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    const QString argument = line.section(QLatin1Char(' '), 1).trimmed();
    if (command == QLatin1String("view")) {
        TLButton* tab = window->getDataAreaWidget()->getDataBtnWidget()->tab(words.value(1).toInt());
        if (!tab)
            return;
        // A click as the user makes it: local switch, then the room.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(tab, &press);
    } else if (command == QLatin1String("page")) {
        emit window->sig_OnLocalPageChange(words.value(1).toInt(), words.value(2).toInt(), getMyUserId());
    } else if (command == QLatin1String("web")) {
        shareWebPage(window, argument);
    } else if (command == QLatin1String("sync") && getMeetingSession()) {
        getMeetingSession()->SetSyncVideoMode(words.value(1).toInt());
    } else if (command == QLatin1String("layout")) {
        // The room's layout, as a synchronising chairman sets it.
        if (getMeetingSession())
            getMeetingSession()->SetLayoutMode(words.value(1).toInt());
        window->slotOnLayoutChange(words.value(1).toInt());
    } else if (command == QLatin1String("desk")) {
        window->startAppShare();
    } else if (command == QLatin1String("media")) {
        window->startMediaShare(argument);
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

    reportDataArea(window);

    dataareawidget* area = window->getDataAreaWidget();
    MeetingClientBoard board(say, area->getWhiteBroad(), area);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&input, &pending, &board, window] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line == QLatin1String("leave") && getMeetingSession())
                getMeetingSession()->LeaveMeeting();
            else if (line.startsWith(QLatin1String("chair ")) && getMeetingSession())
                getMeetingSession()->ChangeChairman(line.mid(6).trimmed().toInt());
            else if (!board.command(line))
                dataAreaCommand(window, line);
        }
    });
    return app.exec();
}
