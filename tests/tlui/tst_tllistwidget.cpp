// TLListWidget: row layout with and without the bar, the row list
// operations that only forget rows, press signals and row painting, and the
// long lists that keep only the rows near the view shown.

#include "tlui/tllistwidget.h"
#include "tlui/tlwidget.h"

#include <QtTest>

namespace {

// The five faces differ from each other and from the black text, so one sampled pixel tells which
// state was painted.
const QColor kNormal(250, 250, 250);
const QColor kOver(200, 0, 0);
const QColor kChecked(0, 200, 0);
const QColor kCheckedOver(0, 0, 200);
const QColor kDisable(100, 100, 100);

// Rows are 30 pixels high and the bar is 10 thick. The expected numbers in the tests rest on these
// two, such as a container 190 wide in a list of 200 when the bar shows.
TLListWidgetStyle listStyle()
{
    const TLStateColors faces(kNormal, kOver, kChecked, kCheckedOver, kDisable);
    const TLStateColors texts(Qt::black, Qt::black, Qt::black, Qt::black, Qt::black);
    return TLListWidgetStyle(30, faces, TLFontStyle(12), texts, kNormal,
                             TLScrollBarStyle(10, 5));
}

// Holds a parentless list that is already shown and exposed, so rows added afterwards are laid out
// against a real view size.
struct List
{
    explicit List(QSize size = QSize(200, 200)) : list(nullptr, listStyle())
    {
        list.resize(size);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }

    // The row ends up as a child of the list's container, so tests do not delete it. The returned
    // pointer stays usable after the row is removed from the list, since removal does not delete
    // it.
    TLListWidgetItem* add(const QString& text = QString())
    {
        auto* item = new TLListWidgetItem(text, &list);
        list.addItem(item);
        return item;
    }

    TLListWidget list;
};

// First column, left to right, holding a pixel of neither colour.
int firstInkColumn(const QImage& image, QColor background, QColor other)
{
    // Colours are compared exactly, so a faint antialiased edge already counts as ink. The bottom
    // pixel row is left out, which keeps anything drawn along the lower edge from being taken for
    // text.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height() - 1; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c != background && c != other)
                return x;
        }
    }
    // The value -1 means no ink was found, and it fails the lower bound that the caller checks.
    return -1;
}

// Takes only the background to ignore, so an icon would count as ink here. It is used on rows
// without one.
int lastInkColumn(const QImage& image, QColor background)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height() - 1; ++y) {
            if (image.pixelColor(x, y) != background)
                return x;
        }
    }
    return -1;
}

} // namespace

// Expected positions follow from row index times 30. The tests read geometry and grabbed pixels
// instead of any internal layout state.
class TestTLListWidget : public QObject
{
    Q_OBJECT

private slots:
    void layoutWithAndWithoutBar_data();
    void layoutWithAndWithoutBar();
    void insertClampsRow();
    void removingForeignItemOnlyHidesIt();
    void clearKeepsRowsAliveAndHidden();
    void itemOutOfRangeIsNull();
    void pressesAndDoubleClicksAreReported();
    void rowColourFollowsState_data();
    void rowColourFollowsState();
    void textIsElidedToItemTextWidth();
    void textStartsAfterIcon_data();
    void textStartsAfterIcon();
    void longListShowsOnlyRowsNearTheView();
    void setItemsReplacesTheRowsInOnePass();
};

void TestTLListWidget::layoutWithAndWithoutBar_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<QSize>("container");

    // The container is as high as its rows, and the bar takes 10 pixels of width once they pass
    // the 200 pixel view. Seven rows make 210 and need it, while six make 180 and do not.
    QTest::newRow("ten rows overflow") << 10 << true << QSize(190, 300);
    QTest::newRow("five rows fit") << 5 << false << QSize(200, 150);
    QTest::newRow("exactly full") << 7 << true << QSize(190, 210);
    QTest::newRow("fills to the last pixel") << 6 << false << QSize(200, 180);
    QTest::newRow("empty") << 0 << false << QSize(200, 0);
}

