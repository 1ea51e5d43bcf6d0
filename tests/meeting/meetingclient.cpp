// One meeting client in a process of its own, for the tests that run several
// clients against the stand-in meeting server: the real application object,
// meeting session and main window on the engine stand-in, reporting what the
// window tells its panels on standard output, one line per event, and taking
// commands on standard input.
//
//   meetingclient START-ADDRESS [--screenshot FILE] [--program-dir DIR] [--multi-stream] [--edition-01]
//                 [--report-warnings] [--chat-progress N] [--language FILE] [--setting GROUP/KEY=VALUE]...
//
// Each client runs from a program folder of its own, a temporary one with
// the program folder's files linked in (or DIR), so that clients keep their
// settings, downloads and caches apart and out of the build's program folder;
// --multi-stream joins sending several cameras; --edition-01 runs the "01"
// edition (its tool bar among other things); --report-warnings also reports
// every Qt warning as "warning TEXT"; --chat-progress N reports "chatshown
// ROWS" each time the chat history has laid out another N rows; --language
// takes the texts from that language file (language_EN.ini by default);
// each --setting is written into the client's settings.ini before it joins.
//
// Output: "connect RESULT", "in ID", "out ID", "present", "chairman OLD NEW",
// "me ID", "storage REMAINING TOTAL", "shot FILE", "end CODE",
// "text SENDER KIND TEXT" (a chat message received), "rows USER:CAMERA ..."
// (the attendee list in its order), "translated TEXT" (the translation
// pop-up's answer), "videolayout MODE" (the video area's mode after a
// synchronised layout), "tile USER VIDEO" (a tile was opened), "unread
// COUNT" (the chat's unread count changed), "history ..." (the answer to
// "history", below).
// Input, one command a line: "leave" (the engine leaves; its disconnection
// ends the program), "chat TARGET TEXT" (typed into the chat and sent with
// Return to user TARGET, 0 for everyone), "rawchat TARGET COUNT TEXT" (TEXT
// COUNT times over, sent by the session past the input box), "rows", "translate TEXT" (English
// to Chinese in the chat's translation pop-up), "chair ID" (the session makes
// user ID chairman, as the moderator panel does), "ctrlcode" (the moderator
// panel's remote-control code), "signcode" (the title bar's sign-in code),
// "signdialog" (the sign-in activity dialog), "chatpanel" (bring the chat's
// tab forward), "history" (answered "history ROWS HEIGHT TEXT|TEXT|...": the
// rows the chat history holds, whether its height is the rows' height ("fit"
// or "misfit"), and the texts of the rows that lie wholly inside the visible
// part, in order, with "overlap" in front of a row that covers the one above),
// "lastrow" (answered "lastrow ROWS DROPPED LENGTH END": the rows the history
// holds, those it let go, and the length and last 8 characters of the last
// row's text).
// Data area output: "view CODE" (the data area shows that view), "page FILE
// PAGE" (another client turned the board's page), "url ADDRESS" (the web view
// loaded it). Input: "view CODE" (click that tab), "page FILE PAGE" (show a board page),
// "web ADDRESS" (share a web page), "sync MODE" (room video sync mode),
// "desk" (share the desktop), "media PATH" (share a media file).
// Video area: "watch USER VIDEO" (open that video), "roomlayout LAYOUT" (the
// room's window layout, as a chairman sets it), "layout CODE" (a layout
// button), "camera USER VIDEO ACTION" (the camera bar of that tile),
// "allowcamera 0|1" (the own camera may be moved by others).
// The whiteboard's commands and lines: meetingclientboard.h; the documents':
// meetingclientdocs.h; the caption and settings commands:
// MeetingClientCommands.h; the checks on a real X display:
// meetingclientscreen.h; for the board's bars, meetingclientbars.h; where
// the windows are, for the X server's view: meetingclientplacement.h; the
// whole scene for a test that clicks through the X server:
// meetingclientscene.h; what a walk from outside can click:
// meetingclientwalk.h (addresses handed to the desktop are reported as
// "openurl ADDRESS", never opened).
// --program-dir takes the engine, the theme, the language files and
// settings.ini from DIR instead of the build's program folder.

#include <QDir>
#include <QKeyEvent>
#include <QLibrary>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "AppAccessors.h"
#include "MeetingClientCommands.h"
#include "MeetingClientRoom.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "Utilities.h"
#include "collab/ChatWidget.h"
#include "collab/HistoryMessage.h"
#include "collab/HistoryWidget.h"
#include "collab/TextTipWidget.h"
#include "collab/TranslateWidget.h"
#include "collab/chatMenuBar.h"
#include "collab/moderatorCtlWidget.h"
#include "collab/userlistwidget.h"
#include "gui/LanguageLoader.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/menuArea.h"
#include "meeting/ShareWebWidget.h"
#include "meeting/TitleWidget.h"
#include "meeting/applyChairmanWidget.h"
#include "meeting/dataareawidget.h"
#include "platform/WebBrowser.h"
#include "tlui/tlbutton.h"
#include "tlui/tllineedit.h"
#include "tlui/tlscrollarea.h"
#include "tlui/themeloader.h"
#include "video/VideoBtnWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"
#include "meetingclientbars.h"
#include "meetingclientboard.h"
#include "meetingclientdocs.h"
#include "meetingclientscene.h"
#include "meetingclientplacement.h"
#include "meetingclientscreen.h"
#include "meetingclienttitle.h"
#include "meetingclientwalk.h"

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
    } else if (command == QLatin1String("desk")) {
        window->startAppShare();
    } else if (command == QLatin1String("media")) {
        window->startMediaShare(argument);
    }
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

