// The proxy dialog: what it shows of the stored settings, what it stores and
// applies on confirm, and that the password is kept protected and never
// logged.

#include "VideoTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QNetworkProxy>
#include <QTimer>

#include "platform/SecretStore.h"
#include "tlui/tllineedit.h"
#include "video/NetWorkSettingWidget.h"

namespace {

// Filled only while captureLog is installed. The confirm test clears it first, so it holds the
// messages of that one dialog and none from earlier tests.
QStringList g_log;

// Qt takes a plain function pointer as message handler, which cannot carry state of its own; that
// is why the messages go to a list at file scope.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

// An entry without a value gives an empty text. closeButtonIsCancel uses that to prove that
// nothing was written.
QString stored(const char* key)
{
    return setting(QStringLiteral("networkSettingInfo"), QString::fromLatin1(key)).toString();
}

void store(const char* key, const QVariant& value)
{
    Utilities::SetConfigValue(QStringLiteral("networkSettingInfo"), QString::fromLatin1(key), value);
}

// Runs the dialog modally and answers it with the action once it shows.
int run(NetWorkSettingWidget& dialog, const std::function<void()>& answer)
{
    // The zero timeout fires from the event loop that exec() starts, so the answer finds the
    // dialog already running. It has to end the dialog, otherwise exec() does not return and the
    // test hangs. With the dialog as context object, a pending answer is dropped when the dialog
    // is destroyed.
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}

} // namespace

// The tests call store() first and then build the dialog, because they expect the stored values in
// the fields right after construction. Confirming returns 1 from run() and cancelling 0, the
// values of QDialog::Accepted and QDialog::Rejected.
class TestNetWorkSetting : public QObject
{
    Q_OBJECT

private:
    MeetingFixture m_fixture;
    // Holds the key file for the whole run and removes it with the test object, so the tests leave
    // no key behind.
    QTemporaryDir m_keys;

private slots:
    // Set once before the first test, so all dialogs work with the same key file. A password
    // protected by one dialog can then be read by the next, as confirmAppliesAndStoresProtected
    // expects.
    void initTestCase() { SecretStore::setKeyFilePath(m_keys.path() + QStringLiteral("/secret.key")); }

    void init()
    {
        m_fixture.reset();
        // The application proxy belongs to the whole process. Without this line the proxy set by a
        // confirm test would still be in force later and break the checks for NoProxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    // Type 0 wins over the other stored entries: the host stays hidden and the automatic box
    // unchecked although both have a value in the settings.
    void storedTypeNoneShowsNothing()
    {
        store("agenttype", 0);
        store("webip", "proxy.example");
        store("autosetting", true);
        NetWorkSettingWidget dialog(nullptr);
        QCOMPARE(dialog.typeList()->currentIndex(), 0);
        QVERIFY(dialog.hostField()->text().isEmpty());
        QVERIFY(!dialog.hostField()->isEnabled());
        QVERIFY(!dialog.passwordField()->isEnabled());
        QVERIFY(!dialog.autoBox()->isChecked());
    }

    void storedSocksWithoutAutoSetting()
    {
        // The stored type is also the index in the type list: 0 is no proxy, 1 HTTP and 2 SOCKS5.
        store("agenttype", 2);
        store("webip", "socks.example");
        store("webport", 1080);
        store("username", "ann");
        NetWorkSettingWidget dialog(nullptr);
        QCOMPARE(dialog.typeList()->currentIndex(), 2);
        QCOMPARE(dialog.hostField()->text(), QStringLiteral("socks.example"));
        QCOMPARE(dialog.portField()->text(), QStringLiteral("1080"));
        QCOMPARE(dialog.userField()->text(), QStringLiteral("ann"));
        QVERIFY(dialog.hostField()->isEnabled());
        // No "autosetting" entry was stored here, so this is the default state of the box.
        QVERIFY(!dialog.autoBox()->isChecked());
        QCOMPARE(dialog.passwordField()->echoMode(), QLineEdit::Password);
    }

    void portText_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("stored");
        QTest::newRow("8080") << "8080" << 8080;
        QTest::newRow("empty") << "" << 0;
    }

    void portText()
    {
        QFETCH(QString, port);
        QFETCH(int, stored);
        NetWorkSettingWidget dialog(nullptr);
        dialog.typeList()->setCurrentIndex(1);
        // Sent as single key events: '1' and '2' are taken, 'a' and 'b' are refused. The text set
        // below then replaces the 12, so it does not reach the stored port.
        QTest::keyClicks(dialog.portField(), QStringLiteral("12ab"));
        QCOMPARE(dialog.portField()->text(), QStringLiteral("12")); // only digits are taken
        dialog.portField()->setText(port);
        QCOMPARE(run(dialog, [&] { dialog.clickSure(); }), 1);
        // The fetched column hides the helper of the same name, hence the leading colons. For the
        // empty row toInt() has to give 0, so confirming without a port is accepted.
        QCOMPARE(::stored("webport").toInt(), stored);
    }

