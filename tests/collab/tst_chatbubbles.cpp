// Chat bubbles on a real X server with the machine's own fonts: every line
// of a bubble's laid-out text lies inside the part of the bubble a reader
// sees, and those lines hold every character of the message, for one-line
// and longer texts, own and received, at the client's scales: a list of
// typical texts in single faces, and a generated corpus of mixed texts in
// the fonts each language's window sets up, also at the scale the client
// takes from this screen.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "CollabFixture.h"
#include "collab/HistoryMessage.h"
#include "collab/HistoryWidget.h"
#include "collab/TextWidget.h"
#include "gui/LanguageLoader.h"
#include "tlui/tllabel.h"

namespace {

const QStringList& sentences()
{
    static const QStringList texts = {
        QStringLiteral("First from Cat."),
        QStringLiteral("Hello there Bob."),
        QStringLiteral("Thanks for joining us."),
        QStringLiteral("Yes."),
        QStringLiteral("OK, see you soon."),
        QStringLiteral("Minutes follow."),
        QStringLiteral("Wait a moment."),
        QStringLiteral("Can everyone hear me?"),
        QStringLiteral("Next slide, please."),
        QStringLiteral("I will share my screen now."),
        QStringLiteral("Back in five minutes."),
        QStringLiteral("Good morning, everyone!"),
        QStringLiteral("iiii llll 1111 ...."),
        QStringLiteral("WWW MMM www mmm"),
        QString::fromUtf8("会议现在开始。"),
        QString::fromUtf8("谢谢大家参加今天的会议。"),
        QString::fromUtf8("请看第 3 页 PPT。"),
        QStringLiteral("A longer message that has to wrap over several lines of the bubble, "
                       "with enough words to fill three or four of them at any of the scales."),
    };
    return texts;
}

// One-line chat texts as people type them in a mixed-language meeting: runs
// of simplified and traditional Han, Latin words of 1 to 12 letters, digits,
// punctuation, web addresses and emoji in random order, half of them ending
// in a short Latin word; the same texts on every run (fixed seed), after the
// ones users were seen to lose.
QStringList mixedCorpus(int generated)
{
    QStringList texts = {
        QString::fromUtf8("会议 OK"),
        QString::fromUtf8("繁體 mixed 文字 OK"),
        QString::fromUtf8("[zh] 会议 OK"),
        QString::fromUtf8("好的 thanks"),
        QString::fromUtf8("请看 page 3 谢谢"),
        QString::fromUtf8("Meeting 会议 end"),
        QString::fromUtf8("👍 ✅ OK"),
    };
    const QString han = QString::fromUtf8("会议开始请看第页谢谢大家参加今天的好问题文件共享屏幕声音视频发言主持人"
                                          "繁體文字會議開始請謝謝參與問題檔案螢幕聲音發言");
    const QStringList punctuation = {".", ",", "!", "?", ":", ";", "(", ")", "-", "/", "...",
                                     QString::fromUtf8("。"), QString::fromUtf8("，"), QString::fromUtf8("！"),
                                     QString::fromUtf8("？"), QString::fromUtf8("、"), QString::fromUtf8("："),
                                     QString::fromUtf8("（"), QString::fromUtf8("）"), QString::fromUtf8("…")};
    const QStringList emoji = {QString::fromUtf8("👍"), QString::fromUtf8("✅"), QString::fromUtf8("😀"),
                               QString::fromUtf8("🎉"), QString::fromUtf8("❤️"), QString::fromUtf8("🙏"),
                               QString::fromUtf8("👏"), QString::fromUtf8("🚀")};
    QRandomGenerator random(20240611);
    const auto word = [&random](int shortest, int longest) {
        QString letters;
        const int length = random.bounded(shortest, longest + 1);
        for (int i = 0; i < length; ++i) {
            const int letter = random.bounded(52);
            letters += QChar(letter < 26 ? 'a' + letter : 'A' + letter - 26);
        }
        return letters;
    };
    const auto digits = [&random](int length) {
        QString number;
        for (int i = 0; i < length; ++i)
            number += QChar('0' + random.bounded(10));
        return number;
    };
    for (int n = 0; n < generated; ++n) {
        QString text;
        // Mostly as short as a one-line bubble holds, some longer.
        const int pieces = random.bounded(1, random.bounded(4) == 0 ? 8 : 5);
        for (int i = 0; i < pieces; ++i) {
            QString piece;
            switch (random.bounded(10)) {
            case 0:
            case 1:
            case 2:
                for (int k = random.bounded(1, 5); k > 0; --k)
                    piece += han.at(random.bounded(han.size()));
                break;
            case 3:
            case 4:
            case 5: piece = word(1, 12); break;
            case 6: piece = digits(random.bounded(1, 7)); break;
            case 7: piece = punctuation.at(random.bounded(punctuation.size())); break;
            case 8: piece = emoji.at(random.bounded(emoji.size())); break;
            default: piece = QStringLiteral("https://%1.cn/%2").arg(word(2, 6).toLower(), digits(random.bounded(1, 4)));
            }
            // Han runs and punctuation often stand without blanks.
            if (!text.isEmpty() && random.bounded(3) != 0)
                text += QLatin1Char(' ');
            text += piece;
        }
        if (random.bounded(2) == 0)
            text += QLatin1Char(' ') + word(1, 3);
        texts << text;
    }
    return texts;
}

// The label's laid-out text, after painting has laid it out at the label's
// present size; null when the label keeps no document to look at.
QTextDocument* laidOutDocument(TLLabel* label)
{
    label->grab();
    return label->findChild<QTextDocument*>();
}

// Where the label draws its document: centred vertically, never above its
// top.
QPointF documentOrigin(TLLabel* label, QTextDocument* document)
{
    const QRectF contents = label->contentsRect();
    const qreal documentHeight = document->documentLayout()->documentSize().height();
    return QPointF(contents.x(), contents.y() + qMax<qreal>(0, (contents.height() - documentHeight) / 2));
}

// What of the bubble's text a reader sees: the characters of the lines that
// lie wholly inside the label, the bubble and the row. Empty when the label
// keeps no laid-out document to look at.
QString shownText(HistoryMessage* message, QString* why)
{
    TextWidget* bubble = message->bubble();
    TLLabel* label = bubble->label();
    QTextDocument* document = laidOutDocument(label);
    if (!document) {
        *why = QStringLiteral("no laid-out text");
        return QString();
    }
    const QRectF visible = QRectF(label->rect())
                               .intersected(QRectF(label->mapFrom(bubble, QPoint()), QSizeF(bubble->size())))
                               .intersected(QRectF(label->mapFrom(message, QPoint()), QSizeF(message->size())));
    const QPointF origin = documentOrigin(label, document);
    QString shown;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (block != document->begin())
            shown += QLatin1Char('\n');
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF rect = line.naturalTextRect().translated(origin + layout->position());
            const QString piece = block.text().mid(line.textStart(), line.textLength());
            if (!visible.contains(rect)) {
                *why += QStringLiteral(" [%1] at (%2,%3 %4x%5) outside (%6,%7 %8x%9);")
                            .arg(piece)
                            .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                            .arg(visible.x()).arg(visible.y()).arg(visible.width()).arg(visible.height());
                continue;
            }
            shown += piece;
        }
    }
    return shown;
}

