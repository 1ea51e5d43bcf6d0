// Shared media on the engine stand-in: its length comes from the file, and
// playing stops at the end; the shared audio player on the stand-in shows
// both, down to the end of a 15 s mp3.

#include <QProcess>
#include <QSlider>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "Application.h"
#include "CClient.h"
#include "ProxyLibrary.h"
#include "ServerConfig.h"
#include "Utilities.h"
#include "collab/DocumentRules.h"
#include "collab/audioplayer.h"

namespace {

// A tone of the given length, made with Debian's ffmpeg.
bool makeTone(const QString& path, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), QStringLiteral("-q:a"),
                  QStringLiteral("9"), path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

struct Position
{
    int seconds = 0;
    double fraction = 0.0;
};

Position positionOf(CClient* engine)
{
    Position p;
    engine->GetMediaPosition(&p.seconds, &p.fraction);
    return p;
}

} // namespace

class tst_ProxyMedia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    ProxyLibrary m_proxy;
    CClient* m_engine = nullptr;
    QWidget m_window;

    QString file(const QString& name) const { return m_files.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QVERIFY(makeTone(file("tone15.mp3"), 15));
        QFile text(file("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no media") > 0);
        text.close();
        QVERIFY2(m_proxy.load(), qPrintable(m_proxy.error()));
        m_engine = m_proxy.newClient();
        static_cast<Application*>(qApp)->setClient(m_engine);
    }

    void lengthComesFromTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("seconds");
        QTest::newRow("15 s mp3") << "tone15.mp3" << 15;
        // What has no readable length plays the stand-in's minute.
        QTest::newRow("not media") << "notes.txt" << 60;
        QTest::newRow("missing") << "gone.mp3" << 60;
        QTest::newRow("address") << "http://127.0.0.1:1/a.mp3" << 60;
    }

    void lengthComesFromTheFile()
    {
        QFETCH(QString, name);
        QFETCH(int, seconds);
        const QString path = name.contains(QLatin1String("://")) ? name : file(name);
        m_engine->PlayMedia(int(m_window.winId()), QFile::encodeName(path).constData());
        const Position p = positionOf(m_engine);
        m_engine->StopMediaShare();
        QCOMPARE(p.seconds, seconds);
        QVERIFY(p.fraction >= 0.0 && p.fraction < 0.5);
    }

    // Sought to near its end, the media reaches it and stays there; seeking
    // back plays again.
    void playingStopsAtTheEnd()
    {
        m_engine->PlayMedia(int(m_window.winId()), QFile::encodeName(file("tone15.mp3")).constData());
        m_engine->SeekMedia(0.95);
        QTRY_COMPARE_WITH_TIMEOUT(positionOf(m_engine).fraction, 1.0, 10000);
        QTest::qWait(300);
        QCOMPARE(positionOf(m_engine).fraction, 1.0);
        QCOMPARE(positionOf(m_engine).seconds, 15);
        m_engine->SeekMedia(0.5);
        const double back = positionOf(m_engine).fraction;
        QVERIFY2(back > 0.49 && back < 0.9, qPrintable(QString::number(back)));
        m_engine->StopMediaShare();
        QCOMPARE(positionOf(m_engine).seconds, 0);
    }

    // The player's own poll shows the file's length and, dragged to near the
    // end, the end of it, where it stays.
    void audioPlayerEndsWithTheFile()
    {
        // Nothing is downloaded: the played copy is in the cache already.
        const QString server = QStringLiteral("http://127.0.0.1:1");
        const QString url = QStringLiteral("/documents/1001/5/talk.mp3");
        setDocConvertServerAddr(server);
        const QString cached = DocumentRules::audioCacheFile(
            audioplayer::cacheFolder(), DocumentRules::convertedAudioAddress(server, url), QStringLiteral("talk.mp3"));
        QVERIFY(QDir().mkpath(audioplayer::cacheFolder()));
        QVERIFY(QFile::copy(file("tone15.mp3"), cached));
        audioplayer player(nullptr);
        player.play({url, QStringLiteral("talk.mp3")});
        QCOMPARE(player.state(), int(audioplayer::Playing));
        QTRY_VERIFY(player.timeLabel()->text().endsWith(QLatin1String("/00:00:15")));
        player.slider()->setValue(950);
        emit player.slider()->sliderPressed();
        emit player.slider()->sliderReleased();
        QTRY_COMPARE_WITH_TIMEOUT(player.timeLabel()->text(), QStringLiteral("00:00:15/00:00:15"), 10000);
        QTRY_COMPARE(player.slider()->value(), 1000);
        // Two more polls later it has not moved on.
        QTest::qWait(1100);
        QCOMPARE(player.timeLabel()->text(), QStringLiteral("00:00:15/00:00:15"));
        QCOMPARE(player.slider()->value(), 1000);
        player.stop();
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir programDir;
    appDirPath = programDir.path() + QLatin1Char('/');
    Application app(argc, argv);
    tst_ProxyMedia test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_proxymedia.moc"
