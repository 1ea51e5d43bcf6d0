// A seeded random walk over three whole clients on one X display: the
// chairman Ann, the attendee Bob and the attendee Cat, whose window is in
// Chinese, against the stand-in server, on a virtual X server of the
// test's own (1600 x 900), once with openbox and once without a window
// manager. RandomWalk.h says how steps are drawn and what is checked after
// each.
//
// The suite walks a few steps of one seed. Longer walks by hand, through
// the environment:
//   TALVO_WALK_SEEDS     "1-20" or "3,7,9" (default 1)
//   TALVO_WALK_STEPS     steps per seed and window manager (default 20)
//   TALVO_WALK_MANAGERS  "none", "openbox" or "none,openbox" (the default)
//   TALVO_WALK_REPLAY    a file of steps as a failure lists them, taken in
//                        place of drawn ones (lines may be left out)
//   TALVO_WALK_SHOTS     a folder for a screenshot of the screen at the end
//                        of each walk that failed
//   TALVO_WALK_KEEP_GOING  set: walk on past a failure (each is reported
//                        the first time; a walk stops when a client is gone)

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ClientMeeting.h"
#include "OwnXServer.h"
#include "RandomWalk.h"

namespace {

QString setting(const char* name, const char* otherwise)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(otherwise) : value;
}

// "1-20", "3,7,9" or a mix.
QList<uint> seeds()
{
    QList<uint> list;
    for (const QString& part : setting("TALVO_WALK_SEEDS", "1").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const uint first = part.section(QLatin1Char('-'), 0, 0).toUInt();
        const uint last = part.contains(QLatin1Char('-')) ? part.section(QLatin1Char('-'), 1).toUInt() : first;
        for (uint seed = first; seed <= last; ++seed)
            list << seed;
    }
    return list;
}

QStringList replaySteps()
{
    const QString path = qEnvironmentVariable("TALVO_WALK_REPLAY");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList steps;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            steps << line;
    return steps;
}

int stepCount()
{
    return setting("TALVO_WALK_STEPS", "20").toInt();
}

void saveScreen(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 QDir(folder).filePath(name + QStringLiteral(".png"))});
}

} // namespace

class TestRandomWalk : public QObject
{
    Q_OBJECT

public:
    TestRandomWalk()
    {
        // QtTest's five minutes a walk are too few for a long one; read
        // before the first test function starts.
        if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(stepCount() * 5000 + 300000));
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool (scripts/packages.txt)");
        // Read before the clients' file dialogs are given a folder of their
        // own to open in, not among the files of the checkout the test was
        // started in.
        m_replay = replaySteps();
        if (!qEnvironmentVariableIsEmpty("TALVO_WALK_SHOTS"))
            m_shots = QFileInfo(qEnvironmentVariable("TALVO_WALK_SHOTS")).absoluteFilePath();
        QVERIFY(m_workFolder.isValid());
        QVERIFY(QDir::setCurrent(m_workFolder.path()));
        // The moderator panel's control code may be clicked: its page
        // server then listens on this machine alone.
        qputenv("TALVO_REMOTE_LOOPBACK", "1");
    }

    void walk_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<bool>("openbox");
        const QStringList managers = setting("TALVO_WALK_MANAGERS", "none,openbox").split(QLatin1Char(','));
        for (uint seed : seeds()) {
            if (managers.contains(QLatin1String("none")))
                QTest::addRow("seed %u, no window manager", seed) << seed << false;
            if (managers.contains(QLatin1String("openbox")))
                QTest::addRow("seed %u, openbox", seed) << seed << true;
        }
    }

    void walk()
    {
        QFETCH(uint, seed);
        QFETCH(bool, openbox);
        // A display of its own for each walk: nothing a walk left behind
        // (windows, the window manager's memory of them) meets the next.
        OwnXServer x;
        QVERIFY2(x.startVirtual(QSize(1600, 900)), qPrintable(x.error()));
        if (openbox)
            QVERIFY2(x.startWindowManager(), qPrintable(x.error()));
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess ann;
        ClientProcess bob;
        ClientProcess cat;
        QVERIFY(chairmanThenAttendee(base, ann, bob));
        cat.start(base + QStringLiteral("&nickname=Cat&usertype=0&thirdid=3"),
                  {QStringLiteral("--language"), QStringLiteral("language_CN.ini")});
        QVERIFY(joined(cat));
        // Pictures in every window: each client shows its own camera and
        // the chairman's.
        for (ClientProcess* client : {&ann, &bob, &cat})
            for (int user : {client->ownId(), ann.ownId()}) {
                client->send(QStringLiteral("watch %1 0").arg(user));
                QVERIFY(client->waitFor(QStringLiteral("tile %1 0").arg(user)) || reportFailure(*client));
            }

        RandomWalk walk(seed, {{QStringLiteral("Ann"), &ann}, {QStringLiteral("Bob"), &bob}, {QStringLiteral("Cat"), &cat}},
                        openbox);
        walk.replay(m_replay);
        const int steps = m_replay.isEmpty() ? stepCount() : m_replay.size();
        QElapsedTimer clock;
        clock.start();
        const bool keepGoing = !qEnvironmentVariableIsEmpty("TALVO_WALK_KEEP_GOING");
        while (walk.steps().size() < steps && !walk.stopped() && (walk.step() || keepGoing)) {
        }
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        qInfo().noquote() << row << ":" << walk.steps().size() << "steps in" << clock.elapsed() / 1000 << "s";
        if (walk.failures().isEmpty())
            return;
        saveScreen(m_shots, row);
        const QString report = QStringLiteral("%1:\n%2\nsteps:\n%3\nagain: TALVO_WALK_SEEDS=%4 TALVO_WALK_STEPS=%5 "
                                              "TALVO_WALK_MANAGERS=%6")
                                   .arg(row, walk.failures().join(QLatin1Char('\n')),
                                        walk.steps().join(QLatin1Char('\n')))
                                   .arg(seed)
                                   .arg(walk.steps().size())
                                   .arg(openbox ? QStringLiteral("openbox") : QStringLiteral("none"));
        QFAIL(qPrintable(report));
    }

private:
    QTemporaryDir m_workFolder;
    QStringList m_replay;
    QString m_shots;
};

QTEST_GUILESS_MAIN(TestRandomWalk)
#include "tst_randomwalk.moc"
