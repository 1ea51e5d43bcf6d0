/*
 * Drives the meeting window through a fixture whose engine and web API record requests instead of
 * using a network, and checks what the window shows, emits and asks for. A case usually opens the
 * window, reports a connect result, completes the first user list and then feeds in engine events,
 * room messages, client functions or web answers. The outcome is read from the engine's calls,
 * kept as text in the order they were made, from signal spies and from the text of the mask over
 * the window. Launch parameters, edition and switches are global and must be set before the step
 * that reads them; the fixture is reset before each case.
 */
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "CUserMgrEx.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MaskWidget.h"
#include "meeting/RenameDlg.h"
#include "meeting/dataareawidget.h"
#include "network/WebSocketManger.h"
#include "platform/CompanionWindow.h"
#include "video/BannerMgr.h"

namespace {

// Builds the parameter object of a room message or client function. When a name is given twice,
// the later value wins.
TLVariant object(std::initializer_list<std::pair<const char*, TLVariant>> members)
{
    // The type is given outright, so an empty list still yields an object rather than an empty
    // value.
    TLVariant value(TLVariantType_Object);
    for (const auto& member : members)
        value[member.first] = member.second;
    return value;
}

// Wraps a C string as a text value; the length is in bytes and ends at the first zero byte.
TLVariant text(const char* s)
{
    return TLVariant(TLString(s, int(strlen(s))));
}

// Opens links instead of the desktop's browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by its name through setUrlHandler(), so it has to remain a slot that takes one QUrl.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class TestIxoMeeting : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;

    // Calls are recorded as the name followed by the arguments in brackets, so a prefix can pin
    // the first arguments too, such as "PubMsg(StartAppShare". The matches keep the order in which
    // they were made.
    QStringList callsStartingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : f.engine->calls)
            if (call.startsWith(prefix))
                found << call;
        return found;
    }

    QString maskText() const { return f.window->getMaskWidget()->statusText(); }

    // Connected with 39 others who all have a camera, the presence not yet complete.
    void joinFullRoom()
    {
        f.open();
        f.connect(1, 0, features({23}));
        // Ids 2 to 40 are added, which with the own user 1 makes 40 people, more than the video
        // area is expected to hold.
        for (int id = 2; id <= 40; ++id)
            f.userIn(new MeetingUser(id, "Guest"));
    }

    // A joined window with the own user 1 (chairman when role is 1) and the
    // initial user list complete.
    void joined(int role = 0, const QString& featureText = QString(), int meetingType = 0)
    {
        f.open();
        f.connect(1, role, featureText, meetingType);
        f.completePresence();
        // The calls made while joining are dropped, so a case sees just what it causes itself.
        f.engine->calls.clear();
    }

