// Chat lines broken between words, inside a word only when it is wider than
// the line, without blanks at a break, and always at a line end of the text;
// measured with 10 pixels a UTF-16 unit so that limits read as characters.

#include <QTest>

#include "collab/ChatLineBreaker.h"

namespace {

// Plain arithmetic in place of font metrics, so no expected break depends on an installed font. A
// surrogate pair counts as two units: one emoji measures 20 pixels.
int tenPixelsEach(const QString& text)
{
    return text.size() * 10;
}

} // namespace

// Each row gives its limit in characters, which is multiplied by 10 for the call. The returned
// lines are joined with '|' and compared as one string, so a misplaced break, a lost line and a
// stray blank all show up as a difference.
class TestChatLineBreaker : public QObject
{
    Q_OBJECT

private slots:
    void breakLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("lines");
        QTest::newRow("fits") << "hello world" << 11 << "hello world";
        // "Hi Bob, private note:" is 21 units long and " please" would make it 28, past 25, so the
        // break comes before that word.
        QTest::newRow("between words") << "Hi Bob, private note: please review page 2" << 25
                                       << "Hi Bob, private note:|please review page 2";
        QTest::newRow("no blank after a break") << "Welcome everyone to the quarterly review" << 23
                                                << "Welcome everyone to the|quarterly review";
        QTest::newRow("blanks at a break dropped") << "aaa     bbb" << 5 << "aaa|bbb";
        QTest::newRow("word wider than a line") << "abcdefghij" << 4 << "abcd|efgh|ij";
        // The long word does not fill up the line after "a": it starts on a new line and is cut
        // there every 5 units.
        QTest::newRow("long word on its own lines") << "a bcdefghijk" << 5 << "a|bcdef|ghijk";
        QTest::newRow("translation below its source") << "Good morning\r[zh] Good morning" << 20
                                                      << "Good morning|[zh] Good morning";
        QTest::newRow("translation broken on its own") << "Good morning\r[zh] Good morning" << 12
                                                       << "Good morning|[zh] Good|morning";
        QTest::newRow("CR LF and empty lines") << "a\r\nb\n\nc" << 5 << "a|b||c";
        QTest::newRow("between CJK characters") << QString::fromUtf8("你好世界你好世界") << 5
                                                << QString::fromUtf8("你好世界你|好世界");
        QTest::newRow("CJK then Latin") << QString::fromUtf8("会议 review 开始了") << 9
                                        << QString::fromUtf8("会议 review|开始了");
        QTest::newRow("one character per line at least") << "ab" << 0 << "a|b";
        QTest::newRow("surrogate pair kept whole") << QString::fromUtf8("😀😀") << 1
                                                   << QString::fromUtf8("😀|😀");
        QTest::newRow("empty") << "" << 5 << "";
    }

    void breakLines()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QFETCH(QString, lines);
        const QStringList result = ChatLineBreaker::breakLines(text, characters * 10, tenPixelsEach);
        QCOMPARE(result.join(QLatin1Char('|')), lines);
        for (const QString& line : result) {
            QVERIFY2(line.isEmpty() || (!line.front().isSpace() && !line.back().isSpace()), qPrintable(line));
            // Only lines with a blank must keep to the limit. One without may exceed it: "a"
            // measures 10 against 0, and a surrogate pair 20 against 10.
            if (line.contains(QLatin1Char(' ')))
                QVERIFY(tenPixelsEach(line) <= characters * 10);
        }
    }
};

QTEST_GUILESS_MAIN(TestChatLineBreaker)
#include "tst_chatlinebreaker.moc"
