// The chat panel and its history: what is sent and to whom, what arrives,
// the unread count, the layout of panel, bubbles and tips, the colours of
// public and private messages, letter pictures, and markup shown as text.

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QtMath>

#include "CollabFixture.h"
#include "LaunchParams.h"
#include "collab/ChatTextBounds.h"
#include "collab/HistoryMessage.h"
#include "collab/HistoryWidget.h"
#include "collab/TextTipWidget.h"
#include "collab/TextWidget.h"
#include "collab/chatMenuBar.h"
#include "gui/LngTexts.h"
#include "tlui/tllabel.h"
#include "tlui/tlscrollarea.h"

namespace {

HistoryMessage* lastMessage(ChatWidget* chat)
{
    HistoryWidget* history = chat->history();
    for (int i = history->rowCount() - 1; i >= 0; --i) {
        if (auto* message = qobject_cast<HistoryMessage*>(history->rowWidget(i)))
            return message;
    }
    return nullptr;
}

TextTipWidget* lastTip(ChatWidget* chat)
{
    HistoryWidget* history = chat->history();
    return qobject_cast<TextTipWidget*>(history->rowWidget(history->rowCount() - 1));
}

// A run of the character at least `width` pixels wide in the font.
QString textOfWidth(const QFontMetrics& metrics, int width, QChar c = QLatin1Char('x'))
{
    QString text;
    while (metrics.horizontalAdvance(text) < width)
        text += c;
    return text;
}

} // namespace

class TestChatPanel : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

    QStringList sent() const { return f.calls(QStringLiteral("SendTextMsg")); }

    void type(const QString& text, int key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        f.chat()->inputBox()->setPlainText(text);
        QTest::keyClick(f.chat()->inputBox(), Qt::Key(key), modifiers);
    }

