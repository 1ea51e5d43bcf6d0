// Chat translation: the pop-up sends its trimmed text in the chosen
// direction and shows only the answer to what it still holds; a received
// message translated by its button gets the translation in its bubble.

#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "CollabFixture.h"
#include "MeetingInfo.h"
#include "collab/HistoryMessage.h"
#include "collab/HistoryWidget.h"
#include "collab/TextWidget.h"
#include "collab/TranslateWidget.h"
#include "collab/chatMenuBar.h"
#include "tlui/tlbutton.h"
#include "tlui/tlradiobutton.h"

// Plays both ends of a translation: input goes in through the pop-up or a chat row, the recorded
// requests show what was sent, and the tests emit translateResult by hand as the answer. An answer
// carries the source text, the translation and the two languages, and the tests change one of
// these at a time to show that a near match is not taken. One fixture serves all the tests; init
// resets it and joins again before each, so rows and requests do not carry over.
class TestChatTranslation : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;

    QStringList requests() const { return f.webApi->requests; }

    // The cast gives null for a row of another class, so callers pass only rows they know to be
    // messages.
    HistoryMessage* messageAt(int row) const
    {
        return qobject_cast<HistoryMessage*>(f.chat()->history()->rowWidget(row));
    }

private slots:
    void init()
    {
        f.reset();
        setVersionType01(true);
        f.join();
        f.userIn(new ListUser(2, "amy"));
        // The tests compare the whole request list, so anything recorded while joining has to go
        // first.
        f.webApi->requests.clear();
        // Room for a few rows: the rows a test holds stay in the visible part.
        f.window->resize(1200, 800);
        QVERIFY(f.chat()->isVisible());
    }

    void blanksSendNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   \n\t ");
    }

    // Both ways of sending are tried, the Enter key and the start slot called directly. The box
    // must keep its blanks exactly as typed: Enter may not add a line, and trimming may not be
    // written back.
    void blanksSendNothing()
    {
        QFETCH(QString, text);
        TranslateWidget popup(nullptr);
        popup.inputBox()->setPlainText(text);
        QTest::keyClick(popup.inputBox(), Qt::Key_Enter);
        popup.OnStartTranslateClick();
        QVERIFY(requests().isEmpty());
        QCOMPARE(popup.inputBox()->toPlainText(), text);
    }

    void popupShowsOnlyItsOwnAnswer()
    {
        TranslateWidget popup(nullptr);
        popup.inputBox()->setPlainText(QStringLiteral("  你好 "));
        QTest::keyClick(popup.inputBox(), Qt::Key_Return);
        // The first text went out in the direction the pop-up starts with, Chinese to English.
        // This click switches it, and the two buttons exclude each other.
        QTest::mouseClick(popup.enToZhButton(), Qt::LeftButton);
        QVERIFY(!popup.zhToEnButton()->isChecked());
        popup.inputBox()->setPlainText(QStringLiteral("hello"));
        QTest::mouseClick(popup.startButton(), Qt::LeftButton);
        // The full list in order proves that each trigger sent exactly once: the key gave the
        // trimmed text, the button gave the second text in the new direction.
        QCOMPARE(requests(), QStringList({"translate(你好,zh,en)", "translate(hello,en,zh)"}));

        // Text and target fit, but the source language is "auto" where the pop-up asked with "en",
        // so the result box stays empty.
        emit f.webApi->translateResult(QStringLiteral("hello"), QStringLiteral("auto answer"), QStringLiteral("auto"),
                                       QStringLiteral("zh"));
        QCOMPARE(popup.resultBox()->toPlainText(), QString());
        // The answer holds tags on purpose. Had it been set as HTML, toPlainText would return only
        // the two characters between them.
        emit f.webApi->translateResult(QStringLiteral("hello"), QStringLiteral("<b>你好</b>"), QStringLiteral("en"),
                                       QStringLiteral("zh"));
        QCOMPARE(popup.resultBox()->toPlainText(), QStringLiteral("<b>你好</b>"));
        // Once the box holds another text, answers to the old one are dropped.
        popup.inputBox()->setPlainText(QStringLiteral("bye"));
        emit f.webApi->translateResult(QStringLiteral("hello"), QStringLiteral("late"), QStringLiteral("en"),
                                       QStringLiteral("zh"));
        QCOMPARE(popup.resultBox()->toPlainText(), QStringLiteral("<b>你好</b>"));
    }

    void menuBarOpensAndClosesThePopup()
    {
        chatMenuBar* bar = f.chat()->menuBar();
        QVERIFY(!bar->translateButton()->isHidden());
        QSignalSpy clicked(bar, &chatMenuBar::translateClicked);
        // Both calls pass true, yet the first opens the pop-up and the second closes it: the
        // argument does not decide. The signal goes out both times.
        bar->onClickTranslate(true);
        QVERIFY(bar->translatePopup()->isVisible());
        QCOMPARE(bar->translatePopup()->size(), bar->translatePopup()->fittingSize());
        bar->onClickTranslate(true);
        QVERIFY(!bar->translatePopup()->isVisible());
        QCOMPARE(clicked.size(), 2);
    }

    void messageTranslatedByItsButton()
    {
        const QString text = QStringLiteral("good morning");
        emit f.window->sig_OnReceiveTextMsg(2, 0, text, TLVariant(), QString());
        emit f.window->sig_OnReceiveTextMsg(2, 0, QStringLiteral("below"), TLVariant(), QString());
        // Counted from the end because other rows may come before these two. With 5 rows the
        // messages are rows 3 and 4.
        const int first = f.chat()->history()->rowCount() - 2;
        HistoryMessage* message = messageAt(first);
        HistoryMessage* below = messageAt(first + 1);
        QVERIFY(!message->translateButton()->isHidden());
        // The sizes are taken before the translation arrives; the checks further down compare
        // against them to see the layout move.
        const int bubbleHeight = message->bubble()->bubbleHeight();
        const int belowTop = below->y();
        const int viewHeight = f.chat()->history()->height();

        message->translateButton()->clicked();
        QCOMPARE(requests(), QStringList{"translate(good morning,en,zh)"});
        // Answers in another direction or for another text are not applied.
        emit f.webApi->translateResult(text, QStringLiteral("x"), QStringLiteral("zh"), QStringLiteral("en"));
        // "good" is the start of the message, so this shows that the whole text has to match.
        emit f.webApi->translateResult(QStringLiteral("good"), QStringLiteral("x"), QStringLiteral("en"),
                                       QStringLiteral("zh"));
        QCOMPARE(message->bubble()->text(), text);
        emit f.webApi->translateResult(text, QStringLiteral("早上好"), QStringLiteral("en"), QStringLiteral("zh"));
        QCOMPARE(message->bubble()->text(), text + QStringLiteral("\r早上好"));
        QVERIFY(message->translateButton()->isHidden());
        // The bubble takes a line more; the rows below move down.
        QVERIFY(message->bubble()->bubbleHeight() > bubbleHeight);
        // The history has to grow with its content; if only the bubble grew, the last rows would
        // be cut off.
        QCOMPARE(f.chat()->history()->height(), f.chat()->history()->contentHeight());
        QVERIFY(f.chat()->history()->height() > viewHeight);
        QVERIFY(below->y() > belowTop);
        // A row translated once no longer matches.
        emit f.webApi->translateResult(text, QStringLiteral("again"), QStringLiteral("en"), QStringLiteral("zh"));
        QCOMPARE(message->bubble()->text(), text + QStringLiteral("\r早上好"));
    }

    void ownMessagesAreNotTranslated()
    {
        f.chat()->inputBox()->setPlainText(QStringLiteral("mine"));
        QTest::keyClick(f.chat()->inputBox(), Qt::Key_Return);
        HistoryMessage* own = messageAt(f.chat()->history()->rowCount() - 1);
        QVERIFY(own->isOwn());
        QVERIFY(own->translateButton()->isHidden());
        // Text and direction would fit a received row, so only the message being the user's own
        // keeps its bubble unchanged.
        emit f.webApi->translateResult(QStringLiteral("mine"), QStringLiteral("我的"), QStringLiteral("en"),
                                       QStringLiteral("zh"));
        QCOMPARE(own->bubble()->text(), QStringLiteral("mine"));
    }
};

// The moc include after this function is needed because the Q_OBJECT class is defined in a source
// file, not in a header.
int main(int argc, char** argv)
{
    return runCollabTest<TestChatTranslation>(argc, argv);
}

#include "tst_chattranslation.moc"
