/*
 * Connects a RemotePage over a real WebSocket to a WebSocketManger on loopback and looks at what
 * its commands do to a meeting. start() joins the meeting and then opens the server, page()
 * connects with the current token, and ask() sends a frame and returns the reply. A success reply
 * means only that the command was understood: one refused for lack of rights gets it too, so the
 * tests also look at the engine's calls, the widgets and the status. They note the number of calls
 * or messages before acting and examine only what follows.
 */
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "AppAccessors.h"
#include "AudioDevice.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "RemotePage.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "collab/QRCodeWidget.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/HideActionWidget.h"
#include "meeting/IxoMeeting.h"
#include "network/QRCodeGenerator.h"
#include "network/RemoteCommand.h"
#include "network/RemoteCtrlTransit.h"
#include "network/WebSocketManger.h"
#include "video/VideoBtnWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"
#include "WebApiTestSupport.h"

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// An error carries v of -1 whichever command caused it.
QJsonObject errorReply(const QString& text)
{
    return QJsonObject{{"t", 1}, {"v", -1}, {"p", QJsonArray{1, text}}};
}

// The result array is empty for commands that return nothing; only command 0 fills it.
QJsonObject successReply(int code)
{
    return QJsonObject{{"t", 1}, {"v", code}, {"p", QJsonArray{0, QJsonArray()}}};
}

TLVariant camera(int index, bool enabled, const char* name, bool isDefault = false)
{
    // The index is the camera's own number and need not equal its place in the array.
    TLVariant record(TLVariantType_Object);
    record[UserProp::CameraIndex] = index;
    record[UserProp::CameraEnable] = enabled;
    record[UserProp::CameraName] = TLString(name, int(strlen(name)));
    record[UserProp::DefaultCamera] = isDefault;
    return record;
}

} // namespace

// The remote control end to end: a page's WebSocket on loopback, the server,
// the commands on a real meeting window over the scripted engine.
class TestRemoteControl : public QObject
{
    Q_OBJECT

private:
    // Declared before the server and so destroyed after it: the server is gone before the meeting
    // it serves.
    MeetingFixture f;
    std::unique_ptr<WebSocketManger> server;

    // The server is started on port 0, so the system picks the port and it has to be read back.
    quint16 socketPort() const { return server->socketPort(kLoopback); }
    // Names the page port, not the socket port; the server checks the origin against it.
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server->pagePort(kLoopback)); }
    QUrl pageUrl(const QString& token) const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(socketPort()).arg(token));
    }

    // The window joins as user 1, chairman or not; then the server opens.
    void start(int role = 1)
    {
        // The fixture is reset first, so no call or user of an earlier row remains.
        f.reset();
        f.open();
        f.connect(1, role);
        f.completePresence();
        // cleanup() has already dropped the old server; otherwise reset() would build the new one
        // while the old still existed.
        server.reset(new WebSocketManger());
        // Port 0 for page and socket alike, so the tests do not need 8116 and 8118 to be free.
        server->setPagePort(0);
        server->startServer(0);
        QVERIFY(server->openAddresses({kLoopback}));
    }

    std::unique_ptr<RemotePage> page()
    {
        // Gives null when the server turns the page away, so callers check the result before using
        // it.
        auto p = std::make_unique<RemotePage>(origin());
        if (!p->open(pageUrl(server->token())))
            return nullptr;
        return p;
    }

    // What the commands did to the meeting: the engine's calls that change
    // something (the "Get..." reads left out).
    QStringList effects(int from = 0) const
    {
        QStringList out;
        // from counts all calls, reads included, so callers pass calls.size() and not the length
        // of an earlier effects().
        for (int i = from; i < f.engine->calls.size(); ++i) {
            if (!f.engine->calls.at(i).startsWith(QLatin1String("Get")))
                out << f.engine->calls.at(i);
        }
        return out;
    }

    moderatorCtlWidget* panel() const { return f.window->getMenuArea()->getModeratorCtlWidget(); }

