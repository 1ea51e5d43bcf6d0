/*
 * Checks the style records as plain values: what they hold when built without arguments, and which
 * field each positional constructor argument ends up in. Every slot builds its own records and
 * compares their fields, so no state is shared and the slots can run in any order. Arguments that
 * share a type are told apart by value, because a swapped pair would still compile and only the
 * comparison would show it.
 */
#include "tlui/tlstyles.h"

#include <QImage>
#include <QtTest>

class TestStyleRecords : public QObject
{
    Q_OBJECT

private slots:
    void builtInButton();
    void builtInListAndTab();
    void fontArgumentOrder_data();
    void fontArgumentOrder();
    void pictureArgumentOrder();
    void positionalFrames();
    void comboBoxTakesLineEditFrame();
};

static QPixmap solid(int side)
{
    // The side length is the picture's mark: pictureArgumentOrder() tells six pixmaps apart by
    // width alone.
    QPixmap p(side, side);
    p.fill(Qt::red);
    return p;
}

void TestStyleRecords::builtInButton()
{
    const TLButtonStyle s;
    QCOMPARE(s.frame.borderradius, 2);
    QCOMPARE(s.frame.borderwidth, 0);
    QCOMPARE(s.frame.bordercolor, QColor(Qt::transparent));
    QCOMPARE(s.frame.bgcolor, QColor(Qt::transparent));
    QCOMPARE(s.bgcolors.normal, QColor(42, 178, 241));
    QCOMPARE(s.bgcolors.over, QColor(9, 159, 229));
    QCOMPARE(s.bgcolors.checkedover, QColor(9, 159, 229));
    QCOMPARE(s.bgcolors.disable, QColor(213, 221, 227));
    QCOMPARE(s.textcolors.normal, QColor(Qt::white));
    QCOMPARE(s.textcolors.disable, QColor(132, 142, 160));
    QVERIFY(s.images.normal.isNull());
    QVERIFY(s.images.checkeddisable.isNull());
    QCOMPARE(s.font.fontsize, 12);
    QVERIFY(!s.font.bold);
}

void TestStyleRecords::builtInListAndTab()
{
    const TLListWidgetStyle list;
    QCOMPARE(list.itemhight, 30);
    // Qt::transparent gives a valid colour with alpha 0. A default QColor is invalid and would not
    // compare equal to it.
    QCOMPARE(list.itembgcolors.over, QColor(Qt::transparent));
    QCOMPARE(list.itemtext.normal, QColor(Qt::transparent));
    QCOMPARE(list.separatorColor, QColor(Qt::transparent));
    QCOMPARE(list.barstyle.barwidth, 10);
    QCOMPARE(list.barstyle.barradius, 5);
    QCOMPARE(list.barstyle.bgcolor, QColor(Qt::white));
    QCOMPARE(list.barstyle.handlecolor, QColor(42, 178, 241));
    QCOMPARE(list.barstyle.hoverhandlecolor, QColor(9, 159, 229));

    const TLTabStyle tab;
    QCOMPARE(tab.frame.bgcolor, QColor(244, 252, 254));
    QCOMPARE(tab.textcolors.normal, QColor(Qt::gray));
    QCOMPARE(tab.textcolors.checked, QColor(43, 178, 224));
    QCOMPARE(tab.underlinewidth, 1);
    QCOMPARE(tab.linecolor, QColor(220, 229, 238));

    const TLLabelStyle label;
    QCOMPARE(label.forenormal, QColor(Qt::black));
    QCOMPARE(label.foredisable, QColor(Qt::gray));
    const TLLineEditStyle edit;
    QCOMPARE(edit.frame.borderwidth, 1);
    QCOMPARE(edit.frame.bordercolor, QColor(202, 202, 202));
}

void TestStyleRecords::fontArgumentOrder_data()
{
    QTest::addColumn<bool>("third");
    QTest::addColumn<bool>("fourth");
    // Exactly one flag is true in each row, so swapping underline and italic would fail both rows.
    QTest::newRow("third is underline") << true << false;
    QTest::newRow("fourth is italic") << false << true;
}

void TestStyleRecords::fontArgumentOrder()
{
    QFETCH(bool, third);
    QFETCH(bool, fourth);
    const TLFontStyle f(14, true, third, fourth);
    QCOMPARE(f.fontsize, 14);
    QVERIFY(f.bold);
    QCOMPARE(f.underline, third);
    QCOMPARE(f.italic, fourth);
}

void TestStyleRecords::pictureArgumentOrder()
{
    // Sides 1 to 6 follow the argument order, so a picture in the wrong field shows as a wrong
    // width.
    const TLStatePixmaps p(solid(1), solid(2), solid(3), solid(4), solid(5), solid(6));
    QCOMPARE(p.normal.width(), 1);
    QCOMPARE(p.over.width(), 2);
    QCOMPARE(p.checked.width(), 3);
    QCOMPARE(p.checkedover.width(), 4);
    QCOMPARE(p.disable.width(), 5);
    QCOMPARE(p.checkeddisable.width(), 6);

    // The second button form takes the pictures first; a copy shares them.
    const TLButtonStyle b(p);
    const TLButtonStyle copy = b;
    // Equal cache keys mean that both pixmaps refer to the same pixel data, not to a duplicate of
    // it.
    QCOMPARE(copy.images.disable.cacheKey(), p.disable.cacheKey());
    QCOMPARE(copy.frame.borderradius, 2);
}

void TestStyleRecords::positionalFrames()
{
    // Radius comes before width in every frame constructor.
    const TLWidgetStyle w(Qt::red, 6, 2, Qt::blue);
    QCOMPARE(w.borderradius, 6);
    QCOMPARE(w.borderwidth, 2);
    // Here the frame comes last, as background, radius, width and border colour, after both colour
    // sets and the font.
    const TLButtonStyle b(TLButtonStyle::defaultBgColors(), TLButtonStyle::defaultTextColors(),
                          TLFontStyle(), Qt::green, 7, 3, Qt::blue);
    QCOMPARE(b.frame.bgcolor, QColor(Qt::green));
    QCOMPARE(b.frame.borderradius, 7);
    QCOMPARE(b.frame.borderwidth, 3);
    const TLScrollAreaStyle a(TLScrollBarStyle(4), Qt::red, 5, 1, Qt::blue);
    QCOMPARE(a.barstyle.barwidth, 4);
    QCOMPARE(a.frame.borderradius, 5);
    QCOMPARE(a.frame.borderwidth, 1);
    // The first three colours are for the text, the second being the hover one; the last is the
    // frame's background.
    const TLLabelStyle l(Qt::red, Qt::green, Qt::blue, TLFontStyle(9), Qt::yellow);
    QCOMPARE(l.frame.bgcolor, QColor(Qt::yellow));
    QCOMPARE(l.foreover, QColor(Qt::green));
    QCOMPARE(l.font.fontsize, 9);
}

void TestStyleRecords::comboBoxTakesLineEditFrame()
{
    // Width 3 and red differ from the default frame's 1 and grey, so a match can only come from
    // this edit.
    const TLLineEditStyle edit(Qt::black, Qt::gray, TLFontStyle(), TLWidgetStyle(Qt::white, 0, 3, Qt::red));
    const TLComboBoxStyle combo(edit);
    QCOMPARE(combo.frame.borderwidth, 3);
    QCOMPARE(combo.frame.bordercolor, QColor(Qt::red));
    QCOMPARE(TLComboBoxStyle().frame.bordercolor, QColor(202, 202, 202));
}

QTEST_MAIN(TestStyleRecords)
#include "tst_stylerecords.moc"
