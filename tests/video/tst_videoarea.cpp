// The video area and its tiles in a joined meeting window on the scripted
// engine: opening, closing and reusing tiles, the rights behind the tile
// menu and buttons, the name label, the synchronised layout, the camera bar,
// snapshots and moving small tiles in video in video.

#include <QApplication>
#include <QFileDialog>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "video/Border.h"
#include "video/VideoBorderInfo.h"
#include "video/VideoBtnWidget.h"
#include "video/bannerDialog.h"
#include "video/bannerWidget.h"
#include "video/VideoTooolBar.h"
#include "video/usermaskwidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

// Still fits a signed 32-bit int, whose largest value is 2147483647. The id alone does not make a
// stream user: the test also sets type 21.
constexpr int kStream = 2000000001;

// Builds one entry of a user's MultiCamera array. The camera is always enabled; index, name and
// the default flag vary.
TLVariant camera(int index, const char* name, bool isDefault)
{
    TLVariant c(TLVariantType_Object);
    c[UserProp::CameraIndex] = index;
    c[UserProp::CameraName] = TLString(name, int(strlen(name)));
    c[UserProp::CameraEnable] = true;
    c[UserProp::DefaultCamera] = isDefault;
    return c;
}

// A null menu gives an empty list, so a comparison with expected entries fails instead of
// crashing.
QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    if (menu) {
        for (QAction* action : menu->actions())
            texts << action->text();
    }
    return texts;
}

// Answers the modal dialogs of one step: the file dialog with a path, and a
// question about replacing a file with the given button.
class DialogAnswerer : public QObject
{
public:
    // A modal dialog runs its own event loop inside the call that opened it, so the test cannot go
    // on to answer it. The timer still fires in that loop, every 10 ms. The object must therefore
    // exist before the step that opens the dialog.
    DialogAnswerer(const QString& path, QMessageBox::StandardButton replace)
        : m_path(path), m_replace(replace)
    {
        connect(&m_poll, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_poll.start(10);
    }
    int fileDialogs = 0;
    int questions = 0;

private:
    void answer()
    {
        // With no modal widget open this is null, both casts give null and the tick does nothing.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++questions;
            // The click closes the question and lets the code that asked it continue.
            box->button(m_replace)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The dialog may still be open at the next tick, before the queued call has run. The
            // property marks it as answered, so it is counted and accepted once.
            if (dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            ++fileDialogs;
            // Outside this timer, so that it can answer the question the
            // accepting may ask. The path is typed whole right before
            // accepting: the dialog resets its selection whenever its
            // folder has loaded.
            const QString path = m_path;
            // The dialog is the context object: if it is destroyed before the queued call runs,
            // the call is dropped and the captured pointer is not used.
            QMetaObject::invokeMethod(
                dialog,
                [dialog, path] {
                    // "fileNameEdit" is the object name of the line edit in Qt's own file dialog.
                    // A dialog without such a child is accepted with the name it already has.
                    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(path);
                    // QFileDialog::accept() is protected, while QDialog::accept() is public and
                    // virtual. The cast makes the call possible, and the override of the file
                    // dialog still runs.
                    static_cast<QDialog*>(dialog)->accept();
                },
                Qt::QueuedConnection);
        }
    }

    QTimer m_poll;
    QString m_path;
    QMessageBox::StandardButton m_replace;
};

// Gives an empty array for a missing file, which differs from every "picture N" the snapshot tests
// expect.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestVideoArea : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;

    // Asks the window each time instead of keeping a pointer, since the fixture is reset between
    // tests. It needs an open window.
    videoareawidget* area() const { return f.window->getVideoAreaWidget(); }

    // Compares the start of the recorded text, so "CloseVideo" does not match
    // "CloseUserVideo(2,0)". The result keeps the order of the calls and covers everything since
    // the list was last cleared.
    QStringList calls(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : f.engine->calls)
            if (call.startsWith(prefix))
                found << call;
        return found;
    }

    // A joined window of user 1 ("Alice") in the video-only layout, with
    // Bob (2) and Carol (3) present.
    void joined(int role = 0, const QString& features = QString(), int meetingType = 0)
    {
        // The window is opened and shown before connecting, and the others come in after the
        // presence is complete. Tests that need a setting in place when the window is built must
        // make it before calling joined().
        f.open();
        f.window->resize(1400, 900);
        f.window->show();
        f.connect(1, role, features, meetingType);
        f.completePresence();
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Carol"));
        f.window->OnLayoutChange(2);
        // Drops the calls made while joining, so the tests can compare whole lists with what they
        // caused themselves.
        f.engine->calls.clear();
    }

    // Goes through the window's signal, not through the area directly. Returns null when no tile
    // was opened, as for an unknown user.
    uservideowidget* open(int userId, int videoId = 0)
    {
        emit f.window->signal_controlVideo(userId, videoId, true);
        return area()->getVideoWidget(userId, videoId);
    }

    // Alice's, Bob's and Carol's tiles in video in video: Bob's is the
    // first small one.
    uservideowidget* bobSmallInVideoInVideo()
    {
        joined();
        open(1);
        uservideowidget* bob = open(2);
        open(3);
        area()->onVideoInVideo(true);
        // Position 0 is the large tile, so the first small one is at 1. A null result means
        // another tile is there, and callers must check for it before use.
        return area()->videoList().at(1) == bob ? bob : nullptr;
    }

    // The same signal as in open(), with false. Closing a video that is not shown has no effect.
    void close(int userId, int videoId = 0) { emit f.window->signal_controlVideo(userId, videoId, false); }

    // Works on the user who has joined, so it may be called only after joined().
    void setOwnProperty(const char* name, bool value)
    {
        getSelfUser()->SetProperty(name, TLVariant(value));
    }

