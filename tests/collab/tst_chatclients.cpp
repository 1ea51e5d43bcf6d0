// Three whole clients in one meeting on the stand-in server: public and
// private messages both ways, a private one unseen by the third, a
// translation through the server's translation endpoint, each attendee list
// showing the others in order and re-sorting on a change of chairman, and
// the chat record page the server keeps; and a history that shows every
// message it counted, laid out without a warning.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "ClientMeeting.h"

namespace {

const QString kAppId = QStringLiteral("demo-translate-app");
const QString kSecret = QStringLiteral("demo-translate-secret");

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A program folder of its own: the build's engine, theme and language
// files, and a settings.ini that points translation at the server.
bool makeProgramDir(const QString& dir, const QString& serverBase)
{
    const QString bin = QStringLiteral(TALVO_PROGRAM_DIR "/");
    for (const char* name : {"libproxy.so", "skins.db", "language"}) {
        if (!QFile::link(bin + QLatin1String(name), dir + QLatin1Char('/') + QLatin1String(name)))
            return false;
    }
    const QByteArray settings = "[translate]\nurl=" + serverBase.toUtf8() + "/api/trans/vip/translate\nappid="
                                + kAppId.toUtf8() + "\nsecretkey=" + kSecret.toUtf8() + "\n";
    return writeFile(dir + QStringLiteral("/settings.ini"), settings);
}

QByteArray get(const QString& url)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

QString rows(std::initializer_list<int> ids)
{
    QStringList keys;
    for (int id : ids)
        keys << QStringLiteral("%1:0").arg(id);
    return QStringLiteral("rows ") + keys.join(QLatin1Char(' '));
}

// The texts the client's chat history shows in its visible part, after
// checking that it holds at least the given number of rows, fits them and
// lays none over another.
QStringList history(ClientProcess& client, int rows)
{
    client.forget();
    client.send("history\n");
    const QString answer = client.waitForPrefix(QStringLiteral("history "));
    const bool holds = answer.section(QLatin1Char(' '), 0, 0).toInt() >= rows;
    if (!holds || answer.section(QLatin1Char(' '), 1, 1) != QLatin1String("fit")
        || answer.contains(QStringLiteral("overlap"))) {
        qWarning().noquote() << "history" << answer;
        return QStringList();
    }
    return answer.section(QLatin1Char(' '), 2).split(QLatin1Char('|'));
}

} // namespace

class TestChatClients : public QObject
{
    Q_OBJECT

private slots:
    void chatBetweenClients()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QVERIFY(writeFile(work.path() + "/secret", kSecret.toUtf8()));
        ServerProcess server;
        const QString start = startMeeting(
            server, QStringLiteral("1001"),
            {"--translate-appid", kAppId, "--translate-secret-file", work.path() + "/secret"});
        QVERIFY(!start.isEmpty());
        const QString serverBase = QStringLiteral("http://%1:%2").arg(server.host()).arg(server.port());
        QVERIFY(makeProgramDir(work.path(), serverBase));
        const QStringList options{QStringLiteral("--program-dir"), work.path()};

        ClientProcess bob(start + "&nickname=Bob&usertype=0&thirdid=2", options);
        QVERIFY(joined(bob));
        ClientProcess cat(start + "&nickname=Cat&usertype=0&thirdid=3", options);
        QVERIFY(joined(cat));
        // Zed joins as chairman: the chairman sorts first, before Cat.
        ClientProcess zed(start + "&nickname=Zed&usertype=1&thirdid=1", options);
        QVERIFY(joined(zed));
        const int b = bob.ownId();
        const int c = cat.ownId();
        const int z = zed.ownId();
        QVERIFY(bob.askUntil("rows", rows({b, z, c})));
        QVERIFY(cat.askUntil("rows", rows({c, z, b})));
        QVERIFY(zed.askUntil("rows", rows({z, b, c})));