// Where the characters [position, position + length) of a one-paragraph
// bubble stand, in the bubble's coordinates: the span their glyphs advance
// over on their laid-out line, as tall as the line.
QRectF characterRect(TextWidget* bubble, int position, int length)
{
    TLLabel* label = bubble->label();
    QTextDocument* document = laidOutDocument(label);
    if (!document)
        return QRectF();
    QTextLayout* layout = document->begin().layout();
    const QTextLine line = layout->lineForTextPosition(position);
    if (!line.isValid())
        return QRectF();
    const qreal left = line.cursorToX(position);
    const qreal right = line.cursorToX(position + length);
    const QPointF origin = documentOrigin(label, document) + layout->position() + label->pos();
    return QRectF(origin.x() + qMin(left, right), origin.y() + line.y(), qAbs(right - left), line.height());
}

// Pixels of a colour picture: far from grey, which the bubble's background
// and text colours and any blend of them are.
int colourfulPixels(const QImage& image, const QRect& area)
{
    int found = 0;
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y) {
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread = qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue()));
            found += spread > 60 ? 1 : 0;
        }
    }
    return found;
}

// The characters of a text, whatever its line breaks: a break drops the
// blanks where it falls.
QString asRead(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The messages among the history's rows [from, to) whose bubbles do not show
// their whole text, each with what it shows and why.
QStringList lostMessages(HistoryWidget* history, int from, int to, int* messages, int* oneLine)
{
    QStringList lost;
    for (int i = from; i < to; ++i) {
        auto* message = qobject_cast<HistoryMessage*>(history->rowWidget(i));
        if (!message)
            continue;
        ++*messages;
        QString why;
        const QString shown = shownText(message, &why);
        if (asRead(shown) != asRead(message->text()))
            lost << QStringLiteral("%1 \"%2\" shows \"%3\":%4")
                        .arg(message->isOwn() ? QStringLiteral("own") : QStringLiteral("received"), message->text(),
                             shown, why);
        if (auto* document = message->bubble()->label()->findChild<QTextDocument*>())
            *oneLine += document->lineCount() == 1 ? 1 : 0;
    }
    return lost;
}

} // namespace

