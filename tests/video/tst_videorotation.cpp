// The video rotation: the walk through users and cameras as a table, and the
// rotation in a joined meeting window: the dialog's confirmation, the first
// step at once, the next one on the timer, the stop and the cleared cursors.

#include <QSpinBox>
#include <QSignalSpy>
#include <QTest>

#include "AppAccessors.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "video/VideoLoopWidget.h"
#include "video/VideoRotation.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

// Users written one a character group, ids from 1: "1" one camera, "-" a
// user the walk passes over, "m3" three cameras sent at once, "m3:101"
// three of which the second is disabled.
QVector<VideoRotation::User> usersOf(const QString& rows)
{
    QVector<VideoRotation::User> users;
    const QStringList parts = rows.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        VideoRotation::User user;
        user.id = i + 1;
        user.usable = part != QLatin1String("-");
        if (part.startsWith(QLatin1Char('m'))) {
            user.multiCamera = true;
            user.cameraCount = part.mid(1, 1).toInt();
            const QString mask = part.section(QLatin1Char(':'), 1);
            user.cameraEnabled = [mask](int camera) {
                return mask.isEmpty() || mask.mid(camera, 1) == QLatin1String("1");
            };
        }
        users << user;
    }
    return users;
}

QString text(const VideoRotation::Videos& videos)
{
    QStringList out;
    for (const auto& video : videos)
        out << QStringLiteral("%1:%2").arg(video.first).arg(video.second);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestVideoRotation : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;

    videoareawidget* area() const { return f.window->getVideoAreaWidget(); }

    QStringList shown() const
    {
        QStringList keys;
        for (const uservideowidget* tile : area()->videoList())
            keys << QStringLiteral("%1:%2").arg(tile->getUserId()).arg(tile->getVideoId());
        return keys;
    }

private slots:
    void walk_data()
    {
        QTest::addColumn<QString>("users");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("skipped user, wrap to the start")
            << "1 - 1" << 2 << QStringList{"1:0 3:0", "1:0 3:0", "1:0 3:0"};
        QTest::newRow("three cameras, count 2")
            << "m3 1" << 2 << QStringList{"1:0 1:1", "1:2 2:0", "1:0 1:1"};
        QTest::newRow("one at a time")
            << "1 1 1" << 1 << QStringList{"1:0", "2:0", "3:0", "1:0"};
        QTest::newRow("count above the users opens each once")
            << "1 1" << 5 << QStringList{"1:0 2:0", "1:0 2:0"};
        QTest::newRow("disabled camera is passed over")
            << "m3:101 1" << 2 << QStringList{"1:0 1:2", "2:0 1:0"};
        QTest::newRow("nobody usable") << "- -" << 2 << QStringList{"", ""};
        QTest::newRow("no users") << "" << 2 << QStringList{""};
        QTest::newRow("stopped") << "1 1" << 0 << QStringList{""};
    }

    void walk()
    {
        QFETCH(QString, users);
        QFETCH(int, count);
        QFETCH(QStringList, steps);
        const QVector<VideoRotation::User> list = usersOf(users);
        VideoRotation rotation;
        for (const QString& expected : steps) {
            const VideoRotation::Videos videos =
                rotation.step(list.size(), count, [&list](int i) { return list.value(i); });
            QCOMPARE(text(videos), expected);
        }
    }

    void init() { f.reset(); }

    // The dialog's confirmation starts the rotation through the main window:
    // the first step at once, the next one on the timer, and a stop keeps
    // the tiles of the last step.
    void rotatesThroughTheMeeting()
    {
        f.join(1);
        f.window->resize(1200, 800);
        f.userIn(new MeetingUser(2, "Bob"));
        f.userIn(new MeetingUser(3, "Carol", 0, 2));  // observer: passed over
        f.userIn(new MeetingUser(4, "Dan", 0, 0, 1, false));  // no camera
        f.userIn(new MeetingUser(5, "Eve"));
        f.window->slotOnLayoutChange(2);
        emit f.window->signal_controlVideo(5, 0, true);

        QSignalSpy started(f.window.data(), &IxoMeeting::signal_StartLoopVideo);
        VideoLoopWidget dialog;
        dialog.show();
        QCOMPARE(dialog.intervalBox()->value(), 15);
        QCOMPARE(dialog.countBox()->value(), 1);
        dialog.countBox()->setValue(2);
        dialog.slot_sureVideoLoop();
        QVERIFY(dialog.isHidden());
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0][0].toInt(), 15);
        QCOMPARE(started[0][1].toInt(), 2);

        // Alice (1) and Bob (2) at once; the open tile of Eve was closed.
        QCOMPARE(shown(), (QStringList{"1:0", "2:0"}));
        QVERIFY(area()->loopTimer().isActive());
        QCOMPARE(area()->loopTimer().interval(), 15000);
        QCOMPARE(area()->loopCount(), 2);

        area()->OnLoopVideo();
        QCOMPARE(shown(), (QStringList{"5:0", "1:0"}));

        emit f.window->signal_StopLoopVideo();
        QVERIFY(!area()->loopTimer().isActive());
        QCOMPARE(area()->loopCount(), 0);
        QCOMPARE(shown(), (QStringList{"5:0", "1:0"}));

        // A new rotation goes on where the last one stopped ...
        emit f.window->signal_StartLoopVideo(20, 1);
        QCOMPARE(shown(), QStringList{"2:0"});
        QCOMPARE(area()->loopTimer().interval(), 20000);
        // ... until the area is cleared.
        emit f.window->signal_StopLoopVideo();
        area()->clearVideoAreaWidget();
        QCOMPARE(VideoRotation::shared().userIndex(), 0);
        QCOMPARE(VideoRotation::shared().cameraIndex(), 0);
    }

    // Synchronised video stops a running rotation.
    void syncVideoStopsTheRotation()
    {
        f.join(0);
        f.userIn(new MeetingUser(2, "Bob"));
        emit f.window->signal_StartLoopVideo(15, 1);
        QVERIFY(area()->loopTimer().isActive());
        f.publish("SyncVideoMode", 1, TLVariant(true), "SyncVideoMode");
        QVERIFY(!area()->loopTimer().isActive());
        QCOMPARE(area()->getVideoCount(), 0);
    }
};

TALVO_MEETING_TEST_MAIN(TestVideoRotation)

#include "tst_videorotation.moc"