private slots:
    void init() { f.reset(); }

    // --- construction, joining and connect results ---------------------

    void constructionJoinsWithTheLaunchArguments()
    {
        // These are set before open(), because the window sends its join request as soon as it is
        // built.
        launchParams().headurl = QStringLiteral("http://pics/a.png");
        launchParams().hideme = true;
        launchParams().usertype = QStringLiteral("1");
        f.open();
        const QStringList joins = callsStartingWith(QStringLiteral("JoinMeeting"));
        QCOMPARE(joins.size(), 1);
        // The fields are host, port, name, meeting id, password, the user's outside id and the
        // user type, which is the 1 set above.
        QVERIFY2(joins[0].startsWith(QStringLiteral("JoinMeeting(127.0.0.1,8080,Alice,123456,secret,100,1,")),
                 qPrintable(joins[0]));
        QVERIFY(joins[0].contains(QStringLiteral("\"m_HideSelf\":true")));
        QVERIFY(joins[0].contains(QStringLiteral("\"m_MutliCameraEnable\":false")));
        // The options travel as JSON whose writer puts a backslash before each slash, so the
        // expected text has them as well.
        QVERIFY2(joins[0].contains(QStringLiteral("\"m_headurl\":\"http:\\/\\/pics\\/a.png\"")), qPrintable(joins[0]));
        QCOMPARE(maskText(), LngTexts::lng_connect_connecting);
        QVERIFY(f.window->getMaskWidget()->isVisible());
        QCOMPARE(f.window->windowTitle(),
                 QString(LngTexts::lng_mainwidget_titleandmeetingid).replace(QLatin1String("%1"), "123456"));
    }

    void editionLayoutAndClassOverText()
    {
        // The edition decides how the window is put together, so it must be chosen before the
        // window is opened.
        setVersionType01(true);
        launchParams().usertype = QStringLiteral("1");
        f.open();
        QVERIFY(f.window->getAVControlWidget());
        QVERIFY(f.window->layout());
        f.connect(1, 1);
        // In this edition the mask tells a removed user that the class is over, instead of the
        // usual text about being removed.
        f.window->OnKickOut(0);
        QCOMPARE(maskText(), LngTexts::lng_mask_class_over);
    }

    void instantMeetingAsksTheWebApiFirst()
    {
        // With the flag set, the window first asks the web API about the meeting and joins when
        // the answer arrives.
        launchParams().isinstmeeting = true;
        f.open();
        QCOMPARE(f.webApi->requests, QStringList{QStringLiteral("checkInstMeeting(123456,1)")});
        f.engine->calls.clear();
        QVERIFY(callsStartingWith(QStringLiteral("JoinMeeting")).isEmpty());
        // A non-zero code ends the attempt: the number goes into the mask text and the meeting id
        // stays unused.
        emit f.webApi->checkInstMeetingResult(7, 0);
        QCOMPARE(maskText(), QStringLiteral("检查会议失败,Error: 7"));
        // A good answer brings the id of the meeting to join. It replaces 123456 everywhere, and
        // the join goes out with an empty password instead of "secret".
        emit f.webApi->checkInstMeetingResult(0, 654321);
        QCOMPARE(getMeetingId(), QStringLiteral("654321"));
        const QStringList joins = callsStartingWith(QStringLiteral("JoinMeeting"));
        QCOMPARE(joins.size(), 1);
        QVERIFY(joins[0].startsWith(QStringLiteral("JoinMeeting(127.0.0.1,8080,Alice,654321,,100,0,")));
    }

    void instantFlagWithoutMeetingIdJoinsDirectly()
    {
        launchParams().isinstmeeting = true;
        // The check needs an id to ask about. Without one the flag has no effect and the join goes
        // out at once.
        launchParams().meetingid.clear();
        getApplication()->showMeeting();
        QVERIFY(f.webApi->requests.isEmpty());
        QCOMPARE(callsStartingWith(QStringLiteral("JoinMeeting")).size(), 1);
    }

    void connectResultsShowTheirMaskText_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // The three flags tell which way out the mask offers: a retry link, a reconnect link, or
        // the password field together with its join link.
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("reconnect");
        QTest::addColumn<bool>("password");
        QTest::newRow("failed") << "NetConnection.Connect.Failed" << LngTexts::lng_connect_connect_failed << true
                                << false << false;
        // A broken connection offers to reconnect, while a failed one in the row above offers to
        // retry.
        QTest::newRow("exception") << "NetConnection.Connect.Exception" << LngTexts::lng_connect_connect_exception
                                   << false << true << false;
        QTest::newRow("locked") << "NetConnection.Connect.RoomLocked" << LngTexts::lng_connect_connect_locked
                                << false << false << false;
        QTest::newRow("3002") << "3002" << LngTexts::lng_connect_campanyfrozened_failed << false << false << false;
        QTest::newRow("3003") << "3003" << LngTexts::lng_connect_meetingdeleted_failed << false << false << false;
        QTest::newRow("4007") << "4007" << LngTexts::lng_connect_nomeeting_failed << false << false << false;
        // A wrong password and a missing one, 4110 below, both lead to the prompt; the other known
        // codes offer nothing to click.
        QTest::newRow("4008") << "4008" << LngTexts::lng_connect_meetingpassword_wrong << false << false << true;
        QTest::newRow("4103") << "4103" << LngTexts::lng_connect_meetingpepole_exceed << false << false << false;
        QTest::newRow("4109") << "4109" << LngTexts::lng_connect_meetingauth_wrong << false << false << false;
        QTest::newRow("4110") << "4110" << LngTexts::lng_connect_meetingpassword_needed << false << false << true;
        QTest::newRow("4111") << "4111" << LngTexts::lng_mask_registrationrequired << false << false << false;
        // A number that is not in the list gets the general text with a retry, and so does a
        // result that is no number at all.
        QTest::newRow("other code") << "4999" << LngTexts::lng_connect_getmeetinginfo_failed << true << false
                                    << false;
        QTest::newRow("not a number") << "Server.Busy" << LngTexts::lng_connect_getmeetinginfo_failed << true
                                      << false << false;
    }

    void connectResultsShowTheirMaskText()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QFETCH(bool, retry);
        QFETCH(bool, reconnect);
        QFETCH(bool, password);
        f.open();
        f.result(result.toUtf8().constData());
        MaskWidget* mask = f.window->getMaskWidget();
        // Guards the comparison below: if the language texts were not loaded, two empty strings
        // would match and prove nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(mask->statusText(), expected);
        QVERIFY(mask->isVisible());
        QCOMPARE(mask->retryLine()->isVisible(), retry);
        QCOMPARE(mask->reconnectLine()->isVisible(), reconnect);
        QCOMPARE(mask->passwordEdit()->isVisible(), password);
        QCOMPARE(mask->joinLink()->isVisible(), password);
    }

    void passwordPromptJoinsWithTheTypedPassword()
    {
        f.open();
        // 4110 asks for the password and makes the field visible.
        f.result("4110");
        QLineEdit* edit = f.window->getMaskWidget()->passwordEdit();
        QVERIFY(edit->isVisible());
        // The first join, made when the window opened, is dropped, so exactly one is left to
        // count.
        f.engine->calls.clear();
        edit->setText(QStringLiteral("typed pw"));
        QTest::keyClick(edit, Qt::Key_Return);
        const QStringList joins = callsStartingWith(QStringLiteral("JoinMeeting"));
        QCOMPARE(joins.size(), 1);
        // The typed text, space included, stands where "secret" was in the launch arguments.
        QVERIFY(joins[0].startsWith(QStringLiteral("JoinMeeting(127.0.0.1,8080,Alice,123456,typed pw,100,0,")));
        QVERIFY(!edit->isVisible());
    }

    void reconnectLinkJoinsAgain()
    {
        f.open();
        f.result("NetConnection.Connect.Exception");
        f.engine->calls.clear();
        f.window->getMaskWidget()->linkReconnectClick(QStringLiteral("proxy"));
        QCOMPARE(callsStartingWith(QStringLiteral("JoinMeeting")).size(), 1);
        // The link goes away as soon as the new attempt starts, so it cannot be clicked twice for
        // one break.
        QVERIFY(!f.window->getMaskWidget()->reconnectLine()->isVisible());
        f.engine->calls.clear();
        f.result("NetConnection.Connect.Failed");
        // A plain failure shows the other link, and its "refresh" leads to a join in the same way.
        f.window->getMaskWidget()->linkClicked(QStringLiteral("refresh"));
        QCOMPARE(callsStartingWith(QStringLiteral("JoinMeeting")).size(), 1);
    }

    void successHidesTheMaskAndStartsTheMeeting()
    {
        f.open();
        // The spies are set up before the connection, since the signals are emitted while the
        // connect result is handled.
        QSignalSpy complete(f.window.data(), &IxoMeeting::sig_CheckMeetingComplete);
        QSignalSpy layout(f.window.data(), &IxoMeeting::sig_OnLayoutChange);
        QSignalSpy connected(f.window.data(), &IxoMeeting::sig_OnConnect);
        // Switch 7 together with an end time, here an hour ahead, is what starts the meeting clock
        // checked below.
        f.connect(1, 1, features({7}), 0, f.now + 3600);
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected[0][0].toString(), QStringLiteral("NetConnection.Connect.Success"));
        QVERIFY(!f.window->getMaskWidget()->isVisible());
        QCOMPARE(f.window->getMaskWidget()->statusText(), LngTexts::lng_connect_connect_success);
        // The summary asks for the conclusion as soon as the meeting is joined.
        QCOMPARE(f.webApi->requests,
                 (QStringList{"getMeetingConclusion", "getStreamUsers", "getInviteUsers", "getStorageSize"}));
        QCOMPARE(complete.size(), 1);
        QCOMPARE(layout.size(), 1);
        QCOMPARE(layout[0][0].toInt(), 2); // "meetinglayout" 1 plus 1
        QCOMPARE(getUserType(), 1);        // taken over from the own role
        QVERIFY(f.window->clockTimerId() != -1);
        // The online count is asked for in meetings with a fixed profile; this one is of type 0,
        // so its timer stays off.
        QCOMPARE(f.window->onlineCountTimerId(), -1);
        QVERIFY(callsStartingWith(QStringLiteral("PubMsg(broadcasttype")).isEmpty());
    }

    // The engine queues the room's presence right behind the connect result.
    // The chair is taken before the window is laid out for the meeting; an
    // engine event queued in between still finds the window laid out.
    void welcomeTakesTheChairBeforeTheLayout_data()
    {
        QTest::addColumn<bool>("messageBetween");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("presence next") << false << QStringList{"chair", "layout"};
        // The message must find a window that is laid out, so the layout is brought forward and
        // the chair has to wait for the presence.
        QTest::newRow("room message between") << true << QStringList{"layout", "message", "chair"};
    }

    void welcomeTakesTheChairBeforeTheLayout()
    {
        QFETCH(bool, messageBetween);
        QFETCH(QStringList, order);
        launchParams().usertype = QStringLiteral("1");
        f.open();
        // Fills in the user and the meeting information without sending the connect result, so the
        // test can queue the events itself below.
        f.describeMeeting(1, 1, features({23}));
        f.engine->calls.clear();
        QStringList seen;
        // Taking the chair emits no signal of its own here, so it is found in the engine's calls.
        // The lambda runs before each noted event and adds "chair" once, which puts it in the
        // right place among the others.
        const auto chairTaken = [this, &seen] {
            if (!seen.contains(QStringLiteral("chair")) && !callsStartingWith(QStringLiteral("PubMsg(ChairmanChange")).isEmpty())
                seen << QStringLiteral("chair");
        };
        // The window is also the context object, so the connection ends with it.
        QObject::connect(f.window.data(), &IxoMeeting::sig_CheckMeetingComplete, f.window.data(), [&] {
            chairTaken();
            seen << QStringLiteral("layout");
        });
        QObject::connect(f.window.data(), &IxoMeeting::sig_OnRemotePubMsg, f.window.data(), [&] {
            chairTaken();
            seen << QStringLiteral("message");
        });
        // The events are queued in one go, so they lie directly behind each other and the window
        // can look ahead from the first to the next.
        f.engine->fire([messageBetween](IClientListener* l) {
            l->OnConnect("NetConnection.Connect.Success", 1);
            if (messageBetween)
                l->OnRemotePubMsg("Note", -1, 2, "note1", "", TLVariant());
            l->OnPresentComplete();
        });
        // Only what the engine queued, as one turn of the event loop runs it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // In the row with a message the chair comes last and no later signal would note it, so it
        // is looked up once more.
        chairTaken();
        QCOMPARE(seen, order);
        QVERIFY(f.window->isPresentComplete());
        QVERIFY(!f.window->getMaskWidget()->isVisible());
        // The request for the storage size is part of starting the meeting, so its count shows
        // that the start ran once.
        QCOMPARE(f.webApi->requests.filter(QStringLiteral("getStorageSize")).size(), 1);
        // Nothing is left over to run a second time.
        f.deliver();
        // If the window left a postponed start in the queue, delivering it now would add a second
        // layout or a second request.
        QCOMPARE(seen, order);
        QCOMPARE(f.webApi->requests.filter(QStringLiteral("getStorageSize")).size(), 1);
    }

    void fixedProfileCreatorAnnouncesTheBroadcastType()
    {
        // Everything an ordinary meeting needs to announce two cameras is set up, so the empty
        // lists at the end show that the fixed profile is what holds the announcement back.
        setMultiStreamEnabled(true);
        Utilities::SetConfigValue("multiStream", "m_DefaultCamera", "0");
        f.engine->withVideoDevice = true;
        f.engine->video.cameras = 2;
        launchParams().usertype = QStringLiteral("0");
        f.open();
        f.connect(1, 1, QString(), 12);
        // The creator tells the room its type as the message's parameter; 12 is the value the
        // meeting was connected with.
        QCOMPARE(callsStartingWith(QStringLiteral("PubMsg(broadcasttype")),
                 QStringList{QStringLiteral("PubMsg(broadcasttype,0,0,,,{\"type\":12})")});
        QCOMPARE(f.window->onlineCountTimerId() != -1, true);
        // Before any count is known the online number is asked for every 5000 milliseconds.
        QCOMPARE(f.window->onlineCountInterval(), 5000);
        QVERIFY(f.engine->video.calls.isEmpty()); // no camera announcement
        QVERIFY(callsStartingWith(QStringLiteral("SetUserProperty")).isEmpty());
    }

    void fixedProfileNonCreatorPublishesNothing()
    {
        // The meeting is described by hand here, because the creator's id has to differ from the
        // own one.
        f.open();
        launchParams().thirdid = 100;
        f.engine->users.add(new MeetingUser(1, "Alice", 100));
        f.engine->myId = 1;
        TLVariant info;
        info["meetingtype"] = 13;
        // The creator is recognised by comparing this id with the own outside id, 999 against 100.
        info["userid"] = 999; // somebody else created it
        f.engine->meetingInfo = info;
        f.result("NetConnection.Connect.Success");
        QVERIFY(callsStartingWith(QStringLiteral("PubMsg(broadcasttype")).isEmpty());
    }

    void disconnectEndsTheProgramUnlessKickedOut()
    {
        joined();
        f.engine->fire([](IClientListener* l) { l->OnDisConnect(0); });
        f.deliver();
        // A disconnection the user did not expect ends the program with code 0.
        QCOMPARE(f.exitCodes, QList<int>{0});

        // The second half needs a fresh window, since the first one has already ended its meeting.
        f.reset();
        joined();
        // Being removed shows the reason and leaves the meeting, but the program has to stay so
        // that the text can be read.
        f.window->OnKickOut(0);
        QCOMPARE(maskText(), LngTexts::lng_mask_kickout_message);
        QVERIFY(f.window->getMaskWidget()->isVisible());
        QCOMPARE(callsStartingWith(QStringLiteral("LeaveMeeting")).size(), 1);
        f.engine->fire([](IClientListener* l) { l->OnDisConnect(0); });
        f.deliver();
        // The first disconnection after the removal is the answer to the own LeaveMeeting and is
        // swallowed. The next one counts again and ends the program.
        QVERIFY(f.exitCodes.isEmpty());
        f.engine->fire([](IClientListener* l) { l->OnDisConnect(0); });
        f.deliver();
        QCOMPARE(f.exitCodes, QList<int>{0});
    }

    void jumpAddressOpensOnlyWebPages()
    {
        UrlRecorder recorder;
        // Both schemes are led to the recorder, so a file address that got through would be noted
        // and not opened on the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        setVersionType01(true);
        // The address has a query already, so the window must add its own values with "&" and not
        // with a second "?".
        launchParams().jumpurl = QStringLiteral("http://portal/back?course=5");
        joined();
        // Set after joining, because a successful connection replaces the user type by the own
        // role.
        launchParams().usertype = QStringLiteral("2");
        f.window->OnDisConnect(0);
        QCOMPARE(recorder.opened.size(), 1);
        QCOMPARE(recorder.opened[0].toString(),
                 QStringLiteral("http://portal/back?course=5&fileid=0&pageid=1&usertype=2&thirdid=100"));
        // A file address is not opened, so the recorder keeps its one entry, yet the program still
        // ends: two disconnections give two exit codes.
        launchParams().jumpurl = QStringLiteral("file:///bin/sh?x=1");
        f.window->OnDisConnect(0);
        QCOMPARE(recorder.opened.size(), 1);
        QCOMPARE(f.exitCodes.size(), 2);
        // The recorder is a local object, so the handlers are removed before it goes away.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // --- engine events ----------------------------------------------------

    void engineEventsBecomeSignals()
    {
        joined();
        IxoMeeting* w = f.window;
        // The spies are in place before the events, and each event is then given to the window
        // directly, so nothing waits in a queue.
        QSignalSpy speak(w, &IxoMeeting::sig_OnSpeakChange);
        QSignalSpy chair(w, &IxoMeeting::sig_OnChairManChange);
        QSignalSpy lock(w, &IxoMeeting::sig_OnLockRoomChange);
        QSignalSpy main(w, &IxoMeeting::sig_OnMainVideo);
        QSignalSpy host(w, &IxoMeeting::sig_OnHostChange);
        QSignalSpy text(w, &IxoMeeting::sig_OnReceiveTextMsg);
        QSignalSpy tel(w, &IxoMeeting::signal_OnTelStatus);
        QSignalSpy record(w, &IxoMeeting::sig_onServerRecordChange);
        QSignalSpy volume(w, &IxoMeeting::sig_OnMicVolumeReport);
        QSignalSpy release(w, &IxoMeeting::sig_OnReleaseWidget);
        QSignalSpy size(w, &IxoMeeting::sig_OnVideoSizeChanged);
        QSignalSpy device(w, &IxoMeeting::sig_OnVideoDeviceChanged);
        QSignalSpy property(w, &IxoMeeting::sig_OnUserPropertyChange);
        QSignalSpy sync(w, &IxoMeeting::sig_OnSyncVideoModeChange);
        QSignalSpy watch(w, &IxoMeeting::sig_OnSyncWatchVideo);
        QSignalSpy kick(w, &IxoMeeting::sig_OnKickOut);
        QSignalSpy func(w, &IxoMeeting::sig_OnCallClientFunction);
        QSignalSpy disc(w, &IxoMeeting::sig_OnDisConnect);
        w->OnSpeakChange(1, 1);
        w->OnChairManChange(0, 1);
        w->OnLockRoomChange(true);
        w->OnMainVideo(1, 2, true);
        w->OnHostChange(1, 1);
        w->OnReceiveTextMsg(3, 2, "hi", TLVariant(5), "Bob");
        w->OnTelStatus("555", 2);
        w->OnServerRecordChange(true, 1, 0);
        w->OnMicVolumeReport(300);
        // The engine names the own user with 0; the window puts in the real id 1 before it passes
        // the event on.
        w->OnReleaseWidget(0, 1);
        w->OnVideoSizeChanged(4, 1, 640, 480);
        w->OnVideoDeviceChanged(1, true);
        w->OnUserPropertyChange(1, object({{"m_AudioStatus", TLVariant(1)}}));
        w->OnSyncVideoModeChange(true, false);
        w->OnSyncWatchVideo(1, 0, true);
        // The window does not know this function, but it still hands the call on for other
        // listeners.
        w->OnCallClientFunction("Unknown", 3, TLVariant(1));
        w->OnDisConnect(9);
        QCOMPARE(speak.size(), 1);
        // value(0) gives an empty list when nothing was emitted, so a missing signal shows up as a
        // failed comparison and not as an access out of range.
        QCOMPARE(chair.value(0), (QVariantList{0, 1}));
        QCOMPARE(lock.value(0), QVariantList{true});
        QCOMPARE(main.value(0), (QVariantList{1, 2, true}));
        QCOMPARE(host.value(0), (QVariantList{1, 1}));
        QCOMPARE(text.size(), 1);
        // The sender's name is the fifth argument of the signal, after the two numbers, the text
        // and its format.
        QCOMPARE(text[0][4].toString(), QStringLiteral("Bob"));
        QCOMPARE(tel.value(0), (QVariantList{"555", 2}));
        QCOMPARE(record.value(0), (QVariantList{true, 1, 0}));
        // The recording event also changes the window's own state, beyond the signal.
        QVERIFY(f.window->isServerRecording());
        QCOMPARE(volume.value(0), QVariantList{300});
        QCOMPARE(release.value(0), (QVariantList{1, 1})); // user 0 is the own user
        QCOMPARE(size.value(0), (QVariantList{4, 1, 640, 480}));
        QCOMPARE(device.value(0), (QVariantList{1, true}));
        QCOMPARE(property.size(), 1);
        QCOMPARE(sync.value(0), (QVariantList{true, false}));
        QCOMPARE(watch.value(0), (QVariantList{1, 0, true}));
        // None of these events may be mistaken for a removal from the meeting.
        QCOMPARE(kick.size(), 0);
        QCOMPARE(func.size(), 1);
        QCOMPARE(disc.value(0), QVariantList{9});
    }

    void userInAndOutTellTheCompanionInInstantMeetings()
    {
        f.open();
        f.connect(1);
        launchParams().isinstmeeting = true; // the meeting information cleared it
        QSignalSpy in(f.window.data(), &IxoMeeting::sig_OnUserIn);
        QSignalSpy out(f.window.data(), &IxoMeeting::sig_OnUserOut);
        // The end of the first user list tells the companion program two things, in this order:
        // that the list is complete and which meeting it belongs to.
        f.completePresence();
        QCOMPARE(f.companion.size(), 2);
        QCOMPARE(f.companion[0].message, CompanionWindow::kPresenceComplete);
        QCOMPARE(f.companion[1].message, CompanionWindow::kMeetingId);
        // The id is text inside the program but crosses over as the number 123456.
        QCOMPARE(f.companion[1].lParam, 123456L);
        QCOMPARE(f.companion[1].title, LngTexts::lng_mainwidget_title);
        f.companion.clear();
        f.userIn(new MeetingUser(2, "Bob"));
        auto* hidden = new MeetingUser(3, "Ghost");
        // The property is set before the user enters, because the window decides at that moment
        // whether to announce the user.
        hidden->SetProperty("m_HideSelf", TLVariant(true));
        f.userIn(hidden);
        QCOMPARE(in.size(), 1);
        QCOMPARE(in[0][0].toInt(), 2);
        QCOMPARE(f.companion.size(), 1);
        QCOMPARE(f.companion[0].message, CompanionWindow::kUserIn);
        QCOMPARE(f.companion[0].wParam, 0L);
        // The message carries the number of users in the list after the entry, not the id of the
        // one who came.
        QCOMPARE(f.companion[0].lParam, long(getUserIdCount()));
        // The hidden user leaves as silently as he came, so of the two departures just Bob's is
        // announced.
        f.userOut(3);
        f.userOut(2);
        QCOMPARE(out.size(), 1);
        QCOMPARE(f.companion.size(), 2);
        QCOMPARE(f.companion[1].message, CompanionWindow::kUserOut);
    }

    void presentCompleteOpensVideosAndMakesTheChairman()
    {
        launchParams().usertype = QStringLiteral("1");
        f.open();
        f.connect(1, 1, features({21, 23}));
        f.userIn(new MeetingUser(2, "Bob"));
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        // The connection alone does not complete the presence; the engine reports that separately
        // once the list is through.
        QVERIFY(!f.window->isPresentComplete());
        f.engine->calls.clear();
        f.completePresence();
        QVERIFY(f.window->isPresentComplete());
        QVERIFY(f.engine->calls.contains(QStringLiteral("SetSipOptions({\"hassip\":1})")));
        // The launch user type 1 makes the window ask for the chair as soon as the user list is
        // known.
        QVERIFY(!callsStartingWith(QStringLiteral("PubMsg(ChairmanChange")).isEmpty());
        QCOMPARE(control.size(), 2); // own video and Bob's
        // The own video comes first and the others follow in the order of the list.
        QCOMPARE(control[0][0].toInt(), 1);
        QCOMPARE(control[1][0].toInt(), 2);
        // After the list is complete, a newcomer's video opens while there is room.
        f.userIn(new MeetingUser(5, "Eve"));
        QCOMPARE(control.size(), 3);
        f.userIn(new MeetingUser(6, "NoCam", 0, 0, 1, false));
        // The last argument of the new user says that there is no camera, so no video is opened
        // although there is room.
        QCOMPARE(control.size(), 3);
    }

    // A full room: the videos open on turns after the presence, in the list's
    // order and up to the area's room; a lost connection stops the rest.
    void roomVideosOpenAfterThePresenceUpToTheRoom()
    {
        joinFullRoom();
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        f.engine->fire([](IClientListener* l) { l->OnPresentComplete(); });
        f.deliver();
        QVERIFY(f.window->isPresentComplete());
        // Nothing is opened in the turn that reports the presence. The work is only marked as
        // pending, so the window can paint and answer first.
        QCOMPARE(control.size(), 0);
        QVERIFY(f.window->isOpeningRoomVideos());
        // Runs the event loop until the last slice is done; the flag is what tells that no more
        // videos will follow.
        QTRY_VERIFY(!f.window->isOpeningRoomVideos());
        QCOMPARE(control.size(), getMaxVideo());
        // Own user 1 comes first, then 2, 3 and so on, with camera 0 and the command to open.
        for (int i = 0; i < control.size(); ++i)
            QCOMPARE(control[i], (QVariantList{i + 1, 0, true}));
        QCOMPARE(f.window->getVideoAreaWidget()->getVideoCount(), getMaxVideo());
    }

    void lostConnectionStopsOpeningRoomVideos()
    {
        joinFullRoom();
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        // The break arrives before the first slice's turn.
        f.engine->fire([](IClientListener* l) { l->OnPresentComplete(); });
        // Both events are queued before delivery, so the window learns of the break before it has
        // opened a single video.
        f.engine->fire([](IClientListener* l) { l->OnConnect("NetConnection.Connect.Exception", getMyUserId()); });
        f.deliver();
        QVERIFY(!f.window->isOpeningRoomVideos());
        // Gives a slice that was still waiting the chance to run; the count must stay at 0 even
        // so.
        QCoreApplication::processEvents();
        QCOMPARE(control.size(), 0);
    }

    void fixedProfilePresence()
    {
        f.open();
        f.connect(1, 0, QString(), 12); // the creator
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        f.engine->calls.clear();
        f.completePresence();
        // In a fixed profile the creator takes control of the meeting when the list is complete.
        QVERIFY(!callsStartingWith(QStringLiteral("PubMsg(RequestControl")).isEmpty());
        // The creator's own video is opened even though no switch was given to the connection.
        QCOMPARE(control.value(0), (QVariantList{1, 0, true}));
        // A newcomer's video is never opened by the window in these meetings.
        f.userIn(new MeetingUser(2, "Bob"));
        QCOMPARE(control.size(), 1);
        // Sharing the desktop here only shows the sharing bar.
        f.window->startAppShare();
        QVERIFY(callsStartingWith(QStringLiteral("PubMsg(StartAppShare")).isEmpty());
        // The bar appears without the room being told, since no StartAppShare message went out.
        QVERIFY(f.window->isDockWidgetVisible());
    }

    void userInBeforePresenceChangesNothing()
    {
        f.open();
        f.connect(1, 0, features({23}));
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        f.userIn(new MeetingUser(2, "Bob"));
        // While the list is still arriving a user is just noted. The videos follow together when
        // the presence is complete, so opening one here would open it twice.
        QCOMPARE(control.size(), 0);
    }

    void modeTipsAndChairmanTips()
    {
        joined();
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        // 1 puts the chairman in charge and 0 leaves the matter free, which is why the middle tip
        // below is the one about free use.
        f.window->OnSpeakModeChange(1);
        f.window->OnControlModeChange(0);
        f.window->OnRecordModeChange(1);
        QCOMPARE(tips.size(), 3);
        QCOMPARE(tips[0][0].toString(), LngTexts::sys_tip_contolspeaker_mode);
        QCOMPARE(tips[1][0].toString(), LngTexts::sys_tip_freedo_mode);
        QCOMPARE(tips[2][0].toString(), LngTexts::sys_tip_contolrecord_mode);
        // Bob has to be in the list, because the tip about the new chairman is made with his name
        // and the event brings only the id 2.
        f.userIn(new MeetingUser(2, "Bob"));
        f.window->OnChairManChange(0, 2);
        QCOMPARE(tips.last()[0].toString(), QString(LngTexts::sys_tip_chairman_change).replace("%1", "Bob"));
        tips.clear();
        // The same kind of events in the other edition leave the list of tips empty.
        setVersionType01(true);
        f.window->OnSpeakModeChange(1);
        f.window->OnChairManChange(2, 1);
        QCOMPARE(tips.size(), 0);
    }

    void kickOutAfterConfirmedLeaveIsIgnored()
    {
        joined();
        // The answer is prepared beforehand, because confirmLeave() blocks in its question until
        // somebody replies.
        MeetingFixture::answerNextQuestion(true);
        QVERIFY(f.window->confirmLeave(f.window));
        const QString before = maskText();
        f.window->OnKickOut(0);
        QCOMPARE(maskText(), before);
        // The one LeaveMeeting comes from the confirmation; the removal that crossed it adds no
        // second.
        QCOMPARE(callsStartingWith(QStringLiteral("LeaveMeeting")).size(), 1);
        // The disconnection after a confirmed leave ends the program.
        f.window->OnDisConnect(0);
        QCOMPARE(f.exitCodes, QList<int>{0});
    }

    void appShareOwnership()
    {
        joined();
        QSignalSpy app(f.window.data(), &IxoMeeting::sig_OnAppShareMsg);
        f.window->OnAppShareMsg(2, true);
        QCOMPARE(f.window->getAppShareOwner(), 2);
        f.window->OnAppShareMsg(3, true); // ignored while 2 shares
        QCOMPARE(f.window->getAppShareOwner(), 2);
        // The second sharer changes neither the owner nor the display, so no second signal is
        // emitted.
        QCOMPARE(app.size(), 1);
        // The own share has reached the room while user 2 holds the place. The window takes its
        // message back, so the others are not left with two sharers.
        f.window->OnAppShareMsg(1, true); // own attempt is withdrawn
        QCOMPARE(callsStartingWith(QStringLiteral("DelMsg(StartAppShare")),
                 QStringList{QStringLiteral("DelMsg(StartAppShare,-2,1,StartAppShare1,)")});
        // The stop of the current owner frees the place, which the window marks with 0.
        f.window->OnAppShareMsg(2, false);
        QCOMPARE(f.window->getAppShareOwner(), 0);
        // The same event as the withdrawn attempt, but now the place is free: the window confirms
        // the share to the engine and shows the sharing bar.
        f.window->OnAppShareMsg(1, true);
        QVERIFY(f.engine->calls.contains(QStringLiteral("ConfirmAppShare(1)")));
        QVERIFY(f.window->isDockWidgetVisible());
    }

    void releaseOfTheMeetingIdGoesToTheBroadcaster()
    {
        f.open();
        f.connect(1, 0, QString(), 12);
        // Makes somebody else the creator by changing the id in the stored information; the own
        // user is then part of the audience.
        TLVariant info = meetingInfo();
        info["userid"] = 999;
        setMeetingInfo(info);
        QVERIFY(isNotMeetingCreator());
        // Records user 7 as the broadcaster, which the replacement below needs.
        f.window->slotOnRemotePubMsg("startbroadcast", 7, 7);
        QSignalSpy release(f.window.data(), &IxoMeeting::sig_OnReleaseWidget);
        // In a broadcast the engine may give the meeting's id, 123456, in place of a user. The
        // window knows whose picture that is and passes on 7.
        f.window->OnReleaseWidget(123456, 0);
        QCOMPARE(release.value(0), (QVariantList{7, 0}));
    }

    void focusAndSipEvents()
    {
        joined();
        QSignalSpy peer(f.window.data(), &IxoMeeting::peerUpdated);
        f.window->OnFocusUserChange(true, 2, 0);
        f.window->OnFocusUserChange(true, 3, 1);
        QCOMPARE(f.window->getFocusUserId(), 3);
        // The first change refreshes user 2. The second refreshes the one who loses the focus and
        // the one who gets it, so 1 + 2 = 3 signals.
        QCOMPARE(peer.size(), 3); // 2; then previous 2 and 3
        QCOMPARE(peer[1], (QVariantList{2, 0, false}));
        f.window->OnFocusUserChange(false, 3, 1);
        // Switching the focus off leaves nobody, written as 0, and not the user who had it before.
        QCOMPARE(f.window->getFocusUserId(), 0);
        f.window->OnVideoForSipChange(true, 4, 0);
        QVERIFY(f.window->isSipVideoOn());
        f.window->OnVideoForSipChange(false, 4, 0);
        QVERIFY(!f.window->isSipVideoOn());
    }

    void propertyChangesRefreshOrAnnounceCameras()
    {
        joined();
        QSignalSpy peer(f.window.data(), &IxoMeeting::peerUpdated);
        QSignalSpy camera(f.window.data(), &IxoMeeting::sig_OnCameraChange);
        f.window->OnUserPropertyChange(1, object({{"m_NickName", text("Al")}}));
        QCOMPARE(peer.value(0), (QVariantList{1, 0, true}));
        // A changed camera list is announced by its own signal and not as a refresh of the peer,
        // whose count stays at 1 below.
        f.window->OnUserPropertyChange(1, object({{"m_MutliCamera", TLVariant(TLVariantType_Array)}}));
        QCOMPARE(camera.value(0), QVariantList{1});
        QCOMPARE(peer.size(), 1);
    }

    void cameraUnpluggedClearsTheVideoFlag()
    {
        joined();
        f.engine->withVideoDevice = true;
        // The event names the device that went, but the window asks the engine how many cameras
        // are left. With none, it tells the room that the own user has no video.
        f.engine->video.cameras = 0;
        f.window->OnVideoDeviceChanged(0, false);
        QVERIFY(f.engine->calls.contains(QStringLiteral("SetUserProperty({\"m_HasVideo\":false},1)")));
    }

    // --- room messages ------------------------------------------------------

    void webShareMessages()
    {
        joined();
        QSignalSpy button(f.window.data(), &IxoMeeting::sig_showShareWebBtn);
        QSignalSpy result(f.window.data(), &IxoMeeting::sig_shareWebResult);
        // The own share while nobody shares switches a video-only layout.
        QCOMPARE(f.window->getLayout(), 2);
        // Layout 2 shows videos only. A page needs the data area, so the own share moves the
        // window to layout 1.
        f.publish("StartWebShare", 1, TLVariant(), "StartWebShare1");
        QCOMPARE(f.window->getWebShareOwner(), 1);
        QCOMPARE(f.window->getLayout(), 1);
        QVERIFY(f.window->isOwnWebShare());
        f.unpublish("StartWebShare", 1);
        // Results and calls of the first share are dropped, so that the checks below see the
        // refused attempt alone.
        result.clear();
        f.engine->calls.clear();
        f.publish("StartWebShare", 2);
        QCOMPARE(f.window->getWebShareOwner(), 2);
        // The own message arrives while user 2 is sharing. The result carries the holder's id, 2,
        // as the refusal, and the message is withdrawn.
        f.publish("StartWebShare", 1, TLVariant(), "StartWebShare1");
        QCOMPARE(result.value(0), QVariantList{2});
        QCOMPARE(f.window->getWebShareOwner(), 2);
        QCOMPARE(callsStartingWith(QStringLiteral("DelMsg(StartWebShare")),
                 QStringList{QStringLiteral("DelMsg(StartWebShare,-2,1,StartWebShare1,)")});
        f.publish("ShowWebPage", 2, text("https://example.org/page"));
        QCOMPARE(f.window->getDataAreaWidget()->shownUrl(), QStringLiteral("https://example.org/page"));
        // The end of the share also removes the page, so nothing of the former owner stays on the
        // screen.
        f.unpublish("StartWebShare", 2);
        QCOMPARE(f.window->getWebShareOwner(), 0);
        QCOMPARE(f.window->getDataAreaWidget()->shownUrl(), QString());
        QCOMPARE(button.last()[0].toBool(), false);
    }

    void showWebPageTakesOnlyWebAddresses_data()
    {
        // The scheme decides: http and https are shown, while local files, scripts and an empty
        // address leave the page as it was.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://example.org/a" << true;
        QTest::newRow("http") << "http://10.0.0.1:8080/x?y=1" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }

    void showWebPageTakesOnlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        joined();
        // The share must be running, or no address would be shown and the refused rows would prove
        // nothing.
        f.publish("StartWebShare", 2);
        // Kept in a variable, so the bytes remain valid while the text value is built from the
        // pointer.
        const QByteArray utf8 = address.toUtf8();
        f.publish("ShowWebPage", 2, TLVariant(TLString(utf8.constData(), utf8.size())));
        QCOMPARE(f.window->getDataAreaWidget()->shownUrl(), shown ? address : QString());
    }

    void showWebPageWithoutShareOnlyChangesTheLayout()
    {
        joined();
        QCOMPARE(f.window->getLayout(), 2);
        f.publish("ShowWebPage", 2, text("http://example.org/"));
        // The message alone brings the data area into view, but the address is taken over only
        // while somebody shares.
        QCOMPARE(f.window->getLayout(), 1);
        QCOMPARE(f.window->getDataAreaWidget()->shownUrl(), QString());
    }

    void mediaShareMessages()
    {
        joined();
        QSignalSpy action(f.window.data(), &IxoMeeting::sig_OnMediaShareAction);
        QSignalSpy media(f.window.data(), &IxoMeeting::sig_OnMediaShareMsg);
        // The endings are separated by blanks and compared without regard to case, so "Song.MP3"
        // matches "mp3".
        f.window->setLocalMediaTypes(QStringLiteral("mp3 wav"));
        f.window->startMediaShare(QStringLiteral("/music/Song.MP3"));
        QVERIFY(callsStartingWith(QStringLiteral("PubMsg")).isEmpty()); // plays locally
        // The file counts as a running share of user 1 although the room was never told.
        QVERIFY(f.window->isMediaPlaying());
        QCOMPARE(f.window->getMediaShareOwner(), 1);
        QCOMPARE(action.value(0), (QVariantList{true, "/music/Song.MP3"}));
        // Another user's share ends the local playing.
        f.publish("StartMediaShare", 2, text("movie.mp4"));
        QVERIFY(!f.window->isMediaPlaying());
        QCOMPARE(f.window->getMediaShareOwner(), 2);
        QCOMPARE(media.value(0), (QVariantList{2, true}));
        f.window->startMediaShare(QStringLiteral("/video/clip.mp4"));
        // mp4 is not among the local types, so this file goes to the room. The path is sent as a
        // JSON text, with its slashes escaped.
        QCOMPARE(callsStartingWith(QStringLiteral("PubMsg(StartMediaShare")),
                 QStringList{QStringLiteral("PubMsg(StartMediaShare,-1,1,StartMediaShare1,,\"\\/video\\/clip.mp4\")")});
    }

    void broadcastMessages()
    {
        f.open();
        f.connect(1, 0, QString(), 12);
        QSignalSpy broadcast(f.window.data(), &IxoMeeting::sig_broadcast);
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        f.publish("startbroadcast", 4);
        QCOMPARE(f.window->getBroadcaster(), 4);
        QVERIFY(f.window->hasBroadcaster());
        // The broadcaster's video, camera 0, is opened as soon as the broadcast starts.
        QCOMPARE(control.value(0), (QVariantList{4, 0, true}));
        f.publish("broadcasttype", 4, object({{"type", TLVariant(11)}}));
        // The room's message replaces the type known from the connection, 12, by 11.
        QCOMPARE(getMeetingType(), 11);
        f.unpublish("startbroadcast", 4);
        QCOMPARE(f.window->getBroadcaster(), 0);
        QVERIFY(f.engine->calls.contains(QStringLiteral("CloseBroadcast")));
        // One signal for the start and one for the stop.
        QCOMPARE(broadcast.size(), 2);
    }

    void broadcastTypeIgnoredOutsideFixedProfiles()
    {
        joined();
        f.publish("broadcasttype", 4, object({{"type", TLVariant(12)}}));
        // An ordinary meeting cannot be turned into a broadcast by a message; its type stays 0.
        QCOMPARE(getMeetingType(), 0);
    }

    void viewMessagesBecomeSignals()
    {
        joined();
        IxoMeeting* w = f.window;
        // The tab change is emitted by the data area and not by the window, so the spy sits there.
        QSignalSpy tab(w->getDataAreaWidget(), &dataareawidget::syncTabCurSel);
        QSignalSpy full(w, &IxoMeeting::sig_videoFullScreen);
        QSignalSpy layout(w, &IxoMeeting::sig_onVideoLayout);
        QSignalSpy board(w, &IxoMeeting::sig_onChangeWhitebd);
        QSignalSpy boardFull(w, &IxoMeeting::sig_whitebdFullscreen);
        QSignalSpy feedback(w, &IxoMeeting::sig_feedBack);
        f.publish("DataCurSel", 2, TLVariant(3));
        f.publish("VideoFullScreen", 2,
                  object({{"userId", TLVariant(5)}, {"index", TLVariant(1)}, {"fullScreen", TLVariant(true)}}));
        f.publish("SyncVideoLayout", 2, object({{"mode", TLVariant(4)}, {"vertical", TLVariant(true)}}));
        f.publish("ChangeWhitebd", 2, object({{"userId", TLVariant(5)}, {"vid", TLVariant(2)}, {"toMain", TLVariant(true)}}));
        f.publish("WhitebdFullscreen", 2, TLVariant(true));
        f.publish("FeedBack", 6, object({{"status", TLVariant(2)}}));
        f.publish("HideSidebar", 2, TLVariant(true));
        // An unknown name must pass without a signal or an error, so the values checked below are
        // those of the messages before it.
        f.publish("NoSuchMessage", 2, TLVariant(true));
        QCOMPARE(tab.value(0), QVariantList{3});
        QCOMPARE(full.value(0), (QVariantList{5, 1, true}));
        QCOMPARE(layout.value(0), (QVariantList{4, true}));
        // The signal puts the target first and then user and video, unlike the order of the
        // members in the message.
        QCOMPARE(board.value(0), (QVariantList{true, 5, 2}));
        QCOMPARE(boardFull.value(0), QVariantList{true});
        // The status comes from the parameter and the 6 is the user the message belongs to.
        QCOMPARE(feedback.value(0), (QVariantList{2, 6}));
    }

    void changeNameAndBannerOnlyForTheOwnUser()
    {
        joined();
        QSignalSpy selfName(f.window.data(), &IxoMeeting::sig_selfNameChanged);
        const TLVariant rename =
            object({{"index", TLVariant(0)}, {"name", text("Alicia")}, {"srcName", text("Alice")}});
        // The message reaches everybody in the room. It concerns user 2 here, so the own user must
        // not take the name.
        f.publish("ChangeName", 2, rename);
        QVERIFY(callsStartingWith(QStringLiteral("SetUserProperty")).isEmpty());
        f.publish("ChangeName", 1, rename);
        // The new name is written back as a property of user 1, and this is how the rest of the
        // room learns it.
        QCOMPARE(callsStartingWith(QStringLiteral("SetUserProperty")),
                 QStringList{QStringLiteral("SetUserProperty({\"m_NickName\":\"Alicia\"},1)")});
        QCOMPARE(selfName.value(0), QVariantList{"Alicia"});
        // The same rule for banners: index 7 is stored only when the message is about the own
        // user.
        f.publish("AddBanner", 2, object({{"index", TLVariant(7)}}));
        QVERIFY(!BannerMgr::getInstance()->hasBannerInfo(7));
        f.publish("AddBanner", 1, object({{"index", TLVariant(7)}}));
        QVERIFY(BannerMgr::getInstance()->hasBannerInfo(7));
    }

    void moveCameraNeedsPermission()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Chair", 0, 1));
        const TLVariant move = object({{"index", TLVariant(0)}, {"type", TLVariant(2)}});
        // Not allowed by the local user: nobody moves the camera.
        f.callFunction("ClientFunc_MoveCamera", 3, move);
        // This is the second way to the camera, a room message instead of a direct call, and it is
        // closed as well while the permission is missing.
        f.publish("MoveCamera", 1, move);
        QVERIFY(callsStartingWith(QStringLiteral("MoveCamera")).isEmpty());
        // The own user's permission comes first; who may use it is decided after that.
        setAllowVideoControl(getSelfUser(), true);
        f.callFunction("ClientFunc_MoveCamera", 2, move); // neither chairman nor in control
        QVERIFY(callsStartingWith(QStringLiteral("MoveCamera")).isEmpty());
        f.callFunction("ClientFunc_MoveCamera", 3, move);
        QCOMPARE(callsStartingWith(QStringLiteral("MoveCamera")), QStringList{QStringLiteral("MoveCamera(0,2)")});
        // Control of the meeting gives Bob the right that being an attendee did not.
        setControlStatus(f.session()->GetUser(2), 1);
        f.callFunction("ClientFunc_MoveCamera", 2, move);
        f.publish("MoveCamera", 1, move);
        f.publish("MoveCamera", 2, move); // about somebody else's camera
        // Three moves in all: the chairman's call, Bob's call once he is in control, and the
        // message about user 1. The message about user 2 adds none.
        QCOMPARE(callsStartingWith(QStringLiteral("MoveCamera")).size(), 3);
    }

    // --- client functions ------------------------------------------------

    void fileRemovalOnlyFromChairmanOrAnnouncer()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Mallory"));
        f.userIn(new MeetingUser(4, "Chair", 0, 1));
        QSignalSpy files(f.window.data(), &IxoMeeting::sig_OnFileChange);
        // Bob announces file 42. The window has to remember him as its announcer, since the
        // removals below are judged by that.
        f.callFunction("ClientFunc_FileChange", 2,
                       object({{"fileid", TLVariant(42)}, {"isdel", TLVariant(false)}, {"filesize", TLVariant(1000)},
                               {"filename", text("a.pdf")}, {"fileurl", text("/doc/a.pdf")}, {"sender", text("Bob")}}));
        // The signal has its own order, with the removal flag second and the size after the name.
        QCOMPARE(files.value(0), (QVariantList{42, false, "a.pdf", 1000, "/doc/a.pdf", "Bob", 0}));
        const TLVariant removal = object({{"fileid", TLVariant(42)}, {"isdel", TLVariant(true)}});
        // User 3 neither announced the file nor holds the chair, so the removal is dropped without
        // a signal.
        f.callFunction("ClientFunc_FileChange", 3, removal);
        QCOMPARE(files.size(), 1);
        f.callFunction("ClientFunc_FileChange", 2, removal);
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[1][1].toBool(), true);
        // The chairman may remove a file even when the window never heard who announced it, as
        // with 77 here.
        f.callFunction("ClientFunc_FileChange", 4, object({{"fileid", TLVariant(77)}, {"isdel", TLVariant(true)}}));
        QCOMPARE(files.size(), 3);
    }

    void handsUpAsksAndAnswers()
    {
        joined();
        f.userIn(new MeetingUser(4, "Chair", 0, 1));
        MeetingFixture::answerNextQuestion(true);
        f.callFunction("ClientFunc_HandsUp", 4);
        // The reply goes to the asking user 4, with 1 for yes.
        QTRY_COMPARE(callsStartingWith(QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK")),
                     QStringList{QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK,4,1)")});
        f.engine->calls.clear();
        // The chairman stops the question while it is open: the answer is 0.
        QTimer::singleShot(20, [this] {
            f.engine->callFunction("ClientFunc_StopHands", 4, TLVariant());
        });
        // This call blocks in the question's own event loop. The timer fires inside that loop
        // after 20 milliseconds, and the stop it sends closes the question.
        f.callFunction("ClientFunc_HandsUp", 4);
        // The call returns after the question is closed, so the reply is there already and needs
        // no waiting.
        QCOMPARE(callsStartingWith(QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK")),
                 QStringList{QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK,4,0)")});
        // Without an open question, stopping changes nothing.
        f.callFunction("ClientFunc_StopHands", 4);
    }

    // Only the chairman polls: anybody else's poll or stop is dropped.
    void handsUpFromOthersIsIgnored()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(4, "Chair", 0, 1));
        f.callFunction("ClientFunc_HandsUp", 2);
        // No question may be left on the screen, besides no reply being sent.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(callsStartingWith(QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK")).isEmpty());

        // A stop from somebody else leaves the chairman's question open.
        QTimer::singleShot(20, [this] { f.engine->callFunction("ClientFunc_StopHands", 2, TLVariant()); });
        // Well after the false stop at 20 milliseconds. Had that closed the question, the reply
        // would already be 0; the 1 below shows that it was still open.
        QTimer::singleShot(200, [] { MeetingFixture::answerNextQuestion(true); });
        f.callFunction("ClientFunc_HandsUp", 4);
        QCOMPARE(callsStartingWith(QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK")),
                 QStringList{QStringLiteral("CallClientFunction(ClientFunc_HandsUpACK,4,1)")});
    }

    void handsUpAnswerTipsAndSignals()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        QSignalSpy hands(f.window.data(), &IxoMeeting::signal_HandsUp);
        f.callFunction("ClientFunc_HandsUpACK", 2, TLVariant(true));
        // User 99 is not in the list, so there is no name for a tip, but the answer still counts
        // and is passed on as a signal.
        f.callFunction("ClientFunc_HandsUpACK", 99, TLVariant(false));
        QCOMPARE(tips.size(), 1);
        QCOMPARE(tips[0][0].toString(), QString(LngTexts::sys_tip_handsupresult1).replace("%1", "Bob"));
        QCOMPARE(hands.size(), 2);
        QCOMPARE(hands[1][0].toBool(), false);
    }

    void invokeTakesTheJsonForm()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        QSignalSpy files(f.window.data(), &IxoMeeting::sig_OnFileChange);
        // Called by name with two texts, the function and its arguments. The JSON holds the
        // caller's id under the first numbered key and the parameter object under the second.
        QMetaObject::invokeMethod(
            f.window.data(), "OnInvoke", Q_ARG(QString, "ClientFunc_FileChange"),
            Q_ARG(QString, "{\"__index__value__1\":2,\"__index__value__2\":{\"fileid\":9,\"isdel\":false,"
                           "\"filesize\":5,\"filename\":\"n.txt\",\"fileurl\":\"/n\",\"sender\":\"Bob\"}}"));
        // The result is the same as for the direct call, with 2 taken as the sender and the object
        // read member by member.
        QCOMPARE(files.value(0), (QVariantList{9, false, "n.txt", 5, "/n", "Bob", 0}));
    }

    // --- timers and web results -------------------------------------------

    void meetingClockTipsAndEnd()
    {
        f.open();
        // One second more than the first border, so no tip is due at the start.
        f.connect(1, 0, features({7}), 0, f.now + 901);
        QVERIFY(f.window->clockTimerId() != -1);
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        QSignalSpy cleared(f.window.data(), &IxoMeeting::sig_clearData);
        // The values step over 900, 300, 60 and 15 seconds. Ten ticks give four tips, so each is
        // shown once and not repeated by the neighbouring values.
        const QList<int> seconds = {901, 900, 899, 301, 300, 60, 59, 15, 14, 1};
        for (int left : seconds) {
            // Moves the fixture's clock instead of waiting: with 300 seconds left, now is the end
            // time minus 300.
            f.now = getEndTime() - left;
            f.window->meetingClockTick();
        }
        QStringList shown;
        for (const QList<QVariant>& t : tips)
            shown << t[0].toString();
        QCOMPARE(shown, (QStringList{LngTexts::sys_tip_meetingtime1, LngTexts::sys_tip_meetingtime2,
                                     LngTexts::sys_tip_meetingtime3, LngTexts::sys_tip_meetingtime4}));
        // With one second left the meeting is still running; it is left when the remaining time
        // reaches 0.
        QVERIFY(callsStartingWith(QStringLiteral("LeaveMeeting")).isEmpty());
        f.now = getEndTime();
        f.window->meetingClockTick();
        QCOMPARE(callsStartingWith(QStringLiteral("LeaveMeeting")).size(), 1);
        // The end stops the clock, so the next tick cannot leave a second time, and it clears the
        // window's data once.
        QCOMPARE(f.window->clockTimerId(), -1);
        QVERIFY(!f.window->isPresentComplete());
        QCOMPARE(maskText(), LngTexts::lng_mask_meetingend);
        QCOMPARE(cleared.size(), 1);
    }

    void clockEndedByTheRealTimer()
    {
        f.open();
        // The fixture's clock is set before the connection, so the end time computed from it is
        // five seconds in the past.
        f.now = 2000000000;
        f.connect(1, 0, features({7}), 0, f.now - 5); // already over
        // Nobody calls the tick here. The window's own timer has to find the end within the 5
        // seconds allowed.
        QTRY_COMPARE_WITH_TIMEOUT(callsStartingWith(QStringLiteral("LeaveMeeting")).size(), 1, 5000);
    }

    void clockNeedsFeatureSevenAndAnEndTime()
    {
        f.open();
        // The end time is there but switch 7 is not, and that alone keeps the clock from starting.
        f.connect(1, 0, features({}), 0, f.now + 100);
        QCOMPARE(f.window->clockTimerId(), -1);
    }

    void onlineCountRearmsOnlyWhileRunning()
    {
        f.open();
        // A fixed profile starts the count at its shortest wait, 5000 milliseconds.
        f.connect(1, 0, QString(), 11);
        QCOMPARE(f.window->onlineCountInterval(), 5000);
        QSignalSpy ack(f.window.data(), &IxoMeeting::sig_getOnlineNumACK);
        f.webApi->requests.clear();
        f.window->onlineCountTick();
        QCOMPARE(f.webApi->requests, QStringList{"getOnlineNumber"});
        emit f.webApi->getOnlineNumberResult(R"({"result":0,"onlinenum":[{"num":60,"serial":"x"}]})");
        QCOMPARE(ack.value(0), QVariantList{60});
        // The wait grows with the audience by 100 milliseconds for each person: 60 give 6000 and
        // 3000 give 300000, so a large meeting does not flood the server.
        QCOMPARE(f.window->onlineCountInterval(), 6000);
        emit f.webApi->getOnlineNumberResult(R"({"result":0,"onlinenum":[{"num":3000}]})");
        QCOMPARE(f.window->onlineCountInterval(), 300000);
        // A refused answer and one that is no JSON are both dropped, so the number of signals
        // stays at 2.
        emit f.webApi->getOnlineNumberResult(R"({"result":1,"onlinenum":[{"num":70}]})");
        emit f.webApi->getOnlineNumberResult("not json");
        QCOMPARE(ack.size(), 2);
        f.window->stopMeetingTimers();
        // An answer may still arrive after the timers were stopped. Its number is passed on, but
        // the timer is not set again, or it would run on in a meeting that is over.
        emit f.webApi->getOnlineNumberResult(R"({"result":0,"onlinenum":[{"num":100}]})");
        QCOMPARE(ack.size(), 3);
        QCOMPARE(f.window->onlineCountTimerId(), -1);
    }

    void storageLimitStopsRecordingForTheChairmanOnly_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<qlonglong>("remaining");
        QTest::addColumn<bool>("stops");
        // 20 * 1024 * 1024 = 20971520 bytes. At the limit the recording stops, and one byte more
        // lets it go on.
        QTest::newRow("chairman at 20 MiB") << 1 << qlonglong(20971520) << true;
        QTest::newRow("chairman one byte above") << 1 << qlonglong(20971521) << false;
        // Far below the limit, but an attendee does not stop the recording.
        QTest::newRow("attendee at 1 MiB") << 0 << qlonglong(1048576) << false;
    }

    void storageLimitStopsRecordingForTheChairmanOnly()
    {
        QFETCH(int, role);
        QFETCH(qlonglong, remaining);
        QFETCH(bool, stops);
        joined(role);
        // A recording has to run first, so that the limit has something to stop.
        f.window->startServerRecord(1, 0);
        QSignalSpy figures(f.window.data(), &IxoMeeting::sig_getStorageSizeResult);
        emit f.webApi->getStorageSizeResult(0, remaining, 1073741824LL);
        // The figures are passed on in every row, whether the recording is stopped or not.
        QCOMPARE(figures.value(0), (QVariantList{0, remaining, 1073741824LL}));
        QCOMPARE(f.window->isServerRecording(), !stops);
        QCOMPARE(callsStartingWith(QStringLiteral("StopServerRecord")).size(), stops ? 1 : 0);
        emit f.webApi->getStorageSizeResult(2, 0, 0); // refused: nothing
        // The refused answer brings zeros that must not be taken for a full storage, so no further
        // signal is emitted.
        QCOMPARE(figures.size(), 1);
    }

    void reduceStorageClampsAtZero()
    {
        joined();
        QSignalSpy figures(f.window.data(), &IxoMeeting::sig_getStorageSizeResult);
        // Until the server has sent its figures there is nothing to subtract from, and the call
        // emits no signal.
        f.window->reduceStorageSize(10); // no figures yet: nothing
        QCOMPARE(figures.size(), 0);
        emit f.webApi->getStorageSizeResult(0, 1000, 5000);
        // 1000 - 400 leaves 600, without a new request to the server.
        f.window->reduceStorageSize(400);
        QCOMPARE(f.window->getRemainingStorage(), 600);
        // 600 - 4000 would be negative, so the remainder stops at 0. The total of 5000 is kept in
        // the signal.
        f.window->reduceStorageSize(4000);
        QCOMPARE(f.window->getRemainingStorage(), 0);
        QCOMPARE(figures.last(), (QVariantList{0, 0LL, 5000LL}));
    }

    void placeholderAndStreamUsers()
    {
        joined();
        QSignalSpy in(f.window.data(), &IxoMeeting::sig_OnUserIn);
        // Outside id 100 is the own user, who is present and gets no placeholder. Carol has not
        // come yet and is added.
        emit f.webApi->getInviteUsersResult(
            R"({"result":0,"meetinguser":[{"receiveid":100,"firstname":"Me"},{"receiveid":55,"firstname":"Carol"}]})");
        QCOMPARE(in.size(), 1);
        // The placeholder takes the outside id with a minus sign, 55 becoming -55, so it cannot
        // collide with the id of a user in the room.
        QCOMPARE(in[0][0].toInt(), -55);
        SharedRef<CUser> carol = getUserById(-55);
        QVERIFY(carol);
        // Placeholders have type 20 and streams type 21, which lets other code tell both from
        // people who are present.
        QCOMPARE(carol->GetType(), 20);
        QCOMPARE(QString::fromUtf8(carol->GetName()), QStringLiteral("Carol") + LngTexts::lng_user_not_login);
        emit f.webApi->getStreamUsersResult(
            R"({"result":0,"stream":[{"streamid":2000000001,"streamname":"Hall","serial":"s"}]})");
        // A stream keeps the id it has on the server and counts as having video from the start.
        QCOMPARE(in.last()[0].toInt(), 2000000001);
        SharedRef<CUser> stream = getUserById(2000000001);
        QVERIFY(stream);
        QCOMPARE(stream->GetType(), 21);
        QVERIFY(stream->HasVideo());
        // An empty answer and a refused one add no entry, so the count remains one invitee plus
        // one stream.
        emit f.webApi->getStreamUsersResult("");
        emit f.webApi->getStreamUsersResult(R"({"result":3,"stream":[{"streamid":2000000002}]})");
        QCOMPARE(in.size(), 2);
        QSignalSpy replies(f.window.data(), &IxoMeeting::sig_GetReplyStudents);
        emit f.webApi->sig_GetReplyStudents(QList<int>{1, 2});
        QCOMPARE(replies.size(), 1);
    }

    // The window reads web answers as every reader of the web API does: an
    // answer nested deeper than 32 levels is refused whole.
    void deeplyNestedWebAnswersAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // The number of lists packed into each other inside the answer. Added to the answer's own
        // three levels, 29 makes 32, which is accepted.
        QTest::addColumn<int>("padDepth");
        QTest::addColumn<int>("taken");
        for (const QString kind : {"invitees", "streams", "online"}) {
            // Three levels are the answer's own: object, list, entry.
            QTest::newRow(qPrintable(kind + " at 32")) << kind << 29 << 1;
            // 3 + 30 = 33 is one level too many. The entry beside the padding is well formed, yet
            // the whole answer is refused.
            QTest::newRow(qPrintable(kind + " at 33")) << kind << 30 << 0;
        }
    }

    void deeplyNestedWebAnswersAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, padDepth);
        QFETCH(int, taken);
        joined();
        QSignalSpy in(f.window.data(), &IxoMeeting::sig_OnUserIn);
        QSignalSpy online(f.window.data(), &IxoMeeting::sig_getOnlineNumACK);
        // For a depth of 2 this gives "[[]]": valid JSON whose only purpose is to be deep.
        const QByteArray pad = QByteArray(padDepth, '[') + QByteArray(padDepth, ']');
        if (kind == "invitees")
            emit f.webApi->getInviteUsersResult(R"({"result":0,"meetinguser":[{"receiveid":55,"firstname":"Carol","pad":)"
                                                + pad + "}]}");
        else if (kind == "streams")
            emit f.webApi->getStreamUsersResult(R"({"result":0,"stream":[{"streamid":2000000001,"streamname":"Hall","pad":)"
                                                + pad + "}]}");
        else
            emit f.webApi->getOnlineNumberResult(R"({"result":0,"onlinenum":[{"num":60,"pad":)" + pad + "}]}");
        // Each kind of answer can reach just one of the two signals, so the sum tells whether it
        // was taken.
        QCOMPARE(in.size() + online.size(), taken);
    }

    // --- leaving ------------------------------------------------------------

    void cancellingTheLeaveChangesNothing()
    {
        joined();
        // Answering no has to stop before the first step of leaving, so the engine hears nothing.
        MeetingFixture::answerNextQuestion(false);
        QVERIFY(!f.window->confirmLeave(f.window));
        QVERIFY(callsStartingWith(QStringLiteral("LeaveMeeting")).isEmpty());
    }

    void leavingStopsTheServerAndDeletesTheWorkingFolder()
    {
        launchParams().usertype = QStringLiteral("1");
        // Together with user type 1 this makes the leaving chairman send the others out as well.
        launchParams().kickothersafterleaving = true;
        joined(1, features({7}));
        // A folder inside the folder and a file in it, so that the deletion has to go all the way
        // down.
        QDir(appDirPath).mkpath(QStringLiteral("talvo/sub"));
        QFile file(appDirPath + QStringLiteral("talvo/sub/x.tmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Closed before leaving, since an open file can keep its folder from being deleted on some
        // systems.
        file.close();
        WebSocketManger* server = getWebSocketManager();
        QVERIFY(server);
        server->startServer(0);
        QCloseEvent close;
        // Prepared before the event is sent, because the question is asked while the close event
        // is handled.
        MeetingFixture::answerNextQuestion(true);
        QApplication::sendEvent(f.window.data(), &close);
        // The event is refused although the answer was yes. The window stays until the
        // disconnection ends the program.
        QVERIFY(!close.isAccepted());
        QVERIFY(!server->isListening());
        QVERIFY(!QDir(appDirPath + QStringLiteral("talvo")).exists());
        // The 0 addresses everybody and not a single user.
        QVERIFY(callsStartingWith(QStringLiteral("CallClientFunction(ClientFunc_ChairmanKickOut,0")).size() == 1);
        QCOMPARE(callsStartingWith(QStringLiteral("LeaveMeeting")).size(), 1);
        QCOMPARE(f.window->clockTimerId(), -1);
    }

    void fixedProfileCreatorStopsBroadcastingBeforeLeaving()
    {
        f.open();
        f.connect(1, 1, QString(), 14);
        // The broadcast is running when the user leaves, so there is something that must be
        // stopped first.
        f.window->startBroadcast();
        QCOMPARE(f.window->getBroadcaster(), 1);
        QVERIFY(f.engine->calls.contains(QStringLiteral("StartBroadcast(,2)")));
        MeetingFixture::answerNextQuestion(true);
        QVERIFY(f.window->confirmLeave(f.window));
        QVERIFY(f.engine->calls.contains(QStringLiteral("StopBroadcast")));
        // The broadcaster is forgotten together with the stop, and not just when the disconnection
        // arrives.
        QCOMPARE(f.window->getBroadcaster(), 0);
    }

    void clearingTwiceIsClearingOnce()
    {
        joined();
        // Share, page and focus are given values first, so the checks after the clearing cannot
        // pass on defaults.
        f.publish("StartWebShare", 1, TLVariant(), "StartWebShare1");
        f.window->setCurrentPage(3, 4);
        f.window->OnFocusUserChange(true, 2, 0);
        f.window->onClearWidget();
        QCOMPARE(f.window->getWebShareOwner(), 0);
        QCOMPARE(f.window->getCurrentFileId(), 0);
        // The cleared page is file 0 and page 1, since pages are counted from 1.
        QCOMPARE(f.window->getCurrentPageId(), 1);
        QCOMPARE(f.window->getFocusUserId(), 0);
        const QStringList calls = f.engine->calls;
        f.window->onClearWidget();
        // The second clearing finds nothing to undo and must not send anything more to the engine.
        // The window may clear itself on several ways out, so repeating it has to be harmless.
        QCOMPARE(f.engine->calls, calls);
    }

    // --- services -----------------------------------------------------------

    void currentPageKeepsValidValues()
    {
        joined();
        // Values below the range are replaced one by one: file -1 becomes 0 and page 0 becomes 1.
        f.window->setCurrentPage(-1, 0);
        QCOMPARE(f.window->getCurrentFileId(), 0);
        QCOMPARE(f.window->getCurrentPageId(), 1);
        // The valid file 3 is kept although its page is not valid.
        f.window->setCurrentPage(3, 0);
        QCOMPARE(f.window->getCurrentFileId(), 3);
        QCOMPARE(f.window->getCurrentPageId(), 1);
    }

    void sipVideoChoosesAnAttendeeWithVideo()
    {
        // Set before joining, so the own user does not count as a candidate.
        f.ownVideo = false;
        joined(1);
        auto* stream = new CUserEx();
        // A stream has video too, but type 21 is not an attendee and must not be chosen.
        stream->SetType(21);
        stream->SetUserId(2000000005);
        stream->SetVideoFlag(true);
        CUserMgrEx::instance()->addUser(stream);
        // The id goes into the window's list as well as the user into the manager; otherwise the
        // stream would be passed over for not being listed.
        addUserId(2000000005);
        f.window->updateVideoForSip();
        QVERIFY(callsStartingWith(QStringLiteral("SetVideoForSip")).isEmpty());
        f.userIn(new MeetingUser(3, "Cam"));
        f.window->updateVideoForSip();
        // The arguments are on, user 3 and camera 0.
        QCOMPARE(callsStartingWith(QStringLiteral("SetVideoForSip")), QStringList{"SetVideoForSip(1,3,0)"});
    }

    void sharesPublishAsSpecified()
    {
        joined();
        f.window->startWebShare();
        // The two shares are kept apart by their message names, and each message id ends with the
        // own user id 1, so it can be withdrawn later by that id.
        f.window->startAppShare();
        QVERIFY(!callsStartingWith(QStringLiteral("PubMsg(StartWebShare,-1,1,StartWebShare1")).isEmpty());
        QCOMPARE(callsStartingWith(QStringLiteral("PubMsg(StartAppShare")),
                 QStringList{"PubMsg(StartAppShare,-1,1,StartAppShare1,,null)"});
        f.engine->calls.clear();
        f.window->setFocusVideo(2, 1, true);
        // The whole list is compared, so the focus call has to go to the engine unchanged and
        // without a message beside it.
        QCOMPARE(f.engine->calls, QStringList{"SetFocusVideo(2,1,true)"});
    }

    void multiCameraAnnouncement()
    {
        setMultiStreamEnabled(true);
        // Camera 1 is the default, so camera 0 is announced as an additional one.
        Utilities::SetConfigValue("multiStream", "m_DefaultCamera", "1");
        // Only camera 0 gets a name in the settings. Camera 1 falls back to the user's name and
        // its number, "Alice_1".
        Utilities::SetConfigValue("multiStream", "videoIndex0", "Desk");
        f.engine->withVideoDevice = true;
        f.engine->video.cameras = 2;
        f.open();
        // Set up before connecting, because the cameras are announced while the connect result is
        // handled.
        QSignalSpy camera(f.window.data(), &IxoMeeting::sig_OnCameraChange);
        f.connect(1);
        QCOMPARE(f.engine->video.calls, QStringList{"EnableMultiCamera(1)"});
        const QStringList set = callsStartingWith(QStringLiteral("SetUserProperty({\"m_MutliCamera\""));
        QCOMPARE(set.size(), 1);
        QVERIFY2(set[0].contains(QStringLiteral(
                     "{\"m_CameraEnable\":true,\"m_CameraIndex\":0,\"m_CameraName\":\"Desk\",\"m_DefaultCamera\":false}"))
                     || set[0].contains(QStringLiteral("\"m_CameraName\":\"Desk\"")),
                 qPrintable(set[0]));
        QVERIFY(set[0].contains(QStringLiteral("\"m_CameraName\":\"Alice_1\"")));
        QCOMPARE(camera.value(0), QVariantList{1});
        // The announcement is also stored with the own user, so the window counts two cameras
        // without waiting for the room to send it back.
        QCOMPARE(getCameraCount(f.session()->GetUser(1)), 2);
    }

    void noDefaultCameraNoAnnouncement()
    {
        // The same two cameras as in the case before, but no default was chosen in the settings,
        // and without it they are not announced.
        setMultiStreamEnabled(true);
        f.engine->withVideoDevice = true;
        f.engine->video.cameras = 2;
        f.open();
        f.connect(1);
        QVERIFY(callsStartingWith(QStringLiteral("SetUserProperty({\"m_MutliCamera\"")).isEmpty());
    }

    // --- rename dialog ------------------------------------------------------

    void renameAppliesTheNickName()
    {
        joined();
        f.userIn(new MeetingUser(2, "Bob"));
        // A rename of somebody else and one of the own user are told apart by these two signals.
        QSignalSpy peer(f.window.data(), &IxoMeeting::peerUpdated);
        QSignalSpy selfName(f.window.data(), &IxoMeeting::sig_selfNameChanged);
        RenameDlg* dialog = RenameDlg::open(2, QStringLiteral("Bob"), 0);
        dialog->show();
        // Confirming the old name closes the dialog without a call to the engine.
        dialog->okClicked(); // unchanged: nothing
        QVERIFY(callsStartingWith(QStringLiteral("SetUserProperty")).isEmpty());
        QVERIFY(!dialog->isVisible());
        // open() gives back the same dialog with new contents, which is why the older pointer can
        // be used again. An empty name is not accepted.
        RenameDlg::open(2, QStringLiteral("Bob"), 0)->setName(QString());
        dialog->okClicked();
        QVERIFY(callsStartingWith(QStringLiteral("SetUserProperty")).isEmpty());
        dialog->setName(QStringLiteral("Robert"));
        dialog->okClicked();
        QCOMPARE(callsStartingWith(QStringLiteral("SetUserProperty")),
                 QStringList{"SetUserProperty({\"m_NickName\":\"Robert\"},2)"});
        // The list is refreshed at once, without waiting for the engine to report the changed
        // property.
        QCOMPARE(peer.value(0), (QVariantList{2, 0, true}));
        // Another user's new name is not the local whiteboard name.
        QCOMPARE(selfName.size(), 0);
        RenameDlg::open(9, QStringLiteral("Gone"), 0)->setName(QStringLiteral("Still gone"));
        dialog->okClicked();
        // User 9 is not in the room. The property still goes out as the second call, but there is
        // no one to refresh, so the peer signal stays at one.
        QCOMPARE(callsStartingWith(QStringLiteral("SetUserProperty")).size(), 2);
        QCOMPARE(peer.size(), 1);
        RenameDlg::open(1, QStringLiteral("Alice"), 0)->setName(QStringLiteral("Ali"));
        dialog->okClicked();
        // The own new name is reported separately as well, because other parts of the window, such
        // as the whiteboard, show it.
        QCOMPARE(selfName.value(0), QVariantList{"Ali"});
        QCOMPARE(peer.last(), (QVariantList{1, 0, false}));
    }

    void companionSenderWithoutDisplayFindsNothing()
    {
        // Takes away the fixture's recorder, so that the real way of sending is tried.
        CompanionWindow::setSender(nullptr);
        // Remembered before it is removed, because the variable belongs to the whole process and
        // later code may need it.
        const QByteArray display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        // Without a display no window can be looked up. The call has to answer false and must not
        // fail in another way.
        QVERIFY(!CompanionWindow::send(QStringLiteral("Nobody's window"), CompanionWindow::kUserIn, 0, 1));
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
    }
};

TALVO_MEETING_TEST_MAIN(TestIxoMeeting)

#include "tst_ixomeeting.moc"
