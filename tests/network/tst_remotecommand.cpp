/*
 * Checks how a text frame becomes a kind, a code and typed arguments, and how the three sorts of
 * message to the page are written. parse() reports problems through the kind: Error with a text
 * for frames it refuses, Ignore for the page's own replies, Run for the rest. A code or argument
 * that is missing or of the wrong type does not make an error but reads as 0, false or empty text,
 * so such a frame still runs.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "network/RemoteCommand.h"

// The page's frames as the protocol reads them, without a server.
class TestRemoteCommand : public QObject
{
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");

        // Plain ints, so the test column needs no metatype for the enum.
        const int run = RemoteCommand::Run, err = RemoteCommand::Error, none = RemoteCommand::Ignore;
        QTest::newRow("not json") << "hello" << err << 0 << RemoteCommand::kErrorParse;
        QTest::newRow("truncated") << R"({"t":0,"v":)" << err << 0 << RemoteCommand::kErrorParse;
        QTest::newRow("empty frame") << "" << err << 0 << RemoteCommand::kErrorParse;
        // The object is one level and the 32 arrays inside it make 33; the next row has 1 + 31 =
        // 32, the deepest that is accepted.
        QTest::newRow("nested 33 deep") << QString(R"({"p":%1%2})").arg(QString(32, '['), QString(32, ']')) << err << 0
                                        << RemoteCommand::kErrorParse;
        QTest::newRow("nested 32 deep") << QString(R"({"v":4,"p":%1%2})").arg(QString(31, '['), QString(31, ']'))
                                        << run << 4 << QString();
        // Depth is counted by real nesting: 40 brackets inside a string add none.
        QTest::newRow("brackets in text") << QString(R"({"v":4,"p":["%1"]})").arg(QString(40, '[')) << run << 4
                                          << QString();
        // An unknown code is still reported beside the error.
        QTest::newRow("code 19") << R"({"t":0,"v":19,"p":[]})" << err << 19 << RemoteCommand::kErrorUnknown;
        QTest::newRow("code -2") << R"({"t":0,"v":-2,"p":[]})" << err << -2 << RemoteCommand::kErrorUnknown;
        // 1e300 does not fit an int, so the code reads as 0 and the frame runs as command 0, as it
        // does for a missing, fractional or text code.
        QTest::newRow("huge code") << R"({"v":1e300})" << run << 0 << QString();
        // A frame with t of 1 answers an earlier message. It is ignored and its code 5 is not
        // passed on, so a reply cannot run as a command.
        QTest::newRow("a reply") << R"({"t":1,"v":5,"p":[true]})" << none << 0 << QString();
        // JSON has a single number type, so 1.0 is 1, while the text "1" further down does not
        // mark a reply.
        QTest::newRow("reply as 1.0") << R"({"t":1.0,"v":5})" << none << 0 << QString();
        QTest::newRow("empty object") << "{}" << run << 0 << QString();
        QTest::newRow("top-level array") << "[1,2]" << run << 0 << QString();
        QTest::newRow("fractional code") << R"({"v":2.5})" << run << 0 << QString();
        QTest::newRow("integral double") << R"({"v":3.0})" << run << 3 << QString();
        QTest::newRow("code as text") << R"({"v":"3"})" << run << 0 << QString();
        QTest::newRow("t as text 1") << R"({"t":"1","v":4})" << run << 4 << QString();
        QTest::newRow("no p") << R"({"t":0,"v":17})" << run << 17 << QString();
        // 18 is the highest known code; 19 is refused above.
        QTest::newRow("last code") << R"({"v":18,"p":[3]})" << run << 18 << QString();
    }

    void frames()
    {
        QFETCH(QString, frame);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, error);
        const RemoteCommand command = RemoteCommand::parse(frame);
        QCOMPARE(int(command.kind()), kind);
        QCOMPARE(command.code(), code);
        QCOMPARE(command.errorText(), error);
    }

    void argumentsByPositionAndType_data()
    {
        QTest::addColumn<QString>("p");
        QTest::addColumn<int>("int0");
        QTest::addColumn<bool>("bool1");
        QTest::addColumn<QString>("text2");

        QTest::newRow("all present") << R"([7, true, "x"])" << 7 << true << "x";
        QTest::newRow("missing") << "[]" << 0 << false << QString();
        // Nothing is converted: "7" is not the number 7, 1 is not true and 5 is not text.
        QTest::newRow("wrong types") << R"(["7", 1, 5])" << 0 << false << QString();
        // A fraction gives 0; it is not cut to 7.
        QTest::newRow("fraction") << R"([7.5, false, null])" << 0 << false << QString();
        // 3000000000 is above the int limit of 2147483647 and reads as 0, without harm to the
        // arguments after it.
        QTest::newRow("beyond int") << R"([3000000000, true, "a"])" << 0 << true << "a";
        QTest::newRow("negative") << R"([-1, true, ""])" << -1 << true << QString();
        QTest::newRow("utf-8 text") << QString::fromUtf8(R"([0, false, "会议"])") << 0 << false
                                    << QString::fromUtf8("会议");
        QTest::newRow("escaped text") << R"([0, false, "\u4f1a\u8bae"])" << 0 << false << QString::fromUtf8("会议");
        // The key "0" does not stand for position 0; only an array holds arguments.
        QTest::newRow("p is an object") << R"({"0": 5})" << 0 << false << QString();
    }

    void argumentsByPositionAndType()
    {
        QFETCH(QString, p);
        QFETCH(int, int0);
        QFETCH(bool, bool1);
        QFETCH(QString, text2);
        // The code only has to be a known one; parsing does not carry it out.
        const RemoteCommand command = RemoteCommand::parse(QStringLiteral(R"({"t":0,"v":1,"p":%1})").arg(p));
        QCOMPARE(int(command.kind()), int(RemoteCommand::Run));
        QCOMPARE(command.intArg(0), int0);
        QCOMPARE(command.boolArg(1), bool1);
        QCOMPARE(command.textArg(2), text2);
        // Positions before the start and past the end read like a missing argument.
        QCOMPARE(command.intArg(-1), 0);
        QCOMPARE(command.intArg(99), 0);
    }

    void repliesAreIndentedObjects()
    {
        const QString error = RemoteCommand::buildErrorReply(RemoteCommand::kErrorParse);
        QVERIFY(error.contains(QLatin1Char('\n')));
        // Replies are compared as parsed objects, so key order and spacing do not matter. In p, 1
        // stands before an error text and 0 before a result.
        QCOMPARE(QJsonDocument::fromJson(error.toUtf8()).object(),
                 (QJsonObject{{"t", 1}, {"v", -1}, {"p", QJsonArray{1, RemoteCommand::kErrorParse}}}));
        QCOMPARE(QJsonDocument::fromJson(RemoteCommand::buildResultReply({}, 17).toUtf8()).object(),
                 (QJsonObject{{"t", 1}, {"v", 17}, {"p", QJsonArray{0, QJsonArray()}}}));
        // A state message is no reply: t is 0 and p holds the values alone, with no leading 0 or
        // 1.
        QCOMPARE(QJsonDocument::fromJson(RemoteCommand::buildStateMessage({5}, 101).toUtf8()).object(),
                 (QJsonObject{{"t", 0}, {"v", 101}, {"p", QJsonArray{5}}}));
    }
};

QTEST_APPLESS_MAIN(TestRemoteCommand)
#include "tst_remotecommand.moc"