private slots:
    void init() { f.reset(); }

    // --- tiles ---------------------------------------------------------

    // A tile takes the stored border; the own tile sets up its camera's
    // control; the caption action opens the editor of that video.
    void tileSetUp()
    {
        // The border and the port settings are in place before joined(), because the tile picks
        // them up when it is created.
        getVideoBorderInfo().width = 3;
        getVideoBorderInfo().color = QColor(200, 10, 10);
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("comType0"), 2);
        Utilities::SetConfigValue(QStringLiteral("devOption"), QStringLiteral("comPort0"), 4);
        // Role 1 matters further down: an attendee's menu on someone else's video has no banner
        // entry, as menuFollowsTheRights_data() lists.
        joined(1);
        uservideowidget* own = open(1);
        QVERIFY(own);
        QCOMPARE(own->border()->getWidth(), 3);
        QCOMPARE(own->border()->getColor(), QColor(200, 10, 10));
        QCOMPARE(calls("SetControlCamera"), QStringList{"SetControlCamera(0)"});
        // The call may come only after the event loop has run, so this waits for it. The 2 and 4
        // are the configured comType0 and comPort0, and the leading 0 is the camera index.
        QTRY_COMPARE(calls("OpenCameraControlFor"), QStringList{"OpenCameraControlFor(0,2,4)"});
        open(2);
        QVERIFY(calls("SetControlCamera(2").isEmpty());
        getVideoBorderInfo().load();

        uservideowidget* bob = area()->getVideoWidget(2, 0);
        QMenu* menu = bob->buildContextMenu();
        QAction* banner = nullptr;
        // Found by its text, so the check does not depend on where the action stands in the menu.
        for (QAction* action : menu->actions())
            if (action->text() == LngTexts::lng_banner_banner)
                banner = action;
        QVERIFY(banner);
        banner->trigger();
        bannerDialog* editor = nullptr;
        // The editor is not handed back by the action, so it is looked for among the top-level
        // windows. A visible one is taken, and a hidden one does not displace it.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<bannerDialog*>(window))
                editor = dialog->isVisible() ? dialog : editor;
        QVERIFY(editor);
        QCOMPARE(editor->editor()->userId(), 2u);
        QCOMPARE(editor->editor()->index(), 0);
        // Deleted by hand so that the open dialog does not outlast the test.
        delete editor;
    }

    void tilesOpenCloseAndAreReused()
    {
        joined();
        uservideowidget* bob = open(2);
        QVERIFY(bob);
        QCOMPARE(area()->getVideoCount(), 1);
        QCOMPARE(bob->getUserName(), QStringLiteral("Bob"));
        QCOMPARE(bob->getIndex(), 0);
        // The render window is passed first, then user and video. The native id differs on every
        // run, so it is taken from the tile.
        QCOMPARE(calls("ShowUserVideo"), QStringList{QStringLiteral("ShowUserVideo(%1,2,0,1)").arg(bob->renderWinId())});
        // A video already shown is not opened twice.
        QCOMPARE(open(2), bob);
        QCOMPARE(area()->getVideoCount(), 1);
        QCOMPARE(calls("ShowUserVideo").size(), 1);

        // The engine's size report shows the render surface.
        f.engine->fire([](IClientListener* l) { l->OnVideoSizeChanged(2, 0, 640, 480); });
        // Reports fired by the engine take effect only when deliver() has run, so the checks have
        // to come after it.
        f.deliver();
        QCOMPARE(bob->getVideoWidth(), 640);

        // Gives the tile one mask, so that closing has something to clear both in the tile and in
        // the engine.
        bob->onAddWidget();
        QCOMPARE(bob->masks().size(), 1);
        close(2);
        QCOMPARE(area()->getVideoCount(), 0);
        QVERIFY(!area()->getVideoWidget(2, 0));
        QVERIFY(!bob->isVisible());
        // Closing hides the tile and moves it to the cache. It is not deleted yet, so the old
        // pointer may still be used here.
        QCOMPARE(area()->cachedVideo(2, 0), bob);
        QVERIFY(bob->masks().isEmpty());
        QCOMPARE(calls("CloseUserVideo"), QStringList{QStringLiteral("CloseUserVideo(2,0)")});
        QCOMPARE(calls("ClearVideoMask"), QStringList{QStringLiteral("ClearVideoMask(1,0,1)")});

        // Reopening takes the same tile out of the cache.
        QCOMPARE(open(2), bob);
        QVERIFY(!area()->cachedVideo(2, 0));
        QVERIFY(bob->isVisible());
        // The tile is reused, but the engine has to be asked again. The list was not cleared, so
        // this is the first opening plus this one.
        QCOMPARE(calls("ShowUserVideo").size(), 2);

        // Once the engine released the render window, a closed tile goes.
        close(2);
        // The QPointer turns null when the tile is deleted. From then on bob dangles and must not
        // be used.
        QPointer<uservideowidget> gone(bob);
        f.engine->fire([](IClientListener* l) { l->OnRenderWindowReleased(2, 0); });
        f.deliver();
        QVERIFY(gone.isNull());
        // Checked only for not being null: a new tile may get the address of the deleted one, so
        // comparing pointers would prove nothing.
        QVERIFY(open(2));
    }

    void unknownUserOpensNothing()
    {
        joined();
        // No user 99 was ever let in. Neither opening nor closing may reach the engine for such an
        // id.
        QVERIFY(!open(99));
        QCOMPARE(area()->getVideoCount(), 0);
        QVERIFY(calls("ShowUserVideo").isEmpty());
        close(99);
        QVERIFY(calls("CloseUserVideo").isEmpty());
    }

    void tilesAreKeptByUserAndVideo()
    {
        // User 1's video 20 and user 12's video 0 would share one text key
        // ("120"); they are two tiles.
        joined();
        f.userIn(new MeetingUser(12, "Dan"));
        uservideowidget* dan = open(12, 0);
        uservideowidget* own = open(1, 20);
        QVERIFY(dan && own && dan != own);
        QCOMPARE(area()->getVideoCount(), 2);
        // With a shared text key this would take away the wrong tile, or both. Only Dan's may go,
        // and the cache has to tell the two apart as well.
        close(12, 0);
        QCOMPARE(area()->getVideoWidget(1, 20), own);
        QCOMPARE(area()->getVideoCount(), 1);
        QCOMPARE(area()->cachedVideo(12, 0), dan);
        QVERIFY(!area()->cachedVideo(1, 20));
    }

    void userOutClosesTheFirstTileOfThatUser()
    {
        joined();
        auto* eve = new MeetingUser(4, "Eve");
        TLVariant cameras(TLVariantType_Array);
        cameras[0u] = camera(0, "Front", true);
        cameras[1u] = camera(1, "Side", false);
        eve->SetProperty(UserProp::MultiCamera, cameras);
        // The cameras are set before Eve comes in, so they are known by the time her videos are
        // opened.
        f.userIn(eve);
        uservideowidget* front = open(4, 0);
        uservideowidget* side = open(4, 1);
        QVERIFY(front && side && front != side);
        // The tile of the default camera carries the user's name, the one of any further camera
        // the name of that camera.
        QCOMPARE(front->getUserName(), QStringLiteral("Eve"));
        QCOMPARE(side->getUserName(), QStringLiteral("Side"));
        f.engine->calls.clear();
        // The area's own handling of the departure (the attendee list may
        // close the user's videos before it).
        area()->OnUserOut(4);
        // One departure closes one tile, the first of that user. The second stays open, and the
        // closed one goes to the cache like any other.
        QCOMPARE(calls("CloseVideo"), QStringList{QStringLiteral("CloseVideo(4,0)")});
        QVERIFY(!area()->getVideoWidget(4, 0));
        QCOMPARE(area()->getVideoWidget(4, 1), side);
        QCOMPARE(area()->cachedVideo(4, 0), front);
    }

    void streamUsersGoThroughTheEngineDirectly()
    {
        joined();
        auto* stream = new CUserEx();
        stream->SetUserId(kStream);
        stream->SetType(21);
        stream->SetName("Lobby camera");
        // Added straight to the user manager, not through userIn() as the attendees are.
        CUserMgrEx::instance()->addUser(stream);
        uservideowidget* tile = open(kStream);
        QVERIFY(tile);
        // ShowVideo takes the user first and the window second, the reverse of ShowUserVideo.
        QCOMPARE(calls("ShowVideo"), QStringList{QStringLiteral("ShowVideo(%1,%2,0,1)").arg(kStream).arg(tile->renderWinId())});
        QVERIFY(calls("ShowUserVideo").isEmpty());
        // For a stream the opened state is kept on the user in the manager. It has to follow each
        // opening and closing.
        QVERIFY(CUserMgrEx::instance()->getUserByKey(kStream)->IsVideoOpened());
        close(kStream);
        QCOMPARE(calls("CloseVideo"), QStringList{QStringLiteral("CloseVideo(%1,0)").arg(kStream)});
        QVERIFY(!CUserMgrEx::instance()->getUserByKey(kStream)->IsVideoOpened());

        // Clearing the area on leaving releases the stream too, so it can
        // be shown again.
        QCOMPARE(open(kStream), tile);
        emit f.window->sig_leaveMeeting();
        QCOMPARE(area()->getVideoCount(), 0);
        // One call from close() and one from leaving the meeting.
        QCOMPARE(calls("CloseVideo").size(), 2);
        // Succeeds only if leaving also reset the opened state, not just the list of tiles.
        QVERIFY(open(kStream));
    }

    // --- rights --------------------------------------------------------

    void menuFollowsTheRights_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("manualSync");
        QTest::addColumn<int>("user");
        // The order of the entries counts, since the whole list of texts is compared.
        QTest::addColumn<QStringList>("expected");
        const QString main = LngTexts::lng_videowidget_mainvideo;
        const QString full = LngTexts::lng_videowidget_fullscreen;
        const QString closeVideo = LngTexts::lng_videowidget_closevideo;
        const QString shot = LngTexts::lng_videowidget_snapshot;
        const QString banner = LngTexts::lng_banner_banner;
        QTest::newRow("attendee, free room") << 0 << false << 2 << QStringList{main, full, closeVideo, shot};
        QTest::newRow("attendee, synchronised video") << 0 << true << 2 << QStringList{shot};
        QTest::newRow("attendee's own video")
            << 0 << false << 1
            << QStringList{main, full, LngTexts::lng_videowidget_cameracontrol, closeVideo, banner, shot};
        // The chairman keeps every entry under manual synchronisation and gets two more, while the
        // attendee in the same room is left with the snapshot alone.
        QTest::newRow("chairman, manual synchronisation")
            << 1 << true << 2
            << QStringList{main, LngTexts::lng_videowidget_manualsync, LngTexts::lng_videowidget_ondesk, full,
                           closeVideo, banner, shot};
    }

    void menuFollowsTheRights()
    {
        QFETCH(int, role);
        QFETCH(bool, manualSync);
        QFETCH(int, user);
        QFETCH(QStringList, expected);
        joined(role);
        // Set for every row, so that the differences between rows come from the role, the
        // synchronisation and whose video it is.
        setOwnProperty(UserProp::HasVideoControl, true);
        // The message counts by being published: the false in its body selects the manual kind and
        // does not switch synchronisation off.
        if (manualSync)
            f.publish("SyncVideoMode", 0, TLVariant(false));
        uservideowidget* tile = open(user);
        QVERIFY(tile);
        QCOMPARE(actionTexts(tile->buildContextMenu()), expected);

        // The close action and button follow the same right.
        QCOMPARE(videoareawidget::hasVideoControlRight(), expected.contains(LngTexts::lng_videowidget_closevideo));
        tile->closeVideoClick();
        // The tile survives only for an attendee in the synchronised room. In the other three rows
        // the click closes it and the count drops from 1 to 0.
        QCOMPARE(area()->getVideoCount(), manualSync && role != 1 ? 1 : 0);
    }

    void menuOfTheOwnVideoTogglesCameraControl()
    {
        joined();
        setOwnProperty(UserProp::HasVideoControl, true);
        uservideowidget* own = open(1);
        QMenu* menu = own->buildContextMenu();
        // Third entry in an attendee's menu on the own video, after main video and full screen.
        // The next line checks the text, so a changed order is noticed.
        QAction* allow = menu->actions().at(2);
        QCOMPARE(allow->text(), LngTexts::lng_videowidget_cameracontrol);
        QVERIFY(allow->isCheckable() && !allow->isChecked());
        // Triggering a checkable action flips it first, so the property is published as true.
        allow->trigger();
        QCOMPARE(calls("SetUserProperty"),
                 QStringList{QStringLiteral("SetUserProperty({\"m_AllowVideoControl\":true},1)")});
    }

    void edition01HasNoMenuAndStacksTiles()
    {
        // Set before joined(), so that the window and its tiles are already built for this
        // edition.
        setVersionType01(true);
        joined();
        uservideowidget* bob = open(2);
        uservideowidget* carol = open(3);
        QVERIFY(!bob->buildContextMenu());
        QVERIFY(!bob->nameLabel()->isVisible());
        // Each tile fits the full width and half the height, one below the
        // other.
        const double tileHeight = area()->width() * 9.0 / 16;
        // Makes sure the width is the limit. In an area 640 wide a tile is 360 high, and the area
        // must be at least 720 high for two of them. In a lower area the tiles could not take the
        // full width checked below.
        QVERIFY(tileHeight <= area()->height() / 2);
        QCOMPARE(bob->x(), carol->x());
        QCOMPARE(bob->width(), area()->width());
        // The row comes from the position in the list, so the test does not assume which tile is
        // on top. At 640 wide, position 0 lies at y 0 and position 1 at y 360. The product is cut
        // to an int, as pixel positions are.
        QCOMPARE(carol->y(), int(area()->videoList().indexOf(carol) * tileHeight));
        QCOMPARE(bob->y(), int(area()->videoList().indexOf(bob) * tileHeight));
    }

    void fixedProfileTypesHideLayoutAndCloseButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("11") << 11;
        QTest::newRow("14") << 14;
    }

    void fixedProfileTypesHideLayoutAndCloseButtons()
    {
        QFETCH(int, type);
        // The type is set before the window opens, because the bar is checked before any
        // connection is made.
        launchParams().meetingtype = type;
        f.open();
        VideoBtnWidget* bar = f.window->getVideoAreaWidget()->getVideoBtnWidget();
        // Runs through the codes from EqualCode to VideoInVideoCode, so these have to stay
        // consecutive. isHidden() is used because the window is not shown in this test:
        // isVisible() would be false for every button and prove nothing.
        for (int code = VideoBtnWidget::EqualCode; code <= VideoBtnWidget::VideoInVideoCode; ++code)
            QVERIFY(bar->button(code)->isHidden());
        f.connect(1, 0, QString(), type);
        f.userIn(new MeetingUser(2, "Bob"));
        uservideowidget* bob = open(2);
        // Sent by hand, since no pointer really moves over the tile. Entering is what would bring
        // up the close button.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(bob, &enter);
        QVERIFY(bob->closeButton()->isHidden());
    }

    void hoverShowsTheCameraBarWhereControlIsAllowed()
    {
        joined();
        uservideowidget* bob = open(2);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(bob, &enter);
        // No control property is set on Bob yet, so entering shows the close button but not the
        // camera bar.
        QVERIFY(bob->cameraBar()->isHidden());
        QVERIFY(!bob->closeButton()->isHidden());
        // The properties are set on Bob, whose camera is to be moved, not on the own user. Both
        // are needed: with HasVideoControl alone the bar stays hidden.
        SharedRef<CUser> user = getUserById(2);
        user->SetProperty(UserProp::HasVideoControl, TLVariant(true));
        QApplication::sendEvent(bob, &enter);
        QVERIFY(bob->cameraBar()->isHidden());
        user->SetProperty(UserProp::AllowVideoControl, TLVariant(true));
        // The bar is brought up to date on entering, so every change of a property needs a new
        // Enter event before the check.
        QApplication::sendEvent(bob, &enter);
        QVERIFY(!bob->cameraBar()->isHidden());
    }

    // --- name label ----------------------------------------------------

    void nameLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kbps");
        QTest::addColumn<QString>("expected"); // empty: elided in the middle
        // Has to be wider than the limit of 250 scaled pixels. nameLabel() checks that first, so a
        // narrow font cannot let the row pass without eliding.
        const QString longName = QStringLiteral("Maximiliana Wilhelmina Theodora von Oberschwarzenberg-Hohenstein");
        QTest::newRow("short name, no rate") << "Bob" << 0 << "Bob";
        QTest::newRow("short name with rate") << "Bob" << 384 << "Bob 384kbps";
        QTest::newRow("long name") << longName << 0 << "";
        QTest::newRow("markup stays text") << "<b>Eve</b>" << 0 << "<b>Eve</b>";
    }

    void nameLabel()
    {
        QFETCH(QString, name);
        QFETCH(int, kbps);
        QFETCH(QString, expected);
        joined();
        // Set before refreshRate(), which asks the engine for the rate and then builds the label
        // from name and rate.
        f.engine->bitrate = kbps;
        uservideowidget* bob = open(2);
        bob->setUserName(name);
        bob->refreshRate();
        QCOMPARE(calls("GetVideoBitrate"), QStringList{QStringLiteral("GetVideoBitrate(2,0)")});
        QLabel* label = bob->nameLabel();
        QVERIFY(!label->isHidden());
        // Plain text keeps a name such as "<b>Eve</b>" from being shown as bold "Eve".
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Measured with the label's own font, so the widths below hold whatever font the machine
        // uses.
        const QFontMetrics metrics(label->font());
        if (expected.isEmpty()) {
            const int limit = int(250 * scaleFactor);
            QVERIFY(metrics.horizontalAdvance(name) > limit);
            // 0x2026 is the ellipsis character. Four characters surviving at each end show that
            // the cut lies in the middle.
            QVERIFY(label->text().contains(QChar(0x2026)));
            QVERIFY(label->text().startsWith(name.left(4)));
            QVERIFY(label->text().endsWith(name.right(4)));
            QVERIFY(metrics.horizontalAdvance(label->text()) <= limit);
        } else {
            QCOMPARE(label->text(), expected);
        }
        // The label is as wide as its text but at least 40 scaled pixels. At a scale of 1 a text
        // 25 wide gets a label of 40, and one 90 wide gets 90.
        QCOMPARE(label->width(), std::max(int(40 * scaleFactor), metrics.horizontalAdvance(label->text())));
    }

    void tileWithNeitherNameNorRateHasNoLabel()
    {
        joined();
        uservideowidget* bob = open(2);
        bob->setUserName(QString());
        // The engine's rate is left as the fixture sets it. With no rate and no name there is
        // nothing to write, and the label is hidden instead of staying as an empty box.
        bob->refreshRate();
        QVERIFY(bob->nameLabel()->isHidden());
        f.engine->calls.clear();
        // For the own video the local rate is asked for, by camera index alone. A remote one is
        // asked for by user and video.
        open(1)->refreshRate();
        QCOMPARE(calls("GetLocalVideoBitrate"), QStringList{QStringLiteral("GetLocalVideoBitrate(0)")});
    }

    // --- layout modes and their synchronisation --------------------------

    void layoutButtonsSetTheMode()
    {
        joined();
        VideoBtnWidget* bar = area()->getVideoBtnWidget();
        QSignalSpy equal(bar, &VideoBtnWidget::sig_equalVideo);
        QSignalSpy gui(f.window.data(), &IxoMeeting::sig_OnGuiUpdate);
        const int mode = area()->getVideoLayoutMode();
        // There is no button with code 7. Mode and window stay as they are, and no update is
        // signalled.
        bar->setCurrentLayout(7);
        QCOMPARE(area()->getVideoLayoutMode(), mode);
        QCOMPARE(gui.size(), 0);
        bar->setCurrentLayout(2);
        QCOMPARE(equal.size(), 1);
        QCOMPARE(gui.size(), 1);
        struct Step
        {
            int code;
            int mode;
        };
        // Button codes and modes do not run in parallel: codes 4 and 5 give modes 3 and 2. The
        // last step goes back to code 2, which the check after the loop relies on.
        for (const Step step : {Step{3, 1}, Step{4, 3}, Step{5, 2}, Step{6, 4}, Step{2, 0}}) {
            bar->setCurrentLayout(step.code);
            QCOMPARE(area()->getVideoLayoutMode(), step.mode);
            QCOMPARE(bar->getCurrentLayout(), step.code);
        }
        // Unchecking the button of the current layout must not leave the bar without one, so the
        // code stays 2.
        bar->button(VideoBtnWidget::EqualCode)->setChecked(false);
        QCOMPARE(bar->getCurrentLayout(), 2);
        // In a room without a synchronised layout the mode is a local matter, and nothing is
        // published.
        QVERIFY(calls("PubMsg").isEmpty());
    }

    void syncedLayoutIsObeyedAndRepublishedOnceByTheChairman_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("attendee") << 0;
        QTest::newRow("chairman") << 1;
    }

    void syncedLayoutIsObeyedAndRepublishedOnceByTheChairman()
    {
        QFETCH(int, role);
        joined(role);
        f.publish("LayoutMode", 0, TLVariant(2));
        f.engine->calls.clear();
        // Mode 7 does not exist. The layout stays at 0, and the chairman must not pass the bad
        // value on.
        area()->onSyncVideoLayout(7, false);
        QCOMPARE(area()->getVideoLayoutMode(), 0);
        QVERIFY(calls("PubMsg").isEmpty());

        TLVariant body(TLVariantType_Object);
        body["mode"] = 1;
        body["vertical"] = false;
        f.publish("SyncVideoLayout", 0, body, "SyncVideoLayout");
        QCOMPARE(area()->getVideoLayoutMode(), 1);
        // The message came with vertical false, yet the chairman publishes true for mode 1. That
        // difference shows it sends its own state and not a copy of what it received.
        const QString republished =
            QStringLiteral("PubMsg(SyncVideoLayout,0,0,SyncVideoLayout,,{\"mode\":1,\"vertical\":true})");
        QCOMPARE(calls("PubMsg"), role == 1 ? QStringList{republished} : QStringList{});

        // The room delivers a publication back to its sender: the chairman
        // does not answer its own message again.
        body["vertical"] = true;
        f.publish("SyncVideoLayout", 0, body, "SyncVideoLayout");
        // Still one for the chairman: the mode is already 1, so the second message changes
        // nothing. Without this check, two ends could go on answering each other.
        QCOMPARE(calls("PubMsg").size(), role == 1 ? 1 : 0);
        // A real change from mode 1 to 0, so the chairman publishes a second time. An attendee
        // follows and stays silent.
        area()->onSyncVideoLayout(0, false);
        QCOMPARE(area()->getVideoLayoutMode(), 0);
        QCOMPARE(calls("PubMsg").size(), role == 1 ? 2 : 0);
        if (role == 1)
            QVERIFY(calls("PubMsg").last().contains(QStringLiteral("{\"mode\":0,\"vertical\":true}")));

        // Mode 4 is video in video, and here the area is not vertical, unlike in the messages sent
        // for modes 0 and 1.
        area()->onSyncVideoLayout(4, false);
        QVERIFY(area()->isVideoInVideo());
        QVERIFY(!area()->isVertical());
    }

    void mainVideoOrder()
    {
        joined();
        uservideowidget* own = open(1);
        uservideowidget* bob = open(2);
        uservideowidget* carol = open(3);
        area()->getVideoBtnWidget()->setCurrentLayout(VideoBtnWidget::MainCode);
        QVERIFY(own->isMain());
        // The chosen tile and the main one change places, and the others keep theirs: own, bob,
        // carol becomes carol, bob, own. Moving Carol to the front would have given carol, own,
        // bob.
        emit carol->sig_changeMainVideo(3, 0);
        QCOMPARE(area()->videoList(), (QVector<uservideowidget*>{carol, bob, own}));
        QVERIFY(carol->isMain() && !own->isMain());
        QCOMPARE(carol->getIndex(), 0);
        QCOMPARE(own->getIndex(), 2);
        QVERIFY(carol->width() > bob->width());
        // Swaps two tiles by pointer without touching the main one at position 0.
        area()->switchVideo(own, bob);
        QCOMPARE(area()->videoList(), (QVector<uservideowidget*>{carol, own, bob}));
    }

    void smallTileResizedInVideoInVideoKeepsItsSizeUntilTheModeChanges()
    {
        uservideowidget* bob = bobSmallInVideoInVideo();
        QVERIFY(bob);
        const QRect laidOut = bob->geometry();
        // Five pixels inside the bottom right corner, close enough to be taken as the grip for
        // resizing.
        const QPoint corner(bob->width() - 5, bob->height() - 5);
        // The hover comes before the press, as with a real mouse: the tile shows by its cursor
        // that it has recognised the corner.
        QHoverEvent hover(QEvent::HoverMove, corner, corner);
        QApplication::sendEvent(bob, &hover);
        QCOMPARE(bob->cursor().shape(), Qt::SizeFDiagCursor);
        QTest::mousePress(bob, Qt::LeftButton, Qt::NoModifier, corner);
        const QPoint to = corner + QPoint(30, 20);
        // Built by hand to carry the held left button. A move names no button of its own, so that
        // argument is NoButton.
        QMouseEvent move(QEvent::MouseMove, to, bob->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bob, &move);
        QTest::mouseRelease(bob, Qt::LeftButton, Qt::NoModifier, to);
        const QRect resized = bob->geometry();
        QCOMPARE(resized.topLeft(), laidOut.topLeft());
        // The corner follows the pointer itself. Pressed 5 pixels inside and moved by 30 and 20,
        // the pointer ends 25 and 15 beyond the old edge, and that is how much the tile grows.
        QCOMPARE(resized.size(), laidOut.size() + QSize(25, 15));
        QVERIFY(bob->isMoved());

        // A new ratio lays out the area again, but a tile moved or resized by hand keeps its
        // place. Entering the mode anew drops that and restores the first geometry.
        area()->onRatioChanged(QStringLiteral("16 : 9"));
        QCOMPARE(bob->geometry(), resized);
        area()->onVideoInVideo(true);
        QCOMPARE(bob->geometry(), laidOut);
    }

    // A small tile dragged past the area's right edge in video in video
    // shows its close button where the tile shows, whole.
    void closeButtonStaysOnTheShownPartOfATile_data()
    {
        QTest::addColumn<QPoint>("beyond");
        QTest::newRow("past the right edge") << QPoint(60, 0);
        QTest::newRow("past the right and top edges") << QPoint(40, -30);
    }

    void closeButtonStaysOnTheShownPartOfATile()
    {
        QFETCH(QPoint, beyond);
        uservideowidget* bob = bobSmallInVideoInVideo();
        QVERIFY(bob);
        // Dragged by its middle so that its top-right corner lies that far
        // outside the area.
        const QPoint middle(bob->width() / 2, bob->height() / 2);
        const QPoint corner = bob->geometry().topRight();
        // The area's last column is width - 1. With an area 1000 wide, (60, 0) puts the corner at
        // x 1059 and leaves its height as it was, while (40, -30) puts it at (1039, -30). A
        // negative y counts from the area's top edge, not from the tile.
        const QPoint target(area()->width() - 1 + beyond.x(), (beyond.y() < 0 ? 0 : corner.y()) + beyond.y());
        // The pointer moves by as much as the corner has to, in the tile's own coordinates at the
        // time of the press.
        const QPoint to = middle + (target - corner);
        QTest::mousePress(bob, Qt::LeftButton, Qt::NoModifier, middle);
        QMouseEvent move(QEvent::MouseMove, to, bob->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bob, &move);
        QTest::mouseRelease(bob, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(bob->isMoved());
        // Without this the test could pass on a tile held back inside the area, where the button's
        // place is never in doubt.
        QVERIFY2(!area()->rect().contains(bob->geometry()), "the tile reaches past the area");

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(bob, &enter);
        TLButton* close = bob->closeButton();
        QVERIFY(!close->isHidden());
        // Button and tile have different parents, so the button's rectangle is brought into the
        // area's coordinates before comparing.
        const QRect at(close->mapTo(area(), QPoint(0, 0)), close->size());
        // The part of the tile inside the area. Past the right edge only, its top is the tile's
        // own top; past both edges, it is the area's row 0.
        const QRect shown = area()->rect() & bob->geometry();
        QVERIFY2(shown.contains(at), qPrintable(QStringLiteral("close button at (%1,%2 %3x%4), the tile shows in (%5,%6 %7x%8)")
                                                    .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                    .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        // Flush with the shown corner, not merely inside it. Both sides come from QRect, whose
        // right() is the last column inside, so no pixel has to be added or taken off.
        QCOMPARE(at.topRight(), QPoint(shown.right(), shown.top()));
    }

    // --- camera bar ----------------------------------------------------

    void cameraBarMovesTheTilesCamera_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QStringList>("engine");
        QTest::addColumn<QStringList>("published");
        // Another user's camera is moved by a message to that user, the own one by the engine
        // directly. In both cases type 5 goes out on the press and type 7 on the release.
        QTest::newRow("remote tile") << 2 << QStringList{}
                                     << QStringList{"PubMsg(MoveCamera,2,2,MoveCamera,,{\"index\":0,\"type\":5})",
                                                    "PubMsg(MoveCamera,2,2,MoveCamera,,{\"index\":0,\"type\":7})"};
        QTest::newRow("own tile") << 1 << QStringList{"MoveCamera(0,5)", "MoveCamera(0,7)"} << QStringList{};
    }

    void cameraBarMovesTheTilesCamera()
    {
        QFETCH(int, user);
        QFETCH(QStringList, engine);
        QFETCH(QStringList, published);
        joined();
        uservideowidget* tile = open(user);
        // Opening the own tile may already have made camera calls, so the list is cleared before
        // the button is pressed.
        f.engine->calls.clear();
        TLButton* far = tile->cameraBar()->button(VideoTooolBar::FarButton);
        QTest::mousePress(far, Qt::LeftButton);
        QTest::mouseRelease(far, Qt::LeftButton);
        QCOMPARE(calls("MoveCamera"), engine);
        QCOMPARE(calls("PubMsg"), published);
    }

    // --- snapshots -----------------------------------------------------

    void failedSnapshotOpensNoDialog()
    {
        joined();
        uservideowidget* bob = open(2);
        // Makes the engine report failure. The path is asked for only after a picture was taken,
        // so no dialog may appear.
        f.engine->snapshotResult = 0;
        DialogAnswerer answerer(QString(), QMessageBox::No);
        bob->takeSnapshot();
        QCOMPARE(answerer.fileDialogs, 0);
        const QStringList taken = calls("TakeSnapshot");
        QCOMPARE(taken.size(), 1);
        // The third argument is the file the engine is to write. It has to lie in the temporary
        // folder, under a name that is not the fixed "temp.jpg".
        QVERIFY2(taken[0].startsWith(QStringLiteral("TakeSnapshot(2,0,%1/").arg(QDir::tempPath())),
                 qPrintable(taken[0]));
        QVERIFY(!taken[0].contains(QStringLiteral("temp.jpg")));
    }

    void snapshotLandsWhereChosen_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("confirmed replacement") << true;
    }

    void snapshotLandsWhereChosen()
    {
        QFETCH(bool, existing);
        joined();
        uservideowidget* bob = open(2);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("bob.jpg"));
        if (existing) {
            QFile old(target);
            // The file is closed at the end of this block, before the snapshot replaces it.
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older picture");
        }
        // Must be running before takeSnapshot(), which comes back only when its dialogs are
        // closed.
        DialogAnswerer answerer(target, QMessageBox::Yes);
        bob->takeSnapshot();
        QCOMPARE(answerer.fileDialogs, 1);
        // The question about replacing comes up only if the target exists. Counting it shows that
        // nothing is overwritten without asking.
        QCOMPARE(answerer.questions, existing ? 1 : 0);
        // The scripted engine numbers its pictures, so this is the first one taken and not the
        // older content.
        QCOMPARE(fileBytes(target), QByteArray("picture 1"));
        // Nothing stays behind in the temporary folder.
        const QString taken = calls("TakeSnapshot").value(0);
        // Takes the path out of the recorded call: what follows the last comma, without the
        // closing bracket. "TakeSnapshot(2,0,/tmp/a.jpg)" gives "/tmp/a.jpg".
        const QString temporary = taken.mid(taken.lastIndexOf(QLatin1Char(',')) + 1).chopped(1);
        QVERIFY(!QFile::exists(temporary));
    }

    void twoSnapshotsInARowDoNotClash()
    {
        joined();
        uservideowidget* bob = open(2);
        QTemporaryDir dir;
        {
            // Each answerer lives in its own block. If the first were still polling, it could
            // answer the second dialog with "one.jpg".
            DialogAnswerer answerer(dir.filePath(QStringLiteral("one.jpg")), QMessageBox::Yes);
            bob->takeSnapshot();
        }
        {
            DialogAnswerer answerer(dir.filePath(QStringLiteral("two.jpg")), QMessageBox::Yes);
            bob->takeSnapshot();
        }
        const QStringList taken = calls("TakeSnapshot");
        QCOMPARE(taken.size(), 2);
        // The recorded calls differ only by the temporary path, so this shows that each snapshot
        // got a file of its own.
        QVERIFY(taken[0] != taken[1]);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("one.jpg"))), QByteArray("picture 1"));
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("two.jpg"))), QByteArray("picture 2"));
    }

    void unwritableSnapshotTargetGivesATip()
    {
        joined();
        uservideowidget* bob = open(2);
        f.window->show();
        // Nobody, not even the superuser, creates files in /proc.
        DialogAnswerer answerer(QStringLiteral("/proc/talvo-snapshot.jpg"), QMessageBox::Yes);
        bob->takeSnapshot();
        // The path was asked for and given, so the failure lies in the saving and not in a dialog
        // that never came.
        QCOMPARE(answerer.fileDialogs, 1);
        QVERIFY(!QFile::exists(QStringLiteral("/proc/talvo-snapshot.jpg")));
        // One shared bubble shows the tips, so its text is compared too: being visible alone would
        // not tell which tip it is.
        BubbleWidget* bubble = BubbleWidget::instance();
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->label().text(), LngTexts::lng_videowidget_snapshot_failed);
    }
};

TALVO_MEETING_TEST_MAIN(TestVideoArea)

#include "tst_videoarea.moc"
