// The side panel's document list: rows and rights, opening and the keys,
// deleting with the current row moving on, dropped files for upload,
// upload progress, results and failures, and names from other attendees
// shown as plain text.

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "CollabFixture.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "ServerConfig.h"
#include "collab/DocListWidget.h"
#include "collab/audioDialog.h"
#include "collab/audioplayer.h"
#include "collab/DocumentRules.h"
#include "collab/docListItem.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "tlui/tlbutton.h"
#include "tlui/tllistwidget.h"

namespace {

// The id goes into the address before the name does: document(11, "plan.pdf") gets
// /documents/1001/11/plan.pdf. Tests that look at pages pass their own count, the others take 3.
MeetingFile document(int id, const QString& name, int pages = 3)
{
    MeetingFile file(id);
    file.pagecount = pages;
    file.filename = name;
    file.url = QStringLiteral("/documents/1001/%1/%2").arg(id).arg(name);
    file.size = 1000;
    return file;
}

// Names come in display order with the board's row included, so a comparison checks the order as
// well. Each item has to be a docListItem, since the cast result is used directly.
QStringList rowNames(DocListWidget* docs)
{
    QStringList names;
    for (int i = 0; i < docs->list()->count(); ++i)
        names << qobject_cast<docListItem*>(docs->list()->item(i))->text();
    return names;
}

// Delivers one copy drop synchronously, so the mime data and the event can live on the stack. The
// cast to QObject is needed because event() is protected in QWidget but public in QObject.
void drop(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the widget: the application routes drops only during a
    // drag of its own.
    static_cast<QObject*>(target)->event(&event);
}

// Resizing sets the length without writing the content, which keeps the 200 MiB cases quick. The
// folder must exist already; the file is closed when it goes out of scope, before the caller uses
// the path.
QString sparseFile(const QString& folder, const QString& name, qint64 size)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
    return path;
}

} // namespace

// Feeds the list through the meeting window's signals, as remote documents, page changes and
// upload reports, and reads the outcome from the rows and from signal spies. Row 0 is the
// whiteboard, positive ids are shared documents, and negative ids are placeholders for uploads
// still running.
class TestDocList : public QObject
{
    Q_OBJECT

private:
    CollabFixture f;
    // One folder lasts for the whole run and is removed with the test object, so files from
    // earlier data rows are still there in later ones.
    QTemporaryDir files;

    // Looked up on each call, so no pointer to the list is held across a fixture reset.
    DocListWidget* docs() const { return f.window->getMenuArea()->getDocListWidget(); }
    // The control right is set before the documents arrive, so their rows are created with it
    // already in force. Afterwards the list has four rows: the board, 11, 12 and 13.
    void join(int role = 0, int control = 0)
    {
        f.join(role);
        if (control)
            f.setProperty(1, "m_ControlStatus", control);
        emit f.window->sig_OnRemoteDocsChange(false, document(11, "plan.pdf"));
        emit f.window->sig_OnRemoteDocsChange(false, document(12, "photo.png", 1));
        emit f.window->sig_OnRemoteDocsChange(false, document(13, "notes.docx", 2));
    }

private slots:
    // Only resets; each test joins by itself because the role and the control right differ.
    void init() { f.reset(); }

