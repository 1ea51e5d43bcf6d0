/*
 * Looks up a function in a small library built beside the test, then checks the error text when
 * the library or the symbol is absent. The successful case calls the function through the returned
 * pointer, so it proves that the address is usable and not merely non-null.
 */
#include "platform/PluginLibrary.h"

#include <QtTest>

class TestPluginLibrary : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFunctionOnce();
    void reportsWhatIsMissing_data();
    void reportsWhatIsMissing();
};

void TestPluginLibrary::findsTheFunctionOnce()
{
    QCOMPARE(PluginLibrary::pathOf("pluginprobe"),
             QCoreApplication::applicationDirPath() + QStringLiteral("/libpluginprobe.so"));
    QString error;
    // An extern "C" symbol carries no type, so the signature given here must match the one in the
    // probe.
    auto* answer = PluginLibrary::functionOf<int()>("pluginprobe", "probeAnswer", &error);
    QVERIFY2(answer, qPrintable(error));
    QCOMPARE(answer(), 42);
    QVERIFY(PluginLibrary::functionOf<int()>("pluginprobe", "probeAnswer") == answer);
}

void TestPluginLibrary::reportsWhatIsMissing_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QString>("named");
    QTest::newRow("no library") << QByteArray("nosuchplugin") << QByteArray("probeAnswer")
                                << QStringLiteral("/libnosuchplugin.so does not exist");
    QTest::newRow("no symbol") << QByteArray("pluginprobe") << QByteArray("noSuchFunction")
                               << QStringLiteral("noSuchFunction");
}

void TestPluginLibrary::reportsWhatIsMissing()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, symbol);
    QFETCH(QString, named);
    QString error;
    // A failed lookup must also log a warning; the test fails if no message matches this pattern.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot load ")));
    QVERIFY(!PluginLibrary::function(name.constData(), symbol.constData(), &error));
    QVERIFY2(error.contains(named), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestPluginLibrary)
#include "tst_pluginlibrary.moc"
