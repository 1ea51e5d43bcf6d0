// Chat bubbles on a real X server with the machine's own fonts: every line
// of a bubble's laid-out text lies inside the part of the bubble a reader
// sees, and those lines hold every character of the message, for one-line
// and longer texts, own and received, at the client's scales.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "CollabFixture.h"
#include "collab/HistoryMessage.h"
#include "collab/HistoryWidget.h"
#include "collab/TextWidget.h"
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

// What of the bubble's text a reader sees: the characters of the lines that
// lie wholly inside the label, the bubble and the row. Empty when the label
// keeps no laid-out document to look at.
QString shownText(HistoryMessage* message, QString* why)
{
    TextWidget* bubble = message->bubble();
    TLLabel* label = bubble->label();
    // Painting lays the label's text out at its present size.
    label->grab();
    auto* document = label->findChild<QTextDocument*>();
    if (!document) {
        *why = QStringLiteral("no laid-out text");
        return QString();
    }
    const QRectF visible = QRectF(label->rect())
                               .intersected(QRectF(label->mapFrom(bubble, QPoint()), QSizeF(bubble->size())))
                               .intersected(QRectF(label->mapFrom(message, QPoint()), QSizeF(message->size())));
    // The label centres its document vertically, never above its top.
    const QRectF contents = label->contentsRect();
    const qreal documentHeight = document->documentLayout()->documentSize().height();
    const QPointF origin(contents.x(), contents.y() + qMax<qreal>(0, (contents.height() - documentHeight) / 2));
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

// The characters of a text, whatever its line breaks: a break drops the
// blanks where it falls.
QString asRead(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class TestChatBubbles : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

private slots:
    void cleanup()
    {
        f.reset();
        scaleFactor = 1.0;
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
        f.reset();
        f.join();
        f.userIn(new ListUser(2, "Cat"));
        f.window->resize(1200, 800);
        emit f.window->signal_doChat(0);
        QVERIFY(f.chat()->isVisible());

        for (const QString& text : sentences()) {
            emit f.window->sig_OnReceiveTextMsg(2, 0, text, TLVariant(), QString());
            f.chat()->inputBox()->setPlainText(text);
            QTest::keyClick(f.chat()->inputBox(), Qt::Key_Return);
        }
        HistoryWidget* history = f.chat()->history();
        QStringList lost;
        int messages = 0;
        for (int i = 0; i < history->rowCount(); ++i) {
            auto* message = qobject_cast<HistoryMessage*>(history->rowWidget(i));
            if (!message)
                continue;
            ++messages;
            QString why;
            const QString shown = shownText(message, &why);
            if (asRead(shown) != asRead(message->text()))
                lost << QStringLiteral("%1 \"%2\" shows \"%3\":%4")
                            .arg(message->isOwn() ? QStringLiteral("own") : QStringLiteral("received"),
                                 message->text(), shown, why);
        }
        QCOMPARE(messages, 2 * sentences().size());
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestChatBubbles>(argc, argv);
}

#include "tst_chatbubbles.moc"