        // Public both ways, markup as typed.
        zed.send("chat 0 <b>hello</b> & all\n");
        QVERIFY(bob.waitFor(QStringLiteral("text %1 0 <b>hello</b> & all").arg(z)));
        QVERIFY(cat.waitFor(QStringLiteral("text %1 0 <b>hello</b> & all").arg(z)));
        bob.send("chat 0 hi from bob\n");
        QVERIFY(zed.waitFor(QStringLiteral("text %1 0 hi from bob").arg(b)));
        QVERIFY(cat.waitFor(QStringLiteral("text %1 0 hi from bob").arg(b)));
        // Private both ways, unseen by Cat.
        zed.send(QStringLiteral("chat %1 secret for bob\n").arg(b).toUtf8().constData());
        QVERIFY(bob.waitFor(QStringLiteral("text %1 2 secret for bob").arg(z)));
        bob.send(QStringLiteral("chat %1 secret back\n").arg(z).toUtf8().constData());
        QVERIFY(zed.waitFor(QStringLiteral("text %1 2 secret back").arg(b)));
        zed.send("chat 0 after\n");
        QVERIFY(cat.waitFor(QStringLiteral("text %1 0 after").arg(z)));
        QVERIFY2(!cat.lines().join('|').contains("secret"), qPrintable(cat.lines().join('|')));

        // A change of chairman re-sorts every list.
        zed.send(QStringLiteral("chair %1\n").arg(c).toUtf8().constData());
        QVERIFY(bob.askUntil("rows", rows({b, c, z})));
        QVERIFY(zed.askUntil("rows", rows({z, c, b})));

        // Translation through the server, which checks the signature.
        bob.send("translate good morning\n");
        QVERIFY2(bob.waitFor("translated [zh] good morning"), qPrintable(bob.lines().join('|')));

        // The record page holds the public messages, escaped, and no private one.
        const QByteArray page = get(serverBase + "/ClientWeb/viewchat/id/1001/type/0");
        QVERIFY2(page.contains("<b>Zed</b>: &lt;b&gt;hello&lt;/b&gt; &amp; all"), page.constData());
        QVERIFY(page.contains("<b>Bob</b>: hi from bob"));
        QVERIFY(!page.contains("secret"));
        QVERIFY(get(serverBase + "/ClientWeb/viewchat/id/9999/type/0").contains("not found"));