private slots:
    void init()
    {
        f.reset();
        f.join();
        f.userIn(new ListUser(2, "amy"));
        f.engine->calls.clear();
        // The chat's tab in front, with room for a few rows: its history has
        // a width to lay rows out, and the rows a test holds stay visible.
        f.window->resize(1200, 800);
        emit f.window->signal_doChat(0);
        QVERIFY(f.chat()->isVisible());
        QVERIFY(ChatWidget::chatMessageWidth() > 0);
    }

    void longestText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("isSent");
        QTest::newRow("3420") << 3420 << true;
        QTest::newRow("3421") << 3421 << false;
    }

    void longestText()
    {
        QFETCH(int, length);
        QFETCH(bool, isSent);
        const QString text(length, QLatin1Char('a'));
        type(text);
        QCOMPARE(sent().size(), isSent ? 1 : 0);
        QCOMPARE(f.chat()->inputBox()->toPlainText(), isSent ? QString() : text);
        if (!isSent)
            QCOMPARE(lastTip(f.chat())->text(), LngTexts::sys_tip_messagetoolong);
    }

    void returnAndEnterAreSwallowed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    }

    void returnAndEnterAreSwallowed()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        type(QString(), key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.chat()->inputBox()->toPlainText(), QString());
        QVERIFY(sent().isEmpty());
        type(QStringLiteral("hi"), key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(sent().size(), 1);
        QCOMPARE(f.chat()->inputBox()->toPlainText(), QString());
    }

    void targets()
    {
        type(QStringLiteral("to all"));
        emit f.window->signal_doChat(2);
        type(QStringLiteral("to amy"));
        QCOMPARE(sent(), QStringList({"SendTextMsg(0,to all,0,)", "SendTextMsg(2,to amy,0,amy)"}));
        const QString header = lastMessage(f.chat())->header()->text();
        QVERIFY2(header.startsWith(LngTexts::lng_chat_usertouser.arg(LngTexts::lng_chat_speaker, "amy", QString())),
                 qPrintable(header));
        QCOMPARE(lastMessage(f.chat())->header()->alignment() & Qt::AlignRight, Qt::AlignRight);
    }

    void targetWhoLeftIsNotSentTo()
    {
        // The bar still names an attendee the meeting no longer knows.
        f.chat()->menuBar()->setChatTarget(99);
        type(QStringLiteral("still here?"));
        QVERIFY(sent().isEmpty());
        QCOMPARE(f.chat()->inputBox()->toPlainText(), QStringLiteral("still here?"));
        QCOMPARE(f.chat()->menuBar()->targetId(), 0);
        QCOMPARE(lastTip(f.chat())->text(), LngTexts::sys_tip_chattargetleft);
        type(QStringLiteral("still here?"));
        QCOMPARE(sent(), QStringList{"SendTextMsg(0,still here?,0,)"});
    }

    void receivedMessages()
    {
        const int before = f.chat()->history()->rowCount();
        emit f.window->sig_OnReceiveTextMsg(2, 0, QStringLiteral("hello"), TLVariant(), QString());
        HistoryMessage* message = lastMessage(f.chat());
        QVERIFY(!message->isOwn());
        QVERIFY2(message->header()->text().startsWith(LngTexts::lng_chat_usertoall.arg("amy", QString())),
                 qPrintable(message->header()->text()));
        QCOMPARE(message->bubble()->bubbleColor(), QStringLiteral("#e7eff4"));
        QCOMPARE(message->bubble()->textColor(), QStringLiteral("#333333"));
        // A sender who left shows under the name that came with the text ...
        emit f.window->sig_OnReceiveTextMsg(77, 2, QStringLiteral("psst"), TLVariant(), QStringLiteral("Bo"));
        message = lastMessage(f.chat());
        QVERIFY2(message->header()->text().startsWith(
                     LngTexts::lng_chat_usertouser.arg("Bo", LngTexts::lng_chat_speaker, QString())),
                 qPrintable(message->header()->text()));
        QCOMPARE(message->bubble()->bubbleColor(), QStringLiteral("#2ab2f1"));
        QCOMPARE(message->bubble()->textColor(), QStringLiteral("#ffffff"));
        // ... with the letter picture of that name: "B" is 66, colour 3.
        QCOMPARE(message->picture().toImage(), HistoryMessage::makeLetterAvatar("Bo").toImage());
        // Without a name nothing is shown.
        emit f.window->sig_OnReceiveTextMsg(78, 0, QStringLiteral("who?"), TLVariant(), QString());
        QCOMPARE(f.chat()->history()->rowCount(), before + 2);
    }

    // What one received line may cost: up to the longest text the input box
    // sends it is shown whole, beyond that cut there with a mark.
    void receivedTextIsBounded_data()
    {
        const int most = ChatWidget::kMaxTextLength;
        const QString cut = QString(most, QLatin1Char('x')) + ChatTextBounds::shortenedMark();
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << QStringLiteral("hello") << QStringLiteral("hello");
        QTest::newRow("longest sent") << QString(most, QLatin1Char('x')) << QString(most, QLatin1Char('x'));
        QTest::newRow("one more") << QString(most + 1, QLatin1Char('x')) << cut;
        QTest::newRow("1 MiB") << QString(1 << 20, QLatin1Char('x')) << cut;
        QTest::newRow("lines of 1 MiB") << QStringLiteral("x\n").repeated(1 << 19)
                                        << QStringLiteral("x\n").repeated(most / 2) + ChatTextBounds::shortenedMark();
        // A character outside the basic plane stays whole or goes whole.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("pair at the cut") << QString(most - 1, QLatin1Char('x')) + face + QStringLiteral("y")
                                         << QString(most - 1, QLatin1Char('x')) + ChatTextBounds::shortenedMark();
        QTest::newRow("pair before the cut") << QString(most - 2, QLatin1Char('x')) + face + QStringLiteral("y")
                                             << QString(most - 2, QLatin1Char('x')) + face + ChatTextBounds::shortenedMark();
    }

    void receivedTextIsBounded()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        emit f.window->sig_OnReceiveTextMsg(2, 0, text, TLVariant(), QString());
        HistoryMessage* message = lastMessage(f.chat());
        QVERIFY(message);
        QCOMPARE(message->text(), shown);
        QCOMPARE(message->bubble()->text(), shown);
    }

    // A long meeting's history keeps every row: its messages hold far less
    // than the bound, which a hundred thousand of them would not reach.
    void historyKeepsEveryRow()
    {
        HistoryWidget* history = f.chat()->history();
        const int before = history->rowCount();
        const int sent = 5501;
        for (int i = 0; i < sent; ++i)
            emit f.window->sig_OnReceiveTextMsg(2, 0, QStringLiteral("line %1").arg(i), TLVariant(), QString());
        history->layoutNow();
        QCOMPARE(history->droppedRows(), 0);
        QCOMPARE(history->rowCount(), before + sent);
        auto* first = qobject_cast<HistoryMessage*>(history->rowWidget(before));
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("line 0"));
        QCOMPARE(lastMessage(f.chat())->text(), QStringLiteral("line %1").arg(sent - 1));
        QVERIFY2(history->heldBytes() / history->rowCount() * 100000 < ChatTextBounds::kMaxHistoryBytes,
                 qPrintable(QString::number(history->heldBytes())));
    }

    // Past its bound, in bytes held or in height, the history lets its
    // oldest rows go and keeps the newest, laid out from the top and read
    // to its end.
    void historyPastItsBoundKeepsTheNewestRows_data()
    {
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<int>("layoutEvery");
        const qint64 bytes = 40000;
        QTest::newRow("bytes, laid out as they come") << bytes << QWIDGETSIZE_MAX << 50;
        QTest::newRow("bytes, laid out at the end") << bytes << QWIDGETSIZE_MAX << 0;
        // A view cannot be taller than a widget can be.
        QTest::newRow("height") << ChatTextBounds::kMaxHistoryBytes << 6000 << 50;
    }

    void historyPastItsBoundKeepsTheNewestRows()
    {
        QFETCH(qint64, maxBytes);
        QFETCH(int, maxHeight);
        QFETCH(int, layoutEvery);
        HistoryWidget* history = f.chat()->history();
        history->setMaxHeldBytes(maxBytes);
        history->setMaximumHeight(maxHeight);
        QSignalSpy laidOut(history, &HistoryWidget::rowsLaidOut);
        const int before = history->rowCount();
        const int sent = 250;
        for (int i = 0; i < sent; ++i) {
            // Rows of one line and of a few.
            const QString text = QStringLiteral("line %1").arg(i) + QStringLiteral(" word").repeated(i % 3 * 40);
            emit f.window->sig_OnReceiveTextMsg(2, 0, text, TLVariant(), QString());
            if (layoutEvery && i % layoutEvery == layoutEvery - 1)
                history->layoutNow();
        }
        history->layoutNow();
        QVERIFY(history->droppedRows() > 0);
        QCOMPARE(history->rowCount() + history->droppedRows(), before + sent);
        QVERIFY(history->heldBytes() <= maxBytes);
        QCOMPARE(history->height(), history->contentHeight());
        QVERIFY(history->contentHeight() <= maxHeight);
        QVERIFY(lastMessage(f.chat())->text().startsWith(QStringLiteral("line %1").arg(sent - 1)));
        auto* first = qobject_cast<HistoryMessage*>(history->rowWidget(0));
        QVERIFY(first);
        QVERIFY(first->text().startsWith(QStringLiteral("line %1").arg(history->droppedRows() - before)));
        QCOMPARE(first->y(), 20);
        QScrollBar* bar = f.chat()->scrollArea()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
        // The last row in reach, and the rows laid out after a drop reported.
        QWidget* last = history->rowWidget(history->rowCount() - 1);
        QCOMPARE(last->y() + last->height() + 20, history->height());
        QVERIFY(!laidOut.isEmpty());
        QCOMPARE(laidOut.last().at(0).toInt(), history->rowCount());
    }

    // A reader scrolled back sees the same rows in the same place when the
    // oldest rows go.
    void readerScrolledBackKeepsTheRowsInView()
    {
        HistoryWidget* history = f.chat()->history();
        for (int i = 0; i < 300; ++i)
            emit f.window->sig_OnReceiveTextMsg(2, 0, QStringLiteral("line %1").arg(i), TLVariant(), QString());
        history->layoutNow();
        QScrollBar* bar = f.chat()->scrollArea()->verticalScrollBar();
        // A few rows back from the end: closer to it than the rows that go
        // are tall.
        bar->setValue(bar->maximum() - 3 * f.chat()->scrollArea()->viewport()->height());
        const auto rowAtTop = [&] {
            for (QWidget* row : history->rows()) {
                if (row->y() + row->height() > bar->value())
                    return qobject_cast<HistoryMessage*>(row);
            }
            return static_cast<HistoryMessage*>(nullptr);
        };
        HistoryMessage* seen = rowAtTop();
        QVERIFY(seen);
        const QString text = seen->text();
        const int offset = seen->y() - bar->value();
        history->setMaxHeldBytes(history->heldBytes() / 2);
        QVERIFY(history->droppedRows() > 0);
        HistoryMessage* after = rowAtTop();
        QVERIFY(after);
        QCOMPARE(after->text(), text);
        QCOMPARE(after->y() - bar->value(), offset);
    }

    void letterPicture()
    {
        const QImage picture = HistoryMessage::makeLetterAvatar(QStringLiteral("Bo")).toImage();
        QCOMPARE(picture.size(), QSize(30, 30));
        QCOMPARE(HistoryMessage::avatarLetterColor('B'), QColor(243, 124, 174));
        QCOMPARE(picture.pixelColor(4, 15), QColor(243, 124, 174));
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    }

    void labelNamingEveryoneIsPublic()
    {
        HistoryMessage message(QStringLiteral("hi"), false, f.chat()->history());
        message.setInfo(QStringLiteral("10:00"), QStringLiteral("amy"), LngTexts::lng_chat_all + QStringLiteral(" fan"));
        QCOMPARE(message.bubble()->bubbleColor(), QStringLiteral("#e7eff4"));
        QCOMPARE(message.header()->text(), LngTexts::lng_chat_usertoall.arg("amy", "10:00"));
    }

    void unreadWhileHidden()
    {
        ChatWidget chat(nullptr);
        QSignalSpy counts(&chat, &ChatWidget::unReadCountChange);
        for (int i = 0; i < 3; ++i)
            chat.OnReceiveTextMsg(2, 0, QStringLiteral("m%1").arg(i), TLVariant(), QString());
        chat.addSysTipMsg(QStringLiteral("tip"));
        chat.show();
        QList<int> seen;
        for (const QVariantList& args : qAsConst(counts))
            seen << args.at(0).toInt();
        QCOMPARE(seen, QList<int>({1, 2, 3, 4, 0}));
        chat.OnReceiveTextMsg(2, 0, QStringLiteral("seen"), TLVariant(), QString());
        QCOMPARE(counts.size(), 5);
    }

    void layoutAt400x600()
    {
        ChatWidget chat(nullptr);
        chat.resize(400, 600);
        chat.show();
        QCOMPARE(chat.scrollArea()->geometry(), QRect(0, 0, 400, 491));
        QCOMPARE(chat.menuBar()->geometry(), QRect(0, 491, 400, 36));
        QCOMPARE(chat.inputBox()->geometry(), QRect(0, 527, 400, 73));
        QCOMPARE(ChatWidget::chatMessageWidth(), 395);
        QCOMPARE(chat.history()->width(), 395);
    }

    void bubbleWidths()
    {
        ChatWidget::setChatMessageWidth(395);
        TextWidget bubble(nullptr, QStringLiteral("x"));
        const QFontMetrics metrics = bubble.label()->fontMetrics();
        const QString narrow = textOfWidth(metrics, 200);
        bubble.setText(narrow);
        // The text's width to the pixel above, so the label never wraps it.
        const QFontMetricsF exact(bubble.label()->font(), bubble.label());
        QCOMPARE(bubble.bubbleWidth(), qCeil(exact.horizontalAdvance(narrow)) + 30);
        QVERIFY(qAbs(bubble.bubbleWidth() - 230) <= metrics.horizontalAdvance('x'));
        // Wider than 295 wraps at 295: one run of Latin letters gets breaks.
        bubble.setText(textOfWidth(metrics, 400));
        QCOMPARE(bubble.bubbleWidth(), 325);
        QVERIFY(bubble.label()->text().contains(QLatin1Char('\r')));
        QVERIFY(bubble.bubbleHeight() > metrics.height() * 2);
    }

    void tipSize()
    {
        const QFontMetrics metrics(QApplication::font("QLabel"));
        const QString text = textOfWidth(metrics, 600, QLatin1Char('m'));
        QVERIFY(metrics.horizontalAdvance(text) < 645);
        TextTipWidget tip(nullptr, text);
        QCOMPARE(tip.size(), QSize(210, 61));
    }

    // A tip whose language text is missing is neither shown nor counted.
    void tipWithoutText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("text") << QStringLiteral("tip") << true;
    }

    void tipWithoutText()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        ChatWidget chat(nullptr);
        QSignalSpy counts(&chat, &ChatWidget::unReadCountChange);
        chat.addSysTipMsg(text);
        QCOMPARE(chat.history()->rowCount(), shown ? 1 : 0);
        QCOMPARE(counts.size(), shown ? 1 : 0);
        emit f.window->sig_addSysTipMsg(text);
        QCOMPARE(lastTip(f.chat()) != nullptr, shown);
    }

    void markupIsShownAsText()
    {
        auto* user = new ListUser(3, "<b>Eve</b><img src=\"file:///etc/passwd\">");
        f.userIn(user);
        QString table = QStringLiteral("<table>");
        for (int i = 0; i < 300; ++i)
            table += QStringLiteral("<tr><td>cell</td></tr>");
        table += QStringLiteral("</table>");
        const QString texts[] = {QStringLiteral("<img src=\"http://127.0.0.1:1/x.png\">"), QStringLiteral("<b>bold</b>"),
                                 table};
        for (const QString& text : texts) {
            emit f.window->sig_OnReceiveTextMsg(3, 0, text, TLVariant(), QString());
            HistoryMessage* message = lastMessage(f.chat());
            QCOMPARE(message->bubble()->label()->textFormat(), Qt::PlainText);
            // Longer than a client sends: shown up to that length.
            QCOMPARE(message->bubble()->label()->text().remove(QLatin1Char('\r')), ChatTextBounds::shownText(text));
            QCOMPARE(message->header()->textFormat(), Qt::PlainText);
            QVERIFY(message->header()->text().startsWith(QString::fromUtf8(user->GetName())));
            // The panel keeps its width whatever the text.
            QVERIFY(message->bubble()->bubbleWidth() <= ChatWidget::chatMessageWidth() - 70);
        }
        QVERIFY(!f.chat()->inputBox()->acceptRichText());
    }

    void newRowsScrollToTheEnd()
    {
        // The chat lies on a tab of the side panel: bring it forward.
        emit f.window->signal_doChat(0);
        f.chat()->resize(250, 300);
        for (int i = 0; i < 20; ++i)
            emit f.window->sig_OnReceiveTextMsg(2, 0, QStringLiteral("line %1").arg(i), TLVariant(), QString());
        f.chat()->history()->layoutNow();
        QScrollBar* bar = f.chat()->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(f.chat()->history()->height(), f.chat()->history()->contentHeight());

        // Read to its end, the history stays there when the panel shrinks;
        // scrolled back, it stays where the reader left it.
        const int before = bar->maximum();
        f.chat()->resize(250, 220);
        QVERIFY(bar->maximum() > before);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        f.chat()->resize(250, 180);
        QCOMPARE(bar->value(), 0);
    }

    // Widgets only near the visible part, rows stacked 20 apart wherever the
    // view is scrolled to, and a history made while the panel had no width
    // laid out once it has one.
    void longHistoryKeepsWidgetsNearTheView()
    {
        HistoryWidget* history = f.chat()->history();
        const int before = history->rowCount();
        for (int i = 0; i < 500; ++i) {
            // Lines of one and of several lines, Latin and not.
            const QString text = QStringLiteral("line %1").arg(i)
                                 + (i % 7 ? QString() : QStringLiteral(" of a few words").repeated(6))
                                 + (i % 5 ? QString() : QStringLiteral(" 早上好"));
            emit f.window->sig_OnReceiveTextMsg(2, 0, text, TLVariant(), QString());
        }
        f.chat()->addSysTipMsg(QStringLiteral("tip at the end"));
        history->layoutNow();
        QCOMPARE(history->rowCount(), before + 501);
        QCOMPARE(history->height(), history->contentHeight());
        QScrollBar* bar = f.chat()->scrollArea()->verticalScrollBar();
        for (int value : {bar->maximum(), bar->maximum() / 2, 0}) {
            bar->setValue(value);
            const QList<QWidget*> rows = history->rows();
            QVERIFY2(!rows.isEmpty() && rows.size() < 60, qPrintable(QString::number(rows.size())));
            for (int i = 1; i < rows.size(); ++i)
                QCOMPARE(rows[i]->y(), rows[i - 1]->y() + rows[i - 1]->height() + 20);
            // Measured without a widget, as tall as the row's own layout.
            for (QWidget* row : rows) {
                if (auto* message = qobject_cast<HistoryMessage*>(row))
                    QCOMPARE(row->height(), message->contentHeight());
            }
            const QRect visible(0, value, history->width(), f.chat()->scrollArea()->viewport()->height());
            QVERIFY(rows.first()->geometry().top() <= visible.top() || rows.first()->y() == 20);
            QVERIFY(rows.last()->geometry().bottom() >= visible.bottom()
                    || rows.last()->y() + rows.last()->height() + 20 == history->contentHeight());
        }
        QCOMPARE(history->rows().first()->y(), 20);

        ChatWidget hidden(nullptr);
        ChatWidget::setChatMessageWidth(0);
        hidden.OnReceiveTextMsg(2, 0, QStringLiteral("before any width"), TLVariant(), QString());
        QVERIFY(!hidden.history()->rowWidget(0));
        hidden.resize(300, 400);
        hidden.show();
        auto* message = qobject_cast<HistoryMessage*>(hidden.history()->rowWidget(0));
        QVERIFY(message);
        const QFontMetricsF exact(message->bubble()->label()->font(), message->bubble()->label());
        QCOMPARE(message->bubble()->bubbleWidth(), qCeil(exact.horizontalAdvance(QStringLiteral("before any width"))) + 30);
        QCOMPARE(hidden.history()->height(), hidden.history()->contentHeight());
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestChatPanel>(argc, argv);
}

#include "tst_chatpanel.moc"
