// Picture scaling, the video tiling rule and the file dialogs.

#include "ScaleFactor.h"
#include "gui/UiUtilities.h"
#include "tlui/themetables.h"
#include "tlui/tlbutton.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

QPixmap solid(int w, int h)
{
    // QPixmap content is undefined until filled. The callers compare only sizes, so the colour has
    // no bearing on a result.
    QPixmap p(w, h);
    p.fill(Qt::red);
    return p;
}

// Runs act on the file dialog once it is the active modal window.
void whenDialogOpens(const std::function<void(QFileDialog*)>& act)
{
    // Polling is needed because the dialog functions under test block in an event loop of their
    // own. The caller therefore arms this first, and the timer fires inside that nested loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before act runs, because act may itself let events through and a second timeout
        // would then call it again. deleteLater() is used since deleting the timer here would
        // destroy this lambda, and the captured act, while it is still running.
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}

QWidget* directChild(QFileDialog* dialog, const char* name)
{
    // Only direct children count, so a widget of the same name deeper inside the dialog is not
    // picked up.
    return dialog->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestUiUtilities : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Qt Test calls this after each test function and data row. Both values are global to the
        // process and would otherwise change the sizes and pictures that the next test sees.
        scaleFactor = 1.0;
        ThemeTables::instance().clear();
    }

    void videoGrid_data()
    {
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<unsigned>("count");
        QTest::addColumn<unsigned>("aspectWidth");
        QTest::addColumn<unsigned>("aspectHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<float>("tileWidth");
        QTest::addColumn<float>("tileHeight");

        // Two columns give 800 / 2 = 400 per tile, and 400 * 3 / 4 = 300 is exactly half of the
        // height, so the four tiles fill the area.
        QTest::newRow("4 in 800x600") << 800.f << 600.f << 4u << 4u << 3u << 2 << 2 << 400.f << 300.f;
        QTest::newRow("2 side by side") << 1600.f << 600.f << 2u << 4u << 3u << 1 << 2 << 800.f << 600.f;
        QTest::newRow("none") << 800.f << 600.f << 0u << 4u << 3u << 0 << 0 << 0.f << 0.f;
        QTest::newRow("one fills the area") << 1280.f << 720.f << 1u << 16u << 9u << 1 << 1 << 1280.f << 720.f;
        // 3 rows x 2 and 2 rows x 3 give the same area: the rows candidate
        // of the smaller count is tried first and kept.
        QTest::newRow("5 wide tiles, tie") << 1280.f << 720.f << 5u << 16u << 9u << 3 << 2 << 1280.f / 3 << 240.f;
        // One column uses the full 600 width. Each tile is then 600 * 3 / 4 = 450 high, and three
        // of them take 1350 of the 1600 available.
        QTest::newRow("portrait area") << 600.f << 1600.f << 3u << 4u << 3u << 3 << 1 << 600.f << 450.f;
        // A size or aspect of zero allows no tile, so the expected layout is zero throughout, the
        // same as for no tiles at all.
        QTest::newRow("zero area") << 0.f << 0.f << 3u << 4u << 3u << 0 << 0 << 0.f << 0.f;
        QTest::newRow("zero aspect") << 800.f << 600.f << 3u << 0u << 0u << 0 << 0 << 0.f << 0.f;
    }

    void videoGrid()
    {
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(unsigned, count);
        QFETCH(unsigned, aspectWidth);
        QFETCH(unsigned, aspectHeight);

        const VideoGridLayout grid = Utilities::CalcVideoGrid(width, height, count, aspectWidth, aspectHeight);
        // QTEST reads the named column of the current row, so the type of the result must match
        // the column's type. The float columns are compared with tolerance, which matters for 1280
        // / 3.
        QTEST(grid.rows, "rows");
        QTEST(grid.columns, "columns");
        QTEST(grid.width, "tileWidth");
        QTEST(grid.height, "tileHeight");
    }

    void scaledPictures()
    {
        // The table key has no "#", while the lookup below adds it. At 1.5 the 15 x 10 picture
        // would be 22.5 x 15, and the expected 22 shows that the fraction is dropped.
        ThemeTables::instance().images.insert("wide", solid(15, 10));
        scaleFactor = 1.5;
        const QPixmap p = Utilities::ScaledPixmap("#wide");
        QCOMPARE(p.size(), QSize(22, 15));
        QVERIFY(Utilities::ScaledPixmap("#missing").isNull());

        TLButtonStyle style;
        style.images.normal = solid(16, 16);
        style.images.checkeddisable = solid(20, 10);
        // Each picture is scaled from its own size, 16 to 24 and 20 x 10 to 30 x 15. A state
        // without a picture stays null.
        Utilities::ScaleButtonPixmaps(style);
        QCOMPARE(style.images.normal.size(), QSize(24, 24));
        QCOMPARE(style.images.checkeddisable.size(), QSize(30, 15));
        QVERIFY(style.images.over.isNull());

        TLButton button(nullptr, style);
        // The button was built from the style that is already scaled, so this multiplies once
        // more: 24 * 1.5 = 36. Repeated scaling adds up.
        Utilities::ScaleButton(&button);
        QCOMPARE(button.getButtonStyle().images.normal.size(), QSize(36, 36));
        // A null button has to be accepted; getting past this call is the whole check.
        Utilities::ScaleButton(nullptr);
    }

    void defaultDirsAreTheDrives()
    {
        QStringList drives;
        for (const QFileInfo& d : QDir::drives())
            drives << d.absoluteFilePath();
        QCOMPARE(Utilities::GetDefaultDirs(false), drives);
        // removeAll() does nothing when the entry is absent, so on a system without these drives
        // both lists are expected to be equal.
        drives.removeAll("C:/");
        drives.removeAll("D:/");
        QCOMPARE(Utilities::GetDefaultDirs(true), drives);
    }

    void saveDialogRemembersChosenFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString savedAppDir = appDirPath;
        const QString savedRemembered = rememberedDir;
        // Settings are looked for below this folder, so the test writes its settings.ini into the
        // temporary one. The trailing slash is part of the value.
        appDirPath = tmp.path() + "/";
        QDir(tmp.path()).mkpath("rec");
        QDir(tmp.path()).mkpath("x");
        rememberedDir = tmp.path() + "/rec/";

        QString openedIn;
        whenDialogOpens([&](QFileDialog* dialog) {
            // Read before selectFile() below replaces the selection, since this is the only moment
            // that shows where the dialog started.
            openedIn = dialog->selectedFiles().value(0);
            dialog->selectFile(tmp.path() + "/x/b.mp4");
            // QFileDialog declares accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        const QString chosen = Utilities::GetSaveFileName(nullptr, "Save", "a.mp4", "Video (*.mp4)", false);
        QCOMPARE(openedIn, tmp.path() + "/rec/a.mp4");
        QCOMPARE(chosen, tmp.path() + "/x/b.mp4");
        QCOMPARE(rememberedDir, tmp.path() + "/x/");
        // A separate QSettings object on the same file shows that the folder was written out and
        // not just kept in the variable.
        QCOMPARE(QSettings(tmp.path() + "/settings.ini", QSettings::IniFormat).value("devOption/defaultDir").toString(),
                 tmp.path() + "/x/");

        // A cancelled dialog gives an empty list and must leave the remembered folder as the save
        // dialog set it.
        whenDialogOpens([](QFileDialog* dialog) { dialog->reject(); });
        QVERIFY(Utilities::GetOpenFileNames(nullptr, "Open", "*", false).isEmpty());
        QCOMPARE(rememberedDir, tmp.path() + "/x/");

        // cleanup() does not cover these two globals, so they are put back here.
        appDirPath = savedAppDir;
        rememberedDir = savedRemembered;
    }

    void restrictedDialogOffersOnlyTheDrives()
    {
        const QString savedRemembered = rememberedDir;
        // A failing check inside the lambda returns from the lambda only. This flag, set after the
        // last check, tells the outer function that they all passed.
        bool checked = false;
        whenDialogOpens([&](QFileDialog* dialog) {
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QList<QUrl> drives;
            for (const QString& d : Utilities::GetDefaultDirs(true))
                drives << QUrl::fromLocalFile(d);
            // List comparison covers the order too, so the sidebar must show the drives as
            // GetDefaultDirs() returns them, with nothing added.
            QCOMPARE(dialog->sidebarUrls(), drives);
            QVERIFY(!directChild(dialog, "lookInCombo")->isEnabled());
            QVERIFY(!directChild(dialog, "fileNameEdit")->isEnabled());
            QVERIFY(directChild(dialog, "toParentButton")->isHidden());
            QVERIFY(directChild(dialog, "newFolderButton")->isHidden());
            checked = true;
            dialog->reject();
        });
        QVERIFY(Utilities::GetOpenFileName(nullptr, "Open", "*", true).isEmpty());
        QVERIFY(checked);
        QCOMPARE(rememberedDir, savedRemembered);
    }
};

QTEST_MAIN(TestUiUtilities)
#include "tst_uiutilities.moc"