class TestChatBubbles : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

    // A joined window with Cat present and its chat in front, made with the
    // application's font and scale as they stand.
    void openChatWindow()
    {
        f.reset();
        f.join();
        f.userIn(new ListUser(2, "Cat"));
        f.window->resize(1200, 800);
        emit f.window->signal_doChat(0);
        QVERIFY(f.chat()->isVisible());
    }

    // The chat of a window in the language of that country, with the fonts
    // it sets up, at that client scale.
    void openChat(const QString& country, double scale)
    {
        scaleFactor = scale;
        initLanguage(country, QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
        openChatWindow();
    }

    // The chat of the window and scale of the test's row; false when it
    // could not be opened.
    bool openChatOfRow()
    {
        QFETCH(QString, country);
        QFETCH(double, scale);
        openChat(country, scale);
        return !QTest::currentTestFailed();
    }

    // The text once from Cat and once as the user's own.
    void receiveAndSend(const QString& text)
    {
        emit f.window->sig_OnReceiveTextMsg(2, 0, text, TLVariant(), QString());
        f.chat()->inputBox()->setPlainText(text);
        QTest::keyClick(f.chat()->inputBox(), Qt::Key_Return);
    }

    // Each language's window at the client's scales, and at the scale the
    // client takes from this screen's resolution as it starts: 100 dpi on
    // the test's X server, a 13-pixel text. With Qt scaling the whole window
    // (the same test run again) the corpus, which costs most, is laid out in
    // the simplified Chinese window at this screen's scale only.
    static void windowRows(bool corpus)
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<double>("scale");
        const double screenScale = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96.0;
        const bool qtScaled = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
        for (const char* country : {"US", "CN", "TW"}) {
            for (double scale : {1.0, 1.25, 1.5, screenScale}) {
                const bool wanted = !qtScaled || !corpus || (scale == screenScale && qstrcmp(country, "CN") == 0);
                if (wanted)
                    QTest::addRow("%s window %.4f", country, scale) << QString::fromLatin1(country) << scale;
            }
        }
    }

