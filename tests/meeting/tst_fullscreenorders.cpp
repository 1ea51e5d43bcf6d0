// The meeting window's full screens as one state machine, taken in every
// order a user can take them: the window's full screen, the videos', the data
// area's and a tile's, each entered and left every way there is, the three
// layouts, the window's size and a desktop share, from each layout, in
// English and Chinese, on a 1600 x 900 X display with openbox (started here)
// or, with TALVO_ORDERS_WM=none, without a window manager. A chairman's
// client is driven through the X server's pointer and keys, and after every
// step the X server's windows are checked against what the step must show
// (FullScreenDriver).
//
// TALVO_ORDERS picks the sequences: "suite" (the default) the known hard
// ones and a fixed share of the rest; "all" every sequence of two steps and
// the seeded walks of three to six; or one row's name ("EN L2 videobutton
// dbltile esc"), to replay it or to try any other sequence.
// TALVO_ORDERS_SHARD=K/N keeps every Nth row from the Kth (counting from
// 0), for runs side by side; TALVO_ORDERS_SHOTS=DIR keeps a screenshot of
// every step there.
// scripts/fullscreen-orders runs them by hand.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <map>
#include <memory>

#include "ClientMeeting.h"
#include "FullScreenDriver.h"
#include "FullScreenModel.h"
#include "OpenboxProcess.h"
#include "XServerQueries.h"

namespace {

struct Language
{
    const char* tag;
    const char* file;
};
const Language kLanguages[] = {{"EN", "language_EN.ini"}, {"CN", "language_CN.ini"}};

// Sequences that once went wrong, kept whatever the share: language, layout,
// steps, and the window manager they need ("" for both).
const struct
{
    const char* language;
    int layout;
    const char* steps;
    const char* windowManager;
} kKnownOrders[] = {
    // The window's full screen without a window manager.
    {"EN", 1, "fsbutton esc", "none"},
    // A tile's full screen inside the videos', left every way.
    {"EN", 2, "videobutton dbltile esc esc", ""},
    {"EN", 2, "videobutton dbltile exitbar", ""},
    {"CN", 2, "videobutton menutile dbltile esc", ""},
    // The board's bars after a tile's full screen inside the window's.
    {"EN", 1, "webshare fsbutton dbltile esc", "openbox"},
    {"EN", 1, "maximise fsbutton dbltile esc", "openbox"},
    // The exit bar of the videos' full screen entered a second time.
    {"EN", 2, "videobutton esc videobutton exitbar", ""},
    // The videos' full-screen control after a tile's full screen inside.
    {"EN", 2, "videobutton dbltile esc esc videobutton esc", "openbox"},
    // The board's "››" at the least size and after it.
    {"EN", 1, "minsize fsbutton", ""},
    // The data area's own full-screen control beside the videos.
    {"EN", 3, "webshare boardtab layout1", ""},
    // The exit bar under the pointer.
    {"CN", 1, "fsbutton exitbar", ""},
    {"EN", 3, "databutton exitbar", ""},
    // The board's own full-screen report in the window's full screen.
    {"EN", 1, "fsbutton dblboard dblboard", ""},
};

// In the suite, one sequence in this many of the rest runs.
const int kSuiteShare = 40;
const int kWalksPerStart = 12;
const quint32 kWalkSeed = 48;

QString rowName(const char* language, int layout, const QString& steps)
{
    return QStringLiteral("%1 L%2 %3").arg(QLatin1String(language)).arg(layout).arg(steps);
}

bool withWindowManager()
{
    return qEnvironmentVariable("TALVO_ORDERS_WM") != QLatin1String("none");
}

} // namespace