void reportHistory(ChatWidget* chat)
{
    HistoryWidget* history = chat->history();
    history->layoutNow();
    const QRect visible(-history->pos(), chat->scrollArea()->viewport()->size());
    QStringList shown;
    int bottom = 0;
    for (QWidget* row : history->rows()) {
        const QRect place = row->geometry();
        const bool overlap = place.top() < bottom;
        bottom = qMax(bottom, place.bottom() + 1);
        if (!visible.contains(place) || place.isEmpty())
            continue;
        auto* message = qobject_cast<HistoryMessage*>(row);
        auto* tip = qobject_cast<TextTipWidget*>(row);
        const QString text = message ? message->text() : tip ? tip->text() : QString();
        shown << (overlap ? QStringLiteral("overlap ") : QString()) + text;
    }
    say(QStringLiteral("history %1 %2 %3")
            .arg(history->rowCount())
            .arg(history->height() == history->contentHeight() ? QStringLiteral("fit") : QStringLiteral("misfit"))
            .arg(shown.join(QLatin1Char('|'))));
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
    if (command == QLatin1String("watch")) {
        emit window->signal_controlVideo(a, b, true);
    } else if (command == QLatin1String("roomlayout")) {
        session->SetLayoutMode(a);
        window->slotOnLayoutChange(a);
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
    } else {
        return false;
    }
    return true;
}

void runCommand(IxoMeeting* window, MeetingClientBoard& board, MeetingClientCommands& commands,
                MeetingClientDocuments& documents, const QString& line)
{
    if (line == QLatin1String("leave")) {
        if (getMeetingSession())
            getMeetingSession()->LeaveMeeting();
    } else if (line.startsWith(QLatin1String("chat "))) {
        sendChat(window, line.section(QLatin1Char(' '), 1, 1).toInt(), line.section(QLatin1Char(' '), 2));
    } else if (line.startsWith(QLatin1String("rawchat ")) && getMeetingSession()) {
        // What a modified client sends: past the input box and its limit.
        const int length = line.section(QLatin1Char(' '), 2, 2).toInt();
        const QByteArray text = QString(line.section(QLatin1Char(' '), 3)).repeated(length).toUtf8();
        TLVariant extra(0);
        getMeetingSession()->SendTextMsg(line.section(QLatin1Char(' '), 1, 1).toInt(), text.constData(), &extra,
                                         QString());
    } else if (line == QLatin1String("chatpanel")) {
        window->getMenuArea()->onChat(0);
    } else if (line == QLatin1String("history")) {
        reportHistory(window->getMenuArea()->getChatWidget());
    } else if (line == QLatin1String("lastrow")) {
        HistoryWidget* history = window->getMenuArea()->getChatWidget()->history();
        auto* message = qobject_cast<HistoryMessage*>(history->rowWidget(history->rowCount() - 1));
        const QString text = message ? message->text() : QString();
        say(QStringLiteral("lastrow %1 %2 %3 %4")
                .arg(history->rowCount())
                .arg(history->droppedRows())
                .arg(text.size())
                .arg(text.right(8)));
    } else if (line == QLatin1String("rows")) {
        say(QStringLiteral("rows ") + window->getMenuArea()->getUserListWidget()->rowKeys().join(QLatin1Char(' ')));
    } else if (line.startsWith(QLatin1String("translate "))) {
        translate(window, line.mid(10));
    } else if (line.startsWith(QLatin1String("chair ")) && getMeetingSession()) {
        getMeetingSession()->ChangeChairman(line.mid(6).trimmed().toInt());
    } else if (titleCommand(window, line, say) || screenCommand(window, line, say)
               || barsCommand(window, line, say) || placementCommand(window, line, say)
               || sceneCommand(window, line, say) || walkCommand(line, say)) {
    } else if (line == QLatin1String("moderatorbutton")) {
        window->getMenuArea()->moderatorCtlClicked();
    } else if (line.startsWith(QLatin1String("applychair "))) {
        // Through the pop-up, as a user would: open it, type, send.
        menuArea* side = window->getMenuArea();
        if (!side->chairmanPopup() || side->chairmanPopup()->isHidden())
            side->moderatorCtlClicked();
        if (applyChairmanWidget* popup = side->chairmanPopup()) {
            popup->passwordField()->setText(line.mid(11));
            popup->onSend();
        }
    } else if (line == QLatin1String("moderatorpanel")) {
        say(QStringLiteral("moderatorpanel %1").arg(window->getMenuArea()->getModeratorCtlWidget()->isVisible()));
    } else if (line == QLatin1String("ctrlcode")) {
        window->getMenuArea()->getModeratorCtlWidget()->OnClickCtrlCode();
    } else if (line == QLatin1String("signcode")) {
        window->getTitleWidget()->onBtnClickSign(false);
    } else if (line == QLatin1String("signdialog")) {
        window->getMenuArea()->getModeratorCtlWidget()->OnClickSignCode();
    } else if (!commands.run(line) && !videoCommand(window, line) && !board.command(line)
               && !documents.command(line)) {
        dataAreaCommand(window, line);
    }
}

