// The room banner and room subtitle page: what each of its actions hands to
// the engine.

#include "VideoTestSupport.h"

#include <QSignalSpy>
#include <QTextEdit>

#include "video/subtitleWidget.h"

namespace {

// Each tail is the argument list behind the call name, with %1 for the size and %2 for the text.
// This one begins with a comma that banner() cuts off with mid(1).
const QString kBannerTail = QStringLiteral(",0,false,false,false,false,%1,2796476,楷体,%2,true,255,12,99)");
const QString kSubtitleTail = QStringLiteral("false,false,false,false,%1,14208204,微软雅黑,%2,1,1,false,4458505,9,9)");

// The banner travels through SetSubtitle and the subtitle through SetScrollBanner, so the names
// cross over. banner(36, "A") gives
// "SetSubtitle(0,false,false,false,false,36,2796476,楷体,A,true,255,12,99)". The text goes in last,
// so a percent sign in it is not taken for a placeholder.
QString banner(int size, const QString& text)
{
    return QStringLiteral("SetSubtitle(") + kBannerTail.mid(1).arg(size).arg(text);
}

QString subtitle(int size, const QString& text)
{
    return QStringLiteral("SetScrollBanner(") + kSubtitleTail.arg(size).arg(text);
}

} // namespace

class TestSubtitleWidget : public QObject
{
    Q_OBJECT

private:
    MeetingFixture m_fixture;

    // Matches by substring, so the Set and the Clear calls of both captions are found, in the
    // order in which the engine got them.
    QStringList captionCalls()
    {
        QStringList found;
        for (const QString& call : m_fixture.engine->calls)
            if (call.contains(QLatin1String("Subtitle")) || call.contains(QLatin1String("ScrollBanner")))
                found << call;
        return found;
    }

private slots:
    // Runs before each test function and each data row, so the recorded calls start afresh.
    void init() { m_fixture.reset(); }

    void constructionSendsNothing()
    {
        subtitleWidget page;
        QVERIFY(captionCalls().isEmpty());
        QCOMPARE(page.bannerSize(), 36);
        QCOMPARE(page.subtitleSize(), 28);
    }

    void applyWithBothEmptyClearsBoth()
    {
        subtitleWidget page;
        QSignalSpy clicks(&page, &subtitleWidget::sig_click);
        page.onBtnClickSure(false);
        // The comparison covers order too: the call for the banner text comes before the one for
        // the subtitle.
        QCOMPARE(captionCalls(), (QStringList{"ClearSubtitle", "ClearScrollBanner"}));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toBool(), true);
    }

    void applySendsTheTexts()
    {
        subtitleWidget page;
        page.bannerEdit()->setPlainText(QStringLiteral("Welcome <b>all</b>"));
        page.subtitleEdit()->setPlainText(QStringLiteral("news"));
        page.onBtnClickSure(false);
        // The markup in the banner text has to arrive as typed, neither escaped nor stripped.
        QCOMPARE(captionCalls(), (QStringList{banner(36, QStringLiteral("Welcome <b>all</b>")),
                                              subtitle(28, QStringLiteral("news"))}));
    }

    void sizeSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("bannerSize");
        QTest::addColumn<int>("subtitleSize");
        QTest::newRow("0") << 0 << 24 << 18;
        QTest::newRow("1") << 1 << 36 << 28;
        QTest::newRow("2") << 2 << 80 << 60;
        // The sizes expected here are those of step 2, which sizeSteps() sets first for steps out
        // of range. A new page starts at 36 and 28, so 80 and 60 tell keeping the sizes from
        // falling back to the defaults.
        QTest::newRow("5 keeps the sizes") << 5 << 80 << 60;
        QTest::newRow("-1 keeps the sizes") << -1 << 80 << 60;
    }

    void sizeSteps()
    {
        QFETCH(int, step);
        QFETCH(int, bannerSize);
        QFETCH(int, subtitleSize);
        subtitleWidget page;
        if (step > 2 || step < 0)
            page.onRatioChange(2);
        // Drops whatever the preparing onRatioChange(2) sent, so that only the step under test is
        // compared.
        m_fixture.engine->calls.clear();
        page.bannerEdit()->setPlainText(QStringLiteral("A"));
        QSignalSpy clicks(&page, &subtitleWidget::sig_click);
        page.onRatioChange(step);
        // With an empty subtitle the subtitle is cleared.
        QCOMPARE(captionCalls(), (QStringList{banner(bannerSize, QStringLiteral("A")), "ClearScrollBanner"}));
        QCOMPARE(page.subtitleSize(), subtitleSize);
        // Changing the size sends the captions at once but does not count as a click on the page's
        // buttons.
        QCOMPARE(clicks.count(), 0);
    }

    void cancelAndDefaultsSendNothing()
    {
        subtitleWidget page;
        page.bannerEdit()->setPlainText(QStringLiteral("A"));
        QSignalSpy clicks(&page, &subtitleWidget::sig_click);
        page.onBtnClickCannel(false);
        page.clickBtnBannerDefault();
        page.clickBtnSubtitleDefault();
        QVERIFY(captionCalls().isEmpty());
        // Counted over all three calls: together they give one signal, although the banner holds
        // text that could have been sent.
        QCOMPARE(clicks.count(), 1);
    }
};

TALVO_MEETING_TEST_MAIN(TestSubtitleWidget)
#include "tst_subtitlewidget.moc"
