// TLTabWidget: tab positions, page visibility, currentChanged, removal and
// clearing that leave pages alive, and the underline.

#include "tlui/tlbutton.h"
#include "tlui/tltabwidget.h"

#include <QtTest>

namespace {

// The three colours differ clearly, so a single sampled pixel tells frame, plain line and checked
// line apart.
const QColor kFrame(240, 240, 240);
const QColor kLine(10, 10, 200);
const QColor kCheckedLine(200, 10, 10);

// All five state colours equal the frame colour, so a button's state cannot tint the pixels that
// underline() samples.
TLTabStyle tabStyle(int underline = 1)
{
    return TLTabStyle(kFrame, TLTabStyle::defaultTextColors(),
                      TLStateColors(kFrame, kFrame, kFrame, kFrame, kFrame), underline, kLine,
                      kCheckedLine);
}

// A tab widget with n tabs inside a parent, shown.
struct Tabs
{
    // The tab widget is created as a child of parent, which therefore has to be declared, and so
    // constructed, before it. Parent also deletes it unless a test does so first.
    explicit Tabs(int n, int underline = 1) : tabs(new TLTabWidget(&parent, tabStyle(underline)))
    {
        parent.resize(400, 300);
        tabs->resize(400, 300);
        // The spy is attached before the first addTab(), so a signal sent while tabs are being
        // added would be counted too. Tests that expect a count of 0 right after construction rely
        // on this.
        spy.reset(new QSignalSpy(tabs, &TLTabWidget::currentChanged));
        for (int i = 0; i < n; ++i) {
            pages << new QWidget;
            tabs->addTab(pages.last(), QString("Tab %1").arg(i), TLStatePixmaps(), 0);
        }
        parent.show();
        // isVisible() is true only when the ancestors are shown as well, so the page checks need
        // the parent on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
    }

    // Looked up on each call, because the index of a button shifts when a tab before it is
    // removed.
    TLButton* button(int i) { return tabs->tabButton(i); }

    QWidget parent;
    TLTabWidget* tabs;
    // Plain pointers kept beside the widget, so a test can still reach a page after its tab has
    // been removed or cleared.
    QList<QWidget*> pages;
    QScopedPointer<QSignalSpy> spy;
};

} // namespace

// Each test builds its own Tabs, so no tab, page or signal count carries over from one to the
// next.
class TestTLTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void firstTabIsCurrentWithoutSignal();
    void buttonPositions_data();
    void buttonPositions();
    void pressingTabsSwitchesPages();
    void setCurrentIndexOnCurrentTabReappliesVisibility();
    void lentPageIsLeftAlone();
    void setCurrentWidgetAndIndexOf();
    void pageGeometryAndCorner();
    void underline_data();
    void underline();
    void removeTabLeavesPageAndPositions();
    void clearHandsPagesToParent();
    void destructionKeepsPages();
    void outOfRangeIndexesAreIgnored();
};

void TestTLTabWidget::firstTabIsCurrentWithoutSignal()
{
    Tabs t(1);
    QVERIFY(t.button(0)->isChecked());
    QCOMPARE(t.tabs->currentIndex(), 0);
    QVERIFY(t.pages[0]->isVisible());
    QCOMPARE(t.pages[0]->parentWidget(), t.tabs);
    QCOMPARE(t.spy->count(), 0);

    // A later tab must not take over from the current one: its button stays unchecked, its page is
    // hidden and no signal comes.
    t.tabs->addTab(new QWidget, "second", TLStatePixmaps(), 0);
    QVERIFY(!t.button(1)->isChecked());
    QVERIFY(t.tabs->widget(1)->isHidden());
    QCOMPARE(t.spy->count(), 0);
}

void TestTLTabWidget::buttonPositions_data()
{
    QTest::addColumn<QSize>("tabSize");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("xs");

    // A button's x is the offset plus its index times the tab width: 5 + 2 * 60 = 125 for the
    // third.
    QTest::newRow("defaults") << QSize(60, 25) << 5 << QList<int>{5, 65, 125};
    QTest::newRow("wide tabs") << QSize(100, 30) << 5 << QList<int>{5, 105, 205};
    QTest::newRow("no offset") << QSize(60, 25) << 0 << QList<int>{0, 60, 120};
}

void TestTLTabWidget::buttonPositions()
{
    QFETCH(QSize, tabSize);
    QFETCH(int, offset);
    QFETCH(QList<int>, xs);

    Tabs t(3);
    // Size and offset are changed after the tabs were added, so both setters have to move buttons
    // that already exist.
    t.tabs->setTabSize(tabSize);
    t.tabs->setTabOffset(offset);
    QCOMPARE(t.tabs->tabSize(), tabSize);
    for (int i = 0; i < xs.size(); ++i)
        QCOMPARE(t.button(i)->geometry(), QRect(QPoint(xs[i], 0), tabSize));
}