private slots:
    void cleanup()
    {
        f.reset();
        scaleFactor = 1.0;
        initLanguage(QStringLiteral("US"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
        QFont::removeSubstitutions(chooseLanguage(QStringLiteral("CN")).fontFamily);
        QApplication::setFont(QFont());
    }

    void wholeTextIsShown_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("scale");
        for (const char* family : {"DejaVu Sans", "Noto Sans CJK SC"}) {
            for (double scale : {1.0, 1.25, 1.5})
                QTest::addRow("%s %.2f", family, scale) << QString::fromLatin1(family) << scale;
        }
    }

    void wholeTextIsShown()
    {
        QFETCH(QString, family);
        QFETCH(double, scale);
        QFont font(family);
        QCOMPARE(QFontInfo(font).family(), family);
        QApplication::setFont(font);
        scaleFactor = scale;
        openChatWindow();
        if (QTest::currentTestFailed())
            return;
        for (const QString& text : sentences())
            receiveAndSend(text);
        HistoryWidget* history = f.chat()->history();
        int messages = 0;
        int oneLine = 0;
        const QStringList lost = lostMessages(history, 0, history->rowCount(), &messages, &oneLine);
        QCOMPARE(messages, 2 * sentences().size());
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    }

    void mixedCorpusIsShownWhole_data() { windowRows(true); }

    // Every text of the corpus, received and own, in one window of the
    // language with the fonts it sets up, a batch of rows at a time.
    void mixedCorpusIsShownWhole()
    {
        if (!openChatOfRow())
            return;
        const QStringList corpus = mixedCorpus(2000);
        HistoryWidget* history = f.chat()->history();
        // A batch's rows are the history's last ones when they are checked.
        constexpr int kBatch = 25;
        QStringList lost;
        int messages = 0;
        int oneLine = 0;
        for (int first = 0; first < corpus.size(); first += kBatch) {
            const QStringList batch = corpus.mid(first, kBatch);
            for (const QString& text : batch)
                receiveAndSend(text);
            history->layoutNow();
            const int rows = history->rowCount();
            lost << lostMessages(history, rows - 2 * batch.size(), rows, &messages, &oneLine);
            // Nothing returns to the event loop here: what the rows posted,
            // and the widgets the history lets go, are handled now, so that
            // neither piles up over the corpus.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(messages, 2 * corpus.size());
        const int lostOwn = lost.filter(QRegularExpression(QStringLiteral("^own "))).size();
        qInfo("%s: of %d texts (%d bubbles of one line) %d lost when received, %d lost as own",
              QTest::currentDataTag(), int(corpus.size()), oneLine / 2, int(lost.size()) - lostOwn, lostOwn);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 lost, among them:\n").arg(lost.size())
                                            + QStringList(lost.mid(0, 20)).join(QLatin1Char('\n'))));
    }

    // Emoji come from the colour emoji font: where one stands in a painted
    // bubble, a good part of its em square is in colour.
    void emojiAreDrawnInColour_data() { windowRows(false); }
    void emojiAreDrawnInColour()
    {
        if (!openChatOfRow())
            return;
        const QStringList emoji = {QString::fromUtf8("👍"), QString::fromUtf8("✅"), QString::fromUtf8("🎉")};
        const QString text = QString::fromUtf8("好的 👍 OK ✅ done 🎉");
        receiveAndSend(text);
        HistoryWidget* history = f.chat()->history();
        history->layoutNow();
        QStringList blank;
        for (int row = history->rowCount() - 2; row < history->rowCount(); ++row) {
            auto* message = qobject_cast<HistoryMessage*>(history->rowWidget(row));
            QVERIFY(message);
            TextWidget* bubble = message->bubble();
            const QImage picture = bubble->grab().toImage();
            const qreal ratio = picture.devicePixelRatio();
            const int em = bubble->label()->font().pixelSize();
            for (const QString& one : emoji) {
                const QRectF at = characterRect(bubble, text.indexOf(one), one.size());
                QVERIFY2(!at.isEmpty(), qPrintable(one));
                const QRect inPixels(QRectF(at.topLeft() * ratio, at.size() * ratio).toAlignedRect());
                const int coloured = colourfulPixels(picture, inPixels);
                if (coloured < em * em * ratio * ratio / 5)
                    blank << QStringLiteral("%1 %2 at (%3,%4 %5x%6): %7 pixels in colour")
                                 .arg(message->isOwn() ? QStringLiteral("own") : QStringLiteral("received"), one)
                                 .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(coloured);
            }
        }
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestChatBubbles>(argc, argv);
}

#include "tst_chatbubbles.moc"
