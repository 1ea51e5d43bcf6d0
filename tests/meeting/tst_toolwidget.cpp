// The "01" edition's tool bar: the courseware pop-up toggling, the upload
// limits, and the automatic local recording's folder.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FakeWhiteBroad.h"
#include "LaunchParams.h"
#include "MeetingFixture.h"
#include "MeetingInfo.h"
#include "MeetingTestMain.h"
#include "gui/FileDialogs.h"
#include "meeting/CoursewareWidget.h"
#include "meeting/HideActionWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/ToolWidget.h"
#include "network/FileCabinetWidget.h"
#include "tlui/tlbutton.h"

class TestToolWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture f;
    QStringList boardLog;
    FakeWhiteBroad* board = nullptr;

    // Looked up at each use because every test opens the window anew; the result is null when the
    // window has no such child.
    ToolWidget* tools() const { return f.window->findChild<ToolWidget*>(); }

private slots:
    void initTestCase() { FakeWhiteBroad::install(&boardLog, &board); }

    void init()
    {
        f.reset();
        // Set between reset and open, so that the window is opened with the edition already
        // chosen.
        setVersionType01(true);
        f.open();
    }

    // Qt Test runs this after a failed test too, so a failure does not pass the edition or canned
    // dialog answers on to the next test.
    void cleanup()
    {
        setVersionType01(false);
        FileDialogs::resetAnswers();
    }

    void coursewareToggles()
    {
        f.connect(1, 1);
        ToolWidget* bar = tools();
        QVERIFY(bar);
        bar->onShowDocButtonClicked();
        QVERIFY(bar->courseware()->isVisible());
        bar->onShowDocButtonClicked();
        QVERIFY(!bar->courseware()->isVisible());
        // Opens the pop-up a third time; otherwise it would already be hidden and the check after
        // the page change would prove nothing.
        bar->onShowDocButtonClicked();
        emit f.window->sig_OnLocalPageChange(3, 2, 1);
        QVERIFY(!bar->courseware()->isVisible());
    }

    // English captions are whole; the title is not covered by the side-bar
    // toggle, which this edition's layout leaves out.
    void captionsWholeAndTitleClear()
    {
        f.connect(1, 1);
        f.window->show();
        ToolWidget* bar = tools();
        QVERIFY(bar);
        for (TLButton* button : {&bar->coursewareButton(), &bar->uploadButton(), &bar->mediaButton(),
                                 &bar->desktopButton()})
            QVERIFY2(button->width() >= button->widthForWholeText(), qPrintable(button->text()));
        // isHidden reports the widget's own state, so this cannot pass merely because a parent is
        // not on screen.
        QVERIFY(f.window->getHideActionWidget()->isHidden());
        f.window->setHideBarVisible(false);
        QVERIFY(f.window->getHideActionWidget()->isHidden());
    }

    void uploadLimits()
    {
        f.connect(1, 1);
        QTemporaryDir folder;
        QStringList paths;
        // An empty file, one exactly at the limit and one a single byte over it; only the middle
        // one, paths.at(1), may reach the board.
        for (qint64 size : {qint64(0), FileCabinetWidget::kMaxUploadBytes, FileCabinetWidget::kMaxUploadBytes + 1}) {
            const QString path = folder.path() + QStringLiteral("/f%1.pdf").arg(size);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
            paths << path;
        }
        FileDialogs::Answers answers;
        // The lambda refers to the local list, so it may only be called while this test runs;
        // cleanup drops it afterwards.
        answers.openMany = [&paths](const QString&, const QString&, bool) { return paths; };
        FileDialogs::setAnswers(answers);
        QSignalSpy tips(f.window.data(), &IxoMeeting::sig_addSysTipMsg);
        boardLog.clear();
        tools()->onShareDocButtonClicked();
        QStringList uploads;
        for (const QString& line : boardLog)
            if (line.startsWith(QLatin1String("UploadFile")))
                uploads << line;
        QCOMPARE(uploads, QStringList{QStringLiteral("UploadFile(%1,1)").arg(paths.at(1))});
        // Two of the three files are left out, yet exactly one tip is expected.
        QCOMPARE(tips.size(), 1);
    }

    void automaticRecordingFolder_data()
    {
        QTest::addColumn<QString>("meetingId");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("both flags") << "123456" << true << true;
        QTest::newRow("without the flags") << "123456" << false << false;
        // Joined to the recording folder, LocalRecord/1/../../x climbs out of 1 and then out of
        // LocalRecord, ending at x beside it, which the last check of the test looks for.
        QTest::newRow("meeting id names no folder") << "1/../../x" << true << false;
    }

    void automaticRecordingFolder()
    {
        QFETCH(QString, meetingId);
        QFETCH(bool, flags);
        QFETCH(bool, recorded);
        launchParams().meetingid = meetingId;
        launchParams().enablelocalrecord = flags;
        launchParams().isautolocalrecord = flags;
        f.connect(1, 0);
        // Drops what connecting logged, so that only recordings started by the change of chairman
        // are counted.
        f.engine->calls.clear();
        tools()->onChairmanChange(0, 1);
        QStringList starts;
        for (const QString& call : f.engine->calls)
            if (call.startsWith(QLatin1String("StartLocalRecord")))
                starts << call;
        QCOMPARE(starts.size(), recorded ? 1 : 0);
        // In the other rows the list is expected to be empty, and first() must not be called on an
        // empty list.
        if (recorded) {
            QVERIFY(QDir(appDirPath + "LocalRecord/" + meetingId).exists());
            QVERIFY(starts.first().contains(appDirPath + "LocalRecord/" + meetingId + "/"));
            QVERIFY(starts.first().endsWith(QLatin1String(".flv)")));
        }
        QVERIFY(!QDir(appDirPath + QStringLiteral("x")).exists());
    }
};

TALVO_MEETING_TEST_MAIN(TestToolWidget)
#include "tst_toolwidget.moc"