void TestTLTabWidget::pressingTabsSwitchesPages()
{
    Tabs t(3);
    // A press on the current tab neither emits currentChanged nor unchecks the button.
    QTest::mousePress(t.button(0), Qt::LeftButton);
    QCOMPARE(t.spy->count(), 0);
    QVERIFY(t.button(0)->isChecked());

    QTest::mousePress(t.button(2), Qt::LeftButton);
    QCOMPARE(t.spy->count(), 1);
    // takeFirst() also removes the entry, so the next press is again expected to bring the count
    // to 1.
    QCOMPARE(t.spy->takeFirst().at(0).toInt(), 2);
    QVERIFY(t.pages[0]->isHidden());
    QVERIFY(t.pages[1]->isHidden());
    QVERIFY(t.pages[2]->isVisible());
    QVERIFY(!t.button(0)->isChecked());
    QCOMPARE(t.tabs->currentIndex(), 2);

    QTest::mousePress(t.button(0), Qt::LeftButton);
    QCOMPARE(t.spy->count(), 1);
    QCOMPARE(t.spy->takeFirst().at(0).toInt(), 0);
    QVERIFY(t.pages[0]->isVisible());
    QVERIFY(t.pages[2]->isHidden());
}

void TestTLTabWidget::setCurrentIndexOnCurrentTabReappliesVisibility()
{
    Tabs t(3);
    t.tabs->setCurrentIndex(1);
    QCOMPARE(t.spy->count(), 1);
    // Puts the pages out of step behind the widget's back: the current one hidden, another one
    // shown.
    t.pages[1]->hide();
    t.pages[2]->show();

    // Same index as before, so no second signal, yet the visibility of the pages is put right
    // again.
    t.tabs->setCurrentIndex(1);
    QCOMPARE(t.spy->count(), 1);
    QVERIFY(t.pages[1]->isVisible());
    QVERIFY(t.pages[2]->isHidden());
    QVERIFY(t.pages[0]->isHidden());
}

void TestTLTabWidget::lentPageIsLeftAlone()
{
    Tabs t(3);
    QWidget elsewhere;
    t.pages[1]->setParent(&elsewhere);
    // QWidget::setParent() hides the widget it moves, hence the explicit show().
    t.pages[1]->show();
    elsewhere.show();
    // The index still changes and is signalled although the page belongs to another window; only
    // showing and hiding skip that page.
    t.tabs->setCurrentIndex(1);
    QCOMPARE(t.spy->count(), 1);
    QVERIFY(t.pages[0]->isHidden());
    t.tabs->setCurrentIndex(2);
    QCOMPARE(t.spy->count(), 2);
    // The page lives in another window now: the tabs neither hide nor move it.
    QVERIFY(t.pages[1]->isVisible());
    QCOMPARE(t.pages[1]->parentWidget(), &elsewhere);
    // Back under the tab widget, and hidden by the move, the page is shown and hidden with its tab
    // again.
    t.pages[1]->setParent(t.tabs);
    t.tabs->setCurrentIndex(1);
    QVERIFY(t.pages[1]->isVisible());
    QVERIFY(t.pages[2]->isHidden());
}

void TestTLTabWidget::setCurrentWidgetAndIndexOf()
{
    Tabs t(3);
    QWidget stranger;
    // A widget that is no page has index -1, and asking for it leaves the current tab as it was.
    t.tabs->setCurrentWidget(&stranger);
    QCOMPARE(t.tabs->currentIndex(), 0);
    QCOMPARE(t.tabs->indexOf(&stranger), -1);
    QCOMPARE(t.tabs->indexOf(t.pages[2]), 2);

    t.tabs->setCurrentWidget(t.pages[2]);
    QCOMPARE(t.tabs->currentIndex(), 2);
    QCOMPARE(t.spy->count(), 1);
}

void TestTLTabWidget::pageGeometryAndCorner()
{
    Tabs t(2);
    // The tab strip takes the top 30 pixels and the page the rest: 300 - 30 = 270.
    QCOMPARE(t.pages[0]->geometry(), QRect(0, 30, 400, 270));
    // The hidden page is laid out as well, so it already has its size when its tab is chosen.
    QCOMPARE(t.pages[1]->geometry(), QRect(0, 30, 400, 270));

    auto* corner = new QWidget;
    corner->resize(12, 12);
    t.tabs->setTabCornerWidget(1, corner);
    QCOMPARE(t.tabs->tabCornerWidget(1), corner);
    QCOMPARE(corner->parentWidget(), t.tabs);
    // The resize forces a layout. The second tab spans x 65 to 125, so the corner widget starts 10
    // pixels before its right edge and 5 pixels down, and keeps its own size.
    t.tabs->resize(500, 300);
    QCOMPARE(corner->pos(), QPoint(115, 5));
    QCOMPARE(corner->size(), QSize(12, 12));
    QCOMPARE(t.pages[0]->geometry(), QRect(0, 30, 500, 270));
}

