// The live push's ffmpeg argument list: the sources this system maps the
// capture filters to, the settings with their forms, the push address, and
// Debian's ffmpeg accepting the list with the test sources.

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Utilities.h"
#include "meeting/LivePushCommand.h"

namespace {

// Expected between the bitrate and the push address. QStringList comparison is by position, so a
// changed order fails the test even where ffmpeg would accept it.
const QStringList kTail{"-codec:a", "aac",         "-ac",        "2",         "-ar",       "44100",
                        "-pix_fmt", "yuv420p",     "-tune",      "zerolatency", "-preset", "ultrafast",
                        "-f",       "flv",         "-g",         "120"};

// The frame rate lands in two places, -framerate and the fps filter, so "30" must give both "30"
// and "fps=fps=30". The list has ten entries, a length settingsFallBackToDefaults relies on when
// it cuts this part out of the arguments.
QStringList video(const QString& size, const QString& fps, const QString& bitrate)
{
    return {"-s", size, "-framerate", fps, "-vcodec", "libx264", "-vf", "fps=fps=" + fps, "-b:v", bitrate};
}

// The microphone name is filled in even for a count of 0, so the "speakers only" row also proves
// that the count, not the name, decides whether a microphone input appears.
LivePushCommand::Devices devices(int mics, int speakers)
{
    LivePushCommand::Devices d;
    d.hasDevice = true;
    d.microphoneCount = mics;
    d.speakerCount = speakers;
    d.microphoneName = QStringLiteral("alsa_input.usb-mic");
    return d;
}

} // namespace

// Qt Test runs each slot ending in _data first and then its partner once per row. QFETCH finds a
// column by name and type, so a renamed or retyped column must change in both slots.
class TestLivePushCommand : public QObject
{
    Q_OBJECT

private slots:
    void argumentsPerDeviceCase_data()
    {
        QTest::addColumn<bool>("hasDevice");
        QTest::addColumn<int>("mics");
        QTest::addColumn<int>("speakers");
        QTest::addColumn<bool>("pulse");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("inputs");
        const QStringList silence{"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo"};
        const QStringList testScreen{"-f", "lavfi", "-i", "testsrc=rate=25:size=1280x720"};
        const QStringList x11{"-f", "x11grab", "-framerate", "25", "-i", ":5"};
        const QStringList mic{"-f", "pulse", "-i", "alsa_input.usb-mic"};
        const QStringList monitor{"-f", "pulse", "-i", "@DEFAULT_MONITOR@"};
        // Expected only where both a microphone and a speaker source are present; a single sound
        // source goes in without a filter.
        const QStringList amix{"-filter_complex", "amix=inputs=2:duration=first:dropout_transition=2"};
        // A missing device object outweighs the counts: 2 microphones and 1 speaker still give the
        // screen input alone.
        QTest::newRow("no device object") << false << 2 << 1 << true << ":5" << x11;
        QTest::newRow("no microphones, no speakers") << true << 0 << 0 << true << ":5" << x11;
        QTest::newRow("speakers only") << true << 0 << 1 << true << ":5" << monitor + x11;
        QTest::newRow("microphone and speakers") << true << 1 << 2 << true << ":5" << mic + monitor + amix + x11;
        // Without a sound server each source is replaced by its own silence, so amix still gets
        // the two inputs it is told to expect. An empty display name likewise turns the screen
        // grab into the test picture.
        QTest::newRow("no sound server, no display") << true << 1 << 1 << false << ""
                                                     << silence + silence + amix + testScreen;
        // Three microphones still give one sound input, since the count only says whether there is
        // one.
        QTest::newRow("microphone only") << true << 3 << 0 << false << ":5" << silence + x11;
    }

    void argumentsPerDeviceCase()
    {
        QFETCH(bool, hasDevice);
        QFETCH(int, mics);
        QFETCH(int, speakers);
        QFETCH(bool, pulse);
        QFETCH(QString, display);
        QFETCH(QStringList, inputs);
        LivePushCommand::Devices d = devices(mics, speakers);
        // Set after devices(), which always turns the flag on, so that the "no device object" row
        // keeps its non-zero counts.
        d.hasDevice = hasDevice;
        const LivePushCommand command({"25", "2500k", "1280x720"}, d, CaptureSources({display, pulse}));
        QStringList args;
        QVERIFY(command.arguments(QStringLiteral("rtmp://live.example/app/key"), &args, nullptr));
        QCOMPARE(args, inputs + video("1280x720", "25", "2500k") + kTail + QStringList{"rtmp://live.example/app/key"});
    }

    void settingsFallBackToDefaults_data()
    {
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QStringList>("used");
        QTest::newRow("stored values") << "30" << "4000k" << "1920x1080" << QStringList{"30", "4000k", "1920x1080"};
        QTest::newRow("missing keys") << "" << "" << "" << QStringList{"25", "2500k", "1280x720"};
        // Each setting is judged as a whole and by itself: "25 -y" is dropped for the default 25
        // rather than cut down to its number, while the valid "1x1" beside it stays.
        QTest::newRow("option in fps") << "25 -y" << "2500k" << "1x1" << QStringList{"25", "2500k", "1x1"};
        QTest::newRow("option in resolution") << "24" << "1300" << "1x1 -i x" << QStringList{"24", "1300", "1280x720"};
        QTest::newRow("fps 0 and 121") << "0" << "k" << "x" << QStringList{"25", "2500k", "1280x720"};
        // The accepted frame rates end at 120: 121 falls back to 25, and the next row keeps 120.
        QTest::newRow("fps 121") << "121" << "-b" << "900x640" << QStringList{"25", "2500k", "900x640"};
        QTest::newRow("fps 120") << "120" << "100k" << "900x640" << QStringList{"120", "100k", "900x640"};
    }

