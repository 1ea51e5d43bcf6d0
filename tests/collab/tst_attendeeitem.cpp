// One attendee row: its pictures by state, the own microphone level, the
// context menu each local role gets with what every entry does, the mark
// request of a video opened from the list, and the hints of a refused click.

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include "CMeetingSession.h"
#include "CollabFixture.h"
#include "LaunchParams.h"
#include "collab/AttendeeIcons.h"
#include "collab/ListItemWidget.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "meeting/RenameDlg.h"

namespace {

// Each engine call cut after its first argument, e.g. "PubMsg(RequestSpeak";
// a video shown by the video area without its window handle.
QString shortCalls(const QStringList& calls)
{
    QStringList shortened;
    for (const QString& call : calls)
        shortened << (call.startsWith(QLatin1String("ShowUserVideo(")) ? QStringLiteral("ShowUserVideo")
                                                                       : call.section(QLatin1Char(','), 0, 0));
    // The calls keep the order in which the engine got them, so the expected strings below fix
    // that order too.
    return shortened.join(QLatin1Char('+'));
}

} // namespace

// The test functions share one fixture, which init() resets before each function and each data
// row, so a row never sees the users or calls of the one before. Pictures are checked by name, and
// actions by what the scripted engine, the web API and the window's signals recorded.
class TestAttendeeItem : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

    ListItemWidget* row(int userId) { return f.list()->itemFor(userId, 0); }

    // Every entry of the row's menu as "text=effects", submenu entries as
    // "title/text=effects": what reached the engine, the web API and the
    // window when the entry was chosen.
    QStringList menuEffects(ListItemWidget* item)
    {
        QStringList out;
        QMenu* menu = item->buildContextMenu();
        if (!menu)
            return out;
        // Submenus are flattened and the actions collected before the first one is triggered. The
        // entries then run one after another in the same meeting, so an earlier one can change
        // what a later one does.
        QList<QPair<QString, QAction*>> entries;
        for (QAction* action : menu->actions()) {
            if (QMenu* sub = action->menu()) {
                for (QAction* inner : sub->actions())
                    entries << qMakePair(sub->title() + QLatin1Char('/') + inner->text(), inner);
            } else {
                entries << qMakePair(action->text(), action);
            }
        }
        for (const auto& entry : entries) {
            // Cleared for each entry, so that what is recorded afterwards belongs to this entry
            // alone.
            f.engine->calls.clear();
            f.webApi->requests.clear();
            QStringList seen;
            // The lambdas run directly inside trigger() and write to seen by reference. They are
            // disconnected in the same pass, because seen ends with it and a connection left over
            // would write to a dead list.
            auto chat = QObject::connect(f.window.data(), &IxoMeeting::signal_doChat,
                                         [&](int id) { seen << QStringLiteral("doChat(%1)").arg(id); });
            auto video = QObject::connect(f.window.data(), &IxoMeeting::signal_controlVideo, [&](int id, int v, bool on) {
                seen << QStringLiteral("controlVideo(%1,%2,%3)").arg(id).arg(v).arg(on);
            });
            entry.second->trigger();
            QObject::disconnect(chat);
            QObject::disconnect(video);
            // Used here just to get hold of the dialog. The expected lists name a rename for one
            // entry at most, so this call must not show the dialog by itself. Hiding it keeps the
            // next entry from being credited with it.
            RenameDlg* rename = RenameDlg::open(0, QString(), 0);
            if (rename->isVisible()) {
                seen << QStringLiteral("rename");
                rename->hide();
            }
            QStringList effects;
            // The own camera's caption is applied whenever its video opens;
            // that belongs to the captions, not to the menu.
            QStringList calls = f.engine->calls;
            calls.erase(std::remove_if(calls.begin(), calls.end(),
                                       [](const QString& call) {
                                           return call.startsWith(QLatin1String("SetUserBanner")) ||
                                                  call.startsWith(QLatin1String("ClearUserScroll"));
                                       }),
                        calls.end());
            // Joining no calls gives an empty string, which as a list element would turn "=rename"
            // into "=+rename".
            if (!calls.isEmpty())
                effects << shortCalls(calls);
            // Effects are grouped by source, not by time: engine calls, then web requests, then
            // signals and the rename dialog. Opening a video therefore reads
            // "ShowUserVideo+UpdateStudentReply(52,1)+controlVideo(2,0,1)", whichever of them came
            // first.
            effects << f.webApi->requests << seen;
            out << entry.first + QLatin1Char('=') + effects.join(QLatin1Char('+'));
        }
        return out;
    }