    // The results fit a suffix taken after the last dot of the whole path, or the whole path when
    // it has no dot. So "pdf" passes but "/tmp/x/pdf" does not, and "/tmp/a.b/report" yields
    // "b/report". Case counts for documents but not for audio.
    void documentTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("audio");
        QTest::newRow("pdf") << "/tmp/a.pdf" << true << false;
        QTest::newRow("upper case") << "/tmp/x.PDF" << false << false;
        QTest::newRow("named pdf, no dot anywhere") << "pdf" << true << false;
        QTest::newRow("named pdf in a folder") << "/tmp/x/pdf" << false << false;
        QTest::newRow("dot in a folder") << "/tmp/a.b/report" << false << false;
        QTest::newRow("office") << "/tmp/a.pptx" << true << false;
        QTest::newRow("audio, any case") << "/tmp/SONG.MP3" << false << true;
        QTest::newRow("video") << "/tmp/clip.mp4" << true << false;
    }

    void documentTypes()
    {
        QFETCH(QString, path);
        QFETCH(bool, supported);
        QFETCH(bool, audio);
        QCOMPARE(DocumentRules::isSupportedDocument(path), supported);
        QCOMPARE(DocumentRules::isAudioFile(path), audio);
    }

    // A chairman may delete whatever the control value is. An attendee may only with the value 1;
    // 2, still asking, gives nothing yet.
    void rowsAndRights_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("right");
        QTest::newRow("attendee") << 0 << 0 << false;
        QTest::newRow("chairman") << 1 << 0 << true;
        QTest::newRow("control right") << 0 << 1 << true;
        QTest::newRow("asking for it") << 0 << 2 << false;
    }

    void rowsAndRights()
    {
        QFETCH(int, role);
        QFETCH(int, control);
        QFETCH(bool, right);
        join(role, control);
        QCOMPARE(rowNames(docs()), (QStringList{"Whiteboard", "plan.pdf", "photo.png", "notes.docx"}));
        QVERIFY(docs()->item(0)->isCurrent());
        // isVisibleTo tells whether the button would show if its row did, so the window need not
        // be on screen.
        QVERIFY(!docs()->item(0)->deleteButton()->isVisibleTo(docs()->item(0)));
        for (int id : {11, 12, 13}) {
            QCOMPARE(docs()->item(id)->isDeletable(), right);
            QCOMPARE(docs()->item(id)->deleteButton()->isVisibleTo(docs()->item(id)), right);
            QCOMPARE(docs()->item(id)->toolTip(), docs()->item(id)->fileName());
        }
        // The same document again only updates its row.
        MeetingFile renamed = document(12, "photo-2.png", 1);
        emit f.window->sig_OnRemoteDocsChange(false, renamed);
        QCOMPARE(docs()->list()->count(), 4);
        QCOMPARE(docs()->item(12)->text(), QStringLiteral("photo-2.png"));
        // A change of the control right reaches every row but the board's.
        emit f.window->sig_OnHostChange(1, right ? 0 : 1);
        // The signal above flips the control value, which turns the right around for attendees: 0
        // and 2 become 1 and gain it, 1 becomes 0 and loses it. A chairman keeps it in either
        // case.
        const bool now = role == 1 || !right;
        QCOMPARE(docs()->item(13)->isDeletable(), now);
        // Names get 20 pixels less when the rows are deletable and so show a delete button.
        QCOMPARE(docs()->list()->itemTextWidth(), now ? 160 : 180);
        QVERIFY(!docs()->item(0)->deleteButton()->isVisibleTo(docs()->item(0)));
        // Another user's change is none of the list's business.
        emit f.window->sig_OnHostChange(7, right ? 1 : 0);
        QCOMPARE(docs()->item(13)->isDeletable(), now);
    }

    // Walks through the list by button and keys. The spy on page changes tells which document was
    // asked for, and the counts tell whether a step did anything at all.
    void openingAndKeys()
    {
        join(1);
        QSignalSpy pages(f.window.data(), &IxoMeeting::sig_OnLocalPageChange);
        QSignalSpy tab(f.window.data(), &IxoMeeting::changeTabName);
        docs()->item(12)->openClicked();
        QCOMPARE(pages.size(), 1);
        // The values are the document id, the page and a flag; a document not opened before starts
        // at page 1.
        QCOMPARE(pages[0], (QVariantList{12, 1, 1}));
        QCOMPARE(tab.size(), 1); // the list follows the page change the data area shows
        QCOMPARE(tab[0].at(0).toString(), QStringLiteral("photo.png"));
        QVERIFY(docs()->item(12)->isCurrent());
        QVERIFY(!docs()->item(0)->isCurrent());
        docs()->item(12)->openClicked(); // already current
        QCOMPARE(pages.size(), 1);
        QTest::keyClick(docs(), Qt::Key_Down);
        QCOMPARE(pages.last(), (QVariantList{13, 1, 1}));
        // Page Up moves one row up, just as the Up key does, so 13 goes back to 12.
        QTest::keyClick(docs(), Qt::Key_PageUp);
        QCOMPARE(pages.last(), (QVariantList{12, 1, 1}));
        // Two steps from 12: first to 11, then to the board with id 0.
        QTest::keyClick(docs(), Qt::Key_Up);
        QTest::keyClick(docs(), Qt::Key_Up);
        QCOMPARE(pages.last(), (QVariantList{0, 1, 1}));
        // The count is compared because a repeated change to the board would leave the last entry
        // looking the same.
        const int before = pages.size();
        QTest::keyClick(docs(), Qt::Key_Up); // nothing above the board
        QTest::keyClick(docs(), Qt::Key_Left);
        QCOMPARE(pages.size(), before);
        // A remote page change of the current document keeps its page.
        emit f.window->sig_OnRemotePageChange(11, 3, 0);
        QCOMPARE(docs()->item(11)->currentPage(), 3);
        // Going to 12 first is necessary: opening a row that is already current emits nothing. On
        // the return to 11 the page set remotely, 3, is used instead of 1.
        docs()->item(12)->openClicked();
        docs()->item(11)->openClicked();
        QCOMPARE(pages.last(), (QVariantList{11, 3, 1}));
    }

    // What the user clicks is the open button drawn on the row: one click
    // there plays an audio document, as a double click on the row does.
    void openButtonPlaysAudioOnOneClick()
    {
        join(1);
        emit f.window->sig_OnRemoteDocsChange(false, document(14, "song.mp3", 1));
        // Points at a port on the local machine, so playing does not reach out to a real server.
        setDocConvertServerAddr(QStringLiteral("http://127.0.0.1:1"));
        f.window->resize(1280, 800);
        f.window->show();
        f.window->getMenuArea()->tabWidget()->setCurrentWidget(docs());
        docListItem* row = docs()->item(14);
        // The click needs real geometry. The window has to be exposed and the row laid out with a
        // width, or the button's centre would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.data()));
        QTRY_VERIFY(row->isVisible() && row->width() > 0);
        const QPoint spot = row->openButton()->geometry().center();
        // childAt returns the topmost child at that spot. If another widget covered the button the
        // comparison would fail, which a click sent straight to the button would not notice.
        QWidget* hit = row->childAt(spot);
        QCOMPARE(hit, static_cast<QWidget*>(row->openButton()));
        // mouseClick expects coordinates of the widget it hits, so the spot is converted from the
        // row's.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(row, spot));
        QCOMPARE(audioDialog::instance()->player()->currentName(), QStringLiteral("song.mp3"));
        // The audio dialog is one shared instance. It is closed here so that the song does not
        // remain current for later tests, one of which expects an empty name.
        audioDialog::instance()->closeClicked();
    }

    void layoutModeBlocksAttendees_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("opens");
        QTest::newRow("attendee") << 0 << false;
        QTest::newRow("chairman") << 1 << true;
    }

    // Tries both ways to open, the double click for a document and the open button for audio. With
    // the mode on, an attendee gets neither and a chairman gets both.
    void layoutModeBlocksAttendees()
    {
        QFETCH(int, role);
        QFETCH(bool, opens);
        join(role);
        TLVariant body;
        body["mode"] = 2;
        f.publish("LayoutMode", 0, body);
        // Confirms that the published mode has reached the session; without it an attendee's click
        // would be tested against the ordinary rules.
        QVERIFY(f.session()->HasLayoutMode());
        QSignalSpy pages(f.window.data(), &IxoMeeting::sig_OnLocalPageChange);
        docs()->itemDoubleClicked(docs()->item(11));
        QCOMPARE(pages.size(), opens ? 1 : 0);
        // Audio documents are held back the same way.
        emit f.window->sig_OnRemoteDocsChange(false, document(14, "song.mp3", 1));
        setDocConvertServerAddr(QStringLiteral("http://127.0.0.1:1"));
        const int before = f.calls(QStringLiteral("StopMediaShare")).size();
        docs()->item(14)->openClicked();
        // The player has a current name only if the song was started, so for an attendee it has to
        // be empty.
        QCOMPARE(audioDialog::instance()->player()->currentName().isEmpty(), !opens);
        audioDialog::instance()->closeClicked();
        QVERIFY(f.calls(QStringLiteral("StopMediaShare")).size() >= before);
    }

    // The list order is board, 11, 12, 13. Deleting 12 therefore moves on to 13, and deleting 13,
    // with nothing after it, falls back to 12.
    void deleteMovesTheCurrentRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("nextFile"); // -1: no page change
        QTest::newRow("current in the middle: the one after") << 12 << 12 << 13;
        QTest::newRow("current and last: the one before") << 13 << 13 << 12;
        QTest::newRow("not current") << 11 << 13 << -1;
        QTest::newRow("upload placeholder, current or not") << -10042 << -10042 << -1;
    }

    void deleteMovesTheCurrentRow()
    {
        QFETCH(int, current);
        QFETCH(int, deleted);
        QFETCH(int, nextFile);
        join(1);
        // The placeholder is added only for its own case. In the others an extra last row would
        // change which document comes after 13.
        if (deleted < 0)
            emit f.window->sig_OnRemoteDocsChange(false, document(deleted, "up.pdf", 1));
        // The row is made current by a remote change before the spy exists, so the spy counts only
        // what the deletion causes.
        emit f.window->sig_OnRemotePageChange(current, 1, 0);
        QSignalSpy pages(f.window.data(), &IxoMeeting::sig_OnLocalPageChange);
        QString question;
        // Arranged beforehand because the question is asked and answered while deleteClicked runs.
        MeetingFixture::answerNextQuestion(true, &question);
        docs()->item(deleted)->deleteClicked();
        // Waits, since the row may go only after the call has returned to the event loop.
        QTRY_VERIFY(!docs()->item(deleted));
        const QMap<int, QString> names{{12, "photo.png"}, {13, "notes.docx"}, {-10042, "up.pdf"}};
        QCOMPARE(question, QStringLiteral("Delete the document %1?").arg(names.value(deleted)));
        if (nextFile < 0) {
            QCOMPARE(pages.size(), 0);
        } else {
            QCOMPARE(pages.size(), 1);
            QCOMPARE(pages[0].at(0).toInt(), nextFile);
        }
    }

    // Refusing has to leave the row in place. The question is read right after the click, without
    // waiting, as it is answered within that call.
    void deleteCanBeCancelled()
    {
        join(1);
        QString question;
        MeetingFixture::answerNextQuestion(false, &question);
        docs()->item(11)->deleteClicked();
        QCOMPARE(question, QStringLiteral("Delete the document plan.pdf?"));
        QVERIFY(docs()->item(11));
    }

    // A document name is chosen by another attendee, so tags in it must appear as characters
    // wherever the list shows it: in the row, the tooltip and the question. The row keeps the raw
    // name; the other places may add invisible joiners, which the comparison removes.
    void othersNamesArePlainText()
    {
        join(1);
        const QString name = QStringLiteral("<img src=x><b>big</b>.pdf");
        emit f.window->sig_OnRemoteDocsChange(false, document(20, name));
        docListItem* row = docs()->item(20);
        QCOMPARE(row->text(), name);
        // Shown as plain text: exactly the name's characters, nothing read as
        // markup (the joiners it gets are invisible).
        auto plainAs = [](QString shown, QString text) {
            // The question box may break long lines with blanks of its own.
            return !Qt::mightBeRichText(shown)
                   && shown.remove(QChar(0x2060)).remove(QLatin1Char(' ')) == text.remove(QLatin1Char(' '));
        };
        QVERIFY(plainAs(row->toolTip(), name));
        QString question;
        MeetingFixture::answerNextQuestion(false, &question);
        row->deleteClicked();
        QVERIFY(plainAs(question, QStringLiteral("Delete the document %1?").arg(name)));
        // Entities need the same care as tags: read as rich text, this name would turn into a bold
        // tag.
        QVERIFY(plainAs(DocumentRules::plainShown(QStringLiteral("&lt;b&gt;.pdf")), QStringLiteral("&lt;b&gt;.pdf")));
        // Ordinary names stay as they are.
        QCOMPARE(DocumentRules::plainShown(QStringLiteral("R&D plan.pdf")), QStringLiteral("R&D plan.pdf"));
    }

    // The limit is 200 x 1024 x 1024 = 209715200 bytes and is inclusive; one byte more brings a
    // tip instead of an upload. Files of a type that is not accepted are passed over without
    // either.
    void droppedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("outcome"); // "upload", "tip", "skip"
        QTest::newRow("200 MiB exactly") << "big.pdf" << qint64(209715200) << "upload";
        QTest::newRow("one byte more") << "bigger.pdf" << qint64(209715201) << "tip";
        QTest::newRow("upper-case suffix") << "x.PDF" << qint64(10) << "skip";
        QTest::newRow("no dot: the whole path") << "pdf" << qint64(10) << "skip";
        QTest::newRow("dot in a folder") << "v1.2/report" << qint64(10) << "skip";
        QTest::newRow("audio") << "song.mp3" << qint64(10) << "skip";
    }

    void droppedFiles()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, outcome);
        join(1);
        // Needed for "v1.2/report", whose folder must exist before the file can be made. For the
        // plain names the path is ".", which is already there.
        QDir(files.path()).mkpath(QFileInfo(name).path());
        const QString path = sparseFile(files.path(), name, size);
        QSignalSpy shared(docs(), &DocListWidget::shareDocument);
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        drop(docs(), {QUrl::fromLocalFile(path)});
        QCOMPARE(shared.size(), outcome == QLatin1String("upload") ? 1 : 0);
        QCOMPARE(tips.size(), outcome == QLatin1String("tip") ? 1 : 0);
        if (!tips.isEmpty())
            QCOMPARE(tips[0].at(0).toString(), LngTexts::sys_tip_filetoobig);
        if (!shared.isEmpty()) {
            // The negative number identifies the upload until it is finished, and it is also the
            // key of the placeholder row.
            const int req = shared[0].at(0).toInt();
            QVERIFY(req < 0);
            QCOMPARE(shared[0].at(1).toString(), QFileInfo(path).fileName());
            // The side panel adds the upload's placeholder row.
            QVERIFY(docs()->item(req));
            QCOMPARE(docs()->item(req)->text(), QFileInfo(path).fileName());
        }
    }

    // An attendee's drop of an acceptable file sends nothing and explains itself in a bubble.
    void dropWithoutTheRight()
    {
        join(0);
        QSignalSpy shared(docs(), &DocListWidget::shareDocument);
        drop(docs(), {QUrl::fromLocalFile(sparseFile(files.path(), "a.pdf", 10))});
        QCOMPARE(shared.size(), 0);
        QVERIFY(BubbleWidget::instance()->isVisible());
        QCOMPARE(BubbleWidget::instance()->label().text(), LngTexts::lng_ixomeeting_docsend_noauthorized);
        // The bubble is a shared instance, so it is hidden again before the next test looks at it.
        BubbleWidget::instance()->hide();
    }

    // Follows one row from placeholder to finished document. Progress is -1 when no upload is
    // running, and a full transfer reaches only 75, so reports are scaled by three quarters.
    void uploadProgressAndResult()
    {
        join(1);
        const int req = -10077;
        emit f.window->sig_OnLocalDocsChange(false, document(req, "deck.pdf", 1));
        docListItem* row = docs()->item(req);
        QCOMPARE(row->progress(), -1);
        emit f.window->sig_uploadProgress(req, 50, 100);
        // 50 of 100 gives 50 x 75 / 100 = 37.5, cut to 37.
        QCOMPARE(row->progress(), 37);
        QVERIFY(!row->openButton()->isVisibleTo(row));
        emit f.window->sig_uploadProgress(req, 100, 100);
        QCOMPARE(row->progress(), 75);
        emit f.window->sig_uploadProgress(req, 10, 0); // nothing to go by
        // A negative amount is ignored like a zero total, so the row stays at 75 and does not jump
        // back.
        emit f.window->sig_uploadProgress(req, -5, 100);
        QCOMPARE(row->progress(), 75);
        emit f.window->sig_uploadProgress(-1, 10, 100); // no such row
        // The result struct takes plain character pointers, so these arrays have to stay alive
        // while the signal is handled.
        const QByteArray name = "deck.pdf";
        const QByteArray url = "/documents/1001/30/deck.pdf";
        emit f.window->sig_uploadComplete(req, 0, wb_file{30, 4, name.constData(), url.constData(), "", "Ann",
                                                          4000, 1});
        QVERIFY(!docs()->item(req));
        // The same row object changes its key from the request number to the document id 30; it is
        // not removed and added again, so pointers to it remain valid.
        QCOMPARE(docs()->item(30), row);
        QCOMPARE(row->progress(), -1);
        QCOMPARE(row->pageCount(), 4);
        QCOMPARE(row->url(), QString::fromLatin1(url));
        QVERIFY(row->openButton()->isVisibleTo(row));
        QVERIFY(row->isDeletable());
        // A finished whiteboard document unchecks every row until the next page.
        QVERIFY(!docs()->item(0)->isCurrent());
    }

    // The row first shows the failure and then removes itself. It must still be there after 2.5
    // seconds and be gone within two more, which leaves room around the three seconds on a slow
    // machine.
    void failedUploadLeavesAfterThreeSeconds()
    {
        join(1);
        const int req = -10078;
        emit f.window->sig_OnLocalDocsChange(false, document(req, "deck.pdf", 1));
        emit f.window->sig_uploadFailed(req, -1);
        QCOMPARE(docs()->item(req)->text(), QStringLiteral("(Upload failed)deck.pdf"));
        QTest::qWait(2500);
        QVERIFY(docs()->item(req));
        QTRY_VERIFY_WITH_TIMEOUT(!docs()->item(req), 2000);
        QCOMPARE(docs()->list()->count(), 4);
    }

    // A page change can arrive before its document. The list then keeps the board current and
    // remembers document and page, and applies both once the row is added.
    void pageBeforeItsRow()
    {
        join(1);
        emit f.window->sig_OnRemotePageChange(40, 5, 0);
        QVERIFY(docs()->item(0)->isCurrent());
        emit f.window->sig_OnRemoteDocsChange(false, document(40, "late.pdf", 9));
        QVERIFY(docs()->item(40)->isCurrent());
        QCOMPARE(docs()->item(40)->currentPage(), 5);
        QVERIFY(!docs()->item(0)->isCurrent());
    }

    void withoutDocumentSharingNothingIsChecked()
    {
        f.open();
        // Builds 32 ones with the character at index 2 set to 0, so "1101" and so on. The string
        // is handed over on connecting, which is why this test opens and connects itself and does
        // not use join().
        f.connect(1, 1, QString(32, QLatin1Char('1')).replace(2, 1, QLatin1Char('0')));
        f.completePresence();
        QVERIFY(!isFeatureSwitch02());
        QSignalSpy tab(f.window.data(), &IxoMeeting::changeTabName);
        emit f.window->sig_OnRemoteDocsChange(false, document(11, "plan.pdf"));
        // With the switch off, a page change neither marks the row nor renames the tab, although
        // the row itself is listed.
        emit f.window->sig_OnRemotePageChange(11, 2, 0);
        QVERIFY(!docs()->item(11)->isCurrent());
        QCOMPARE(tab.size(), 0);
    }

    // Clearing removes the documents but not the board. The current id returns to 0, the board's
    // own id, yet the board's row is not marked until a page change does so.
    void clearLeavesTheBoardAlone()
    {
        join(1);
        emit f.window->sig_OnRemotePageChange(12, 1, 0);
        docs()->clearDocListWidget();
        QCOMPARE(rowNames(docs()), QStringList{"Whiteboard"});
        QCOMPARE(docs()->currentFileId(), 0);
        QVERIFY(!docs()->item(0)->isCurrent());
    }

    void storageAnswerIsKept()
    {
        join(0);
        // The first value is the result code: with 1 the sizes are ignored and the capacity stays
        // 0; with 0 they are taken over.
        emit f.window->sig_getStorageSizeResult(1, 5, 10);
        QCOMPARE(docs()->residualCapacity(), 0);
        emit f.window->sig_getStorageSizeResult(0, 5, 10);
        QCOMPARE(docs()->residualCapacity(), 5);
    }
};

// Runs the class through the shared collaboration runner and passes its result on as the exit
// code.
int main(int argc, char** argv)
{
    return runCollabTest<TestDocList>(argc, argv);
}

#include "tst_doclist.moc"