// A temporary folder with links to the program folder's own files, so that
// what a client writes beside itself (settings, log, downloads and their
// record, caches) stays in the test's folder.
QString linkedProgramFolder(QTemporaryDir& folder)
{
    const QDir program(QStringLiteral(TALVO_PROGRAM_DIR));
    for (const char* name : {"libproxy.so", "libtlutils.so", "libDigitNoteController.so", "skins.db", "language"}) {
        if (program.exists(QLatin1String(name)))
            QFile::link(program.filePath(QLatin1String(name)), folder.filePath(QLatin1String(name)));
    }
    return folder.path() + QLatin1Char('/');
}

// "GROUP/KEY=VALUE" into the client's own settings.ini.
void writeSetting(const QString& assignment)
{
    const QString path = assignment.section(QLatin1Char('='), 0, 0);
    Utilities::SetConfigValue(path.section(QLatin1Char('/'), 0, 0), path.section(QLatin1Char('/'), 1),
                              assignment.section(QLatin1Char('='), 1));
}

void reportWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        say(QStringLiteral("warning ") + text);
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
    QTemporaryDir ownFolder;
    appDirPath = programDir.isEmpty() ? linkedProgramFolder(ownFolder) : programDir + QLatin1Char('/');
    Application app(argc, argv);
    for (int i = 2; i < argc; ++i)
        if (qstrcmp(argv[i], "--report-warnings") == 0)
            qInstallMessageHandler(reportWarning);
    const QString language = option(argc, argv, "--language");
    loadLanguage(language.isEmpty() ? QStringLiteral("language_EN.ini") : language, appDirPath);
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
    CClient* client = getClient();
    app.setClient(client);
    for (int i = 2; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--setting") == 0)
            writeSetting(QString::fromUtf8(argv[i + 1]));
    for (int i = 2; i < argc; ++i)
        if (qstrcmp(argv[i], "--multi-stream") == 0)
            setMultiStreamEnabled(true);
        else if (qstrcmp(argv[i], "--edition-01") == 0)
            setVersionType01(true);
    IxoMeeting::setApplicationExit([](int code) {
        say(QStringLiteral("end %1").arg(code));
        QCoreApplication::exit(code);
    });
    countXErrors();
    reportOpenedAddresses(say);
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
    const int chatProgress = option(argc, argv, "--chat-progress").toInt();
    if (chatProgress > 0) {
        auto reported = std::make_shared<int>(0);
        HistoryWidget* history = window->getMenuArea()->getChatWidget()->history();
        // Counted from the first message, those the history let go included.
        QObject::connect(history, &HistoryWidget::rowsLaidOut,
                         [chatProgress, reported, history](int laidOut) {
                             const int rows = laidOut + history->droppedRows();
                             if (rows / chatProgress == *reported / chatProgress)
                                 return;
                             *reported = rows;
                             say(QStringLiteral("chatshown %1").arg(rows));
                         });
    }
    QObject::connect(window->getMenuArea()->getChatWidget(), &ChatWidget::unReadCountChange,
                     [](int count) { say(QStringLiteral("unread %1").arg(count)); });
    QObject::connect(window, &IxoMeeting::sig_OnPresentComplete, [takeShot] {
        say(QStringLiteral("present"));
        takeShot();
    });

    reportDataArea(window);

    dataareawidget* area = window->getDataAreaWidget();
    MeetingClientBoard board(say, area->getWhiteBroad(), area);
    MeetingClientDocuments documents(say, window);
    MeetingClientCommands::Engine hooks;
    hooks.client = client;
    hooks.callLog = reinterpret_cast<int (*)(CClient*, char*, int)>(engine.resolve("ProxyCallLog"));
    hooks.clearCallLog = reinterpret_cast<void (*)(CClient*)>(engine.resolve("ProxyClearCallLog"));
    MeetingClientCommands commands(hooks, say);
    MeetingClientRoom room(window, say);
    // After the area's own connection: the area has applied the layout.
    QObject::connect(window, &IxoMeeting::sig_onVideoLayout, [window] {
        say(QStringLiteral("videolayout %1").arg(window->getVideoAreaWidget()->getVideoLayoutMode()));
    });
    QObject::connect(window, &IxoMeeting::signal_controlVideo, [window](int user, int video, bool open) {
        if (open && window->getVideoAreaWidget()->getVideoWidget(user, video))
            say(QStringLiteral("tile %1 %2").arg(user).arg(video));
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&input, &pending, window, &board, &commands, &room, &documents] {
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
            if (!room.run(line))
                runCommand(window, board, commands, documents, line);
        }
    });
    return app.exec();
}