void TestTLTabWidget::underline_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("current");
    QTest::addColumn<QColor>("underCurrent");
    QTest::addColumn<QColor>("elsewhere");

    QTest::newRow("first tab current") << 1 << 0 << kCheckedLine << kLine;
    QTest::newRow("second tab current") << 1 << 1 << kCheckedLine << kLine;
    // With width 0 neither line colour may show, not even below the checked tab.
    QTest::newRow("no underline at all") << 0 << 1 << kFrame << kFrame;
}

void TestTLTabWidget::underline()
{
    QFETCH(int, width);
    QFETCH(int, current);
    QFETCH(QColor, underCurrent);
    QFETCH(QColor, elsewhere);

    Tabs t(2, width);
    for (QWidget* page : qAsConst(t.pages))
        page->hide();
    // Shows the page of the chosen tab again, which is why the pages are hidden a second time
    // before the grab.
    t.tabs->setCurrentIndex(current);
    for (QWidget* page : qAsConst(t.pages))
        page->hide();
    const QImage image = t.tabs->grab().toImage();
    // The middle of the current tab, for index 1 at 5 + 60 + 30 = 95. Row 29 is the last one above
    // the pages, which start at 30.
    QCOMPARE(image.pixelColor(5 + current * 60 + 30, 29), underCurrent);
    // Both tabs end at x 125, so 300 lies on the bare strip. The line runs on there in the plain
    // colour, and row 20 is above it.
    QCOMPARE(image.pixelColor(300, 29), elsewhere);
    QCOMPARE(image.pixelColor(300, 20), kFrame);
}

void TestTLTabWidget::removeTabLeavesPageAndPositions()
{
    Tabs t(3);
    // A QPointer turns null when its object dies, so this shows that the button is deleted at
    // once, not later from the event loop.
    QPointer<TLButton> first = t.button(0);
    t.tabs->removeTab(0);
    QVERIFY(!first);
    QCOMPARE(t.tabs->count(), 2);
    // Removing the current tab chooses no successor: the index becomes -1 without a signal, and
    // the page stays a visible child of the tab widget.
    QCOMPARE(t.tabs->currentIndex(), -1);
    QCOMPARE(t.spy->count(), 0);
    QCOMPARE(t.pages[0]->parentWidget(), t.tabs);
    QVERIFY(t.pages[0]->isVisible());
    QCOMPARE(t.tabs->widget(0), t.pages[1]);
    // The remaining buttons keep their places until the next layout.
    QCOMPARE(t.button(0)->x(), 65);
    // One pixel more is enough to cause a layout; a resize to the same size would send no event.
    t.tabs->resize(401, 300);
    QCOMPARE(t.button(0)->x(), 5);
    QCOMPARE(t.button(1)->x(), 65);
}

void TestTLTabWidget::clearHandsPagesToParent()
{
    Tabs t(2);
    auto* corner = new QWidget;
    t.tabs->setTabCornerWidget(0, corner);
    // Unlike removeTab(), which leaves the page under the tab widget, clear() passes pages and
    // corner widgets on to the widget's parent.
    t.tabs->clear();
    QCOMPARE(t.tabs->count(), 0);
    QCOMPARE(t.tabs->currentIndex(), -1);
    QCOMPARE(t.pages[0]->parentWidget(), &t.parent);
    QCOMPARE(t.pages[1]->parentWidget(), &t.parent);
    QCOMPARE(corner->parentWidget(), &t.parent);
    QCOMPARE(t.spy->count(), 0);
}

void TestTLTabWidget::destructionKeepsPages()
{
    Tabs t(2);
    QPointer<QWidget> page = t.pages[1];
    // A deleted child leaves its parent's list, so parent does not delete it again. The QPointer
    // would be null had the page died along with the tabs.
    delete t.tabs;
    QVERIFY(page);
    QCOMPARE(page->parentWidget(), &t.parent);
}

void TestTLTabWidget::outOfRangeIndexesAreIgnored()
{
    Tabs t(2);
    // With two tabs, -1 and 2 are the nearest invalid indexes on either side. Setters must change
    // nothing, and getters return null, empty or false.
    for (int index : {-1, 2}) {
        t.tabs->setCurrentIndex(index);
        t.tabs->removeTab(index);
        t.tabs->setTabText(index, "x");
        t.tabs->setTabEnabled(index, false);
        t.tabs->setTabCornerWidget(index, nullptr);
        QVERIFY(t.tabs->widget(index) == nullptr);
        QVERIFY(t.tabs->tabText(index).isEmpty());
        QVERIFY(!t.tabs->isTabEnabled(index));
        QVERIFY(t.tabs->tabCornerWidget(index) == nullptr);
    }
    QCOMPARE(t.tabs->count(), 2);
    QCOMPARE(t.tabs->currentIndex(), 0);
    // The counterpart with a valid index: disabling works, and the text has survived the ignored
    // calls.
    t.tabs->setTabEnabled(1, false);
    QVERIFY(!t.tabs->isTabEnabled(1));
    QCOMPARE(t.tabs->tabText(1), QString("Tab 1"));
}

QTEST_MAIN(TestTLTabWidget)
#include "tst_tltabwidget.moc"