private slots:
    // QtTest calls this before every data row as well, not just once for each function.
    void init() { f.reset(); }

    void identityPicture_data()
    {
        // The rows show how the three inputs rank. Role 1 beats a control state of 1, while with
        // role 0 a control state of 1 or 2 replaces the ordinary attendee picture. The type then
        // picks the _pc or _mobile ending, except for telephone, H.323 and the extra camera, whose
        // pictures have none.
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("picture");
        QTest::newRow("attendee computer") << 0 << 1 << 0 << "#com_user_pc";
        QTest::newRow("attendee mobile") << 0 << 3 << 0 << "#com_user_mobile";
        QTest::newRow("telephone") << 0 << 4 << 0 << "#telphone16";
        QTest::newRow("H.323") << 0 << 7 << 0 << "#H323User16";
        QTest::newRow("invited") << 0 << 20 << 0 << "#SideUser_pc";
        QTest::newRow("stream") << 0 << 21 << 0 << "#com_user_pc";
        QTest::newRow("observer mobile") << 2 << 2 << 0 << "#SideUser_mobile";
        QTest::newRow("main speaker") << 0 << 0 << 1 << "#MainSpeaker_pc";
        QTest::newRow("asks to be main speaker") << 0 << 3 << 2 << "#ApplyMainSpeaker_mobile";
        QTest::newRow("chairman over main speaker") << 1 << 1 << 1 << "#ChairMan16_pc";
        QTest::newRow("extra camera") << 3 << 1 << 0 << "#muti_camera";
        // Type 6 has no picture, so the mobile one set first by the test function has to remain.
        QTest::newRow("unknown kind keeps the picture") << 0 << 6 << 0 << "#com_user_mobile";
    }

    void identityPicture()
    {
        QFETCH(int, role);
        QFETCH(int, type);
        QFETCH(int, control);
        QFETCH(QString, picture);
        ListItemWidget item(nullptr, false);
        // Gives the row a known earlier picture, "#com_user_mobile", so that a kind which changes
        // nothing can be told from one that sets its own.
        item.setUserIcon(0, 2, 0);
        item.setUserIcon(role, type, control);
        QCOMPARE(item.identityPictureName(), picture);
        QCOMPARE(item.shownRole(), role);
    }

    void cameraAndMicrophonePictures()
    {
        using namespace AttendeeIcons;
        // This is the three-argument camera() of AttendeeIcons; the fixture's function of the same
        // name takes four. The first flag selects the muti_main_camera pictures, the second the
        // focus variant, the third open or closed.
        QCOMPARE(camera(false, false, true), QStringLiteral("#userlist_cam-1"));
        QCOMPARE(camera(false, false, false), QStringLiteral("#userlist_cam-8"));
        QCOMPARE(camera(false, true, true), QStringLiteral("#userlist_cam_open_focus"));
        QCOMPARE(camera(true, true, false), QStringLiteral("#muti_main_camera_close_focus"));
        QCOMPARE(camera(true, false, true), QStringLiteral("#muti_main_camera_open"));
        QCOMPARE(microphone(1), QStringLiteral("#userlist_mic-1"));
        QCOMPARE(microphone(2), QStringLiteral("#waitspeak"));
        QCOMPARE(microphone(0), QStringLiteral("#userlist_mic-8"));
    }

    // Follows one row through changes of its user and of the window. The properties are set before
    // the user enters, so the row has to pick them up while it is being added.
    void rowStatesFollowTheUser()
    {
        f.join(1);
        auto* user = new ListUser(2, "amy");
        user->SetProperty("m_VideoStatus", true);
        user->SetProperty("m_AudioStatus", 2);
        f.userIn(user);
        ListItemWidget* amy = row(2);
        QVERIFY(amy->isCameraOn());
        QVERIFY(amy->isChecked());
        QCOMPARE(amy->cameraPictureName(), QStringLiteral("#userlist_cam-1"));
        QCOMPARE(amy->micPictureName(), QStringLiteral("#waitspeak"));
        // The local user is the chairman and amy's audio status is 2, a pending request, so the
        // button offers to allow it.
        QCOMPARE(amy->micButton()->toolTip(), LngTexts::lng_ixomeeting_allowspeak);
        // The focus video is read from the window.
        f.window->setFocusVideo(2, 0, true);
        // Setting the focus in the window is followed by a state update of the row, and the
        // picture is compared after that.
        amy->setVideoState(true, true);
        QCOMPARE(amy->cameraPictureName(), QStringLiteral("#userlist_cam_open_focus"));
        amy->onManualSyncChange(2, 0, true);
        // The focus is still set here, so the manual sync picture has to win over the focus
        // picture.
        QCOMPARE(amy->cameraPictureName(), QStringLiteral("#userlist_cam_open_manual_sync"));
        amy->onManualSyncChange(2, 0, false);

        // An observer's row loses its microphone at the first refresh.
        f.userIn(new ListUser(3, "obe", 2));
        // The button is still there after the observer has entered and goes with peerUpdated. A
        // user without a microphone, like the one added below, has it hidden from the start.
        QVERIFY(!row(3)->micButton()->isHidden());
        emit f.window->peerUpdated(3, 0, false);
        QVERIFY(row(3)->micButton()->isHidden());
        f.userIn(new ListUser(4, "nomic", 0, 1, true, false));
        QVERIFY(row(4)->micButton()->isHidden());
        QCOMPARE(row(4)->micPictureName(), QString());
    }

    void ownMicrophoneLevel_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("level");
        // The values probe the edges of the scale. 6553 is a fifth of 32767, and the reports at
        // one, two and three times that give levels 2, 3 and 4. Below 90 the level is 0, and the
        // top value 32767 gives 0 again although 32766 gives 4.
        QTest::newRow("89") << 89 << 0;
        QTest::newRow("90") << 90 << 1;
        QTest::newRow("6553") << 6553 << 2;
        QTest::newRow("19659") << 19659 << 4;
        QTest::newRow("32766") << 32766 << 4;
        QTest::newRow("32767") << 32767 << 0;
    }

    void ownMicrophoneLevel()
    {
        QFETCH(int, value);
        QFETCH(int, level);
        f.join();
        f.setProperty(1, "m_AudioStatus", 1);
        // Puts the level at 3 first. No data row expects 3, so a report that was ignored cannot
        // pass for a correct one.
        emit f.window->sig_OnMicVolumeReport(13106);
        QCOMPARE(row(1)->micLevel(), 3);
        emit f.window->sig_OnMicVolumeReport(value);
        QCOMPARE(row(1)->micLevel(), level);
        QCOMPARE(row(1)->micPictureName(), QStringLiteral("#userlist_mic_value-%1").arg(level));
        // Not speaking: the level is left as it is.
        f.setProperty(1, "m_AudioStatus", 0);
        emit f.window->sig_OnMicVolumeReport(13106);
        QCOMPARE(row(1)->micLevel(), level);
    }

    // Each row gives the local user's role, the user whose row is opened, that user's type and two
    // states, and then the whole menu in order. User 1 is the local user and user 2 the one the
    // test adds. A speak value of -1 leaves the audio status unset.
    void contextMenus_data()
    {
        QTest::addColumn<int>("localRole");
        QTest::addColumn<int>("rowUser");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("speak");
        QTest::addColumn<int>("control");
        QTest::addColumn<QStringList>("effects");
        // 52 is the third id that contextMenus() gives to user 2; the mark request names the user
        // by it and not by the user id.
        const QString request = QStringLiteral("UpdateStudentReply(52,1)");
        QTest::newRow("chairman on an attendee")
            << 1 << 2 << 1 << 0 << 0
            << QStringList{LngTexts::lng_userlist_dochat + "=doChat(2)",
                           LngTexts::lng_userlist_openvideo + "=ShowUserVideo+" + request + "+controlVideo(2,0,1)",
                           LngTexts::lng_userlist_rename + "=rename",
                           LngTexts::lng_userlist_asfocus + "=SetFocusVideo(2",
                           LngTexts::lng_userlist_video4sip + "=SetVideoForSip(1+controlVideo(2,0,1)",
                           LngTexts::lng_userlist_setmainspeaker + "=PubMsg(RequestControl",
                           LngTexts::lng_userlist_setspeak + "=PubMsg(RequestSpeak",
                           LngTexts::lng_userlist_changechairman + "=PubMsg(ChairmanChange",
                           LngTexts::lng_userlist_kicked + "=CallClientFunction(ClientFunc_ChairmanKickOut"};
        // With both states at 2 the two single entries become submenus, where agreeing publishes a
        // message and cancelling deletes one. The cancel entries are triggered before the change
        // of chairman, which still expects both requests to be pending.
        QTest::newRow("chairman on pending requests")
            << 1 << 2 << 2 << 2 << 2
            << QStringList{LngTexts::lng_userlist_dochat + "=doChat(2)",
                           LngTexts::lng_userlist_openvideo + "=ShowUserVideo+" + request + "+controlVideo(2,0,1)",
                           LngTexts::lng_userlist_rename + "=rename",
                           LngTexts::lng_userlist_asfocus + "=SetFocusVideo(2",
                           LngTexts::lng_userlist_video4sip + "=SetVideoForSip(1+controlVideo(2,0,1)",
                           LngTexts::lng_userlist_mainspeaker + "/" + LngTexts::lng_userlist_agreemainspeaker
                               + "=PubMsg(RequestControl",
                           LngTexts::lng_userlist_mainspeaker + "/" + LngTexts::lng_userlist_cancelmainspeaker
                               + "=DelMsg(RequestControl",
                           LngTexts::lng_userlist_speak + "/" + LngTexts::lng_userlist_allowspeak + "=PubMsg(RequestSpeak",
                           LngTexts::lng_userlist_speak + "/" + LngTexts::lng_userlist_cancelspeak + "=DelMsg(RequestSpeak",
                           // The new chairman's pending requests are granted with the chair.
                           LngTexts::lng_userlist_changechairman
                               + "=PubMsg(ChairmanChange+PubMsg(RequestControl+PubMsg(RequestSpeak",
                           LngTexts::lng_userlist_kicked + "=CallClientFunction(ClientFunc_ChairmanKickOut"};
        // A telephone user gets a single entry, whose call carries the number from the m_telNumber
        // property.
        QTest::newRow("chairman on a telephone user")
            << 1 << 2 << 4 << -1 << 0 << QStringList{LngTexts::lng_userlist_hungup + "=CallTel(555"};
        // The own row has no chat, no change of chairman and no removal. The video entry comes
        // last and closes the video: its text was read before the first entry ran, so it still
        // says open.
        QTest::newRow("chairman on the own row")
            << 1 << 1 << 1 << 0 << 0
            << QStringList{LngTexts::lng_userlist_rename + "=rename",
                           LngTexts::lng_userlist_asfocus + "=SetFocusVideo(1",
                           LngTexts::lng_userlist_video4sip + "=SetVideoForSip(1+SetControlCamera(0)+ShowUserVideo+controlVideo(1,0,1)",
                           LngTexts::lng_userlist_setmainspeaker + "=PubMsg(RequestControl",
                           LngTexts::lng_userlist_setspeak + "=PubMsg(RequestSpeak",
                           // The telephone video above opened the own video already.
                           LngTexts::lng_userlist_openvideo + "=CloseUserVideo(1+controlVideo(1,0,0)"};
        QTest::newRow("attendee on another attendee")
            << 0 << 2 << 1 << 0 << 0
            << QStringList{LngTexts::lng_userlist_dochat + "=doChat(2)",
                           LngTexts::lng_userlist_openvideo + "=ShowUserVideo+" + request + "+controlVideo(2,0,1)"};
        // An attendee applies to speak where the chairman sets it directly. Here no earlier entry
        // has opened the own video, so the video entry does open it, and unlike the chairman's it
        // also sends a mark request.
        QTest::newRow("attendee on the own row")
            << 0 << 1 << 1 << 0 << 0
            << QStringList{LngTexts::lng_userlist_rename + "=rename",
                           LngTexts::lng_userlist_applyspeak + "=PubMsg(RequestSpeak",
                           // The own tile takes its camera's control set-up.
                           LngTexts::lng_userlist_openvideo
                               + "=SetControlCamera(0)+ShowUserVideo+UpdateStudentReply(100,1)+controlVideo(1,0,1)",
                           LngTexts::lng_userlist_disablevideo + "=SetUserProperty({\"m_HasVideo\":false}"};
    }

    void contextMenus()
    {
        QFETCH(int, localRole);
        QFETCH(int, rowUser);
        QFETCH(int, type);
        QFETCH(int, speak);
        QFETCH(int, control);
        QFETCH(QStringList, effects);
        f.join(localRole);
        // User 2 enters in every case, even when the menu under test is that of the own row. Type
        // 4, the telephone, comes without video.
        auto* user = new ListUser(2, "tom", 0, type, type != 4, true, 52);
        user->SetProperty("m_telNumber", TLString("555", 3));
        f.userIn(user);
        if (speak >= 0)
            f.setProperty(rowUser, "m_AudioStatus", speak);
        f.setProperty(rowUser, "m_ControlStatus", control);
        // The meeting opened the videos on joining; the menus are those of a
        // video not watched.
        emit f.window->signal_controlVideo(rowUser, 0, false);
        // The row has to take in the closed video before its menu is built, or the menu could
        // still be that of a watched one.
        f.settle();
        QCOMPARE(menuEffects(row(rowUser)), effects);
    }

    // Joined as chairman, the role with the longest menus above, so a missing menu comes from the
    // kind of row and not from a lack of rights. An invited person's user id is the negated third
    // id, hence row(-7).
    void invitedAndStreamRowsHaveNoMenu()
    {
        f.join(1);
        f.invite(7, "gus");
        f.stream(2000000001, "stage");
        QVERIFY(!row(-7)->buildContextMenu());
        QVERIFY(!row(2000000001)->buildContextMenu());
    }

    void openingAVideoMarksTheStudent()
    {
        f.join();
        f.userIn(new ListUser(2, "amy", 0, 1, true, true, 42));
        f.userIn(new ListUser(3, "boss", 1, 1, true, true, 43));
        // The meeting opened the videos on joining.
        emit f.window->signal_controlVideo(2, 0, false);
        emit f.window->signal_controlVideo(3, 0, false);
        f.settle();
        // Created after the videos were closed, so the signals of the preparation are not counted.
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        QTest::mouseClick(row(2), Qt::LeftButton);
        QCOMPARE(f.webApi->requests, QStringList{"UpdateStudentReply(42,1)"});
        // takeFirst() also removes the signal from the spy, so the count of 2 at the end covers
        // only the two later clicks.
        QCOMPARE(control.takeFirst(), QVariantList({2, 0, true}));
        // The web API's answer reaches the list through the window.
        emit f.webApi->sig_UpdateStudentReply(42);
        QCOMPARE(f.list()->markedStudents(), QList<int>{42});
        // An unmarked row asks again every time; a chairman's never.
        QTest::mouseClick(row(2), Qt::LeftButton);
        // This click adds a controlVideo signal but no request: 43 does not appear in the list
        // below, while amy's second click has added 42 again.
        QTest::mouseClick(row(3), Qt::LeftButton);
        QCOMPARE(f.webApi->requests, QStringList({"UpdateStudentReply(42,1)", "UpdateStudentReply(42,1)"}));
        QCOMPARE(control.size(), 2);
    }

    void refusedClicksExplainThemselves_data()
    {
        // The role is that of the clicked user; the local user is an attendee in both rows.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("tip");
        QTest::newRow("attendee") << 0 << LngTexts::lng_camera_tip;
        QTest::newRow("observer") << 2 << LngTexts::lng_camera_tip_observer;
    }

    void refusedClicksExplainThemselves()
    {
        QFETCH(int, role);
        QFETCH(QString, tip);
        f.join();
        // The last argument leaves the user without video, which is what makes the click on the
        // row a refused one.
        f.userIn(new ListUser(2, "amy", role, 1, false));
        QSignalSpy control(f.window.data(), &IxoMeeting::signal_controlVideo);
        QTest::mouseClick(row(2), Qt::LeftButton);
        // A refused click must have no effect besides the hint: no signal to open a video and no
        // mark request.
        QVERIFY(control.isEmpty());
        QVERIFY(f.webApi->requests.isEmpty());
        QCOMPARE(BubbleWidget::instance()->label().text(), tip);
    }
};

int main(int argc, char** argv)
{
    // The helper creates the application object before the test object. The order is needed
    // because the fixture is a member of the test class and works with widgets, which Qt allows
    // only while an application object exists.
    return runCollabTest<TestAttendeeItem>(argc, argv);
}

#include "tst_attendeeitem.moc"
