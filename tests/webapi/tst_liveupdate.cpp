/*
 * Drives LiveUpdate end to end against local HTTP servers, from the version query through download
 * and unpacking to the hand-over to the updater. Launcher hooks and the URL opener are replaced
 * once by recorders that fill members of the test object, so a test reads what the launcher did
 * from those lists instead of seeing processes start or the program exit. Before each test and
 * data row, init() supplies a new program folder and empties the recorders. A test then has to aim
 * the launch parameters at its server, and write any deployment.ini, before it builds the
 * launcher.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "LaunchParams.h"
#include "Utilities.h"
#include "WebApiTestSupport.h"
#include "gui/LngTexts.h"
#include "launcher/AutoUpdater.h"
#include "launcher/LauncherHooks.h"
#include "launcher/LiveUpdate.h"
#include "launcher/PackageExtractor.h"
#include "network/WebApiConstants.h"
#include "platform/UrlOpener.h"

// Needed for QFETCH and addColumn to carry a package listing as a test data column.
Q_DECLARE_METATYPE(QList<PackageEntry>)

namespace {

// The space, semicolon and single quote would be split or altered if the argument ever went
// through a shell; the hand-over test compares the whole string.
const QString kLaunchParam = QStringLiteral("talvo://start?ip=127.0.0.1&meetingid=1001&nickname=a b;c&pwd=x'y");

// A missing file reads as empty, so comparing with non-empty content also proves that the file
// exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders, so a test can place updates/ready/stale directly. The file is
// closed on return, which puts the data on disk before a launcher looks for it. A failed QVERIFY
// ends only this helper, though the test is still marked as failed.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Finds the launcher's message by its word wrap, the one trait used to tell it from the other
// labels. A second wrapping label created earlier would be returned instead. No match gives an
// empty string.
QString tipText(const LiveUpdate& launcher)
{
    for (QLabel* label : launcher.findChildren<QLabel*>()) {
        if (label->wordWrap())
            return label->text();
    }
    return QString();
}

} // namespace

class LiveUpdateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noUpdateOpensTheMeeting();
    void unreachableServerOffersRetryAndProxyLinks_data();
    void unreachableServerOffersRetryAndProxyLinks();
    void signedUpdateIsUnpackedAndHandedOver();
    void refusedPackagesChangeNothingOutsideUpdates_data();
    void refusedPackagesChangeNothingOutsideUpdates();
    void withoutKeyTheCheckIsSkippedWithOneWarning();
    void damagedPackageFailsUnpackingAndIsDeleted();
    void onlyWebAddressesAreFetchedOrOpened();

private:
    void pointAt(quint16 port);
    // The program folder with an installed updater, fresh for each test,
    // alone in a folder of its own so that escapes are seen.
    QString programFolder() const { return m_program->path() + QStringLiteral("/program/"); }
    QString outside() const { return m_program->path() + QStringLiteral("/escaped"); }
    std::unique_ptr<StandInServer> updateServer(const QList<PackageEntry>& entries, const QString& keyName);

    std::unique_ptr<QTemporaryDir> m_program;
    // Shared by all tests, unlike the program folder: key files stay here until the test object
    // goes.
    QTemporaryDir m_keys;
    int m_meetings = 0;
    // Each start appends two entries, program then argument, so a list of two means exactly one
    // start.
    QStringList m_started;
    QList<int> m_exits;
    QList<QUrl> m_opened;
    struct RecordingOpener : UrlOpener
    {
        QList<QUrl>& opened;
        explicit RecordingOpener(QList<QUrl>& list) : opened(list) {}
        bool open(const QUrl& url) override
        {
            opened << url;
            return true;
        }
    } m_opener{m_opened};
    // Answer given by the confirmClose hook. init() leaves it alone, so a test that depends on it
    // sets it first.
    bool m_confirmClose = false;
};

void LiveUpdateTest::initTestCase()
{
    QVERIFY(m_keys.isValid());
    // Distinct texts let a test tell from the tip alone which stage ended the update.
    LngTexts::lng_update_UpdateFailTip = QStringLiteral("download failed");
    LngTexts::lng_update_UpdatedeCompressFailTip = QStringLiteral("unpacking failed");
    LngTexts::lng_update_UpdateCompleteTip = QStringLiteral("complete");
    LauncherHooks& hooks = launcherHooks();
    hooks.showMeeting = [this] { ++m_meetings; };
    hooks.startUpdater = [this](const QString& program, const QString& argument) {
        m_started << program << argument;
        return true;
    };
    hooks.exitProcess = [this](int code) { m_exits << code; };
    // The opener is a member, so the registered pointer stays valid while tests run.
    UrlOpener::setInstance(&m_opener);
    hooks.confirmClose = [this](const QString&, const QString&, const QString&) { return m_confirmClose; };
}

void LiveUpdateTest::init()
{
    // Replacing the old QTemporaryDir deletes its folder with everything the previous test left,
    // including deployment.ini; a test that writes none therefore runs without a public key.
    m_program.reset(new QTemporaryDir);
    QVERIFY(m_program->isValid());
    QVERIFY(QDir().mkdir(m_program->path() + QStringLiteral("/program")));
    appDirPath = programFolder();
    writeFile(programFolder() + "Updater", "old updater");
    m_meetings = 0;
    m_started.clear();
    m_exits.clear();
    m_opened.clear();
}

void LiveUpdateTest::pointAt(quint16 port)
{
    launchParams().ip = QStringLiteral("127.0.0.1");
    launchParams().port = QString::number(port);
}

// Packs the entries, starts a server offering them and points the launch parameters at it. Returns
// null when packing or starting fails, since QVERIFY cannot be used in a function that returns a
// value; callers check the result and must keep the server alive while the launcher runs.
std::unique_ptr<StandInServer> LiveUpdateTest::updateServer(const QList<PackageEntry>& entries, const QString& keyName)
{
    QTemporaryDir packageDir;
    const QString package = packageDir.path() + "/update.7z";
    QList<PackageEntry> resolved = entries;
    for (PackageEntry& entry : resolved) {
        // Test data is built before init() makes the row's folder, so rows carry a placeholder
        // that is resolved here, both in names and in link targets.
        entry.name.replace(QLatin1String("@OUTSIDE@"), outside());
        entry.data.replace("@OUTSIDE@", outside().toUtf8());
    }
    if (!write7z(package, resolved))
        return nullptr;
    WebApiService::Options options;
    options.updateVersion = QStringLiteral("2099010100");
    // Read into memory now because packageDir removes the archive when this function returns.
    options.updatePackage = readFile(package);
    options.updateKeyFile = m_keys.path() + QLatin1Char('/') + keyName + ".pem";
    std::unique_ptr<StandInServer> server(new StandInServer);
    if (!server->start(options))
        return nullptr;
    pointAt(server->port());
    return server;
}

void LiveUpdateTest::noUpdateOpensTheMeeting()
{
    StandInServer server;
    QVERIFY(server.start());
    pointAt(server.port());
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    // Spins the event loop until the network answer has been handled; a plain compare would run
    // too early.
    QTRY_COMPARE(m_meetings, 1);
    QVERIFY(!launcher.isVisible());
    QCOMPARE(launcher.size(), QSize(460, 120));
    QCOMPARE(server.requests.first().first, QStringLiteral("/ClientAPI/getversion"));
    QCOMPARE(server.requests.first().second,
             (WebApiFields{{"version", WebApi::kVersionStamp}, {"type", "1"}}));
}

void LiveUpdateTest::unreachableServerOffersRetryAndProxyLinks_data()
{
    QTest::addColumn<bool>("answer404");
    QTest::newRow("nothing listens") << false;
    QTest::newRow("http 404") << true;
}

void LiveUpdateTest::unreachableServerOffersRetryAndProxyLinks()
{
    QFETCH(bool, answer404);
    CannedHttpServer canned;
    // Both rows must end in the same offer: one gets a refused connection, the other a reply with
    // an error status.
    pointAt(answer404 ? static_cast<quint16>(QUrl(canned.base()).port()) : closedPort());
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_VERIFY(tipText(launcher).contains(QStringLiteral("href =refresh")));
    QVERIFY(tipText(launcher).contains(QStringLiteral("<a style='color: green;' href =agent >")));
    QVERIFY(launcher.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(launcher.isVisible());
    QCOMPARE(m_meetings, 0);

    m_confirmClose = false;
    // close() returns false when the window ignores the close event, here because the hook
    // declines.
    QVERIFY(!launcher.close());
    QVERIFY(launcher.isVisible());

    // The retry link asks again; now the server answers without an update.
    StandInServer server;
    QVERIFY(server.start());
    // The port changes after the launcher was built, so this passes only if a retry reads the
    // launch parameters again.
    pointAt(server.port());
    launcher.linkClicked(QStringLiteral("refresh"));
    QTRY_COMPARE(m_meetings, 1);
    // Without a proxy settings dialog the proxy link asks nothing again.
    launcher.linkClicked(QStringLiteral("agent"));
    // The single request is the retry's own.
    QCOMPARE(server.requests.size(), 1);
}

void LiveUpdateTest::signedUpdateIsUnpackedAndHandedOver()
{
    const QList<PackageEntry> entries{{"lib", {}, PackageEntry::Dir},
                                      {"lib/libx.so", "new library"},
                                      {"TalvoClient", "new client"},
                                      {"Updater", "new updater"}};
    auto server = updateServer(entries, "release");
    QVERIFY(server);
    // The key is known only once the server has its signer, and the file has to exist before the
    // launcher runs.
    writeFile(programFolder() + "deployment.ini",
              "[deployment]\nupdatePublicKey=\"" + server->api()->signer().publicKeyBase64() + "\"\n");

    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(m_exits, QList<int>{0}, 15000);
    QCOMPARE(m_started, (QStringList{programFolder() + "Updater", kLaunchParam}));
    QCOMPARE(m_meetings, 0);
    QCOMPARE(tipText(launcher), QStringLiteral("complete"));

    const QString ready = programFolder() + "updates/ready/";
    QCOMPARE(readFile(ready + "TalvoClient"), QByteArray("new client"));
    QCOMPARE(readFile(ready + "lib/libx.so"), QByteArray("new library"));
    // The updater is the one entry that does not wait in the ready folder: it replaces the
    // installed one at once, because it is what gets started next.
    QVERIFY(!QFile::exists(ready + "Updater"));
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("new updater"));
    QVERIFY(QFileInfo(programFolder() + "Updater").isExecutable());
    QVERIFY(!QFile::exists(programFolder() + "updates/update.7z"));

    auto* progress = launcher.findChild<QProgressBar*>();
    QVERIFY(progress->isVisible());
    // 25 + 410 leaves 25 of the 460 pixel window width, so the bar is centred.
    QCOMPARE(progress->geometry(), QRect(25, 20, 410, 35));
    bool installerLink = false;
    for (QLabel* label : launcher.findChildren<QLabel*>())
        installerLink |= label->text().contains(server->base() + "/updates/install");
    QVERIFY(installerLink);
}

void LiveUpdateTest::refusedPackagesChangeNothingOutsideUpdates_data()
{
    QTest::addColumn<QList<PackageEntry>>("entries");
    QTest::addColumn<bool>("wrongKey");
    QTest::addColumn<QString>("failure");

    const QString outside = QStringLiteral("@OUTSIDE@");
    // Placed first in each row, so an unpacker that installs entries before it has accepted the
    // whole package would show up as a changed Updater.
    const PackageEntry updater{"Updater", "evil updater"};
    // Three steps up from program/updates/ready/ lead to the temporary folder itself, so the name
    // resolves to the path outside() returns.
    QTest::newRow("dot-dot name") << QList<PackageEntry>{updater, {"../../../escaped", "x"}} << false << "unpacking failed";
    QTest::newRow("absolute name") << QList<PackageEntry>{updater, {outside, "x"}} << false << "unpacking failed";
    // For a link entry the data is its target.
    QTest::newRow("symbolic link") << QList<PackageEntry>{updater, {"escaped", outside.toUtf8(), PackageEntry::Symlink}}
                                   << false << "unpacking failed";
    // The archive itself is well formed; only the key differs, so the refusal counts as a download
    // failure and comes before unpacking.
    QTest::newRow("bad signature") << QList<PackageEntry>{updater, {"TalvoClient", "x"}} << true << "download failed";
}

void LiveUpdateTest::refusedPackagesChangeNothingOutsideUpdates()
{
    QFETCH(QList<PackageEntry>, entries);
    QFETCH(bool, wrongKey);
    QFETCH(QString, failure);

    auto server = updateServer(entries, "release");
    QVERIFY(server);
    // A second key pair under another name gives a valid key that did not sign this package.
    const QByteArray key = wrongKey ? makeTestKey(m_keys.path(), "someone-else").publicKeyBase64
                                    : server->api()->signer().publicKeyBase64();
    writeFile(programFolder() + "deployment.ini", "[deployment]\nupdatePublicKey=\"" + key + "\"\n");
    // Lists the parent of the program folder, where an escaped entry would land.
    const QStringList before = QDir(programFolder() + "..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(tipText(launcher), failure, 15000);
    QVERIFY(m_started.isEmpty());
    QVERIFY(m_exits.isEmpty());
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("old updater"));
    QCOMPARE(QDir(programFolder() + "..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists(outside()));
    QVERIFY(!QFile::exists(programFolder() + "updates/update.7z"));
    // A package refused for its signature leaves not even the folder behind, while the other rows
    // get as far as unpacking and may leave it.
    if (wrongKey)
        QVERIFY(!QFile::exists(programFolder() + "updates"));
}

void LiveUpdateTest::withoutKeyTheCheckIsSkippedWithOneWarning()
{
    auto server = updateServer({{"TalvoClient", "new client"}}, "unused");
    QVERIFY(server);
    // Has to exist before the launcher so that it sees the launcher's messages.
    LogCapture log;
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(m_exits, QList<int>{0}, 15000);
    int warnings = 0;
    for (const QString& line : log.lines())
        warnings += line.contains(QStringLiteral("signature is not checked")) ? 1 : 0;
    QCOMPARE(warnings, 1);
    QCOMPARE(readFile(programFolder() + "updates/ready/TalvoClient"), QByteArray("new client"));
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("old updater"));
}

void LiveUpdateTest::damagedPackageFailsUnpackingAndIsDeleted()
{
    WebApiService::Options options;
    options.updateVersion = QStringLiteral("2099010100");
    // Begins with the 7z signature bytes, so a look at the start of the file is not enough to
    // reject it. No key is configured, which lets the package reach the unpacking stage.
    options.updatePackage = QByteArray("7z\xBC\xAF\x27\x1C garbage that is no archive");
    StandInServer server;
    QVERIFY(server.start(options));
    pointAt(server.port());
    // A leftover in the ready folder must not be mixed with a later update, so it has to be gone
    // even though this attempt fails.
    writeFile(programFolder() + "updates/ready/stale", "from an earlier attempt");

    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(tipText(launcher), QStringLiteral("unpacking failed"), 15000);
    QVERIFY(!QFile::exists(programFolder() + "updates/update.7z"));
    QVERIFY(!QFile::exists(programFolder() + "updates/ready/stale"));
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("old updater"));
    QVERIFY(m_started.isEmpty());
}

void LiveUpdateTest::onlyWebAddressesAreFetchedOrOpened()
{
    // An update answer without a package address fails as a download.
    CannedHttpServer canned;
    // The answer announces an update but names only an installer, and that one with a file
    // address.
    canned.set(WebApi::kGetVersion, {200, "{\"result\":\"0\",\"install\":\"file:///etc/passwd\"}", false});
    pointAt(static_cast<quint16>(QUrl(canned.base()).port()));
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE(tipText(launcher), QStringLiteral("download failed"));

    launcher.linkClicked(QStringLiteral("file:///etc/passwd"));
    launcher.linkClicked(QStringLiteral("javascript:alert(1)"));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_exits.isEmpty());
    // An accepted link does two things: it opens the address and ends the launcher with code 0.
    // The checks need no waiting because linkClicked() acts before it returns.
    launcher.linkClicked(QStringLiteral("https://example.com/setup.exe"));
    QCOMPARE(m_opened, QList<QUrl>{QUrl("https://example.com/setup.exe")});
    QCOMPARE(m_exits, QList<int>{0});

    AutoUpdater updater;
    QSignalSpy failed(&updater, &AutoUpdater::sig_updateFailed);
    updater.downloadZip(programFolder(), QStringLiteral("file:///etc/hostname"));
    // The refusal is signalled inside downloadZip() itself, before any request or folder is made.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toInt(), 0);
    QVERIFY(!QFile::exists(programFolder() + "updates"));
}

// The moc output is included after it because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(LiveUpdateTest)
#include "tst_liveupdate.moc"
