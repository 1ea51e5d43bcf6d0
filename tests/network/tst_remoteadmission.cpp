/*
 * Tests the token, header, peer, rate and logging rules by direct calls, with no server or socket.
 * Time is a plain number handed to the rate limiter and a callback read by the refusal log, so
 * minutes pass without waiting. The limiter and log tests are sequences in which each step relies
 * on the counts and times left by the steps before it, so their lines cannot be reordered.
 */
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "network/RemoteAdmission.h"
#include "network/RemoteRateLimit.h"
#include "network/RemoteRefusalLog.h"

// The checks in front of the remote control, as plain functions.
class TestRemoteAdmission : public QObject
{
    Q_OBJECT

private slots:
    void tokensAreLongRandomAndUrlSafe()
    {
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString token = RemoteAdmission::makeToken();
            // 128 bits at 6 bits a character need 21.3 characters, so 22.
            QVERIFY(token.size() >= 22); // 128 bits or more in base64
            // None of these characters needs escaping in a URL query, and no "=" padding is
            // allowed.
            QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(token).hasMatch());
            seen.insert(token);
        }
        // A repeated token would leave the set smaller than 50.
        QCOMPARE(seen.size(), 50);
    }

    void tokenComparison_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "abcDEF_-12" << "abcDEF_-12" << true;
        QTest::newRow("one character off") << "abcDEF_-12" << "abcDEF_-13" << false;
        QTest::newRow("prefix") << "abcDEF_-12" << "abcDEF" << false;
        QTest::newRow("longer") << "abcDEF_-12" << "abcDEF_-123" << false;
        QTest::newRow("empty given") << "abc" << "" << false;
        // Two equal strings, yet no match: while no token is set, nothing may match.
        QTest::newRow("nothing expected") << "" << "" << false;
    }

    void tokenComparison()
    {
        QFETCH(QString, expected);
        QFETCH(QString, given);
        QFETCH(bool, match);
        QCOMPARE(RemoteAdmission::tokenMatches(expected, given), match);
    }

    void hostAndOrigin_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("hostOk");
        QTest::addColumn<bool>("originOk");
        // The host carries the socket port, 8118, and the origin the page port, 8116.
        QTest::newRow("ours") << QByteArray("192.168.1.5:8118") << "http://192.168.1.5:8116" << true << true;
        QTest::newRow("rebinding name") << QByteArray("evil.example:8118") << "http://evil.example:8116" << false << false;
        // Names are refused even when they might resolve to the machine; only the bound address in
        // numbers passes.
        QTest::newRow("localhost") << QByteArray("localhost:8118") << "http://localhost:8116" << false << false;
        QTest::newRow("no port") << QByteArray("192.168.1.5") << "http://192.168.1.5" << false << false;
        // Each header has a wrong port here; the socket's own 8118 is no valid port for the
        // origin.
        QTest::newRow("other port") << QByteArray("192.168.1.5:80") << "http://192.168.1.5:8118" << false << false;
        // The Host header carries no scheme, so only the origin check can tell https from http.
        QTest::newRow("https") << QByteArray("192.168.1.5:8118") << "https://192.168.1.5:8116" << true << false;
        QTest::newRow("missing") << QByteArray() << QString() << false << false;
        // The trailing blank alone spoils the host, and "null" is what browsers send for a page
        // without a usable origin.
        QTest::newRow("null origin") << QByteArray("192.168.1.5:8118 ") << "null" << false << false;
    }

    void hostAndOrigin()
    {
        QFETCH(QByteArray, host);
        QFETCH(QString, origin);
        QFETCH(bool, hostOk);
        QFETCH(bool, originOk);
        const QHostAddress bound(QStringLiteral("192.168.1.5"));
        QCOMPARE(RemoteAdmission::hostMatches(host, bound, 8118), hostOk);
        QCOMPARE(RemoteAdmission::originMatches(origin, bound, 8116), originOk);
    }

    void peers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("10/8") << "10.1.2.3" << true;
        QTest::newRow("172.16/12") << "172.31.255.1" << true;
        QTest::newRow("172.32 is public") << "172.32.0.1" << false;
        QTest::newRow("192.168/16") << "192.168.0.9" << true;
        QTest::newRow("169.254/16") << "169.254.3.4" << true;
        QTest::newRow("public v4") << "8.8.8.8" << false;
        // An IPv4 address mapped into IPv6 is judged by the IPv4 address inside it.
        QTest::newRow("mapped private") << "::ffff:192.168.1.2" << true;
        QTest::newRow("mapped public") << "::ffff:8.8.4.4" << false;
        QTest::newRow("v6 loopback") << "::1" << true;
        QTest::newRow("unique local") << "fd12:3456::1" << true;
        QTest::newRow("link-local v6") << "fe80::1" << true;
        QTest::newRow("public v6") << "2001:db8::1" << false;
        // An empty string gives a null QHostAddress, which counts as not local.
        QTest::newRow("null") << "" << false;
    }

    void peers()
    {
        QFETCH(QString, address);
        QFETCH(bool, local);
        QCOMPARE(RemoteAdmission::isLocalNetworkPeer(QHostAddress(address)), local);
    }

    void rateWindows()
    {
        // Three admissions per key within a window of 1000.
        RemoteRateLimit limit(3, 1000);
        QVERIFY(limit.admit("a", 0));
        QVERIFY(limit.admit("a", 10));
        QVERIFY(limit.admit("a", 20));
        QVERIFY(!limit.admit("a", 30));
        QVERIFY(limit.admit("b", 30)); // per key
        QVERIFY(!limit.admit("a", 999)); // refused for the rest of the window
        // The refused tries at 30 and 999 have not prolonged the wait: 1000 after the first
        // admission the key passes again.
        QVERIFY(limit.admit("a", 1000));
        limit.clear();
        // A cleared limiter also accepts a time before the last one it saw.
        QVERIFY(limit.admit("b", 31));
    }

    void rateTableStaysBounded()
    {
        RemoteRateLimit limit(1, 100);
        // The keys come 1000 apart with a window of 100, so each has expired before the next
        // arrives and may be dropped. The newest must survive: its second try, 1 later, is
        // refused.
        for (int i = 0; i < 2000; ++i)
            QVERIFY(limit.admit(QString::number(i), i * 1000));
        QVERIFY(!limit.admit(QStringLiteral("1999"), 1999 * 1000 + 1));
    }

    void refusalsAreWrittenOnceThenCountedPerMinute()
    {
        qint64 now = 0;
        // The callback reads now by reference, so now is declared first and outlives the log.
        RemoteRefusalLog log([&now] { return now; });
        const QString token = QStringLiteral("remote control: refused 10.0.0.5 (token)");
        const QString origin = QStringLiteral("remote control: refused 10.0.0.5 (origin)");
        const QString other = QStringLiteral("remote control: refused 10.0.0.6 (token)");
        // The first of each peer and check at once, its repeats only counted.
        QCOMPARE(log.note(token), token);
        QCOMPARE(log.note(origin), origin);
        QCOMPARE(log.note(other), other);
        // 196 repeats 100 ms apart end at 19600, well within the minute.
        for (int i = 0; i < 196; ++i) {
            now += 100;
            QVERIFY(log.note(token).isEmpty());
        }
        QVERIFY(log.note(origin).isEmpty());
        now = RemoteRefusalLog::kPeriodMs - 1;
        QVERIFY(log.due().isEmpty());
        // Once a minute: one line per count, none for a line that had none.
        now = RemoteRefusalLog::kPeriodMs;
        // The line for the other peer is missing because it had no repeats, and origin comes
        // before token although token was noted first.
        QCOMPARE(log.due(), (QStringList{origin + " (1 more in the last minute)", token + " (196 more in the last minute)"}));
        // Reporting a count also resets it.
        QVERIFY(log.due().isEmpty());
        // A refusal a minute after the last line writes its count itself.
        now += 1000;
        QVERIFY(log.note(token).isEmpty());
        now = 2 * RemoteRefusalLog::kPeriodMs;
        // Two more: the refusal at one minute and one second, and this one.
        QCOMPARE(log.note(token), token + " (2 more in the last minute)");
        // A line quiet for a minute is forgotten and written in full again.
        now = 3 * RemoteRefusalLog::kPeriodMs;
        QVERIFY(log.due().isEmpty());
        QCOMPARE(log.note(other), other);
        // The end writes what is still counted and forgets everything.
        QVERIFY(log.note(other).isEmpty());
        QCOMPARE(log.drain(), QStringList{other + " (1 more in the last minute)"});
        QCOMPARE(log.note(other), other);
    }

    // A thousand peers refused within a minute write a bounded number of
    // lines, not one each.
    void manyPeersShareOneBudget()
    {
        qint64 now = 0;
        RemoteRefusalLog log([&now] { return now; });
        // 250 addresses to each third number, so every i gives a peer of its own: 999 becomes
        // 10.0.3.249.
        const auto peer = [](int i) {
            return QStringLiteral("remote control: refused 10.0.%1.%2 (token)").arg(i / 250).arg(i % 250);
        };
        const int budget = RemoteRefusalLog::kMaxNewLinesPerPeriod;
        QStringList written;
        // 1000 steps of 50 ms take 50 seconds, so all fall within one minute.
        for (int i = 0; i < 1000; ++i, now += 50) {
            const QString text = log.note(peer(i));
            if (!text.isEmpty())
                written << text;
        }
        QCOMPARE(written.size(), budget);
        QCOMPARE(written.last(), peer(budget - 1));
        // A written line's repeats are still its own.
        QVERIFY(log.note(peer(0)).isEmpty());
        now = RemoteRefusalLog::kPeriodMs + 1000;
        // The 980 are the 1000 peers less a budget of 20. The repeat of peer 0 is counted on its
        // own line and not among them.
        QCOMPARE(log.due(), (QStringList{peer(0) + " (1 more in the last minute)",
                                         "remote control: 980 more refusals of other peers or checks in the last minute"}));
        QVERIFY(log.due().isEmpty());
        // The next minute has a budget of its own.
        QCOMPARE(log.note(peer(999)), peer(999));
        // Peer 999 has used one line of the new budget, so the rest of it goes to the first of
        // these peers and the others only raise the shared count. No written line was repeated, so
        // drain() returns just the shared one.
        for (int i = 0; i < 2 * budget; ++i)
            log.note(peer(i + 1000));
        QCOMPARE(log.drain().size(), 1);
        // drain() also gives the budget back.
        QCOMPARE(log.note(peer(5000)), peer(5000));
    }
};

QTEST_APPLESS_MAIN(TestRemoteAdmission)
#include "tst_remoteadmission.moc"
