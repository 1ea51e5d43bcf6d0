// The settings dialog: its tabs by meeting type and multi-stream state, the
// pages' buttons hiding it, and the main window's signals reaching the pages.

#include "VideoTestSupport.h"

#include <QProgressBar>
#include <QSignalSpy>

#include "AppAccessors.h"
#include "LaunchParams.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "tlui/tltabwidget.h"
#include "video/MultiVideoWidget.h"
#include "video/SettingVideoWidget.h"
#include "video/SettingWidget.h"
#include "video/settinglivewidget.h"

// The dialog is built after meeting type and multi-stream state are set, since its tabs are
// checked right after construction. The page buttons and the window's signals are emitted
// directly, which tests the connections without mouse events.
class TestSettingWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture m_fixture;

    // Read in tab order, so a comparison also covers the position of the tabs.
    static QStringList tabTitles(SettingWidget& dialog)
    {
        QStringList titles;
        for (int i = 0; i < dialog.tabWidget()->count(); ++i)
            titles << dialog.tabWidget()->tabText(i);
        return titles;
    }

private slots:
    void init()
    {
        m_fixture.reset();
        // The launch parameters outlive a test, so a type set by tabsByMeeting would otherwise
        // reach the next one. The multi-stream state is not reset here; the tests set it
        // themselves before they build a dialog.
        launchParams().meetingtype = 0;
    }

    // Types 12 and 13 give the combined audio and video page, 11 and 14 give audio alone, and
    // multi-stream adds no tab to them. Type 1 depends on it: three tabs when it is on, with the
    // cameras on a page of their own, and two when it is off.
    void tabsByMeeting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("multiStream");
        QTest::addColumn<QStringList>("titles");
        const QString live = QStringLiteral("直播");
        QTest::newRow("type 12, multi-stream on")
            << 12 << true << QStringList{LngTexts::lng_ixomeeting_audiovideo, live};
        QTest::newRow("type 13") << 13 << false << QStringList{LngTexts::lng_ixomeeting_audiovideo, live};
        QTest::newRow("type 11, multi-stream on") << 11 << true << QStringList{LngTexts::lng_ixomeeting_audio, live};
        QTest::newRow("type 14") << 14 << false << QStringList{LngTexts::lng_ixomeeting_audio, live};
        QTest::newRow("ordinary, multi-stream on")
            << 1 << true << QStringList{LngTexts::lng_ixomeeting_audio, LngTexts::lng_ixomeeting_video, live};
        QTest::newRow("ordinary, multi-stream off") << 1 << false << QStringList{LngTexts::lng_ixomeeting_audiovideo, live};
    }

    void tabsByMeeting()
    {
        QFETCH(int, type);
        QFETCH(bool, multiStream);
        QFETCH(QStringList, titles);
        launchParams().meetingtype = type;
        setMultiStreamEnabled(multiStream);
        SettingWidget dialog;
        QCOMPARE(tabTitles(dialog), titles);
        // indexOf() gives -1 for a page that is not a tab. The multi-camera page may be one only
        // in the case with three titles.
        QCOMPARE(dialog.tabWidget()->indexOf(dialog.multiCameraPage()) >= 0, titles.size() == 3);
        // The live page is the last tab in all cases. The cast is there because QCOMPARE needs
        // both sides to have the same type.
        QCOMPARE(dialog.tabWidget()->widget(titles.size() - 1), static_cast<QWidget*>(dialog.livePage()));
    }

    void everyPageButtonHidesTheDialog_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("apply");
        // Three pages with two buttons each give six rows; the title bar is the seventh, and its
        // empty page name leaves the button pointer null below.
        for (const char* page : {"device", "multi-camera", "live"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 apply").arg(page))) << QString::fromLatin1(page) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 cancel").arg(page))) << QString::fromLatin1(page) << false;
        }
        QTest::newRow("title bar close") << QString() << false;
    }

    void everyPageButtonHidesTheDialog()
    {
        QFETCH(QString, page);
        QFETCH(bool, apply);
        // Switched on so that the multi-camera page is one of the tabs and its buttons belong to
        // the dialog as the user sees it.
        setMultiStreamEnabled(true);
        SettingWidget dialog;
        dialog.show();
        QVERIFY(dialog.isVisible());
        TLButton* button = nullptr;
        if (page == QLatin1String("device"))
            button = apply ? dialog.devicePage()->applyButton() : dialog.devicePage()->cancelButton();
        else if (page == QLatin1String("multi-camera"))
            button = apply ? dialog.multiCameraPage()->applyButton() : dialog.multiCameraPage()->cancelButton();
        else if (page == QLatin1String("live"))
            button = apply ? dialog.livePage()->applyButton() : dialog.livePage()->cancelButton();
        // Emitting the signal works for a page on a tab that is not in front, where a mouse click
        // would not reach the button.
        if (button)
            emit button->clicked(false);
        else
            emit dialog.close(true);
        QVERIFY(!dialog.isVisible());
        // Closing keeps the dialog for the next show.
        dialog.show();
        QVERIFY(dialog.isVisible());
    }

    void mainWindowSignalsReachThePages()
    {
        // Declared before the dialog and therefore destroyed after it, so the devices are still
        // there for as long as the pages exist.
        StandInDevices devices;
        devices.attachTo(*m_fixture.engine);
        setMultiStreamEnabled(true);
        IxoMeeting* window = m_fixture.open();
        SettingWidget dialog(window);
        emit window->sig_OnMicVolumeReport(1234);
        // QProgressBar ignores a value outside its range, so this also shows that the range of the
        // bar includes 1234.
        QCOMPARE(dialog.devicePage()->findChild<QProgressBar*>()->value(), 1234);
        // Drops what building the dialog may have recorded, so the count below belongs to the
        // signal alone.
        devices.log.clear();
        emit window->sig_CheckMeetingComplete();
        // Both pages set the capture formats: the device page leaves the
        // cameras to the multi-camera page, which sets all three.
        QCOMPARE(devices.calls(QStringLiteral("VideoDevice::SetCaptureFormat")).size(), 3);
    }
};

TALVO_MEETING_TEST_MAIN(TestSettingWidget)
#include "tst_settingwidget.moc"
