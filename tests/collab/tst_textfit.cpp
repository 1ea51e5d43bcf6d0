// Texts of the title bar's pop-ups laid out with the machine's real fonts on
// an X server, in English and Chinese, at three scales: the file cabinet's
// storage line is shown whole, and the summary box keeps its captions apart
// from their values and its outline below the buttons.

#include <QLabel>
#include <QTest>

#include "CollabFixture.h"
#include "collab/SummaryWidget.h"
#include "gui/LanguageFile.h"
#include "gui/LngTexts.h"
#include "meeting/TitleWidget.h"
#include "network/FileCabinetWidget.h"
#include "tlui/tlbutton.h"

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
};

int main(int argc, char** argv)
{
    return runCollabTest<TestTextFit>(argc, argv);
}
#include "tst_textfit.moc"
