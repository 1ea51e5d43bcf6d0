/*
 * Checks how the updater's arguments become a launch plan. The first argument picks the program
 * family, and the family decides the update folder, which options are understood and what is
 * passed on to the relaunched program. One table checks the family and its folders, the other runs
 * whole argument lists through planLaunch() and compares the copy and debug flags and the
 * parameters. An empty argument list has its own test, because it gives another family than an
 * empty first argument.
 */
#include "LaunchPlan.h"
#include "UpdaterTestSupport.h"

#include <QtTest>

using namespace updater;
using updatertest::str;

// Lets Family be a test data column and be fetched by QFETCH.
Q_DECLARE_METATYPE(Family)

class TestLaunchPlan : public QObject
{
    Q_OBJECT

private slots:
    void familyFromFirstArgument_data();
    void familyFromFirstArgument();
    void parameters_data();
    void parameters();
    void noArgumentsRelaunchesTheClientOnly();
};

void TestLaunchPlan::familyFromFirstArgument_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<Family>("family");
    QTest::addColumn<QString>("updateFolder");

    QTest::newRow("client address") << "talvo://start?meetingid=1" << Family::Talvo << "updates/ready";
    QTest::newRow("client prefix in upper case") << "TALVO://START" << Family::Talvo << "updates/ready";
    QTest::newRow("bare client prefix") << "talvo:" << Family::Talvo << "updates/ready";
    // The colon is part of the prefix. Without it nothing matches and the choice falls to
    // TalvoSibling, the family for unrecognised text.
    QTest::newRow("prefix cut short") << "talvo" << Family::TalvoSibling << "tupdates/ready";
    // The asterisks are ordinary characters that must be present, not wildcards; text after the
    // closing one does not matter.
    QTest::newRow("asterisks literal") << "*brindlet*x" << Family::Brindlet << "hupdates/ready";
    QTest::newRow("no asterisks") << "Brindlet" << Family::TalvoSibling << "tupdates/ready";
    QTest::newRow("pelvatry client") << "Pelvatry:go" << Family::Pelvatry << "updates/ready";
    QTest::newRow("sibling keyword") << "imforpelvatry" << Family::PelvatrySibling << "tupdates/ready";
    QTest::newRow("sibling update keyword") << "imforpelvatry-update" << Family::PelvatrySibling << "tupdates/ready";
    QTest::newRow("option first") << "-update" << Family::TalvoSibling << "tupdates/ready";
    // An empty first argument is still an argument and gives the sibling, while no arguments at
    // all give Talvo.
    QTest::newRow("empty") << "" << Family::TalvoSibling << "tupdates/ready";
}

void TestLaunchPlan::familyFromFirstArgument()
{
    QFETCH(QString, first);
    QFETCH(Family, family);
    QFETCH(QString, updateFolder);

    QCOMPARE(chooseFamily(str(first)), family);
    const LaunchPlan plan = planLaunch({str(first)});
    QCOMPARE(plan.info->family, family);
    QCOMPARE(QString::fromStdString(plan.updateFolder), updateFolder);
    // Six characters are the length of "/ready", so "tupdates/ready" becomes "tupdates", the
    // parent folder.
    QCOMPARE(QString::fromStdString(plan.updatesFolder), updateFolder.chopped(6));
}

void TestLaunchPlan::parameters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("parameters");

    // Expected at the end of the single parameter that the Talvo and Pelvatry clients get; the
    // sibling and Brindlet rows do not have it.
    const QString mark = QStringLiteral("\x02" "updater");
    QTest::newRow("address alone") << QStringList{"talvo://start?a=1"} << true << false
                                   << QStringList{"talvo://start?a=1" + mark};
    // All arguments become one parameter, with their upper and lower case kept.
    QTest::newRow("two arguments joined by one blank") << QStringList{"Talvo://start", "B"} << true << false
                                                       << QStringList{"Talvo://start B" + mark};
    QTest::newRow("blanks and quotes stay text") << QStringList{"talvo://x?n=\"a b\"", "\"c\" -d"} << true << false
                                                 << QStringList{"talvo://x?n=\"a b\" \"c\" -d" + mark};
    // For a client family "-debug" is just more text: it is passed on, but the debug flag stays
    // false.
    QTest::newRow("client options are not read") << QStringList{"talvo://s", "-debug"} << true << false
                                                  << QStringList{"talvo://s -debug" + mark};
    // The update is still copied, but neither the address nor the option reaches the program.
    QTest::newRow("brindlet passes nothing") << QStringList{"*Brindlet*", "-update"} << true << false
                                             << QStringList{};
    QTest::newRow("pelvatry client") << QStringList{"pelvatry:x", "y"} << true << false
                                     << QStringList{"pelvatry:x y" + mark};
    // "-noupdate" comes first and "-update" is used up by setting copy. "-debug" sets its flag and
    // is also passed on. The first argument counts as an option too, and case is ignored.
    QTest::newRow("sibling options in order") << QStringList{"-Update", "-debug", "-autostart"} << true << true
                                              << QStringList{"-noupdate", "-debug", "-autostart"};
    // Options are passed on in lower case and a repeated one is kept twice. Without an update
    // option nothing is copied.
    QTest::newRow("sibling without update") << QStringList{"x", "-AUTOSTART", "-autostart"} << false << false
                                            << QStringList{"-noupdate", "-autostart", "-autostart"};
    // A longer word that merely begins with an option is neither obeyed nor passed on.
    QTest::newRow("option compared whole") << QStringList{"x", "-update2", "-debugx"} << false << false
                                           << QStringList{"-noupdate"};
    // An incoming "-noupdate" does not cancel "-update", and it is not passed on a second time.
    QTest::newRow("noupdate is never read") << QStringList{"-noupdate", "-update"} << true << false
                                            << QStringList{"-noupdate"};
    QTest::newRow("pelvatry sibling keyword") << QStringList{"imforpelvatry", "imforpelvatry-UPDATE", "-debug"}
                                              << true << true << QStringList{"-noupdate", "-debug"};
    // The Pelvatry sibling has its own update keyword, used in the row before, so plain "-update"
    // does not start a copy here.
    QTest::newRow("other family's keyword") << QStringList{"imforpelvatry", "-update"} << false << false
                                            << QStringList{"-noupdate"};
}

void TestLaunchPlan::parameters()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, copy);
    QFETCH(bool, debug);
    QFETCH(QStringList, parameters);

    std::vector<std::string> args;
    for (const QString& arg : arguments)
        args.push_back(str(arg));
    const LaunchPlan plan = planLaunch(args);
    QCOMPARE(plan.copy, copy);
    QCOMPARE(plan.debug, debug);
    QStringList got;
    for (const std::string& p : plan.parameters)
        got << QString::fromStdString(p);
    QCOMPARE(got, parameters);
}

// The plan must still name a program to relaunch, so info is set even though there is nothing to
// copy or pass on.
void TestLaunchPlan::noArgumentsRelaunchesTheClientOnly()
{
    const LaunchPlan plan = planLaunch({});
    QCOMPARE(plan.info->family, Family::Talvo);
    QCOMPARE(plan.copy, false);
    QVERIFY(plan.parameters.empty());
}

QTEST_GUILESS_MAIN(TestLaunchPlan)
#include "tst_launchplan.moc"
