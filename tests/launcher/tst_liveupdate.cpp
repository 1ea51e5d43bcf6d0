/*
 * Runs the launcher window against a local server and follows an update from the version request
 * through download, signature check and unpacking to the hand-over, or to the failure that keeps
 * the window open. Opening the meeting, starting the updater, exiting and opening addresses go
 * through hooks that initTestCase() replaces with recorders. init() empties those records and sets
 * up a new program folder. An update test typically starts a server, writes deployment.ini with
 * the key and limits, shows a LiveUpdate and waits for an exit code or a tip text.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStorageInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "CClient.h"
#include "LaunchParams.h"
#include "ProxyLibrary.h"
#include "RecordingListener.h"
#include "Utilities.h"
#include "WebApiTestSupport.h"
#include "gui/LngTexts.h"
#include "launcher/AutoUpdater.h"
#include "launcher/LauncherHooks.h"
#include "launcher/LiveUpdate.h"
#include "launcher/PackageExtractor.h"
#include "network/WebApiConstants.h"
#include "platform/UrlOpener.h"
#include "video/NetWorkSettingWidget.h"

// Columns of test data are stored in QVariant, which needs the type to be declared.
Q_DECLARE_METATYPE(QList<PackageEntry>)

// One package for a test row: entries to build with libarchive, or bytes
// as they are (a hand-made archive, or no archive at all).
struct PackageRow
{
    QList<PackageEntry> entries;
    // Wins over the entries: updateServer() builds an archive only when this is empty.
    QByteArray raw;
};
Q_DECLARE_METATYPE(PackageRow)

namespace {

// The space, semicolon and quote would be changed or split if the parameter passed through a
// shell. It has to arrive at the updater as one unchanged argument.
const QString kLaunchParam = QStringLiteral("talvo://start?ip=127.0.0.1&meetingid=1001&nickname=a b;c&pwd=x'y");

// A file that cannot be opened reads as empty, so a missing file fails any comparison with real
// content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here leaves only this helper: the test is marked as failed, but its caller carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// An empty key leaves the whole updatePublicKey line out, which gives a deployment that does not
// check signatures. The text in more consists of complete lines with their line ends.
QByteArray deployment(const QByteArray& key, const QByteArray& more = QByteArray())
{
    return "[deployment]\n" + (key.isEmpty() ? QByteArray() : "updatePublicKey=\"" + key + "\"\n") + more;
}

// Every file and folder below folder, as relative paths.
QStringList treeOf(const QString& folder)
{
    QStringList found;
    // Hidden and System make leftovers visible that a plain listing omits, such as dot files and
    // symbolic links without a target.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, and the lists are compared as a whole.
    found.sort();
    return found;
}

int countLines(const QStringList& lines, const QString& text)
{
    int count = 0;
    for (const QString& line : lines)
        count += line.contains(text) ? 1 : 0;
    return count;
}

// The tip is recognised by its word wrap, which the label with the download link does not have.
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

private:
    // Confirms or cancels the proxy dialog that the next step opens.
    static void answerProxyDialog(bool confirm);

private slots:
    void initTestCase();
    void init();
    void noUpdateOpensTheMeeting();
    void unreachableServerOffersRetryAndProxyLinks_data();
    void unreachableServerOffersRetryAndProxyLinks();
    void signedUpdateIsUnpackedAndHandedOver();
    void packagesWithinTheLimitsAreInstalled_data();
    void packagesWithinTheLimitsAreInstalled();
    void refusedPackagesLeaveNothingBehind_data();
    void refusedPackagesLeaveNothingBehind();
    void unsignedPackagesNeedHttps_data();
    void unsignedPackagesNeedHttps();
    void damagedPackageFailsUnpackingAndIsDeleted();
    void manualDownloadLinkShowsItsWholeText_data();
    void manualDownloadLinkShowsItsWholeText();
    void onlyWebAddressesAreFetchedOrOpened();

private:
    void pointAt(quint16 port);
    // The program folder with an installed updater, fresh for each test,
    // alone in a folder of its own so that escapes are seen.
    QString programFolder() const { return m_program->path() + QStringLiteral("/program/"); }
    QString outside() const { return m_program->path() + QStringLiteral("/escaped"); }
    std::unique_ptr<StandInServer> updateServer(const QList<PackageEntry>& entries, const QString& keyName);
    struct ServeAs
    {
        QString keyName; // empty: unsigned
        bool tls = false;
        bool withoutLength = false;
    };
    std::unique_ptr<StandInServer> updateServer(const PackageRow& package, const ServeAs& how);
    bool meetingJoinable(quint16 port);

    // A pointer, because init() replaces the folder before each test and each data row. Destroying
    // the old QTemporaryDir removes its files.
    std::unique_ptr<QTemporaryDir> m_program;
    // Lives for the whole run, so the keys and certificates in it are shared by the tests.
    QTemporaryDir m_keys;
    int m_meetings = 0;
    QStringList m_started;
    QList<int> m_exits;
    QList<QUrl> m_opened;
    // Notes the address in place of opening a browser and reports success. It refers to m_opened
    // itself, so clearing that list in init() is enough to reset it.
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
    bool m_confirmClose = false;
    // A negative value stands for the real free space of the disk. Zero or more is reported to the
    // launcher in its place.
    qint64 m_freeSpace = -1;
};

void LiveUpdateTest::initTestCase()
{
    QVERIFY(m_keys.isValid());
    // The three tips get different texts, so that tipText() can tell a failed download from a
    // failed unpacking.
    LngTexts::lng_update_UpdateFailTip = QStringLiteral("download failed");
    LngTexts::lng_update_UpdatedeCompressFailTip = QStringLiteral("unpacking failed");
    LngTexts::lng_update_UpdateCompleteTip = QStringLiteral("complete");
    LauncherHooks& hooks = launcherHooks();
    hooks.showMeeting = [this] { ++m_meetings; };
    hooks.startUpdater = [this](const QString& program, const QString& argument) {
        // The program and its argument become two neighbouring entries, so one start leaves a list
        // of two.
        m_started << program << argument;
        return true;
    };
    // Only records the code. The process goes on, and the test can look at what the launcher left
    // behind.
    hooks.exitProcess = [this](int code) { m_exits << code; };
    UrlOpener::setInstance(&m_opener);
    hooks.confirmClose = [this](const QString&, const QString&, const QString&) { return m_confirmClose; };
    // Read in the update worker's thread, only while a download runs.
    hooks.freeSpace = [this](const QString& folder) {
        return m_freeSpace >= 0 ? m_freeSpace : QStorageInfo(folder).bytesAvailable();
    };
}

void LiveUpdateTest::init()
{
    m_program.reset(new QTemporaryDir);
    QVERIFY(m_program->isValid());
    QVERIFY(QDir().mkdir(m_program->path() + QStringLiteral("/program")));
    // The launcher finds its files through this global path. It must be set before a LiveUpdate is
    // created, and it ends with a slash because names are appended directly.
    appDirPath = programFolder();
    // The old content shows later whether the updater was replaced or left alone.
    writeFile(programFolder() + "Updater", "old updater");
    m_meetings = 0;
    m_started.clear();
    m_exits.clear();
    m_opened.clear();
    m_freeSpace = -1;
}

// Changes the launch parameters shared by the whole process. A running launcher picks the new port
// up with its next request, which the retry test relies on.
void LiveUpdateTest::pointAt(quint16 port)
{
    launchParams().ip = QStringLiteral("127.0.0.1");
    launchParams().port = QString::number(port);
}

std::unique_ptr<StandInServer> LiveUpdateTest::updateServer(const QList<PackageEntry>& entries, const QString& keyName)
{
    return updateServer(PackageRow{entries, QByteArray()}, ServeAs{keyName});
}

// Starts a server that offers the package and points the launcher at it. The result is null when
// the package or the server could not be made, so each caller checks it first.
std::unique_ptr<StandInServer> LiveUpdateTest::updateServer(const PackageRow& package, const ServeAs& how)
{
    WebApiService::Options options;
    options.updateVersion = QStringLiteral("2099010100");
    options.updatePackage = package.raw;
    if (package.raw.isEmpty()) {
        QTemporaryDir packageDir;
        const QString path = packageDir.path() + "/update.7z";
        QList<PackageEntry> resolved = package.entries;
        for (PackageEntry& entry : resolved) {
            // The folder is new for each row, so its path is not known when the rows are written.
            // The marker is replaced in names and also in data, where a symbolic link keeps its
            // target.
            entry.name.replace(QLatin1String("@OUTSIDE@"), outside());
            entry.data.replace("@OUTSIDE@", outside().toUtf8());
        }
        if (!write7z(path, resolved))
            return nullptr;
        // Read into memory now, because the temporary folder goes away at the end of this block.
        options.updatePackage = readFile(path);
    }
    if (!how.keyName.isEmpty())
        options.updateKeyFile = m_keys.path() + QLatin1Char('/') + how.keyName + ".pem";
    options.updateWithoutLength = how.withoutLength;
    std::unique_ptr<StandInServer> server(new StandInServer);
    if (!server->start(options, how.tls ? m_keys.path() : QString()))
        return nullptr;
    if (how.tls) {
        // The test's own certificate authority is this one certificate.
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.setCaCertificates(trusted.caCertificates() << server->tlsCertificate());
        // The default applies to the whole process and to connections made afterwards. It
        // therefore has to be in place before the launcher sends its first request.
        QSslConfiguration::setDefaultConfiguration(trusted);
    }
    pointAt(server->port());
    return server;
}

// Another attendee can still join the meeting on the same server.
bool LiveUpdateTest::meetingJoinable(quint16 port)
{
    // Joins with the real client library and waits up to ten seconds for the success event. This
    // shows that the server still does its other work after handing out a refused package.
    ProxyLibrary proxy;
    if (!proxy.load())
        return false;
    RecordingListener listener;
    CClient* engine = proxy.newClient();
    engine->SetListener(&listener);
    engine->JoinMeeting("127.0.0.1", port, "late", "1001", "pw", 0, 0, TLVariant());
    const bool joined = QTest::qWaitFor(
        [&] { return listener.events().contains(QStringLiteral("OnConnect(NetConnection.Connect.Success,101)")); },
        10000);
    engine->LeaveMeeting();
    // The engine holds a pointer to the listener, so the clients have to go before the listener
    // leaves its scope.
    proxy.deleteClients();
    return joined;
}

void LiveUpdateTest::noUpdateOpensTheMeeting()
{
    StandInServer server;
    QVERIFY(server.start());
    pointAt(server.port());
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    // The server offers no update by default, so the launcher goes straight on to the meeting and
    // hides its window.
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
    // A closed port fails while connecting, and the canned server connects but answers 404. Both
    // must lead to the same tip with the same links.
    pointAt(answer404 ? static_cast<quint16>(QUrl(canned.base()).port()) : closedPort());
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    // The tip's link targets are plain words, not addresses. They are the same words that the test
    // passes to linkClicked() further down.
    QTRY_VERIFY(tipText(launcher).contains(QStringLiteral("href =refresh")));
    QVERIFY(tipText(launcher).contains(QStringLiteral("<a style='color: green;' href =agent >")));
    QVERIFY(launcher.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(launcher.isVisible());
    QCOMPARE(m_meetings, 0);

    // The user declines the question about closing, so close() has to fail and the window has to
    // stay.
    m_confirmClose = false;
    QVERIFY(!launcher.close());
    QVERIFY(launcher.isVisible());

    // The retry link asks again; now the server answers without an update.
    StandInServer server;
    QVERIFY(server.start());
    pointAt(server.port());
    launcher.linkClicked(QStringLiteral("refresh"));
    QTRY_COMPARE(m_meetings, 1);
    // The proxy link runs the proxy dialog: cancelled, nothing is asked
    // again; confirmed, the launcher asks for the version again.
    answerProxyDialog(false);
    launcher.linkClicked(QStringLiteral("agent"));
    QCOMPARE(server.requests.size(), 1);
    answerProxyDialog(true);
    launcher.linkClicked(QStringLiteral("agent"));
    QTRY_COMPARE(server.requests.size(), 2);
}

void LiveUpdateTest::answerProxyDialog(bool confirm)
{
    // A timer of zero fires as soon as an event loop runs, and that is the dialog's own loop. The
    // list of windows may contain hidden ones, hence the check for visibility. The slots are
    // looked up by name at run time, so the compiler does not notice when one is renamed.
    QTimer::singleShot(0, [confirm] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<NetWorkSettingWidget*>(window);
            if (dialog && dialog->isVisible())
                QMetaObject::invokeMethod(dialog, confirm ? "clickSure" : "clickCanncel");
        }
    });
}

void LiveUpdateTest::signedUpdateIsUnpackedAndHandedOver()
{
    const QList<PackageEntry> entries{{"lib", {}, PackageEntry::Dir},
                                      {"lib/libx.so", "new library"},
                                      {"TalvoClient", "new client"},
                                      {"Updater", "new updater"}};
    auto server = updateServer(entries, "release");
    QVERIFY(server);
    // Written after the server has started, because the public key comes from the server's signer.
    writeFile(programFolder() + "deployment.ini",
              "[deployment]\nupdatePublicKey=\"" + server->api()->signer().publicKeyBase64() + "\"\n");

    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    // The recorded exit marks the end of the run, so the checks after it do not wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_exits, QList<int>{0}, 15000);
    QCOMPARE(m_started, (QStringList{programFolder() + "Updater", kLaunchParam}));
    QCOMPARE(m_meetings, 0);
    QCOMPARE(tipText(launcher), QStringLiteral("complete"));

    const QString ready = programFolder() + "updates/ready/";
    QCOMPARE(readFile(ready + "TalvoClient"), QByteArray("new client"));
    QCOMPARE(readFile(ready + "lib/libx.so"), QByteArray("new library"));
    // The updater cannot replace itself while it runs, so the launcher puts the new one in place
    // directly. The other files wait in updates/ready for it.
    QVERIFY(!QFile::exists(ready + "Updater"));
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("new updater"));
    QVERIFY(QFileInfo(programFolder() + "Updater").isExecutable());
    QVERIFY(!QFile::exists(programFolder() + "updates/update.7z"));

    auto* progress = launcher.findChild<QProgressBar*>();
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->geometry(), QRect(25, 20, 410, 35));
    bool installerLink = false;
    for (QLabel* label : launcher.findChildren<QLabel*>())
        installerLink |= label->text().contains(server->base() + "/updates/install");
    QVERIFY(installerLink);
}

// Both limits are inclusive. Three entries pass a limit of 3, and two halves of 524288 bytes add
// up to exactly 1048576, the 1 MiB allowed.
void LiveUpdateTest::packagesWithinTheLimitsAreInstalled_data()
{
    QTest::addColumn<QList<PackageEntry>>("entries");
    QTest::addColumn<QByteArray>("limits");

    const QByteArray mib(1024 * 1024, '\0');
    QTest::newRow("exactly the entry limit") << QList<PackageEntry>{{"a", "1"}, {"b", "2"}, {"c", "3"}}
                                             << QByteArray("updateMaxEntries=3\n");
    QTest::newRow("exactly the byte limit") << QList<PackageEntry>{{"half1", mib.left(mib.size() / 2)},
                                                                   {"half2", mib.left(mib.size() / 2)}}
                                            << QByteArray("updateMaxUnpackedMiB=1\n");
}

void LiveUpdateTest::packagesWithinTheLimitsAreInstalled()
{
    QFETCH(QList<PackageEntry>, entries);
    QFETCH(QByteArray, limits);

    auto server = updateServer(PackageRow{entries, QByteArray()}, ServeAs{"release"});
    QVERIFY(server);
    writeFile(programFolder() + "deployment.ini", deployment(server->api()->signer().publicKeyBase64(), limits));
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(m_exits, QList<int>{0}, 15000);
    for (const PackageEntry& entry : entries)
        QCOMPARE(readFile(programFolder() + "updates/ready/" + entry.name), entry.data);
}

// The failure column is the tip shown to the user and the logged column is a part of the reason in
// the log. A free space of -1 means the real disk. "Download failed" covers whatever is refused
// before unpacking starts, which includes a signature that does not match.
void LiveUpdateTest::refusedPackagesLeaveNothingBehind_data()
{
    QTest::addColumn<PackageRow>("package");
    QTest::addColumn<QByteArray>("limits");
    QTest::addColumn<qint64>("freeSpace");
    QTest::addColumn<bool>("withoutLength");
    QTest::addColumn<bool>("wrongKey");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("logged");

    // The marker becomes the path of "escaped" beside the program folder. The dot-dot row aims at
    // the same place: three steps up from program/updates/ready lead to the folder that contains
    // program.
    const QString outside = QStringLiteral("@OUTSIDE@");
    const PackageEntry updater{"Updater", "evil updater"};
    const QString unpacking = QStringLiteral("unpacking failed");
    const QString download = QStringLiteral("download failed");
    auto entries = [](const QList<PackageEntry>& list) { return PackageRow{list, QByteArray()}; };

    // The entry before the refused one is unpacked first, then removed.
    QTest::newRow("dot-dot name") << entries({updater, {"../../../escaped", "x"}}) << QByteArray() << qint64(-1)
                                  << false << false << unpacking << "refused entry";
    QTest::newRow("absolute name") << entries({updater, {outside, "x"}}) << QByteArray() << qint64(-1) << false
                                   << false << unpacking << "refused entry";
    QTest::newRow("symbolic link") << entries({updater, {"escaped", outside.toUtf8(), PackageEntry::Symlink}})
                                   << QByteArray() << qint64(-1) << false << false << unpacking << "refused entry";
    QTest::newRow("bad signature") << entries({updater, {"TalvoClient", "x"}}) << QByteArray() << qint64(-1)
                                   << false << true << download << "signature does not match";

    // Zeros pack small: 2 MiB declared by a package of a few hundred bytes.
    QTest::newRow("declares more bytes than allowed")
        << entries({updater, {"big", QByteArray(2 * 1024 * 1024, '\0')}}) << QByteArray("updateMaxUnpackedMiB=1\n")
        << qint64(-1) << false << false << unpacking << "more than 1048576 bytes unpacked";
    // Six entries of one byte each, so only their number can break the limit of 5.
    QList<PackageEntry> six;
    for (int i = 0; i < 6; ++i)
        six << PackageEntry{QStringLiteral("file%1").arg(i), "x"};
    QTest::newRow("more entries than allowed") << entries(six) << QByteArray("updateMaxEntries=5\n") << qint64(-1)
                                               << false << false << unpacking << "more than 5 entries";
    // The reported space is 256 MiB and 4000 bytes. With 256 MiB held back, 4000 bytes may be
    // unpacked, and the file has 4096.
    QTest::newRow("more than the free space less 256 MiB")
        << entries({{"file", QByteArray(4096, 'x')}}) << QByteArray() << qint64(256 * 1024 * 1024 + 4000) << false
        << false << unpacking << "more than 4000 bytes unpacked";
    // The header declares 16 bytes while 65536 are stored, so a check of the declared size alone
    // would let the entry pass.
    QTest::newRow("writes more than its header declares")
        << PackageRow{{}, craftStored7z("TalvoClient", 16, QByteArray(64 * 1024, 'x'))} << QByteArray() << qint64(-1)
        << false << false << unpacking << "TalvoClient";
    // Found by fuzzing: the start header puts the catalogue 2^63 bytes
    // long, and the reader reserved memory for it before reading.
    QTest::newRow("catalogue beyond the end of the file")
        << PackageRow{{}, QByteArray::fromHex("377abcaf271c0003b1e84e1c070000000000000048000000000000802f94946765736361"
                                              "7065640104060001090700070b010001377abcaf271c0a015b0cf89200000501111f002e"
                                              "002e002f006f007500740073006900640065002e007400780074000000150601002080a4"
                                              "810000")}
        << QByteArray() << qint64(-1) << false << false << unpacking << "catalogue lies beyond the end";

    // 1.5 MiB, or 1572864 bytes, against a download limit of 1 MiB. The content is no archive,
    // which does not matter because the transfer is stopped before anything is unpacked.
    QByteArray large(1536 * 1024, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((quint32(i) * 7919u) >> 3);
    QTest::newRow("larger than the download limit, announced")
        << PackageRow{{}, large} << QByteArray("updateMaxDownloadMiB=1\n") << qint64(-1) << false << false
        << download << "the server announces 1572864 bytes - the limit is 1048576 bytes (deployment/updateMaxDownloadMiB)";
    // Without an announced length the launcher can only count the bytes as they arrive, so the log
    // names what arrived and not the total.
    QTest::newRow("larger than the download limit, not announced")
        << PackageRow{{}, large} << QByteArray("updateMaxDownloadMiB=1\n") << qint64(-1) << true << false
        << download << "more than 1048576 bytes arrived - the limit is 1048576 bytes (deployment/updateMaxDownloadMiB)";
}

void LiveUpdateTest::refusedPackagesLeaveNothingBehind()
{
    QFETCH(PackageRow, package);
    QFETCH(QByteArray, limits);
    QFETCH(qint64, freeSpace);
    QFETCH(bool, withoutLength);
    QFETCH(bool, wrongKey);
    QFETCH(QString, failure);
    QFETCH(QString, logged);

    auto server = updateServer(package, ServeAs{"release", false, withoutLength});
    QVERIFY(server);
    // The server signs with its own key in each row. For the bad signature it is the deployment
    // that names a different public key.
    const QByteArray key = wrongKey ? makeTestKey(m_keys.path(), "someone-else").publicKeyBase64
                                    : server->api()->signer().publicKeyBase64();
    writeFile(programFolder() + "deployment.ini", deployment(key, limits));
    // Set before the launcher exists, because the update worker reads it from another thread
    // without a lock.
    m_freeSpace = freeSpace;
    // Taken after deployment.ini is written and before the launcher starts, so whatever differs
    // later was left by the update.
    const QStringList before = treeOf(m_program->path());

    LogCapture log;
    {
        // The block ends the launcher before the log and the folder are examined.
        LiveUpdate launcher(kLaunchParam);
        launcher.show();
        QTRY_COMPARE_WITH_TIMEOUT(tipText(launcher), failure, 15000);
        QVERIFY(launcher.isVisible());
    }
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
    QVERIFY(m_started.isEmpty());
    QVERIFY(m_exits.isEmpty());
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("old updater"));
    QVERIFY(!QFileInfo::exists(outside()));
    // Nothing but an empty "updates/ready" may have been added, and nothing
    // else changed.
    QStringList after = treeOf(m_program->path());
    after.removeAll(QStringLiteral("program/updates"));
    // Only the folder's own entry is taken out. A file left inside it has a path of its own and
    // would still fail the comparison.
    after.removeAll(QStringLiteral("program/updates/ready"));
    QCOMPARE(after, before);
    // A refused package must not have harmed the server for others either.
    QVERIFY(meetingJoinable(server->port()));
}

void LiveUpdateTest::unsignedPackagesNeedHttps_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("logged");

    QTest::newRow("unsigned over http") << false << false << false << "an unsigned update needs an https address";
    QTest::newRow("unsigned over https") << true << false << true << "the package signature is not checked";
    QTest::newRow("signed over http") << false << true << true << QString();
}

void LiveUpdateTest::unsignedPackagesNeedHttps()
{
    QFETCH(bool, tls);
    QFETCH(bool, withKey);
    QFETCH(bool, installed);
    QFETCH(QString, logged);

    // The package is signed in each row. What changes is the transport and whether deployment.ini
    // names a key, since without one the signature goes unchecked and https is required instead.
    auto server = updateServer(PackageRow{{{"TalvoClient", "new client"}}, QByteArray()}, ServeAs{"release", tls});
    QVERIFY(server);
    writeFile(programFolder() + "deployment.ini",
              deployment(withKey ? server->api()->signer().publicKeyBase64() : QByteArray()));
    LogCapture log;
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    if (installed) {
        QTRY_COMPARE_WITH_TIMEOUT(m_exits, QList<int>{0}, 15000);
        QCOMPARE(readFile(programFolder() + "updates/ready/TalvoClient"), QByteArray("new client"));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(tipText(launcher), QStringLiteral("download failed"), 15000);
        // The refusal comes before the download starts, so not even the folder for it exists.
        QVERIFY(!QFileInfo::exists(programFolder() + "updates"));
        QVERIFY(m_started.isEmpty());
    }
    if (!logged.isEmpty())
        QCOMPARE(countLines(log.lines(), logged), 1);
}

void LiveUpdateTest::manualDownloadLinkShowsItsWholeText_data()
{
    // Two texts of different width, since the link has to size itself to the text.
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << QStringLiteral("Download the full installer");
    QTest::newRow("Chinese") << QString::fromUtf8("\xE4\xB8\x8B\xE8\xBD\xBD\xE5\xAE\x8C\xE6\x95\xB4\xE5\xAE\x89"
                                                 "\xE8\xA3\x85\xE5\x8C\x85");
}

void LiveUpdateTest::manualDownloadLinkShowsItsWholeText()
{
    QFETCH(QString, text);
    const QString before = LngTexts::lng_update_DownloadButtonText;
    // The label takes its text from this shared variable, so it is set before the launcher is
    // built. It is put back ahead of the layout checks, which leave the function when they fail.
    LngTexts::lng_update_DownloadButtonText = text;
    auto server = updateServer(QList<PackageEntry>{{"TalvoClient", "x"}}, "release");
    QVERIFY(server);
    // Signed with another key: the update is refused and the link stays.
    writeFile(programFolder() + "deployment.ini",
              deployment(makeTestKey(m_keys.path(), "someone-else").publicKeyBase64, QByteArray()));
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(tipText(launcher), QStringLiteral("download failed"), 15000);
    LngTexts::lng_update_DownloadButtonText = before;
    QLabel* link = nullptr;
    QLabel* tip = nullptr;
    for (QLabel* label : launcher.findChildren<QLabel*>())
        (label->wordWrap() ? tip : link) = label;
    QVERIFY(link && tip && link->isVisible());
    QVERIFY(link->text().contains(text));
    // A label narrower than its size hint would cut the text off.
    QVERIFY2(link->width() >= link->sizeHint().width(), qPrintable(QString::number(link->width())));
    QVERIFY(launcher.rect().contains(link->geometry()));
    QVERIFY(!tip->geometry().intersects(link->geometry()));
}

void LiveUpdateTest::damagedPackageFailsUnpackingAndIsDeleted()
{
    WebApiService::Options options;
    options.updateVersion = QStringLiteral("2099010100");
    // Starts with the 7z signature bytes and is correctly signed, so it passes the download and
    // the key check and fails only when it is unpacked.
    options.updatePackage = QByteArray("7z\xBC\xAF\x27\x1C garbage that is no archive");
    options.updateKeyFile = m_keys.path() + "/release.pem";
    StandInServer server;
    QVERIFY(server.start(options));
    pointAt(server.port());
    writeFile(programFolder() + "deployment.ini", deployment(server.api()->signer().publicKeyBase64()));
    writeFile(programFolder() + "updates/ready/stale", "from an earlier attempt");

    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE_WITH_TIMEOUT(tipText(launcher), QStringLiteral("unpacking failed"), 15000);
    QVERIFY(!QFile::exists(programFolder() + "updates/update.7z"));
    // Files of an earlier attempt must go even though this attempt fails, or they could be taken
    // for part of a later update.
    QVERIFY(!QFile::exists(programFolder() + "updates/ready/stale"));
    QCOMPARE(readFile(programFolder() + "Updater"), QByteArray("old updater"));
    QVERIFY(m_started.isEmpty());
}

void LiveUpdateTest::onlyWebAddressesAreFetchedOrOpened()
{
    // An update answer without a package address fails as a download.
    CannedHttpServer canned;
    // The answer announces an update but gives only an installer address and none for the package,
    // so there is nothing to download.
    canned.set(WebApi::kGetVersion, {200, "{\"result\":\"0\",\"install\":\"file:///etc/passwd\"}", false});
    pointAt(static_cast<quint16>(QUrl(canned.base()).port()));
    LiveUpdate launcher(kLaunchParam);
    launcher.show();
    QTRY_COMPARE(tipText(launcher), QStringLiteral("download failed"));

    // Neither address may reach the opener or end the launcher. The https address below does both.
    launcher.linkClicked(QStringLiteral("file:///etc/passwd"));
    launcher.linkClicked(QStringLiteral("javascript:alert(1)"));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_exits.isEmpty());
    launcher.linkClicked(QStringLiteral("https://example.com/setup.exe"));
    QCOMPARE(m_opened, QList<QUrl>{QUrl("https://example.com/setup.exe")});
    QCOMPARE(m_exits, QList<int>{0});

    AutoUpdater updater;
    QSignalSpy failed(&updater, &AutoUpdater::sig_updateFailed);
    updater.downloadZip(programFolder(), QStringLiteral("file:///etc/hostname"));
    // No event loop runs between the call and this check, so the failure has to be signalled
    // within downloadZip() itself.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toInt(), 0);
    // The address is refused before any folder is created.
    QVERIFY(!QFile::exists(programFolder() + "updates"));
}

QTEST_MAIN(LiveUpdateTest)
#include "tst_liveupdate.moc"
