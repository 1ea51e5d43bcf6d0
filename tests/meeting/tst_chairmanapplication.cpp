// The chairman application pop-up against the stand-in meeting server's web
// API: what it sends, how it reads every kind of answer, its keys, and the
// chair taken after a yes.

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QValidator>

#include "AppAccessors.h"
#include "Application.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "PanelTestHelpers.h"
#include "ScaleFactor.h"
#include "ServerProcess.h"
#include "Utilities.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "meeting/ChairmanRequest.h"
#include "meeting/IxoMeeting.h"
#include "meeting/applyChairmanWidget.h"
#include "meeting/menuArea.h"
#include "tlui/themeloader.h"
#include "tlui/tlbutton.h"
#include "tlui/tllineedit.h"

namespace {

// A blank, "+", "%" and a non-ASCII letter: each must survive both encodings.
const QString kChairPassword = QStringLiteral("boss pw+%\u00e9");

// One-shot HTTP responder for the answers the stand-in server never gives:
// it keeps the request's body and answers every request with a fixed body.
class FixedAnswerServer : public QTcpServer
{
public:
    explicit FixedAnswerServer(const QByteArray& body) : m_body(body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }

    QByteArray requestBody;

private:
    void readRequest(QTcpSocket* socket)
    {
        m_buffer += socket->readAll();
        const int headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        int length = 0;
        for (const QByteArray& line : m_buffer.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        if (m_buffer.size() < headerEnd + 4 + length)
            return;
        requestBody = m_buffer.mid(headerEnd + 4, length);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QByteArray m_body;
    QByteArray m_buffer;
};

} // namespace

class TestChairmanApplication : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    ServerProcess server;

    menuArea* side() const { return f.window->getMenuArea(); }

    // Joins as an attendee and opens the pop-up with the moderator button.
    applyChairmanWidget* openPopup()
    {
        f.join(0);
        press(side()->moderatorButton());
        return side()->chairmanPopup();
    }