    void settingsFallBackToDefaults()
    {
        QFETCH(QString, fps);
        QFETCH(QString, bitrate);
        QFETCH(QString, resolution);
        QFETCH(QStringList, used);
        const LivePushCommand command({fps, bitrate, resolution}, devices(0, 0), CaptureSources({":0", false}));
        QStringList args;
        QVERIFY(command.arguments(QStringLiteral("rtmps://h/a"), &args, nullptr));
        // With no sound devices the screen grab is the only input and takes entries 0 to 5, so the
        // settings start at 6. The used column is ordered rate, bitrate, resolution, whereas
        // video() wants the resolution first.
        QCOMPARE(args.mid(6, 10), video(used.at(2), used.at(0), used.at(1)));
    }

    void pushAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("rtmp") << "rtmp://live.example:1935/app/key?x=1" << true;
        // The scheme is matched without case, and the address must come out as it was typed,
        // capitals included.
        QTest::newRow("rtmps") << "RTMPS://live.example/app" << true;
        QTest::newRow("an option") << "-f" << false;
        QTest::newRow("option-like rtmp") << "-rtmp://h/a" << false;
        QTest::newRow("file") << "file:///x" << false;
        QTest::newRow("http") << "http://h/a" << false;
        QTest::newRow("with a quote") << "rtmp://h/a\"b" << false;
        QTest::newRow("with a blank") << "rtmp://h/a -y" << false;
        QTest::newRow("with a newline") << "rtmp://h/a\n-y" << false;
        QTest::newRow("no host") << "rtmp:///a" << false;
        QTest::newRow("empty") << "" << false;
    }

    void pushAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        const LivePushCommand command({}, devices(1, 1), CaptureSources({":0", true}));
        QStringList args;
        QString error;
        QCOMPARE(command.arguments(address, &args, &error), accepted);
        // A refusal leaves the list empty and sets an error text; success fills the list and
        // leaves the error empty. A caller can therefore tell the outcome from any of the three.
        QCOMPARE(args.isEmpty(), !accepted);
        QCOMPARE(error.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(args.last(), address);
    }

    void microphoneChoice_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("used");
        QTest::newRow("selected") << 1 << 3 << 1;
        // Valid indexes run from 0 to count - 1, so 3 of 3 is already outside and falls back to
        // the first microphone, as a negative one does.
        QTest::newRow("index equal to the count") << 3 << 3 << 0;
        QTest::newRow("negative") << -1 << 3 << 0;
    }

    void microphoneChoice()
    {
        QFETCH(int, selected);
        QFETCH(int, count);
        QFETCH(int, used);
        QCOMPARE(LivePushCommand::microphoneIndex(selected, count), used);
    }

    // A device name starting with a dash would reach ffmpeg looking like an option, so the sound
    // server's "default" source takes its place.
    void unusableMicrophoneNameIsNotAnOption()
    {
        LivePushCommand::Devices d = devices(1, 0);
        d.microphoneName = QStringLiteral("-i");
        const LivePushCommand command({}, d, CaptureSources({":0", true}));
        QStringList args;
        QVERIFY(command.arguments(QStringLiteral("rtmp://h/a"), &args, nullptr));
        // The inner parentheses keep the preprocessor from splitting the braced list at its commas
        // into extra macro arguments.
        QCOMPARE(args.mid(0, 4), (QStringList{"-f", "pulse", "-i", "default"}));
    }

    void programIsFoundByPathOnly()
    {
        QTemporaryDir folder;
        // The trailing slash matters because the file name is appended directly. The variable is
        // not restored, so it still names the removed folder when later tests run.
        appDirPath = folder.path() + QLatin1Char('/');
        QCOMPARE(LivePushCommand::programPath(), QStringLiteral("/usr/bin/ffmpeg"));
        QFile beside(appDirPath + QStringLiteral("ffmpeg"));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.close();
        QCOMPARE(LivePushCommand::programPath(), QStringLiteral("/usr/bin/ffmpeg")); // not executable
        // Only the execute permission changes between the two checks, so it alone makes the copy
        // beside the program win over the system's.
        beside.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QCOMPARE(LivePushCommand::programPath(), appDirPath + QStringLiteral("ffmpeg"));
    }

    // Debian's ffmpeg takes the list with the test sources for two seconds,
    // writing a local file where the push address stands.
    void debianFfmpegAcceptsTheList()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/ffmpeg")).isExecutable())
            QSKIP("ffmpeg is not installed (scripts/setup installs it)");
        // An empty display and no sound server select the generated sources, so the run needs
        // neither a screen nor sound hardware.
        const LivePushCommand command({"25", "800k", "320x240"}, devices(1, 1), CaptureSources({QString(), false}));
        QStringList args;
        QVERIFY(command.arguments(QStringLiteral("rtmp://h/a"), &args, nullptr));
        QTemporaryDir folder;
        const QString output = folder.path() + QStringLiteral("/push.flv");
        // The address is the last entry, and ffmpeg applies options to the output that follows
        // them, so -t and -nostdin must go in before the file name. Without -t the generated
        // sources would never end.
        args.removeLast();
        args << QStringLiteral("-t") << QStringLiteral("2") << QStringLiteral("-nostdin") << output;
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"), args);
        QVERIFY(ffmpeg.waitForFinished(120000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAll().right(2000).constData());
        // Guards against a run that ends with exit code 0 but writes next to nothing.
        QVERIFY(QFileInfo(output).size() > 1000);
    }
};

// A core application is enough here: no window is opened, and QProcess can wait without a running
// event loop.
QTEST_GUILESS_MAIN(TestLivePushCommand)
#include "tst_livepushcommand.moc"