    // Differs from storedTypeNoneShowsNothing: there the dialog opens with type 0 and empty
    // fields, here it opens with type 1 and is switched afterwards. The fields are then disabled
    // but keep their text, and confirming stores the host again together with type 0.
    void switchingToNoProxyKeepsTheTexts()
    {
        store("agenttype", 1);
        store("webip", "http.example");
        NetWorkSettingWidget dialog(nullptr);
        dialog.typeList()->setCurrentIndex(0);
        QVERIFY(!dialog.hostField()->isEnabled());
        QCOMPARE(dialog.hostField()->text(), QStringLiteral("http.example"));
        QCOMPARE(run(dialog, [&] { dialog.clickSure(); }), 1);
        QCOMPARE(stored("agenttype"), QStringLiteral("0"));
        QCOMPARE(stored("webip"), QStringLiteral("http.example"));
        // No proxy changes nothing in force.
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        QVERIFY(callsOf(*m_fixture.engine, QStringLiteral("SetProxy")).isEmpty());
    }

    void closeButtonIsCancel_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("cancel") << false;
        QTest::newRow("title bar close") << true;
    }

    // Both ways out must give the same result: a choice and a host that were already entered are
    // neither stored nor applied.
    void closeButtonIsCancel()
    {
        QFETCH(bool, closeButton);
        NetWorkSettingWidget dialog(nullptr);
        dialog.typeList()->setCurrentIndex(1);
        dialog.hostField()->setText(QStringLiteral("never.example"));
        const int result = run(dialog, [&] {
            // Emits the dialog's signal directly, in place of a mouse click on the title bar.
            if (closeButton)
                emit dialog.close(true);
            else
                dialog.clickCanncel();
        });
        QCOMPARE(result, 0);
        QVERIFY(!dialog.isVisible());
        QVERIFY(stored("agenttype").isEmpty());
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    }

    // Three numberings meet here. "type" is the index in the list and in the settings, "kind" is
    // Qt's proxy type, and "code" is the first argument of the engine's SetProxy. HTTP is 1 in the
    // list and 5 for the engine, SOCKS5 is 2 and 4.
    void confirmAppliesAndStoresProtected_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("http") << 1 << int(QNetworkProxy::HttpProxy) << 5;
        QTest::newRow("socks5") << 2 << int(QNetworkProxy::Socks5Proxy) << 4;
    }

    void confirmAppliesAndStoresProtected()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(int, code);
        g_log.clear();
        // Installed before the dialog is built, so that loading, filling in and confirming are all
        // covered by the log check.
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        NetWorkSettingWidget dialog(nullptr);
        dialog.typeList()->setCurrentIndex(type);
        dialog.hostField()->setText(QStringLiteral("proxy.example"));
        dialog.portField()->setText(QStringLiteral("3128"));
        dialog.userField()->setText(QStringLiteral("userSecretName"));
        dialog.passwordField()->setText(QStringLiteral("pa55Word"));
        dialog.autoBox()->setChecked(true);
        const int result = run(dialog, [&] { dialog.clickSure(); });
        // Must come before the first QCOMPARE: a failed check returns from the function at once
        // and would leave captureLog installed for the following tests.
        qInstallMessageHandler(previous);
        QCOMPARE(result, 1);

        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        QCOMPARE(int(proxy.type()), kind);
        QCOMPARE(proxy.hostName(), QStringLiteral("proxy.example"));
        QCOMPARE(proxy.port(), quint16(3128));
        QCOMPARE(proxy.password(), QStringLiteral("pa55Word"));
        // Compares the whole list, so a second SetProxy call would fail too. The engine receives
        // the password in clear text; the protected form is for the settings.
        QCOMPARE(callsOf(*m_fixture.engine, QStringLiteral("SetProxy")),
                 QStringList{QStringLiteral("SetProxy(%1,proxy.example,3128,userSecretName,pa55Word)").arg(code)});

        QCOMPARE(stored("agenttype").toInt(), type);
        QCOMPARE(stored("autosetting"), QStringLiteral("true"));
        QCOMPARE(stored("username"), QStringLiteral("userSecretName"));
        QVERIFY(SecretStore::isProtected(stored("password")));
        // Searches the raw file instead of one entry, so the clear password would be found under
        // any key.
        QFile ini(Utilities::SettingsFilePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("pa55Word"));
        QVERIFY(!g_log.join(QLatin1Char('\n')).contains(QLatin1String("pa55Word")));
        // The user name is stored readable, but like the password it must stay out of the log.
        QVERIFY(!g_log.join(QLatin1Char('\n')).contains(QLatin1String("userSecretName")));

        // The next dialog shows the password again.
        NetWorkSettingWidget again(nullptr);
        QCOMPARE(again.passwordField()->text(), QStringLiteral("pa55Word"));
    }

    // A password stored without protection is shown as it is, and a confirm without any edit is
    // enough to replace it by the protected form.
    void clearTextPasswordIsStoredProtected()
    {
        store("agenttype", 1);
        store("password", "oldClear");
        NetWorkSettingWidget dialog(nullptr);
        QCOMPARE(dialog.passwordField()->text(), QStringLiteral("oldClear"));
        QCOMPARE(run(dialog, [&] { dialog.clickSure(); }), 1);
        QVERIFY(SecretStore::isProtected(stored("password")));
        // One unprotect() gives the old text back, so the password was protected exactly once.
        QCOMPARE(SecretStore::unprotect(stored("password")), QStringLiteral("oldClear"));
    }
};

TALVO_MEETING_TEST_MAIN(TestNetWorkSetting)
#include "tst_networksetting.moc"