    void useWebApiAt(quint16 port) { launchParams().port = QString::number(port); }

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start({QStringLiteral("--meeting"), QStringLiteral("123456:secret:") + kChairPassword}),
                 qPrintable(server.error()));
    }

    void init()
    {
        f.reset();
        hideTip();
    }

    // What the pop-up makes of each answer: the chair taken only on a
    // parsed 0, the tip on any other parsed answer, silence on no answer;
    // the typed password gone after every parsed answer.
    void answers_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("fixedAnswer"); // empty: the stand-in server answers
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("tip");

        QTest::newRow("right password") << kChairPassword << QByteArray() << false << true << false;
        QTest::newRow("wrong password") << QStringLiteral("boss pw") << QByteArray() << false << false << true;
        QTest::newRow("result as text \"0\"") << kChairPassword << QByteArray("{\"result\":\"0\"}") << false << false
                                            << true;
        QTest::newRow("body not JSON") << kChairPassword << QByteArray("<html>oops</html>") << false << false << true;
        QTest::newRow("JSON without result") << kChairPassword << QByteArray("{\"error\":1}") << false << false << true;
        QTest::newRow("empty body") << kChairPassword << QByteArray(" ") << false << false << false;
        QTest::newRow("network error") << kChairPassword << QByteArray() << true << false << false;
    }

    void answers()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, fixedAnswer);
        QFETCH(bool, unreachable);
        QFETCH(bool, accepted);
        QFETCH(bool, tip);

        applyChairmanWidget* popup = openPopup();
        QVERIFY(popup && popup->isVisible());
        std::unique_ptr<FixedAnswerServer> fixed;
        if (unreachable) {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            useWebApiAt(closed.serverPort());
        } else if (!fixedAnswer.isEmpty()) {
            fixed = std::make_unique<FixedAnswerServer>(fixedAnswer.trimmed());
            useWebApiAt(fixed->serverPort());
        } else {
            useWebApiAt(server.port());
        }
        QSignalSpy success(popup, &applyChairmanWidget::requestSuccess);
        QSignalSpy answered(popup->networkWorker(), &NetWorker::finished);
        popup->passwordField()->setText(password);
        press(popup->sendButton());
        QVERIFY(answered.wait(10000));
        QCoreApplication::processEvents();

        QCOMPARE(success.count(), accepted ? 1 : 0);
        QCOMPARE(shownTip(), tip ? LngTexts::lng_ixomeeting_chairmanpassword : QString());
        const bool parsed = accepted || tip;
        QCOMPARE(popup->passwordField()->text(), parsed ? QString() : password);
        QCOMPARE(popup->isVisible(), !accepted);
        QCOMPARE(f.calls(QStringLiteral("PubMsg(ChairmanChange")),
                 accepted ? QStringList{QStringLiteral("PubMsg(ChairmanChange,-1,1,,,null)")} : QStringList());
        QCOMPARE(side()->getModeratorCtlWidget()->isVisible(), accepted);
    }

    // The form field "param", once form-decoded, is exactly the compact JSON
    // with the password's UTF-8 percent-encoded inside it.
    void sentParameter()
    {
        applyChairmanWidget* popup = openPopup();
        FixedAnswerServer capture("{\"result\":1}");
        useWebApiAt(capture.serverPort());
        QSignalSpy answered(popup->networkWorker(), &NetWorker::finished);
        popup->passwordField()->setText(kChairPassword);
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(answered.wait(10000));

        QVERIFY(capture.requestBody.startsWith("param="));
        QVERIFY(!capture.requestBody.contains('+')); // blanks go as %20, never as "+"
        const QByteArray value = QByteArray::fromPercentEncoding(capture.requestBody.mid(6));
        QCOMPARE(value, QByteArray("{\"meetingid\":123456,\"pwd\":\"boss%20pw%2B%25%C3%A9\"}"));
        QCOMPARE(ChairmanRequest::body(QStringLiteral("123456"), kChairPassword), capture.requestBody);
    }

    void keys()
    {
        applyChairmanWidget* popup = openPopup();
        useWebApiAt(server.port());
        QSignalSpy answered(popup->networkWorker(), &NetWorker::finished);
        // Esc keeps the pop-up and what was typed.
        popup->passwordField()->setText(QStringLiteral("typed"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->passwordField()->text(), QStringLiteral("typed"));
        // Return without a password sends nothing.
        popup->passwordField()->clear();
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(!answered.wait(300));
        // Return with one sends it.
        popup->passwordField()->setText(QStringLiteral("typed"));
        QTest::keyClick(popup, Qt::Key_Enter);
        QVERIFY(answered.wait(10000));
        // The cancel button closes it.
        press(popup->cancelButton());
        QVERIFY(popup->isHidden());
    }

    void validatorRefusesCjkIdeographs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ideograph") << QStringLiteral("ab\u4f1a") << false;
        QTest::newRow("first ideograph of the range") << QStringLiteral("\u4e00") << false;
        QTest::newRow("accented letter") << QStringLiteral("ab\u00e9") << true;
        QTest::newRow("blank, + and %") << QStringLiteral("a b+%") << true;
    }

    void validatorRefusesCjkIdeographs()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        applyChairmanWidget* popup = openPopup();
        int position = typed.size();
        QCOMPARE(popup->passwordField()->validator()->validate(typed, position) == QValidator::Acceptable, accepted);
        // Typing goes through the validator: a refused text never arrives.
        popup->passwordField()->clear();
        popup->passwordField()->insert(typed);
        QCOMPARE(popup->passwordField()->text(), accepted ? typed : QString());
    }
};

TALVO_MEETING_TEST_MAIN_PREPARED(TestChairmanApplication, scaleFactor = 1.0; loadThemeDatabase(QStringLiteral(TALVO_PROGRAM_DIR "/skins.db")))

#include "tst_chairmanapplication.moc"