void TestTLListWidget::layoutWithAndWithoutBar()
{
    QFETCH(int, rows);
    QFETCH(bool, barShown);
    QFETCH(QSize, container);

    List l;
    for (int i = 0; i < rows; ++i)
        l.add(QString::number(i));
    QCOMPARE(!l.list.verticalBar().isHidden(), barShown);
    QVERIFY(l.list.horizontalBar().isHidden());
    QCOMPARE(l.list.container()->size(), container);
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(l.list.item(i)->geometry(), QRect(0, i * 30, container.width(), 30));
        // Ten rows end at 300, within one view height below the visible part, so none of them is
        // hidden by the rule for long lists.
        QVERIFY(l.list.item(i)->isVisible());
    }
    // The handle takes the same share of the bar as the view does of the content: ten rows give
    // 200 * 200 / 300 = 133. The condition also keeps the empty list, with height 0, out of the
    // division.
    if (barShown)
        QCOMPARE(l.list.verticalBar().handle().height(), 200 * 200 / container.height());

    // A resize lays the rows out again by the same rule.
    l.list.resize(200, 400);
    // Even ten rows need only 300 of the 400 pixels now, so the bar goes and the container gets
    // its full width of 200 back.
    QVERIFY(l.list.verticalBar().isHidden());
    QCOMPARE(l.list.container()->size(), QSize(200, rows * 30));
}

void TestTLListWidget::insertClampsRow()
{
    List l;
    TLListWidgetItem* a = l.add("a");
    auto* b = new TLListWidgetItem("b", &l.list);
    auto* c = new TLListWidgetItem("c", &l.list);
    // A row below zero is taken as the front and one past the end as the back, giving b, a, c.
    // That puts c at 2 * 30 = 60.
    l.list.insertItem(-5, b);
    l.list.insertItem(99, c);
    QCOMPARE(l.list.indexOf(b), 0);
    QCOMPARE(l.list.indexOf(a), 1);
    QCOMPARE(l.list.indexOf(c), 2);
    QCOMPARE(b->y(), 0);
    QCOMPARE(c->y(), 60);
    QCOMPARE(c->listWidget(), &l.list);
    QCOMPARE(c->parentWidget(), l.list.container());
    // Null items are ignored, so neither call adds an empty slot to the count.
    l.list.addItem(nullptr);
    l.list.insertItem(0, nullptr);
    QCOMPARE(l.list.count(), 3);
}

void TestTLListWidget::removingForeignItemOnlyHidesIt()
{
    List l;
    l.add("a");
    l.add("b");
    // The stranger lives on the stack and has no parent, so the list must not take it over or
    // delete it. It is shown first so that being hidden afterwards can only come from
    // removeItem().
    TLListWidgetItem stranger("x", nullptr);
    stranger.show();
    l.list.removeItem(&stranger);
    QVERIFY(stranger.isHidden());
    QCOMPARE(l.list.count(), 2);

    TLListWidgetItem* first = l.list.item(0);
    // After the first call one row is left, so 5 and -1 are both out of range and must change
    // nothing. The remaining row moves up to y 0.
    l.list.removeItem(0);
    l.list.removeItem(5);
    l.list.removeItem(-1);
    QCOMPARE(l.list.count(), 1);
    QCOMPARE(l.list.item(0)->y(), 0);
    // Removing by row forgets the row without hiding it.
    QVERIFY(!first->isHidden());
}

