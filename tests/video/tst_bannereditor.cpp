// The caption editor and its dialog: what it shows of a record, the length
// hint, the pickers, and what apply and cancel publish and store.

#include "VideoTestSupport.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>

#include "platform/FontSubstitutes.h"
#include "tlui/tlbutton.h"
#include "tlui/tlcheckbox.h"
#include "video/BannerMgr.h"
#include "video/bannerDialog.h"
#include "video/bannerWidget.h"

// Opens the caption dialog on records in the shared BannerMgr and works its editor through the
// accessors, slots and signals, without mouse or keyboard. Replaceable pickers stand in for the
// colour and font dialogs, which would otherwise wait for a user. Results are read from the
// editor's own record, the manager's record, the stored setting and the engine's call list.
class TestBannerEditor : public CaptionTestBase
{
    Q_OBJECT

private slots:
    void init()
    {
        resetWithUsers("<b>Bob</b>");
        // Calls recorded while the users were set up are dropped, so later checks count only what
        // the editor causes. init runs before every test and every data row.
        engine().calls.clear();
        // The pickers are static and outlive a test, so those of the previous test are taken out
        // here.
        bannerWidget::setPickers(nullptr, nullptr);
    }

    void openingShowsTheRecordOfTheIndex()
    {
        // This holds only while nothing earlier has made a record for index 50, which is why the
        // tests spread over different indices.
        QVERIFY(!m_mgr->hasBannerInfo(50));
        QPointer<bannerDialog> dialog = new bannerDialog(7u, 50, nullptr);
        // Never applied here: a default record is kept for the index.
        QVERIFY(m_mgr->hasBannerInfo(50));
        bannerWidget* editor = dialog->editor();
        QCOMPARE(editor->userId(), 7u);
        QCOMPARE(editor->alignGroup()->checkedId(), 0);
        QVERIFY(editor->bannerTransparentBox()->isChecked());
        // Shown at half the stored size.
        QCOMPARE(editor->bannerEdit()->currentFont().pointSize(), 18);
        QCOMPARE(editor->scrollEdit()->currentFont().pointSize(), 14);
        QVERIFY(dialog->testAttribute(Qt::WA_ShowModal));
        delete dialog;
    }

    void textsAreShownAsTheyAre()
    {
        BannerInfo info;
        info.setDefaults();
        // If the editor read this as rich text, the tags would vanish and the entity would turn
        // into a plain ampersand. Getting the same characters back proves that it is treated as
        // plain text.
        info.bannerText = QStringLiteral("<b>bold?</b> &amp;");
        info.align = 2;
        m_mgr->setBannerInfo(51, info);
        bannerDialog dialog(51, nullptr);
        QCOMPARE(dialog.editor()->bannerEdit()->toPlainText(), info.bannerText);
        QCOMPARE(dialog.editor()->alignGroup()->checkedId(), 2);
        // The dialog was opened without a user, and the editor then belongs to the local one, 5.
        QCOMPARE(dialog.editor()->userId(), 5u);
    }

    void alignmentWithoutAButtonChecksNone()
    {
        BannerInfo info;
        info.setDefaults();
        // No button has this id, so QButtonGroup reports -1 for none checked. The record must
        // still hold 9 afterwards: opening the dialog does not normalise a value it cannot show.
        info.align = 9;
        m_mgr->setBannerInfo(52, info);
        bannerDialog dialog(52, nullptr);
        QCOMPARE(dialog.editor()->alignGroup()->checkedId(), -1);
        QCOMPARE(dialog.editor()->info().align, 9);
    }

