// The meeting file cabinet in a meeting window on the scripted engine: rows
// from the file announcements, names from others that must stay inside the
// download folder, two files of one name, this user's uploads through the
// whiteboard's upload, downloads, deletion and the records file.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "AppAccessors.h"
#include "FakeWhiteBroad.h"
#include "HttpRecorder.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingTestMain.h"
#include "PacedHttpServer.h"
#include "ServerConfig.h"
#include "ServedFile.h"
#include "gui/CheckMsgBox.h"
#include "gui/FileDialogs.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "network/CabinetPaths.h"
#include "network/FileCabinetWidget.h"
#include "network/FileDownLoader.h"
#include "network/FileOperation.h"
#include "network/ProgressBar.h"
#include "tlui/tlcheckbox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The length is passed in bytes, not characters: "é" is one character but two bytes in UTF-8.
TLVariant utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return TLVariant(TLString(bytes.constData(), bytes.size()));
}

// Builds the object a client sends when a file is added or, with removed set, taken away. Without
// a url the path is made from the id, so file 42 gets "/files/42". The sender's name contains
// markup on purpose, to show how the cabinet displays it.
TLVariant announcement(int id, const QString& name, int size = 2048, bool removed = false,
                       const QString& url = QString())
{
    TLVariant p(TLVariantType_Object);
    p["fileid"] = id;
    p["isdel"] = removed;
    p["filename"] = utf8(name);
    p["fileurl"] = utf8(url.isEmpty() ? QStringLiteral("/files/%1").arg(id) : url);
    p["sender"] = utf8(QStringLiteral("<i>Bob</i>"));
    p["filesize"] = size;
    return p;
}

// Answers the delete question, ticking the local-copy box first when asked.
void answerDeleteBox(bool tick)
{
    // Must be called before the click that opens the box, since the answer has to come while the
    // modal box is up. The timer looks every 5 ms for a visible CheckMsgBox and ignores other
    // modal widgets. It is on the heap because it outlives this call, and it stops before pressing
    // the button, so one call gives one answer.
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tick] {
        auto* box = qobject_cast<CheckMsgBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (tick)
            if (auto* check = box->findChild<TLCheckBox*>())
                check->setChecked(true);
        box->onClickSure(false);
    });
    poll->start(5);
}

} // namespace

// The document server and the whiteboard fake serve the whole run, while init() gives each test a
// fresh meeting window with user 7, Bob, in it. Tests feed the cabinet through the window's
// signals and client function calls, then check its rows, the files on disk and the recorded
// paths.
class TestFileCabinet : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    HttpRecorder docServer;
    // Calls the whiteboard fake received, as text; uploads are checked here.
    QStringList boardLog;
    FakeWhiteBroad* board = nullptr;
    // Save questions asked during the current test, as "caption|name"; empty when the cabinet
    // chose the place itself.
    QStringList asked;

    FileCabinetWidget* cabinet() const { return f.window->getTitleWidget()->getFileCabinet(); }
    // Looks the row up by id at each call, because row numbers shift when files are removed. While
    // an upload runs, its request number serves as the id.
    FileOperation* row(int id) const { return cabinet()->operationAt(cabinet()->rowOf(id)); }
    // Where downloads are expected to land. appDirPath is joined without a separator, so it must
    // already end in one.
    QString folder() const { return appDirPath + QStringLiteral("download/123456"); }

    void announce(int id, const QString& name, int size = 2048)
    {
        // The 7 is Bob, so the file comes from another user.
        f.callFunction("ClientFunc_FileChange", 7, announcement(id, name, size));
    }

    // Clicks download and waits until the row holds its local copy, so a following download starts
    // after this one is complete.
    void download(int id)
    {
        row(id)->onClickDownloadBtn(false);
        QTRY_VERIFY(row(id)->isHeld());
    }