void TestTLListWidget::clearKeepsRowsAliveAndHidden()
{
    List l;
    // QPointer turns null when its object is deleted, which lets the check after clear() prove
    // that the rows still exist.
    QPointer<TLListWidgetItem> a = l.add("a");
    QPointer<TLListWidgetItem> b = l.add("b");
    l.list.clear();
    // The second call covers clearing a list that is already empty.
    l.list.clear();
    QCOMPARE(l.list.count(), 0);
    QVERIFY(a && b);
    QVERIFY(a->isHidden() && b->isHidden());
    QCOMPARE(a->parentWidget(), l.list.container());

    // Adding a cleared row again must also show it, since clear() left it hidden.
    l.list.addItem(b);
    QVERIFY(b->isVisible());
    QCOMPARE(b->y(), 0);
}

void TestTLListWidget::itemOutOfRangeIsNull()
{
    List l;
    l.add();
    l.add();
    QVERIFY(l.list.item(-1) == nullptr);
    QVERIFY(l.list.item(2) == nullptr);
    QVERIFY(l.list.item(1) != nullptr);
    QCOMPARE(l.list.indexOf(nullptr), -1);
}

void TestTLListWidget::pressesAndDoubleClicksAreReported()
{
    List l;
    l.add("a");
    TLListWidgetItem* b = l.add("b");
    QSignalSpy clicked(&l.list, &TLListWidget::itemClicked);
    QSignalSpy doubleClicked(&l.list, &TLListWidget::itemDoubleClicked);

    // The signal comes on the press, without a release, and for the right button too. That button
    // must not check the row, though.
    QTest::mousePress(b, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.takeFirst().at(0).value<TLListWidgetItem*>(), b);
    QVERIFY(!b->isChecked());

    QTest::mouseDClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.takeFirst().at(0).value<TLListWidgetItem*>(), b);

    // A forgotten row is no longer reported.
    l.list.removeItem(1);
    // The double click may have left presses in this spy, so it is emptied before the count for
    // the forgotten row.
    clicked.clear();
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 0);
}

void TestTLListWidget::rowColourFollowsState_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QColor>("face");

    QTest::newRow("normal") << false << false << false << kNormal;
    QTest::newRow("hover") << true << false << false << kOver;
    QTest::newRow("checked") << false << true << false << kChecked;
    QTest::newRow("checked and hover") << true << true << false << kCheckedOver;
    // Disabled outranks the other two flags, and checked with hover has a colour of its own
    // instead of one flag winning.
    QTest::newRow("disabled wins") << true << true << true << kDisable;
}

void TestTLListWidget::rowColourFollowsState()
{
    QFETCH(bool, hover);
    QFETCH(bool, checked);
    QFETCH(bool, disabled);
    QFETCH(QColor, face);

    List l;
    // The row has no text, so the sampled pixel can only show the face colour.
    TLListWidgetItem* item = l.add();
    if (hover) {
        // The event is sent by hand, so hover does not depend on where the real pointer is. It
        // goes out before the row is disabled.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(item, &enter);
    }
    item->setChecked(checked);
    item->setDisabled(disabled);
    QCOMPARE(item->isEnabled(), !disabled);
    const QImage image = item->grab().toImage();
    QCOMPARE(image.pixelColor(100, 10), face);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(item, &leave);
    // Leaving ends the hover only, so the checked and disabled states still decide the colour.
    const QColor afterLeave = disabled ? kDisable : checked ? kChecked : kNormal;
    QCOMPARE(item->grab().toImage().pixelColor(100, 10), afterLeave);
}

void TestTLListWidget::textIsElidedToItemTextWidth()
{
    // At 400 pixels the row is wider than either text limit tried here, so the cut must come from
    // the item text width and not from the row's edge.
    List l(QSize(400, 200));
    TLListWidgetItem* item = l.add(QString("A rather long row text ").repeated(4));
    const QImage image = item->grab().toImage();
    QCOMPARE(image.width(), 400);
    const int last = lastInkColumn(image, kNormal);
    // Text starts at x 10 and the default width is 160, so ink has to end before 170. The lower
    // bound shows that text was drawn at all.
    QVERIFY2(last > 100 && last < 10 + 160, qPrintable(QString::number(last)));

    l.list.setItemTextWidth(300);
    item->update();
    const int wider = lastInkColumn(item->grab().toImage(), kNormal);
    QVERIFY2(wider > 170 && wider < 10 + 300, qPrintable(QString::number(wider)));
}

