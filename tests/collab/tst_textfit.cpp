// Texts of the title bar's pop-ups laid out with the machine's real fonts on
// an X server, in English and Chinese, at three scales: the file cabinet's
// storage line is shown whole, and the summary box keeps its captions apart
// from their values and its outline below the buttons. In the side panel the
// chat record button and the hands-up result keep off the panel's edge.

#include <QLabel>
#include <QTest>

#include "CollabFixture.h"
#include "collab/ChatWidget.h"
#include "collab/SummaryWidget.h"
#include "collab/chatMenuBar.h"
#include "collab/moderatorCtlWidget.h"
#include "gui/BubbleWidget.h"
#include "gui/LanguageFile.h"
#include "gui/LngTexts.h"
#include "meeting/TitleWidget.h"
#include "meeting/menuArea.h"
#include "network/FileCabinetWidget.h"
#include "tlui/tlbutton.h"
#include "tlui/tlradiobutton.h"

class TestTextFit : public QObject
{
    Q_OBJECT

    CollabFixture f;

    void openIn(const QString& languageFile, double scale)
    {
        scaleFactor = scale;
        QVERIFY(loadLanguage(languageFile, QStringLiteral(TALVO_TEST_DATA_DIR "/../")));
        f.reset();
        f.join(1);
    }

    // The window shown on the X server.
    void showIn(const QString& languageFile, double scale)
    {
        openIn(languageFile, scale);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
    }

    static void rows()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("scale");
        for (const char* language : {"language_EN.ini", "language_CN.ini"})
            for (double scale : {1.0, 1.25, 1.5})
                QTest::addRow("%s at %.2f", language, scale) << QString::fromLatin1(language) << scale;
    }

