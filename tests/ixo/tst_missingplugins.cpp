/*
 * Drives the board's canvas and the media player with the plugin libraries absent from the program
 * folder. The set-up confirms that absence first, since each later check relies on it. Each test
 * then registers the warnings it expects, triggers the load and compares the notice text. Both
 * finish by showing that the failure doesn't stick: drawing still sends a shape, and stopping the
 * video clears the notice.
 */
#include "BoardFixture.h"
#include "FlashControl.h"
#include "platform/PluginLibrary.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The board run from a program folder without its PDF and media plugins: the
// pages that need them show the board's notice, the reason is logged, and
// the board goes on working.
class TestMissingPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfPageShowsTheNotice();
    void mediaPageShowsTheNotice();

private:
    QTemporaryDir m_files;
};

void TestMissingPlugins::initTestCase()
{
    QVERIFY(m_files.isValid());
    QVERIFY(!QFile::exists(PluginLibrary::pathOf("talvopdf")));
    QVERIFY(!QFile::exists(PluginLibrary::pathOf("talvomedia")));
}

void TestMissingPlugins::pdfPageShowsTheNotice()
{
    // The file is a real PDF, so the missing plugin is the one reason left for the failure. The
    // inner block ends painter and writer, which completes the file before the canvas opens it.
    const QString pdf = m_files.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("page"));
    }
    BoardFixture board;
    // Expected warnings are registered before the call that logs them; one that never arrives
    // fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot load talvopdf .*libtalvopdf")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Load pdf docs unsuccessful: the PDF plugin")));
    board.canvas()->SetPageFile(5, 1, pdf);
    board.canvas()->SetPage(5, 1);
    QVERIFY(board.canvas()->noticeShown());
    QCOMPARE(board.canvas()->noticeText(), WbTexts::text(QStringLiteral("lng_file_exception_cantopen")));
    // The blank board still draws.
    board.canvas()->SetPage(0, 1);
    board.canvas()->OnTool(QDrawView::ToolLine);
    board.drag(board.atPercent(10, 10), board.atPercent(50, 50));
    QCOMPARE(board.sentShapes().size(), 1);
}

void TestMissingPlugins::mediaPageShowsTheNotice()
{
    FlashControl player(nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot load talvomedia ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("without the media plugin")));
    player.CallFunction(QStringLiteral("<invoke name=\"PlayVideo\" returntype=\"xml\"><arguments>"
                                       "<string>http://127.0.0.1:9/v/clip-1.mp4</string></arguments></invoke>"));
    QVERIFY(player.noticeShown());
    // The notice leads with the last segment of the URL, here clip-1.mp4, on its own line.
    QCOMPARE(player.noticeText(),
             QStringLiteral("clip-1.mp4\n") + WbTexts::text(QStringLiteral("lng_file_exception_cantopen")));
    player.CallFunction(QStringLiteral("<invoke name=\"StopVideo\" returntype=\"xml\"><arguments/></invoke>"));
    QVERIFY(!player.noticeShown());
}

QTEST_MAIN(TestMissingPlugins)
#include "tst_missingplugins.moc"