private slots:
    void cleanup()
    {
        // Runs after every row, also a failed one. The flag is global and would otherwise carry
        // over from changeChairman().
        server.reset();
        launchParams().isinstmeeting = false;
    }

    // --- protocol ---------------------------------------------------------

    void protocol_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("replyCode"); // -2: no reply at all
        QTest::addColumn<QString>("error");

        // -1 stands for an error reply, 0 for the status and a higher code for a plain success.
        QTest::newRow("not json") << "this is no json" << -1 << RemoteCommand::kErrorParse;
        QTest::newRow("code 19") << R"({"t":0,"v":19,"p":[]})" << -1 << RemoteCommand::kErrorUnknown;
        QTest::newRow("code -2") << R"({"t":0,"v":-2,"p":[]})" << -1 << RemoteCommand::kErrorUnknown;
        QTest::newRow("a reply") << R"({"t":1,"v":5,"p":[true]})" << -2 << QString();
        QTest::newRow("empty object") << "{}" << 0 << QString();
        QTest::newRow("array") << "[1,2]" << 0 << QString();
        QTest::newRow("fractional code") << R"({"t":0,"v":2.5})" << 0 << QString();
        QTest::newRow("integral double") << R"({"t":0,"v":3.0,"p":[1,false]})" << 3 << QString();
        // Without p the argument reads as false, so this hides the attendee list.
        QTest::newRow("no p") << R"({"t":0,"v":17})" << 17 << QString();
    }

    void protocol()
    {
        QFETCH(QString, frame);
        QFETCH(int, replyCode);
        QFETCH(QString, error);
        start();
        auto p = page();
        QVERIFY(p);
        // Where no reply is due the whole time is waited out, so it is kept short.
        const QJsonObject reply = p->ask(frame, replyCode == -2 ? 300 : 3000);
        if (replyCode == -2) {
            QVERIFY(reply.isEmpty());
            // The ignored frame had code 5 and true; had it run, the first switch would now be on.
            QList<bool> states;
            panel()->getStates(states);
            QVERIFY(!states.at(0));
        } else if (replyCode == -1) {
            QCOMPARE(reply, errorReply(error));
        } else if (replyCode == 0) {
            // The status is p's second element, an array that begins with user 1, the window's own
            // user.
            QCOMPARE(reply.value("v").toInt(), 0);
            QCOMPARE(reply.value("p").toArray().at(0).toInt(), 0);
            QCOMPARE(reply.value("p").toArray().at(1).toArray().at(0).toObject().value("id").toInt(), 1);
        } else {
            QCOMPARE(reply, successReply(replyCode));
        }
        if (replyCode == 17)
            QVERIFY(f.window->getHideActionWidget()->isUserListHidden()); // command 17 with false
        // Every reply is one frame of indented JSON.
        for (const QString& text : p->texts)
            QVERIFY(text.contains(QLatin1Char('\n')));
    }

    void secondPageReplacesTheFirst()
    {
        start();
        // Only one page is served at a time, and the newer one wins.
        auto first = page();
        QVERIFY(first);
        auto second = page();
        QVERIFY(second);
        QVERIFY(first->waitClosed());
        // 1000 is the normal WebSocket close, so the first page can tell this from a refusal,
        // which closes with 1008.
        QCOMPARE(int(first->socket().closeCode()), 1000);
        // The replaced page's late disconnect leaves the new one.
        QTest::qWait(50);
        QVERIFY(server->hasPeer());
        QCOMPARE(second->ask(R"({"v":0})").value("v").toInt(), 0);
        // Pushes are searched from this point on, so only the arrival of Bob can match.
        const int before = second->received.size();
        f.userIn(new MeetingUser(2, "Bob"));
        QCOMPARE(second->waitForPush(116, before).value("p").toArray().at(0).toObject().value("name").toString(),
                 QStringLiteral("Bob"));
        // The replaced page got no push, though it had been connected first.
        QCOMPARE(first->received.size(), 0);
    }

    void startingAgainWhileListeningKeepsEverything()
    {
        start();
        const QString token = server->token();
        const quint16 port = socketPort();
        // Keeping the token and port means that codes already on show still work.
        server->startServer(0);
        QCOMPARE(server->token(), token);
        QCOMPARE(socketPort(), port);
        QVERIFY(server->openAddresses({kLoopback}));
        QVERIFY(page());
    }

    void pageConnectingHidesTheControlCode()
    {
        start();
        // Without the encoder the window would stay hidden, and the check after connecting would
        // prove nothing.
        QRCodeGenerator::Initialize();
        QRCodeWidget* code = panel()->getQRCodeWidget();
        code->showAddresses({kLoopback});
        QVERIFY(code->isVisible());
        // The page is a temporary and leaves at once; its having connected is enough to hide the
        // code.
        QVERIFY(page());
        QVERIFY(code->isHidden());
    }

    void unservableAddressShowsAMessageNotACode()
    {
        start();
        QRCodeGenerator::Initialize();
        QRCodeWidget* code = panel()->getQRCodeWidget();
        // An address of no interface here: nothing can listen on it.
        const QString nowhere = QStringLiteral("192.0.2.1");
        code->showAddresses({nowhere});
        QVERIFY(!getWebSocketManager()->isServing(nowhere));
        QVERIFY(code->isVisible());
        // The window opens all the same, but with neither a link nor a picture.
        QVERIFY(code->currentText().isEmpty());
        QVERIFY(code->codeLabel().pixmap(Qt::ReturnByValue).isNull());
        // An empty text would make the next comparison pass for an empty label too.
        QVERIFY(!LngTexts::lng_moderatorctl_remoteunavailable.isEmpty());
        QCOMPARE(code->codeLabel().text(), LngTexts::lng_moderatorctl_remoteunavailable);
    }

    void stoppingKeepsTheConnectedPage()
    {
        start();
        auto p = page();
        QVERIFY(p);
        // Stopping ends listening but not the open connection.
        server->stopServer();
        QVERIFY(!server->isListening());
        QCOMPARE(p->ask(R"({"v":0})").value("v").toInt(), 0);
        // The token is not what fails here; nobody is listening any more.
        RemotePage late(origin());
        QVERIFY(!late.open(pageUrl(server->token())));
    }

    // --- hostile clients --------------------------------------------------

    void hostileClients_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("check"); // the refused check the log names
        // The first string picks the branch in hostileClients() and has to match it exactly. The
        // second is empty where the client is admitted and a limit stops it later, since no
        // refused check is logged then.
        const QList<QPair<const char*, const char*>> rows{
            {"no token", "(token)"}, {"wrong token of the right length", "(token)"},
            {"previous meeting's token", "(token)"}, {"no origin", "(origin)"}, {"foreign origin", "(origin)"},
            {"host evil.example", "(host)"}, {"host localhost", "(host)"}, {"frame over 64 KiB", ""},
            {"25 commands in a second", ""}, {"non-local peer", "(peer network)"}};
        for (const auto& row : rows)
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << QString::fromLatin1(row.second);
    }

    void hostileClients()
    {
        QFETCH(QString, attack);
        QFETCH(QString, check);
        start();
        // Bob gives the kick-out frame a real target, so obeying it would show among the engine's
        // calls.
        f.userIn(new MeetingUser(2, "Bob"));
        // Connected before the hostile client, to show that a refused one does not push it out.
        auto good = page();
        QVERIFY(good);
        LogCapture log;
        const int callsBefore = f.engine->calls.size();
        QString token = server->token();
        const QByteArray path = "/?token=" + token.toLatin1();
        const QByteArray host = "127.0.0.1:" + QByteArray::number(socketPort());
        const QByteArray ours = origin().toLatin1();
        const QString kick = QStringLiteral(R"({"t":0,"v":1,"p":[2]})");
        bool admittedAttacker = false;

        if (attack == "no token") {
            // A bad token is answered after the upgrade, with close code 1008 (policy violation).
            QCOMPARE(rawHandshake(socketPort(), "/", host, ours).closeCode, 1008);
        } else if (attack == "wrong token of the right length") {
            // Only the first character changes, so the length cannot give the difference away.
            token[0] = token.at(0) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
            QCOMPARE(rawHandshake(socketPort(), "/?token=" + token.toLatin1(), host, ours).closeCode, 1008);
        } else if (attack == "previous meeting's token") {
            // A restart makes a new token. The page already connected lives through it, as in
            // stoppingKeepsTheConnectedPage(), and is asked again at the end.
            server->stopServer();
            server->startServer(0);
            QVERIFY(server->openAddresses({kLoopback}));
            QVERIFY(server->token() != token);
            RemotePage old(origin());
            QVERIFY(!old.open(pageUrl(token)));
            QCOMPARE(int(old.socket().closeCode()), 1008);
        } else if (attack == "no origin") {
            // A bad origin fails earlier than a bad token: the upgrade itself is refused, so the
            // status is not 101.
            QVERIFY(rawHandshake(socketPort(), path, host, QByteArray()).status != 101);
        } else if (attack == "foreign origin") {
            QVERIFY(rawHandshake(socketPort(), path, host, "http://evil.example:8116").status != 101);
            RemotePage foreign(QStringLiteral("http://evil.example:8116"));
            QVERIFY(!foreign.open(pageUrl(token)));
        } else if (attack == "host evil.example") {
            // Token and origin are right here, so only the host can be the reason.
            QCOMPARE(rawHandshake(socketPort(), path, "evil.example:8118", ours).closeCode, 1008);
        } else if (attack == "host localhost") {
            QCOMPARE(rawHandshake(socketPort(), path, "localhost:" + QByteArray::number(socketPort()), ours).closeCode,
                     1008);
        } else if (attack == "frame over 64 KiB") {
            admittedAttacker = true;
            auto attacker = page();
            QVERIFY(attacker);
            // A kick-out padded with blanks to one byte over the limit.
            QString frame = kick;
            // Blanks after the opening brace keep the JSON valid, so nothing but the size can stop
            // the command.
            frame.insert(1, QString(WebSocketManger::kMaxFrameBytes + 1 - frame.size(), QLatin1Char(' ')));
            QCOMPARE(frame.toUtf8().size(), WebSocketManger::kMaxFrameBytes + 1);
            attacker->send(frame);
            QVERIFY(attacker->waitClosed());
            // 1009 is the WebSocket code for a message that is too big.
            QCOMPARE(int(attacker->socket().closeCode()), 1009);
        } else if (attack == "25 commands in a second") {
            admittedAttacker = true;
            auto attacker = page();
            QVERIFY(attacker);
            // Status requests use up the second's allowance of 20, so the five kick-outs after
            // them are over it.
            for (int i = 0; i < WebSocketManger::kCommandsPerSecond; ++i)
                attacker->send(QStringLiteral(R"({"t":0,"v":0})"));
            for (int i = 0; i < 5; ++i)
                attacker->send(kick);
            QVERIFY(QTest::qWaitFor([&] { return attacker->received.size() >= 25; }, 5000));
            // Replies keep the order of the commands: entries 0 to 19 are the statuses, 20 to 24
            // the refusals. The connection stays open.
            for (int i = 20; i < 25; ++i)
                QCOMPARE(attacker->received.at(i), errorReply(RemoteCommand::kErrorTooMany));
        } else if (attack == "non-local peer") {
            // Loopback counts as local, so the filter is replaced to make this client look like
            // one from elsewhere.
            server->setPeerFilter([](const QHostAddress&) { return false; });
            RemotePage outsider(origin());
            QVERIFY(!outsider.open(pageUrl(token)));
            QCOMPARE(int(outsider.socket().closeCode()), 1008);
            server->setPeerFilter(nullptr);
        }

        // Leaves time for a command still on its way to reach the engine before the calls are
        // compared.
        QTest::qWait(100);
        QCOMPARE(effects(callsBefore), QStringList());
        if (!check.isEmpty()) {
            const QStringList refusals = log.lines().filter(QStringLiteral("remote control"));
            QVERIFY2(!refusals.isEmpty() && refusals.first().contains(check), qPrintable(refusals.join('|')));
        }
        // Neither the current token nor the one that was tried may appear in the log; the two
        // differ in the rows with a wrong or an earlier token.
        for (const QString& line : log.lines())
            QVERIFY(!line.contains(server->token()) && !line.contains(token));
        if (admittedAttacker) {
            // The attacker was a page that paired; a page pairing after it
            // is served.
            auto next = page();
            QVERIFY(next);
            QCOMPARE(next->ask(R"({"v":0})").value("v").toInt(), 0);
        } else {
            QCOMPARE(good->ask(R"({"v":0})").value("v").toInt(), 0);
        }
    }

    // --- commands on the meeting -----------------------------------------

    void kickOut_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("kicked");
        // Users may remove themselves without the chair; removing others takes it.
        QTest::newRow("own id without the chair") << 0 << 1 << true;
        QTest::newRow("other without the chair") << 0 << 2 << false;
        QTest::newRow("other as chairman") << 1 << 2 << true;
        QTest::newRow("telephone participant") << 1 << 4 << false;
        QTest::newRow("unknown user") << 1 << 99 << false;
    }

    void kickOut()
    {
        QFETCH(int, role);
        QFETCH(int, target);
        QFETCH(bool, kicked);
        start(role);
        f.userIn(new MeetingUser(2, "Bob"));
        // The last argument makes this the telephone participant of the rows, whom even the
        // chairman cannot remove.
        f.userIn(new MeetingUser(4, "Phone", 0, 0, 4));
        auto p = page();
        QVERIFY(p);
        const int before = f.engine->calls.size();
        // The reply is a success in every row, also where nothing happens.
        QCOMPARE(p->ask(QStringLiteral(R"({"t":0,"v":1,"p":[%1]})").arg(target)), successReply(1));
        const QStringList done = effects(before);
        // The comma after the id keeps 1 from matching a call for 10 or 12.
        QCOMPARE(done.filter(QStringLiteral("ClientFunc_ChairmanKickOut,%1,").arg(target)).size(), kicked ? 1 : 0);
        if (!kicked)
            QCOMPARE(done, QStringList());
    }

    void changeChairman_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("instant");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("changed");
        QTest::newRow("attendee takes the chair") << 0 << false << 1 << false;
        QTest::newRow("attendee gives it to another") << 0 << false << 2 << false;
        // In an instant meeting an attendee may take the chair without being given it.
        QTest::newRow("attendee of an instant meeting") << 0 << true << 1 << true;
        QTest::newRow("chairman passes it on") << 1 << false << 2 << true;
    }

    void changeChairman()
    {
        QFETCH(int, role);
        QFETCH(bool, instant);
        QFETCH(int, target);
        QFETCH(bool, changed);
        start(role);
        // Set after the window has joined, so the command has to read the flag when it runs.
        launchParams().isinstmeeting = instant;
        f.userIn(new MeetingUser(2, "Bob"));
        auto p = page();
        QVERIFY(p);
        const int before = f.engine->calls.size();
        QCOMPARE(p->ask(QStringLiteral(R"({"t":0,"v":2,"p":[%1]})").arg(target)), successReply(2));
        QCOMPARE(effects(before).filter(QStringLiteral("ChairmanChange")).size(), changed ? 1 : 0);
    }

    void speakAndControlRequests()
    {
        start(0);
        f.userIn(new MeetingUser(2, "Bob"));
        auto p = page();
        QVERIFY(p);
        int before = f.engine->calls.size();
        // User 1 is the window's own user, who may ask to speak without the chair.
        p->ask(R"({"v":4,"p":[1,true]})");
        QCOMPARE(effects(before).filter(QStringLiteral("PubMsg(RequestSpeak,-1,1,")).size(), 1);
        before = f.engine->calls.size();
        // The same requests for user 2 are dropped: only the chairman may make them for others.
        p->ask(R"({"v":3,"p":[2,true]})");
        p->ask(R"({"v":4,"p":[2,true]})");
        QCOMPARE(effects(before), QStringList());
        before = f.engine->calls.size();
        // false withdraws the request by deleting the message that true had published.
        p->ask(R"({"v":4,"p":[1,false]})");
        QCOMPARE(effects(before).filter(QStringLiteral("DelMsg(RequestSpeak,-1,1,")).size(), 1);
    }

    void moderatorSwitchesNeedTheChair()
    {
        start(0);
        auto p = page();
        QVERIFY(p);
        // Acknowledged but without effect: the first of the six switches stays off.
        QCOMPARE(p->ask(R"({"v":5,"p":[true]})"), successReply(5));
        QList<bool> states;
        panel()->getStates(states);
        QCOMPARE(states, (QList<bool>{false, true, true, false, false, false}));
    }

    void moderatorSwitchesAsChairman()
    {
        start(1);
        auto p = page();
        QVERIFY(p);
        int from = p->received.size();
        // Codes 5 to 10 are the six switches in the order of getStates(). 6 and 7 are on at the
        // start and get false, the others true, so every command asks for a change.
        for (int code = 5; code <= 10; ++code)
            QCOMPARE(p->ask(QStringLiteral(R"({"v":%1,"p":[%2]})").arg(code).arg(code == 6 || code == 7 ? "false" : "true")),
                     successReply(code));
        QList<bool> states;
        panel()->getStates(states);
        // As clicks would: manual sync turns global sync off.
        QCOMPARE(states, (QList<bool>{true, false, false, true, false, true}));
        const QJsonArray state = p->waitForPush(119, from).value("p").toArray();
        QVERIFY(!state.isEmpty());
        // After the user entries: list shown, layout, the six flags.
        const QJsonArray status = p->status();
        // Eleven values follow the user entries. Counted from here, 0 is the list flag, 1 the
        // layout and 2 to 7 the switches, so 2, 3 and 7 belong to codes 5, 6 and 10.
        const int at = status.size() - 11;
        QCOMPARE(status.at(at + 2).toBool(), true);
        QCOMPARE(status.at(at + 3).toBool(), false);
        QCOMPARE(status.at(at + 7).toBool(), true);
    }

    void attendeeListCommand()
    {
        start();
        auto p = page();
        QVERIFY(p);
        p->ask(R"({"v":17,"p":[false]})");
        QVERIFY(f.window->getHideActionWidget()->isUserListHidden());
        const QJsonArray status = p->status();
        int at = 0;
        // The user entries are objects and come first, so the first value that is not one is the
        // list flag.
        while (status.at(at).isObject())
            ++at;
        QVERIFY(status.at(at).isBool());
        QCOMPARE(status.at(at).toBool(), false);
        p->ask(R"({"v":17,"p":[true]})");
        QVERIFY(!f.window->getHideActionWidget()->isUserListHidden());
    }

    void layoutCommands()
    {
        start();
        auto p = page();
        QVERIFY(p);
        const int from = p->received.size();
        // The page numbers layouts differently from the window: its 1 is layout 3 here, its 0 is
        // 1, and its 4 is 2.
        QCOMPARE(p->ask(R"({"v":18,"p":[1]})"), successReply(18));
        QCOMPARE(f.window->getLayout(), 3);
        const QJsonObject push = p->waitForPush(119, from);
        // The push speaks the page's numbering, so it carries 1 and not 3.
        QCOMPARE(push.value("p").toArray().at(1).toInt(), 1);
        p->ask(R"({"v":18,"p":[0]})");
        QCOMPARE(f.window->getLayout(), 1);
        p->ask(R"({"v":18,"p":[4]})");
        QCOMPARE(f.window->getLayout(), 2);
        // Window layout 2 does not say which video arrangement is meant; the button widget keeps
        // the page's 4.
        QCOMPARE(f.window->getVideoAreaWidget()->getVideoBtnWidget()->getCurrentLayout(), 4);
        const QJsonArray status = p->status();
        QCOMPARE(status.at(status.size() - 10).toInt(), 4); // after the user entries and the list flag
    }

    void videoCommands()
    {
        start(1);
        TLVariant cameras(TLVariantType_Array);
        cameras[0u] = camera(0, true, "Front", true);
        cameras[1u] = camera(1, true, "Side");
        f.userIn(new MeetingUser(2, "Bob"));
        // Set after Bob has joined, because getUserById() has to find him.
        getUserById(2)->SetProperty(UserProp::MultiCamera, cameras);
        f.window->OnLayoutChange(2);
        videoareawidget* area = f.window->getVideoAreaWidget();
        auto p = page();
        QVERIFY(p);

        // -1 is the user's default camera.
        QCOMPARE(p->ask(R"({"v":12,"p":[2,-1,true]})"), successReply(12));
        // Found under camera 0, the one marked as default, so -1 was resolved before the tile was
        // made.
        uservideowidget* tile = area->getVideoWidget(2, 0);
        QVERIFY(tile);
        QCOMPARE(p->ask(R"({"v":16,"p":[2,-1]})"), successReply(16));
        QVERIFY(tile->isManualSync());
        // Entry 0 is the window's own user, so Bob is entry 1.
        const QJsonObject bob = p->status().at(1).toObject();
        const QJsonObject front = bob.value("video").toArray().at(0).toObject();
        QCOMPARE(front.value("status").toBool(), true);
        QCOMPARE(front.value("desk").toBool(), true);
        // Camera 1 is listed because it is enabled, but has no tile and so is not on.
        QCOMPARE(bob.value("video").toArray().at(1).toObject().value("status").toBool(), false);

        // The commands act through the tile's own signals, as its buttons would, so the spies
        // count them.
        QSignalSpy fullScreen(tile, &uservideowidget::sig_fullScreen);
        p->ask(R"({"v":13,"p":[2,-1]})");
        QCOMPARE(fullScreen.size(), 1);
        p->ask(R"({"v":13,"p":[2,1]})"); // no tile shows camera 1
        QCOMPARE(fullScreen.size(), 1);
        QSignalSpy mainVideo(tile, &uservideowidget::sig_changeMainVideo);
        p->ask(R"({"v":11,"p":[2,0]})");
        QCOMPARE(mainVideo.size(), 1);

        QCOMPARE(p->ask(R"({"v":12,"p":[2,-1,false]})"), successReply(12));
        QVERIFY(!area->getVideoWidget(2, 0));
    }

    void videoCommandsOnOthersNeedTheChair()
    {
        start(0);
        f.userIn(new MeetingUser(2, "Bob"));
        f.window->OnLayoutChange(2);
        // Opened through the window's signal, because the attendee's own command for it would be
        // refused.
        emit f.window->signal_controlVideo(2, 0, true);
        uservideowidget* tile = f.window->getVideoAreaWidget()->getVideoWidget(2, 0);
        QVERIFY(tile);
        auto p = page();
        QVERIFY(p);
        QSignalSpy fullScreen(tile, &uservideowidget::sig_fullScreen);
        // Each of these would change Bob's tile if it ran; the last names user 3, who has not
        // joined.
        p->ask(R"({"v":16,"p":[2,0]})");
        p->ask(R"({"v":13,"p":[2,0]})");
        p->ask(R"({"v":12,"p":[2,0,false]})");
        p->ask(R"({"v":12,"p":[3,0,true]})");
        QVERIFY(!tile->isManualSync());
        QCOMPARE(fullScreen.size(), 0);
        // The same pointer as before: the tile was neither closed nor replaced.
        QCOMPARE(f.window->getVideoAreaWidget()->getVideoWidget(2, 0), tile);
    }

    void captionTextArrivesIntact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QString::fromUtf8("会议字幕");
        QTest::newRow("escaped") << QStringLiteral("\\u4f1a\\u8bae\\u5b57\\u5e55");
    }

    void captionTextArrivesIntact()
    {
        QFETCH(QString, text);
        start(0); // captions need no rights
        auto p = page();
        QVERIFY(p);
        const int before = f.engine->calls.size();
        const QString frame = QStringLiteral(R"({"t":0,"v":14,"p":[-1,0,1,false,true,false,false,24,255,"Sans","%1",true,0,0]})")
                                  .arg(text);
        QCOMPARE(p->ask(frame), successReply(14));
        // One banner in all, with the decoded text whichever way it was written.
        const QStringList published = effects(before).filter(QStringLiteral("PubMsg(AddBanner"));
        QCOMPARE(published.size(), 1);
        QVERIFY2(published.first().contains(QString::fromUtf8("会议字幕")), qPrintable(published.first()));
    }

    void volume_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no audio device") << false << false;
        // A missing device and a refusing one end in the same error reply.
        QTest::newRow("device refuses") << true << true;
        QTest::newRow("volume set") << true << false;
    }

    void volume()
    {
        QFETCH(bool, device);
        QFETCH(bool, fails);
        start();
        // The engine gets a bare pointer to this local object, so it is cleared again at the end
        // of the test.
        FakeAudioDevice audio;
        audio.failSetting = fails;
        f.engine->audioDevice = device ? &audio : nullptr;
        auto p = page();
        QVERIFY(p);
        const QJsonObject reply = p->ask(R"({"v":15,"p":[200]})");
        if (!device || fails) {
            QCOMPARE(reply, errorReply(RemoteCommand::kErrorVolume));
        } else {
            QCOMPARE(reply, successReply(15));
            QCOMPARE(audio.volume, 200);
            const QJsonArray status = p->status();
            // The status ends with volume, start time and end time, so the volume is third from
            // the end.
            QCOMPARE(status.at(status.size() - 3).toInt(), 200);
        }
        f.engine->audioDevice = nullptr;
    }

    void statusDescribesTheMeeting()
    {
        start();
        // Quotes, angle brackets and Chinese characters have to come through the JSON unchanged.
        auto* bob = new MeetingUser(2, "Bob \"<b>\" 会议", 0, 0, 1, true);
        f.userIn(bob);
        TLVariant cameras(TLVariantType_Array);
        cameras[0u] = camera(0, true, "Front", true);
        // A disabled camera is left out, so three cameras give two entries. They keep their own
        // indexes 0 and 2 and are not renumbered.
        cameras[1u] = camera(1, false, "Off");
        cameras[2u] = camera(2, true, "Back");
        getUserById(2)->SetProperty(UserProp::MultiCamera, cameras);
        f.userIn(new MeetingUser(3, "Carol"));
        // Carol is still in the list but cannot be looked up, so the status skips her: two entries
        // and the eleven values.
        f.engine->users.remove(3); // listed, but gone from the engine
        auto p = page();
        QVERIFY(p);
        const QJsonArray status = p->status();
        QCOMPARE(status.size(), 2 + 11);
        QCOMPARE(status.at(0).toObject().value("id").toInt(), 1);
        const QJsonObject entry = status.at(1).toObject();
        QCOMPARE(entry.value("name").toString(), QString::fromUtf8("Bob \"<b>\" 会议"));
        const QJsonArray videos = entry.value("video").toArray();
        QCOMPARE(videos.size(), 2);
        QCOMPARE(videos.at(0).toObject().value("index").toInt(), 0);
        QCOMPARE(videos.at(0).toObject().value("default").toBool(), true);
        QCOMPARE(videos.at(1).toObject().value("index").toInt(), 2);
        QCOMPARE(videos.at(1).toObject().value("name").toString(), QStringLiteral("Back"));
        QCOMPARE(status.at(2).toBool(), true);  // attendee list shown
        // Entries 0 and 1 are users, so the tenth and eleventh of the fixed values sit at 11 and
        // 12.
        QCOMPARE(status.at(11).toInt(), getStartTime());
        QCOMPARE(status.at(12).toInt(), getEndTime());
    }

    void statusWithoutMainWindowIsEmpty()
    {
        start();
        auto p = page();
        QVERIFY(p);
        // The server outlives the window, so commands can still arrive when there is no meeting to
        // act on.
        delete f.window.data();
        QCOMPARE(p->ask(R"({"v":0})"), (QJsonObject{{"t", 1}, {"v", 0}, {"p", QJsonArray{0, QJsonArray()}}}));
        // The command is acknowledged although nobody is left to carry it out.
        QCOMPARE(p->ask(R"({"v":1,"p":[1]})"), successReply(1));
    }

    void pushesFollowTheMeeting()
    {
        start();
        auto p = page();
        QVERIFY(p);
        // Read anew before each step, so a push from an earlier step cannot match.
        int from = p->received.size();
        f.userIn(new MeetingUser(2, "Bob"));
        QCOMPARE(p->waitForPush(116, from).value("p").toArray().at(0).toObject().value("id").toInt(), 2);
        from = p->received.size();
        // An update sends the user's whole entry again, as joining does.
        emit f.window->peerUpdated(2, 0, false);
        QCOMPARE(p->waitForPush(117, from).value("p").toArray().at(0).toObject().value("id").toInt(), 2);
        from = p->received.size();
        f.userOut(2);
        // Leaving sends the bare id, since there is no user left to describe.
        QCOMPARE(p->waitForPush(101, from).value("p").toArray(), QJsonArray{2});
    }

    void userGoneBeforeTheQueuedUserInPushesNothing()
    {
        start();
        auto p = page();
        QVERIFY(p);
        const int from = p->received.size();
        // The push is built later, when the user is looked up by id; finding none, it has to be
        // dropped and not sent half empty.
        emit f.window->sig_OnUserIn(77); // nobody of that id exists
        QTest::qWait(100);
        QVERIFY(p->waitForPush(116, from, 200).isEmpty());
    }

    void commandsOfTheQueuedPushesWithoutPage()
    {
        // Unlike most tests here, this one never calls page().
        start();
        // Nothing connected: pushes and replies are dropped.
        QVERIFY(!server->sendMessage(QStringLiteral("{}")));
        f.userIn(new MeetingUser(2, "Bob"));
        // Lets the queued push for Bob run while no page is there to receive it.
        QTest::qWait(50);
    }

};

TALVO_MEETING_TEST_MAIN(TestRemoteControl)

#include "tst_remotecontrol.moc"