        QVERIFY(leaveAll({&bob, &cat, &zed}));
        QCOMPARE(server.stop(), 0);
    }

    // A modified client sends lines past the input box's limit: the other
    // shows each up to that limit with a mark, and the server's record keeps
    // no more than its bound of them.
    void longLinesAreBounded()
    {
        ServerProcess server;
        const QString start = startMeeting(server);
        QVERIFY(!start.isEmpty());
        const QString serverBase = QStringLiteral("http://%1:%2").arg(server.host()).arg(server.port());
        ClientProcess zed(start + "&nickname=Zed&usertype=1&thirdid=1");
        QVERIFY(joined(zed));
        ClientProcess bob(start + "&nickname=Bob&usertype=0&thirdid=2");
        QVERIFY(joined(bob));
        bob.send("chatpanel\n");
        const int z = zed.ownId();
        const QString mark = QString::fromUtf8(" [\u2026]");
        // About the most one engine frame carries.
        const int huge = (1 << 20) - 1024;
        const struct
        {
            int length;
            int shown;
            QString end;
        } cases[] = {
            {3420, 3420, QStringLiteral("xxxxxxxx")},
            {3421, 3420 + mark.size(), QStringLiteral("xxxx") + mark},
            {huge, 3420 + mark.size(), QStringLiteral("xxxx") + mark},
            {huge, 3420 + mark.size(), QStringLiteral("xxxx") + mark},
            {huge, 3420 + mark.size(), QStringLiteral("xxxx") + mark},
        };
        int rows = 0;
        for (const auto& sent : cases) {
            bob.forget();
            zed.send(QStringLiteral("rawchat 0 %1 x").arg(sent.length));
            QCOMPARE(bob.waitForPrefix(QStringLiteral("text %1 0 x").arg(z)).size(), sent.length - 1);
            ++rows;
            const QString last = answerTo(bob, QStringLiteral("lastrow"), QStringLiteral("lastrow"));
            QCOMPARE(last.section(QLatin1Char(' '), 2), QStringLiteral("%1 %2").arg(sent.shown).arg(sent.end));
            QVERIFY2(last.section(QLatin1Char(' '), 0, 0).toInt() >= rows, qPrintable(last));
        }
        // The record keeps the newest line whole and lets the older long ones go.
        const QByteArray page = get(serverBase + "/ClientWeb/viewchat/id/1001/type/0");
        QVERIFY(page.contains("<b>Zed</b>: " + QByteArray(huge, 'x') + "</p>"));
        QVERIFY2(page.size() < 2 * huge, qPrintable(QString::number(page.size())));

        QVERIFY(leaveAll({&bob, &zed}));
        QCOMPARE(server.stop(), 0);
    }

    // Bob's chat lies behind the attendee list while messages arrive: once
    // the badge counts them, bringing the chat forward shows the history
    // holding each, fitted, none over another, scrolled to the last; so does
    // a message arriving while it is in front.
    void historyShowsWhatTheBadgeCounts()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // The demo meeting's switches: the side panel has its chat tab.
        const QString meetings = work.filePath(QStringLiteral("meetings.json"));
        QVERIFY(writeFile(meetings, R"({"meetings": [{"meetingid": "1001",
                                        "chairmancontrol": "111111101101111111000001"}]})"));
        ServerProcess server;
        QVERIFY2(server.start({QStringLiteral("--meetings"), meetings}), qPrintable(server.error()));
        const QString start =
            QStringLiteral("talvo://start?ip=%1&port=%2&meetingid=1001").arg(server.host()).arg(server.port());
        const QStringList options{QStringLiteral("--report-warnings")};
        ClientProcess zed(start + "&nickname=Zed&usertype=1&thirdid=1", options);
        QVERIFY(joined(zed));
        ClientProcess bob(start + "&nickname=Bob&usertype=0&thirdid=2", options);
        QVERIFY(joined(bob));
        const int b = bob.ownId();
        const int z = zed.ownId();
        const QString note = QStringLiteral("Hi Bob, private note: please review page 2");
        const QString welcome = QStringLiteral("Welcome everyone to the quarterly review");
        zed.send(QStringLiteral("chat %1 %2").arg(b).arg(note));
        QVERIFY(bob.waitFor(QStringLiteral("text %1 2 %2").arg(z).arg(note)));
        zed.send(QStringLiteral("chat 0 ") + welcome);
        QVERIFY(bob.waitFor(QStringLiteral("text %1 0 %2").arg(z).arg(welcome)));
        const QStringList counted = bob.lines().filter(QRegularExpression(QStringLiteral("^unread ")));
        QVERIFY(counted.size() >= 2);

        bob.send("chatpanel\n");
        QVERIFY(bob.waitFor(QStringLiteral("unread 0")));
        QStringList shown = history(bob, counted.last().mid(7).toInt());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last(), welcome);

        zed.send("chat 0 next\n");
        QVERIFY(bob.waitFor(QStringLiteral("text %1 0 next").arg(z)));
        shown = history(bob, counted.last().mid(7).toInt() + 1);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last(), QStringLiteral("next"));

        QVERIFY(leaveAll({&bob, &zed}));
        for (ClientProcess* client : {&bob, &zed}) {
            const QStringList warnings = client->lines().filter(QStringLiteral("warning "));
            QVERIFY2(warnings.filter(QStringLiteral("Negative")).isEmpty(), qPrintable(warnings.join('\n')));
        }
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestChatClients)
#include "tst_chatclients.moc"