private slots:
    void cleanupTestCase()
    {
        scaleFactor = 1.0;
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
    }

    void storageLineIsWhole_data() { rows(); }
    void storageLineIsWhole()
    {
        QFETCH(QString, language);
        QFETCH(double, scale);
        openIn(language, scale);
        FileCabinetWidget* cabinet = f.window->getTitleWidget()->getFileCabinet();
        const qint64 total = 1024LL * 1048576;
        cabinet->OnGetStorageSizeAck(0, total - 241213, total); // 235.55KB used
        cabinet->show();
        QVERIFY(QTest::qWaitForWindowExposed(cabinet));
        QLabel* storage = nullptr;
        for (QLabel* label : cabinet->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String("1024.00MB")))
                storage = label;
        QVERIFY(storage);
        QVERIFY(storage->text().contains(QLatin1String("235.55KB")));
        // The laid-out line, not the string: its width on the screen's fonts.
        QVERIFY2(storage->sizeHint().width() <= storage->width(),
                 qPrintable(QStringLiteral("%1 needs %2 px, has %3").arg(storage->text()).arg(storage->sizeHint().width())
                                .arg(storage->width())));
        cabinet->hide();
    }

    void summaryCaptionsKeepApart_data() { rows(); }
    void summaryCaptionsKeepApart()
    {
        QFETCH(QString, language);
        QFETCH(double, scale);
        openIn(language, scale);
        SummaryWidget* summary = f.window->getTitleWidget()->getSummaryWidget();
        summary->show();
        QVERIFY(QTest::qWaitForWindowExposed(summary));
        const QStringList captions{LngTexts::lng_summary_name, LngTexts::lng_summary_time, LngTexts::lng_summary_sponsor,
                                   LngTexts::lng_summary_doctor, LngTexts::lng_summary_tips};
        QList<QLabel*> labels = summary->findChildren<QLabel*>();
        int checked = 0;
        for (QLabel* caption : labels) {
            if (!captions.contains(caption->text()))
                continue;
            // The nearest widget to its right on the same row is its value.
            int valueLeft = summary->width();
            for (QWidget* other : summary->findChildren<QWidget*>()) {
                if (other != caption && other->parentWidget() == summary && other->isVisible()
                    && other->y() == caption->y() && other->x() > caption->x())
                    valueLeft = std::min(valueLeft, other->x());
            }
            const int textRight = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
            QVERIFY2(valueLeft - textRight >= scaledPixels(8),
                     qPrintable(QStringLiteral("\"%1\" ends %2 px before its value").arg(caption->text())
                                    .arg(valueLeft - textRight)));
            ++checked;
        }
        QCOMPARE(checked, captions.size());

        // The box's outline runs below the buttons, in the window's pixels.
        const QImage picture = summary->grab().toImage();
        const int edge = summary->height() - 1;
        int outline = 0;
        for (int x = summary->width() / 4; x < summary->width() * 3 / 4; ++x)
            outline += picture.pixelColor(x, edge) != QColor(Qt::white) ? 1 : 0;
        QVERIFY2(outline >= summary->width() / 2 - 1, qPrintable(QString::number(outline)));
        for (TLButton* button : summary->findChildren<TLButton*>())
            if (button->isVisible())
                QVERIFY(button->geometry().bottom() < edge);
        summary->hide();
    }

    // The record button ends as far inside the side panel's right edge as
    // the target buttons begin inside its left one, its caption whole.
    void chatRecordButtonKeepsOffThePanelEdge_data() { rows(); }
    void chatRecordButtonKeepsOffThePanelEdge()
    {
        QFETCH(QString, language);
        QFETCH(double, scale);
        showIn(language, scale);
        menuArea* panel = f.window->getMenuArea();
        emit f.window->signal_doChat(0);
        chatMenuBar* bar = f.chat()->menuBar();
        TLButton* record = bar->historyButton();
        QTRY_VERIFY(record->isVisible());
        const QRect inPanel(record->mapTo(panel, QPoint(0, 0)), record->size());
        const int leftMargin = bar->allButton()->mapTo(panel, QPoint(0, 0)).x();
        const QRect kept = panel->rect().adjusted(0, 0, -leftMargin, 0);
        QVERIFY2(kept.contains(inPanel),
                 qPrintable(QStringLiteral("record button (%1,%2 %3x%4) in a panel %5 wide")
                                .arg(inPanel.x()).arg(inPanel.y()).arg(inPanel.width()).arg(inPanel.height())
                                .arg(panel->width())));
        QVERIFY2(record->widthForWholeText() <= record->width(), qPrintable(record->text()));
    }

    // The hands-up result stands under the hands-up button, inside the
    // panel, ending where the button ends, its arrow at the button.
    void handsUpResultKeepsInsideThePanel_data() { rows(); }
    void handsUpResultKeepsInsideThePanel()
    {
        QFETCH(QString, language);
        QFETCH(double, scale);
        showIn(language, scale);
        menuArea* panel = f.window->getMenuArea();
        moderatorCtlWidget* moderator = panel->getModeratorCtlWidget();
        panel->showPopupWidget(moderator);
        QTRY_VERIFY(moderator->isVisible());
        TLButton* handsUp = moderator->handsUpButton();
        moderator->HandUpClick(true);
        moderator->HandUpClick(false);
        BubbleWidget* result = moderator->resultBubble();
        QTRY_VERIFY(result->isVisible());
        const QRect bubble = result->frameGeometry();
        const QRect panelOnScreen(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        const QRect button(handsUp->mapToGlobal(QPoint(0, 0)), handsUp->size());
        const QString where = QStringLiteral("result (%1,%2 %3x%4), button (%5,%6 %7x%8), panel (%9,%10 %11x%12)")
                                  .arg(bubble.x()).arg(bubble.y()).arg(bubble.width()).arg(bubble.height())
                                  .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())
                                  .arg(panelOnScreen.x()).arg(panelOnScreen.y()).arg(panelOnScreen.width())
                                  .arg(panelOnScreen.height());
        QVERIFY2(panelOnScreen.contains(bubble), qPrintable(where));
        QVERIFY2(bubble.right() <= button.right(), qPrintable(where));
        QVERIFY2(bubble.top() >= button.bottom(), qPrintable(where));
        moderator->hide();
    }
};

int main(int argc, char** argv)
{
    return runCollabTest<TestTextFit>(argc, argv);
}
#include "tst_textfit.moc"