    void lengthHint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        // Each letter counts one and the Chinese character two: 1 + 1 + 2 = 4.
        QTest::newRow("two letters and a Chinese character") << QStringLiteral("ab中") << 4;
        QTest::newRow("blanks only") << QStringLiteral("   ") << 0;
        // Blanks at the ends are dropped but the inner one counts, which leaves "a b" with 3.
        QTest::newRow("trimmed") << QStringLiteral("  a b  ") << 3;
        // This row and the next pin the border: code 128 is the last to count one, and 129 already
        // counts two.
        QTest::newRow("128 counts one") << QString(QChar(128)) << 1;
        QTest::newRow("129 counts two") << QString(QChar(129)) << 2;
    }

    void lengthHint()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(bannerWidget::textLength(text), length);
        bannerDialog dialog(53, nullptr);
        QVERIFY(dialog.editor()->hintLabel()->text().isEmpty() || dialog.editor()->bannerEdit()->toPlainText().isEmpty());
        // QTextEdit signals a text change for text set by the program too, so the hint has to
        // follow without any typing. It must show the same number as textLength.
        dialog.editor()->bannerEdit()->setPlainText(text);
        QVERIFY(dialog.editor()->hintLabel()->text().contains(QString::number(length)));
    }

    void cancelledPickersChangeNothing()
    {
        // An invalid colour is what a cancelled Qt colour dialog returns, while a font picker
        // reports cancelling through ok. Its returned font must then be ignored.
        bannerWidget::setPickers([] { return QColor(); },
                                 [](const QFont& initial, bool* ok, QWidget*) {
                                     *ok = false;
                                     return initial;
                                 });
        bannerDialog dialog(54, nullptr);
        bannerWidget* editor = dialog.editor();
        // A copy taken before the clicks, so that the comparison covers every field the record's
        // equality looks at.
        const BannerInfo before = editor->info();
        editor->bannerColorClicked();
        editor->bannerColorBakClicked();
        editor->scrollColorClicked();
        editor->scrollFontClicked();
        editor->bannerFontClicked();
        QVERIFY(editor->info() == before);
        QCOMPARE(editor->bannerEdit()->currentFont().pointSize(), 18);
    }

    void chosenColourAndFontAreKept()
    {
        QFont chosen(QStringLiteral("Serif"));
        chosen.setPointSize(48);
        QFont offered;
        // The font picker refers to local variables, so it may be called only while this function
        // runs. init removes it before the next test.
        bannerWidget::setPickers([] { return QColor(1, 2, 3); },
                                 [&](const QFont& initial, bool* ok, QWidget*) {
                                     offered = initial;
                                     *ok = true;
                                     return chosen;
                                 });
        bannerDialog dialog(55, nullptr);
        bannerWidget* editor = dialog.editor();
        editor->bannerColorClicked();
        editor->scrollColorBakClicked();
        editor->bannerFontClicked();
        QCOMPARE(offered.pointSize(), 36); // the picker sees the stored size
        QCOMPARE(editor->info().bannerColor, QColor(1, 2, 3));
        QCOMPARE(editor->info().scrollBkColor, QColor(1, 2, 3));
        QCOMPARE(editor->info().bannerFont.pointSize(), 48);
        // The chosen 48 points are kept in the record, while the edit field shows half of that,
        // 24.
        QCOMPARE(editor->bannerEdit()->currentFont().pointSize(), 24);
        // Emitting the signal leaves the box itself checked, so only the record is examined for
        // the new value.
        emit editor->bannerTransparentBox()->toggled(false);
        QVERIFY(!editor->info().bannerTransparent);
    }

    // The stored family is a Windows one that this system lacks: the font
    // dialog is offered an installed regular CJK sans face, and preselects
    // it as it is, not some other face in bold italic.
    void fontDialogStartsOnAnInstalledFace_data()
    {
        QTest::addColumn<bool>("chineseSubstitutes");
        QTest::newRow("English interface") << false;
        QTest::newRow("Chinese interface: the family has substitutes") << true;
    }

    void fontDialogStartsOnAnInstalledFace()
    {
        QFETCH(bool, chineseSubstitutes);
        const QString family = QString::fromUtf8("微软雅黑");
        if (chineseSubstitutes)
            installChineseFontSubstitutes(family, false);
        // Font substitutions apply to the whole application. The guard removes them on every way
        // out, including a failed check, so that the next row starts without them.
        const auto restore = qScopeGuard([&family] { QFont::removeSubstitutions(family); });
        QFont offered;
        bannerWidget::setPickers(nullptr, [&](const QFont& initial, bool* ok, QWidget*) {
            // Remembers what the dialog would have been given and then cancels, so that the record
            // can be compared unchanged below.
            offered = initial;
            *ok = false;
            return initial;
        });
        bannerDialog dialog(56, nullptr);
        const BannerInfo before = dialog.editor()->info();
        dialog.editor()->bannerFontClicked();
        // The family offered must itself be in the installed list; a name that merely resolves to
        // some other font when drawn is not enough. The next check also demands that it supports
        // Simplified Chinese.
        QVERIFY2(QFontDatabase().families().contains(offered.family()), qPrintable(offered.family()));
        QVERIFY2(QFontDatabase().families(QFontDatabase::SimplifiedChinese).contains(offered.family()),
                 qPrintable(offered.family()));
        QVERIFY(dialog.editor()->info() == before); // the record keeps its family

        // A real font dialog, never shown, is built from the offered font to see which face it
        // would preselect.
        QFontDialog fontDialog(offered);
        const QFont preselected = fontDialog.currentFont();
        QCOMPARE(preselected.family(), offered.family());
        QVERIFY2(!preselected.bold() && !preselected.italic(), qPrintable(preselected.toString()));
    }

    void applyPublishesToTheOwnerAndStores()
    {
        takeTheChair(); // the editor of another user's caption is the chairman's
        QPointer<bannerDialog> dialog = new bannerDialog(7u, 1, nullptr);
        dialog->show();
        bannerWidget* editor = dialog->editor();
        editor->bannerEdit()->setPlainText(QStringLiteral("Bob's title"));
        editor->scrollEdit()->setPlainText(QStringLiteral("ticker"));
        // Taken after typing but before applying, so the later comparison shows that the click
        // itself leaves the manager's record alone.
        const BannerInfo kept = m_mgr->getBannerInfo(1);
        emit editor->sureButton()->clicked(false);

        const QStringList published = callsOf(engine(), QStringLiteral("PubMsg"));
        QCOMPARE(published.size(), 1);
        // Bob's engine id 7 appears twice in the message, whereas the setting is stored under his
        // web id and the caption index, "123_1".
        QVERIFY(published[0].startsWith(QLatin1String("PubMsg(AddBanner,7,7,AddBanner,,")));
        const QString stored = setting(QStringLiteral("banner"), QStringLiteral("123_1")).toString();
        // The message ends with exactly the stored text, so what is published and what is kept
        // cannot drift apart.
        QVERIFY(published[0].endsWith(stored + QLatin1Char(')')));
        QVERIFY(stored.contains(QLatin1String("\"text\":\"Bob's title\"")));
        QVERIFY(stored.contains(QLatin1String("\"index\":1")));
        // Applied only by the owner when the message reaches it.
        QVERIFY(m_mgr->getBannerInfo(1) == kept);
        QVERIFY(callsOf(engine(), QStringLiteral("SetUserBanner")).isEmpty());
        // The dialog deletes itself, possibly only once events are processed, so the guarded
        // pointer is polled until it becomes null.
        QTRY_VERIFY(dialog.isNull());
    }

    void cancelAndCloseSendNothing_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("cancel") << false;
        QTest::newRow("title bar close") << true;
    }

    void cancelAndCloseSendNothing()
    {
        QFETCH(bool, closeButton);
        QPointer<bannerDialog> dialog = new bannerDialog(7u, 1, nullptr);
        dialog->show();
        dialog->editor()->bannerEdit()->setPlainText(QStringLiteral("never sent"));
        if (closeButton)
            emit dialog->close(true);
        else
            emit dialog->editor()->cancelButton()->clicked(false);
        QTRY_VERIFY(dialog.isNull());
        // Checked after the dialog is gone, so a message sent while closing would be caught as
        // well.
        QVERIFY(callsOf(engine(), QStringLiteral("PubMsg")).isEmpty());
    }
};

TALVO_MEETING_TEST_MAIN(TestBannerEditor)
#include "tst_bannereditor.moc"
