// Questions in message boxes on a real X server with the machine's own
// fonts: laid out in the box's label, English breaks between its words and
// Chinese wherever the box wraps it, every line fits the label, and no
// character is lost.

#include "ScaleFactor.h"
#include "gui/QMessageBoxEx.h"
#include "tlui/tllabel.h"

#include <QApplication>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QtTest>

namespace {

// The label's lines as it paints them: its text wrapped at word boundaries
// to its own width.
QStringList laidOutLines(const TLLabel* label)
{
    // Plain WordWrap lets a line end at a break opportunity and does not cut through a word, so a
    // word wider than the label would stick out instead of being split. For Chinese text most gaps
    // between characters are such opportunities.
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    QTextLayout layout(label->text(), label->font());
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next createLine(), because it decides where this line
        // ends and so where the next one starts. An invalid line means the text is used up.
        line.setLineWidth(label->contentsRect().width());
        lines << label->text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Everything except the letters A to Z and apostrophes separates words, so "Raise your hand?"
// gives Raise, your and hand, while a purely Chinese text gives an empty list.
QStringList latinWords(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("[^A-Za-z']+")), Qt::SkipEmptyParts);
}

} // namespace

class TestMessageBoxWrap : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, failed ones included. The scale and the application font are
    // global, so without this a row at 1.5 would affect whatever runs next.
    void cleanup()
    {
        scaleFactor = 1.0;
        QApplication::setFont(QFont());
    }

    void questionsBreakBetweenWords_data()
    {
        // Two fonts, three scales and seven questions make 42 rows, named like "DejaVu Sans 1.25
        // #3", where the last number is the index into the questions.
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("question");
        const QStringList questions = {
            QStringLiteral("The chairman asks for a show of hands. Raise your hand?"),
            QStringLiteral("The chairman asks you to turn on your camera. Turn it on now?"),
            QStringLiteral("Do you really want to end this meeting for everyone who is still in it?"),
            QStringLiteral("Stop sharing your desktop?"),
            QString::fromUtf8("主持人发起了举手，是否举手？"),
            QString::fromUtf8("主持人请您打开摄像头，是否现在打开？会议中的其他人将看到您的画面。"),
            QString::fromUtf8("是否结束共享文档 Quarterly Review Notes 并回到视频画面？"),
        };
        for (const char* family : {"DejaVu Sans", "Noto Sans CJK SC"}) {
            for (double scale : {1.0, 1.25, 1.5}) {
                for (int i = 0; i < questions.size(); ++i)
                    QTest::addRow("%s %.2f #%d", family, scale, i)
                        << QString::fromLatin1(family) << scale << questions.at(i);
            }
        }
    }

    void questionsBreakBetweenWords()
    {
        QFETCH(QString, family);
        QFETCH(double, scale);
        QFETCH(QString, question);
        QFont font(family);
        // Qt quietly substitutes another font when a family is not installed. QFontInfo tells
        // which font was really matched, so the row fails here instead of measuring the wrong one.
        QCOMPARE(QFontInfo(font).family(), family);
        QApplication::setFont(font);
        // Font and scale are both in place before the box is constructed, so its constructor,
        // setBoxSize() and setText() all run under the row's values.
        scaleFactor = scale;
        // As the meeting window asks its questions.
        QMessageBoxEx box(nullptr, QStringLiteral("OK"), QStringLiteral("Cancel"));
        box.setBoxSize(300, 180);
        box.setText(question);
        auto* label = box.findChild<TLLabel*>();
        QVERIFY(label);
        const QStringList lines = laidOutLines(label);
        const QString shown = lines.join(QString());

        // Spaces are taken out of both sides, so one gained or dropped where a line breaks does
        // not count. Any other character lost, added or moved makes the texts differ.
        QCOMPARE(QString(shown).remove(QLatin1Char(' ')), QString(question).remove(QLatin1Char(' ')));
        // A word cut by a line end shows up as pieces the question does not contain: "every" and
        // "one" in place of "everyone". Chinese rows yield no words here and rest on the other two
        // checks.
        const QStringList known = latinWords(question);
        const QSet<QString> words(known.begin(), known.end());
        for (const QString& line : lines) {
            for (const QString& word : latinWords(line))
                QVERIFY2(words.contains(word), qPrintable(lines.join(QLatin1Char('|'))));
        }
        const QFontMetrics metrics(label->font());
        // The height needed is the number of lines times the line spacing: three lines at a
        // spacing of 20 need a label at least 60 pixels high.
        QVERIFY2(lines.size() * metrics.lineSpacing() <= label->height(),
                 qPrintable(QStringLiteral("%1 lines in %2 px: %3")
                                .arg(lines.size()).arg(label->height()).arg(lines.join(QLatin1Char('|')))));
    }
};

QTEST_MAIN(TestMessageBoxWrap)
#include "tst_messageboxwrap.moc"