private slots:
    void initTestCase()
    {
        // Installed before init() opens the first window.
        FakeWhiteBroad::install(&boardLog, &board);
        // The body repeats the requested path, so a test can tell from a copy's contents which
        // file was fetched.
        docServer.answer = [](const HttpRecorder::Request& r) { return "body of " + r.path(); };
    }

    void init()
    {
        f.reset();
        asked.clear();
        FileDialogs::Answers answers;
        // Notes the question and returns an empty path, as a cancelled dialog does, so a download
        // that has to ask saves nothing.
        answers.save = [this](const QString& caption, const QString& name, const QString&, bool) {
            asked << caption + QLatin1Char('|') + name;
            return QString();
        };
        FileDialogs::setAnswers(answers);
        f.open();
        f.connect();
        // Points downloads at the local recorder, on the port it was given.
        setDocConvertServerAddr(QStringLiteral("http://127.0.0.1:%1").arg(docServer.serverPort()));
        f.userIn(new MeetingUser(7, "Bob"));
    }

    void cleanup() { FileDialogs::resetAnswers(); }

    void formatFileSize_data()
    {
        // Sizes step up a unit at 1024 and are cut, not rounded: 5000000 - 1572864 = 3427136 bytes
        // are 3.268 MB and show as 3.26MB, and 1.5 KB without decimals shows as 1KB. More than 5
        // decimals are limited to 5.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << 2 << "1023B";
        QTest::newRow("1024") << qint64(1024) << 2 << "1.00KB";
        QTest::newRow("1 MiB") << qint64(1048576) << 2 << "1.00MB";
        QTest::newRow("used 3.26MB truncated") << qint64(5000000 - 1572864) << 2 << "3.26MB";
        QTest::newRow("total 4.76MB") << qint64(5000000) << 2 << "4.76MB";
        QTest::newRow("no decimals") << qint64(1536) << 0 << "1KB";
        QTest::newRow("decimals clamp to 5") << qint64(1536) << 9 << "1.50000KB";
        QTest::newRow("zero") << qint64(0) << 2 << "0B";
    }

    void formatFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FileCabinetWidget::formatFileSize(bytes, decimals), text);
    }

    void storageLabel_data()
    {
        // The label shows used space, which is total minus remaining: 5000000 - 1572864 gives
        // 3.26MB. With 900 left of 500 the difference would be negative and shows as 0B. A result
        // other than 0 leaves the label as it was.
        QTest::addColumn<int>("result");
        QTest::addColumn<qlonglong>("remaining");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<QString>("figures"); // empty: unchanged
        QTest::newRow("3.26 of 4.76") << 0 << qlonglong(1572864) << qlonglong(5000000) << "3.26MB</nobr>/4.76MB";
        QTest::newRow("more left than total") << 0 << qlonglong(900) << qlonglong(500) << "0B</nobr>/500B";
        QTest::newRow("refused answer") << 1 << qlonglong(1) << qlonglong(2) << "";
    }

    void storageLabel()
    {
        QFETCH(int, result);
        QFETCH(qlonglong, remaining);
        QFETCH(qlonglong, total);
        QFETCH(QString, figures);
        // Taken before the signal, as a refused answer must leave exactly this text.
        const QString before = cabinet()->storageLabel()->text();
        emit f.window->sig_getStorageSizeResult(result, remaining, total);
        const QString text = cabinet()->storageLabel()->text();
        if (figures.isEmpty()) {
            QCOMPARE(text, before);
            return;
        }
        QVERIFY(text.startsWith(LngTexts::lng_ixomeeting_file_storage));
        QVERIFY2(text.endsWith(figures), qPrintable(text));
    }

    void rowsFromAnnouncements()
    {
        // 4096 / 1024 gives the "4.00 K" that the row's bar shows in place of progress.
        announce(11, QStringLiteral("report.pdf"), 4096);
        QCOMPARE(cabinet()->fileCount(), 1);
        QStandardItemModel* model = cabinet()->model();
        QCOMPARE(model->item(0, 0)->text(), QStringLiteral("report.pdf"));
        QCOMPARE(model->item(0, 2)->text(), QStringLiteral("<i>Bob</i>"));
        // The cell shows the name as plain text, but a Qt tooltip would render markup, so there
        // the name must be escaped.
        QCOMPARE(model->item(0, 2)->toolTip(), QStringLiteral("&lt;i&gt;Bob&lt;/i&gt;"));
        QCOMPARE(cabinet()->progressAt(0)->text(), QStringLiteral("4.00 K"));
        QVERIFY(!row(11)->isHeld());
        // The file is Bob's, and this user has not joined as chairman, so the row offers no
        // deletion.
        QVERIFY(row(11)->deleteButton()->isHidden());
        // Announced again: one row with the newer size.
        announce(11, QStringLiteral("report.pdf"), 8192);
        QCOMPARE(cabinet()->fileCount(), 1);
        QCOMPARE(cabinet()->progressAt(0)->text(), QStringLiteral("8.00 K"));
        // Removal by the announcer takes the row.
        f.callFunction("ClientFunc_FileChange", 7, announcement(11, QString(), 0, true));
        // The removal carried an empty name and size 0, so the row was found by its id alone.
        QCOMPARE(cabinet()->fileCount(), 0);
        QCOMPARE(cabinet()->titleLabel()->text(), QString(LngTexts::lng_ixomeeting_filenum).replace("%1", "0"));
    }

    void hostileNamesStayInside_data()
    {
        // What counts is the last part of the name, with slash and backslash both as separators:
        // "a\..\b" becomes "b". A name whose last part is empty or "..", or that contains a
        // newline, is refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("local"); // empty: refused
        QTest::newRow("parent path") << "../../x" << "x";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        QTest::newRow("backslashes") << "a\\..\\b" << "b";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("trailing slash") << "dir/" << "";
        QTest::newRow("newline") << "a\nb.txt" << "";
        QTest::newRow("plain") << "notes.txt" << "notes.txt";
    }

    void hostileNamesStayInside()
    {
        QFETCH(QString, name);
        QFETCH(QString, local);
        announce(21, name);
        FileOperation* operation = row(21);
        QVERIFY(operation);
        operation->onClickDownloadBtn(false);
        if (local.isEmpty()) {
            // A refused name starts no download and does not fall back to the save question
            // either.
            QVERIFY(operation->localPath().isEmpty());
            QVERIFY(asked.isEmpty());
            return;
        }
        // The path is settled by the click itself; the wait that follows is for the contents.
        QCOMPARE(operation->localPath(), folder() + QLatin1Char('/') + local);
        QTRY_VERIFY(operation->isHeld());
        QCOMPARE(CabinetPaths::recordedPath(21), operation->localPath());
        // From the download folder, "../../x" would lead to x directly in the application folder,
        // so that is where an escaped file would show.
        QCOMPARE(QDir(appDirPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).contains(QStringLiteral("x")), false);
    }

    void meetingIdThatIsNoFolderAsksWhereToSave()
    {
        // init() has already opened a window with the usual id, so the fixture starts over, with
        // the new id set before open().
        f.reset();
        launchParams().meetingid = QStringLiteral("1/../../x");
        f.open();
        f.connect();
        announce(31, QStringLiteral("a.txt"));
        row(31)->onClickDownloadBtn(false);
        // With no usable folder the user is asked once, with the file's name as the suggestion.
        // The scripted cancel then leaves the row without a path.
        QCOMPARE(asked, QStringList{LngTexts::lng_ixomeeting_doc_download + QStringLiteral("|a.txt")});
        QVERIFY(row(31)->localPath().isEmpty());
        // Below the download folder, "1/../../x" would resolve to x in the application folder.
        // Neither that nor the download folder itself may have been created.
        QVERIFY(!QDir(appDirPath + QStringLiteral("x")).exists());
        QVERIFY(!QDir(appDirPath + QStringLiteral("download")).exists());
    }

    void twoFilesOfOneNameKeepTheirOwnCopies()
    {
        announce(41, QStringLiteral("a.txt"));
        announce(42, QStringLiteral("a.txt"));
        download(41);
        download(42);
        QCOMPARE(row(41)->localPath(), folder() + QStringLiteral("/a.txt"));
        // The name is taken by file 41, so the second copy gets a number in front of its suffix.
        QCOMPARE(row(42)->localPath(), folder() + QStringLiteral("/a (2).txt"));
        QCOMPARE(CabinetPaths::recordedPath(42), folder() + QStringLiteral("/a (2).txt"));
        QFile copy(folder() + QStringLiteral("/a (2).txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The contents show that the second copy was fetched from its own address and is no
        // duplicate of the first.
        QCOMPARE(copy.readAll(), QByteArray("body of /files/42"));

        // Deleting one with the tick removes only its own copy and record.
        f.connect(1, 1); // chairman: may delete
        // Set up before the click, as the box waits for its answer.
        answerDeleteBox(true);
        row(41)->onClickDeleteBtn(false);
        // rowOf() gives -1 once the row is gone.
        QTRY_COMPARE(cabinet()->rowOf(41), -1);
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/a.txt")));
        QVERIFY(QFile::exists(folder() + QStringLiteral("/a (2).txt")));
        QVERIFY(CabinetPaths::recordedPath(41).isEmpty());
        QCOMPARE(CabinetPaths::recordedPath(42), folder() + QStringLiteral("/a (2).txt"));
        // The deletion is also announced, so other clients can drop the file.
        QVERIFY(f.engine->calls.join('\n').contains(QStringLiteral("ClientFunc_FileChange")));

        // Without the tick the copy stays and only the record goes.
        answerDeleteBox(false);
        row(42)->onClickDeleteBtn(false);
        QTRY_COMPARE(cabinet()->rowOf(42), -1);
        QVERIFY(QFile::exists(folder() + QStringLiteral("/a (2).txt")));
        QVERIFY(CabinetPaths::recordedPath(42).isEmpty());
    }

    void downloadShowsProgressInItsRow()
    {
        announce(51, QStringLiteral("big.bin"));
        // The downloader's signal is emitted directly, without a transfer: 300 of 1000 bytes give
        // 30.
        emit getFileDownLoader()->downloadProgress(51, qlonglong(300), qlonglong(1000));
        ProgressBar* bar = cabinet()->progressAt(cabinet()->rowOf(51));
        QVERIFY(bar->isTextHidden());
        QCOMPARE(bar->value(), 30);
        // An unknown total is no percentage.
        emit getFileDownLoader()->downloadProgress(51, qlonglong(600), qlonglong(-1));
        QCOMPARE(bar->value(), 30);
    }

    // The server sends the next quarter of the file only after the download
    // has reported everything sent so far: the row's bar shows each quarter
    // between 0 and 100 before the copy is complete.
    void downloadInPiecesShowsEachStep()
    {
        QTemporaryDir served;
        const QByteArray bytes = writeServedFile(served.path() + QStringLiteral("/served.bin"), 4000);
        QVERIFY(!bytes.isEmpty());
        // The file goes out in four pieces, which gives the four steps expected below.
        PacedHttpServer server(bytes, 4);
        QVERIFY(server.isListening());
        setDocConvertServerAddr(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        f.callFunction("ClientFunc_FileChange", 7,
                       announcement(71, QStringLiteral("served.bin"), bytes.size(), false, QStringLiteral("/served.bin")));
        QList<int> seen;
        {
            // Connected after the cabinet, so the row's bar is already
            // updated; the context object ends the connection with the scope.
            QObject watcher;
            connect(getFileDownLoader(), qOverload<int, qlonglong, qlonglong>(&FileDownLoader::downloadProgress),
                    &watcher, [&seen, &server, this](int, qlonglong received) {
                        // Several reports can show the same value, so a value is noted only when
                        // it differs from the last one.
                        const int value = cabinet()->progressAt(cabinet()->rowOf(71))->value();
                        if (seen.isEmpty() || seen.last() != value)
                            seen << value;
                        // The next piece is released when the bytes received match those sent so
                        // far. The pause runs on a timer with the server as context, so it is
                        // dropped if the server goes away.
                        if (received == server.sentBodyBytes())
                            QTimer::singleShot(PacedHttpServer::kPauseMs, &server, [&server] { server.sendNext(); });
                    });
            // Clicked after the watcher is connected, so the first report is not missed; that
            // report is also what releases the second piece.
            row(71)->onClickDownloadBtn(false);
            QTRY_VERIFY_WITH_TIMEOUT(row(71)->isHeld(), 30000);
        }
        // Joined into one string so that a failure shows the whole sequence.
        QStringList values;
        for (int value : qAsConst(seen))
            values << QString::number(value);
        QCOMPARE(values.join(QLatin1Char(' ')), QStringLiteral("25 50 75 100"));
        QFile copy(row(71)->localPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
    }

    void missingCopyOnOpen()
    {
        announce(61, QStringLiteral("gone.txt"));
        download(61);
        // The file vanishes behind the cabinet's back: the row still counts it as held until the
        // user tries to open it.
        QFile::remove(row(61)->localPath());
        // Set before the click, as opening a missing copy asks a question. Afterwards the row is
        // no longer held and the record is gone, so the file can be fetched again.
        MeetingFixture::answerNextQuestion(true);
        row(61)->onClickOpenBtn(false);
        QVERIFY(!row(61)->isHeld());
        QVERIFY(CabinetPaths::recordedPath(61).isEmpty());
    }

    void ownUploadFlow()
    {
        QTemporaryDir source;
        const QString path = source.path() + QStringLiteral("/slides.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These 5000 bytes come back below as the upload's total and as the space it uses.
        file.write(QByteArray(5000, 'x'));
        file.close();
        const QString empty = source.path() + QStringLiteral("/empty.txt");
        // Opening for writing creates the file, and the temporary object closes it at once,
        // leaving it with 0 bytes.
        QFile(empty).open(QIODevice::WriteOnly);
        FileDialogs::Answers answers;
        // Both files are chosen, the empty one first. One row appears, so the empty file is
        // skipped without stopping the upload of the next.
        answers.openMany = [&](const QString&, const QString&, bool) { return QStringList{empty, path}; };
        FileDialogs::setAnswers(answers);
        QSignalSpy storage(f.window.data(), &IxoMeeting::sig_getStorageSizeResult);
        // Starts from a known 100000 bytes left, so the change made by the upload can be checked
        // at the end.
        f.window->getStorageSizeResult(0, 100000, 200000);

        cabinet()->onClickUploadBtn(true);
        QVERIFY(boardLog.contains(QStringLiteral("UploadFile(%1,0)").arg(path)));
        QCOMPARE(cabinet()->fileCount(), 1);
        // The number of the upload just started. The row goes by it until the server gives the
        // file its real id.
        const int request = board->nextRequest;
        FileOperation* operation = row(request);
        // The user's own upload may be deleted without being chairman.
        QVERIFY(operation && operation->mayDelete());
        QVERIFY(cabinet()->progressAt(0)->isTextHidden());

        // 2500 of 5000 bytes give 50.
        emit f.window->sig_uploadProgress(request, 2500, 5000);
        QCOMPARE(cabinet()->progressAt(0)->value(), 50);

        // The structure takes pointers into these arrays, so they need names and must live until
        // the signal has been handled.
        const QByteArray name = "slides.txt", url = "/files/slides.txt", sender = "Alice";
        wb_file done{901, 0, name.constData(), url.constData(), "", sender.constData(), 5000, 100};
        // Cleared so that the announcement found below can only come from the completion.
        f.engine->calls.clear();
        emit f.window->sig_uploadComplete(request, 0, done);
        // The same row object goes on under the file's id 901; its request number has served its
        // purpose.
        QCOMPARE(operation->fileId(), 901);
        QVERIFY(operation->isHeld());
        // The uploaded file counts as held at once: a copy is put in the download folder and
        // recorded under the new id, with no download.
        QCOMPARE(operation->localPath(), folder() + QStringLiteral("/slides.txt"));
        QCOMPARE(CabinetPaths::recordedPath(901), operation->localPath());
        QVERIFY(QFile::exists(operation->localPath()));
        QVERIFY(f.engine->calls.join('\n').contains(QStringLiteral("CallClientFunction(ClientFunc_FileChange,0,")));
        // The 5000 bytes uploaded are taken off the 100000 that were left, without asking the
        // server again.
        QCOMPARE(storage.last().at(1).toLongLong(), qlonglong(95000));
        // The announcement coming back to this client keeps one row.
        announce(901, QStringLiteral("slides.txt"), 5000);
        QCOMPARE(cabinet()->fileCount(), 1);
    }

    void failedUploadStays()
    {
        QTemporaryDir source;
        const QString path = source.path() + QStringLiteral("/x.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.close();
        FileDialogs::Answers answers;
        answers.openMany = [&](const QString&, const QString&, bool) { return QStringList{path}; };
        FileDialogs::setAnswers(answers);
        cabinet()->onClickUploadBtn(true);
        const int request = board->nextRequest;
        // Reports the failure with a negative code, as the whiteboard's upload would through the
        // window.
        emit f.window->sig_uploadFailed(request, -5);
        // The row stays so that the user sees what happened, with the text in place of the bar,
        // but the upload no longer counts as pending.
        QCOMPARE(cabinet()->fileCount(), 1);
        QCOMPARE(cabinet()->progressAt(0)->text(), QStringLiteral("upload fail"));
        QVERIFY(!cabinet()->progressAt(0)->isTextHidden());
        QVERIFY(cabinet()->pendingUploads().isEmpty());
    }

    void barFill_data()
    {
        // The track is 60 pixels wide, columns 0 to 59. Value 50 fills 30 of them, so the last is
        // 29; value 0 fills none, written as -1 so that no column is at or before it.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("last");
        QTest::newRow("0 fills nothing") << 0 << -1;
        QTest::newRow("50 fills 0 to 29") << 50 << 29;
        QTest::newRow("100 fills the track") << 100 << 59;
    }

    void barFill()
    {
        QFETCH(int, value);
        QFETCH(int, last);
        // The calculation is checked first, then the painted picture, so a failure shows which of
        // the two is wrong.
        QCOMPARE(ProgressBar::filledTo(value), last);
        ProgressBar bar(nullptr);
        bar.resize(100, 27);
        // With the text hidden the bar is drawn, and no letters cover the pixels examined.
        bar.setTextHidden(true);
        bar.setValue(value);
        const QImage picture = bar.grab().toImage();
        // Row 13, the middle of the 27 pixel height, runs through the track.
        const int y = 27 / 2;
        const QColor fill(43, 179, 241);
        // Each result is paired with its column, so a failure names the pixel where the fill ends
        // too early or too late.
        for (int x = 0; x < 60; ++x)
            QCOMPARE(qMakePair(x, picture.pixelColor(x, y) == fill), qMakePair(x, x <= last));
    }
};

TALVO_MEETING_TEST_MAIN(TestFileCabinet)
#include "tst_filecabinet.moc"