void TestTLListWidget::textStartsAfterIcon_data()
{
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<int>("textX");

    QTest::newRow("no icon") << 0 << 10;
    // The icon starts at x 10 and is 24 wide, and 10 more pixels separate it from the text: 10 +
    // 24 + 10 = 44.
    QTest::newRow("24 px icon") << 24 << 44;
}

void TestTLListWidget::textStartsAfterIcon()
{
    QFETCH(int, iconSize);
    QFETCH(int, textX);

    List l;
    const QColor iconColour(0, 0, 255);
    QPixmap icon;
    if (iconSize) {
        icon = QPixmap(iconSize, iconSize);
        icon.fill(iconColour);
    }
    // Upright bars put ink close to the start of the text, so the first inked column is a good
    // measure of where it begins.
    auto* item = new TLListWidgetItem(icon, "|||", &l.list);
    l.list.addItem(item);
    const QImage image = item->grab().toImage();
    if (iconSize)
        QCOMPARE(image.pixelColor(10, 15), iconColour);
    const int first = firstInkColumn(image, kNormal, iconColour);
    // The three spare pixels allow for the blank space a font leaves before its first glyph.
    QVERIFY2(first >= textX && first <= textX + 3, qPrintable(QString::number(first)));
}


void TestTLListWidget::longListShowsOnlyRowsNearTheView()
{
    List l;
    for (int i = 0; i < 100; ++i)
        l.add(QString::number(i));
    // A view of 200 pixels keeps one view above and below: rows up to 400.
    QVERIFY(!l.list.item(13)->isHidden());
    // Row 13 starts at 390, inside the limit of 400, while row 14 starts at 420.
    QVERIFY(l.list.item(14)->isHidden());
    QVERIFY(l.list.item(99)->isHidden());
    // Hidden rows are still given their place, so the container keeps its full height and
    // scrolling needs no new layout to find them.
    QCOMPARE(l.list.item(99)->geometry(), QRect(0, 99 * 30, 190, 30));
    l.list.setVerticalScrollPercent(100);
    QVERIFY(!l.list.item(99)->isHidden());
    QVERIFY(l.list.item(0)->isHidden());
    // At the end the view starts at 3000 - 200 = 2800, and the kept range starts one view earlier,
    // at 2600. Row 86 covers 2580 to 2609 and reaches into it, while row 85 ends at 2579.
    QVERIFY(!l.list.item(86)->isHidden());
    QVERIFY(l.list.item(85)->isHidden());
}

void TestTLListWidget::setItemsReplacesTheRowsInOnePass()
{
    List l;
    TLListWidgetItem* a = l.add("a");
    TLListWidgetItem* b = l.add("b");
    auto* c = new TLListWidgetItem("c", nullptr);
    // Preparing moves the row into the container and keeps it hidden, without making it part of
    // the list yet.
    l.list.prepareItem(c);
    QCOMPARE(c->parentWidget(), l.list.container());
    QVERIFY(c->isHidden());
    QCOMPARE(l.list.count(), 2);

    // The new list mixes a prepared row with one already present, which moves from the first place
    // to the second.
    l.list.setItems({c, a});
    QCOMPARE(l.list.count(), 2);
    QCOMPARE(l.list.indexOf(c), 0);
    QCOMPARE(a->y(), 30);
    QVERIFY(!c->isHidden() && !a->isHidden());
    // A row left out is hidden, not deleted.
    QVERIFY(b->isHidden());
    QCOMPARE(b->parentWidget(), l.list.container());
}

QTEST_MAIN(TestTLListWidget)
#include "tst_tllistwidget.moc"