class TestFullScreenOrders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed (scripts/packages.txt)");
        // A window manager here already would be another test's: xvfb-run
        // gave two of them one display.
        QVERIFY2(!XServerQueries::windowManagerRunning(), "the X display is not the test's own");
        if (withWindowManager() && !m_windowManager.start())
            QSKIP("openbox does not start (scripts/packages.txt)");
        m_base = startMeeting(m_server);
        QVERIFY(!m_base.isEmpty());
    }

    void cleanupTestCase()
    {
        closeClient();
        m_server.stop();
    }

    void orders_data()
    {
        const QStringList shard = qEnvironmentVariable("TALVO_ORDERS_SHARD").split(QLatin1Char('/'));
        m_shardIndex = shard.size() == 2 ? shard[0].toInt() : 0;
        m_shardCount = shard.size() == 2 ? std::max(1, shard[1].toInt()) : 1;
        m_rows = 0;
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("steps");
        const QString wanted = qEnvironmentVariable("TALVO_ORDERS", QStringLiteral("suite"));
        const bool all = wanted == QLatin1String("all");
        const bool suite = wanted == QLatin1String("suite");
        const QString manager = withWindowManager() ? QStringLiteral("openbox") : QStringLiteral("none");
        if (!all && !suite) {
            // One row by its name, whether the enumeration holds it or not.
            const QStringList words = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const Language& language : kLanguages)
                if (words.size() > 2 && words[0] == QLatin1String(language.tag))
                    QTest::newRow(qPrintable(wanted)) << language.file << words[1].mid(1).toInt()
                                                      << QStringList(words.mid(2)).join(QLatin1Char(' '));
            return;
        }
        for (const Language& language : kLanguages) {
            QStringList known;
            for (const auto& order : kKnownOrders) {
                if (qstrcmp(order.language, language.tag) != 0
                    || (*order.windowManager && manager != QLatin1String(order.windowManager)))
                    continue;
                const QString name = rowName(language.tag, order.layout, QLatin1String(order.steps));
                known << name;
                if (inShard())
                    QTest::newRow(qPrintable(name)) << language.file << order.layout << QString(order.steps);
            }
            int counted = 0;
            for (int layout = 1; layout <= 3; ++layout) {
                const FullScreenModel::State start = FullScreenModel::start(layout);
                QVector<QVector<FullScreenModel::Step>> sequences = FullScreenModel::allSequences(start, 2);
                sequences += FullScreenModel::randomWalks(start, kWalksPerStart, kWalkSeed + quint32(layout));
                for (const QVector<FullScreenModel::Step>& sequence : sequences) {
                    const QString steps = FullScreenModel::sequenceText(sequence);
                    const QString name = rowName(language.tag, layout, steps);
                    if (known.contains(name))
                        continue;
                    const bool inShare = counted++ % kSuiteShare == 0;
                    if ((all || inShare) && inShard())
                        QTest::newRow(qPrintable(name)) << language.file << layout << steps;
                }
            }
        }
    }

    void orders()
    {
        QFETCH(QString, language);
        QFETCH(int, layout);
        QFETCH(QString, steps);
        const QVector<FullScreenModel::Step> sequence = FullScreenModel::sequenceFromText(steps);
        QVERIFY(!sequence.isEmpty());
        QVERIFY(clientFor(language));
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        QString problem = FullScreenDriver(*m_client, webPage(), row).run(layout, sequence);
        // A client that cannot even get back to the plain window was left so
        // by the sequence before; a fresh one takes this sequence.
        if (problem.startsWith(QLatin1String("reset:"))) {
            qWarning().noquote() << "the client did not come back to the plain window:" << problem;
            closeClient();
            QVERIFY(clientFor(language));
            problem = FullScreenDriver(*m_client, webPage(), row).run(layout, sequence);
        }
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("%1\n   replay: scripts/fullscreen-orders --wm %2 '%3'")
                                .arg(problem, withWindowManager() ? QStringLiteral("openbox") : QStringLiteral("none"),
                                     row)));
    }

private:
    QString webPage() const
    {
        return QStringLiteral("http://%1:%2/demo/index.html").arg(m_server.host()).arg(m_server.port());
    }

    bool inShard() { return m_rows++ % m_shardCount == m_shardIndex; }

    // One client per language, reused from sequence to sequence.
    bool clientFor(const QString& language)
    {
        if (m_client && m_clientLanguage == language && m_client->process().state() == QProcess::Running)
            return true;
        closeClient();
        m_client.reset(new ClientProcess(m_base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"),
                                         {QStringLiteral("--language"), language}));
        m_clientLanguage = language;
        if (!joined(*m_client))
            return false;
        m_client->send(QStringLiteral("watch %1 0").arg(m_client->ownId()));
        return m_client->waitFor(QStringLiteral("tile %1 0").arg(m_client->ownId())) || reportFailure(*m_client);
    }

    void closeClient()
    {
        if (m_client && m_client->process().state() == QProcess::Running)
            leaveAll({m_client.get()});
        m_client.reset();
    }

    OpenboxProcess m_windowManager;
    ServerProcess m_server;
    QString m_base;
    std::unique_ptr<ClientProcess> m_client;
    QString m_clientLanguage;
    int m_shardIndex = 0;
    int m_shardCount = 1;
    int m_rows = 0;
};

QTEST_GUILESS_MAIN(TestFullScreenOrders)
#include "tst_fullscreenorders.moc"
