// The server's chat record on its own: lines past its bound in number or in
// characters push out the oldest, the newest always stays, and each meeting
// has a bound of its own.

#include <QtTest>

#include "ChatRecord.h"

class TestChatRecord : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheNewestWithinItsBound_data()
    {
        const int most = ChatRecord::kMaxLines;
        const int half = int(ChatRecord::kMaxCharacters / 2);
        QTest::addColumn<QVector<int>>("lengths");
        QTest::addColumn<int>("kept");
        QTest::newRow("a few") << QVector<int>{5, 10, 20} << 3;
        QTest::newRow("line bound") << QVector<int>(most, 1) << most;
        QTest::newRow("one past the line bound") << QVector<int>(most + 1, 1) << most;
        QTest::newRow("character bound") << QVector<int>{half - 3, half - 3} << 2;
        QTest::newRow("one past the character bound") << QVector<int>{half - 3, half - 2} << 1;
        QTest::newRow("a line over the bound alone") << QVector<int>{10, int(ChatRecord::kMaxCharacters) * 2} << 1;
        QTest::newRow("a short line after a huge one") << QVector<int>{int(ChatRecord::kMaxCharacters) * 2, 7} << 1;
    }

    void keepsTheNewestWithinItsBound()
    {
        QFETCH(QVector<int>, lengths);
        QFETCH(int, kept);
        ChatRecord record;
        // The first line of its own letter, so the page tells whether it stayed.
        const auto letter = [](int i) { return i == 0 ? '#' : char('a' + i % 26); };
        for (int i = 0; i < lengths.size(); ++i)
            record.add(QStringLiteral("1001"), QStringLiteral("Zed"), QString(lengths.at(i), QLatin1Char(letter(i))));
        record.add(QStringLiteral("1002"), QStringLiteral("Amy"), QStringLiteral("other meeting"));
        QCOMPARE(record.count(QStringLiteral("1001")), kept);
        QCOMPARE(record.count(QStringLiteral("1002")), 1);
        const QByteArray page = record.page(QStringLiteral("1001"));
        const int last = lengths.size() - 1;
        QVERIFY(page.contains("</b>: " + QByteArray(lengths.at(last), letter(last)) + "</p>"));
        const int firstKept = lengths.size() - kept;
        const QByteArray gone = "</b>: " + QByteArray(lengths.at(0), '#') + "</p>";
        QCOMPARE(page.contains(gone), firstKept == 0);
        QVERIFY(page.size() < ChatRecord::kMaxCharacters * 4 + qint64(lengths.at(last)) * 4 + 100000);
    }
};

QTEST_GUILESS_MAIN(TestChatRecord)
#include "tst_chatrecord.moc"
