// TLLineEdit: colours through the palette by state, and the corner mask of a
// rounded outline.

#include "tlui/tllineedit.h"

#include <QtTest>

// Qt Test runs the private slots in turn, and maskFollowsOutline() once for each row its _data
// partner adds. Each test builds its own line edit, so no state passes between them.
class TestTLLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void maskFollowsOutline_data();
    void maskFollowsOutline();
    void roundedMaskIsRenewedOnResize();
    void coloursFollowDisabledState();
    void fontComesFromRecord();
};

void TestTLLineEdit::maskFollowsOutline_data()
{
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<int>("borderRadius");
    QTest::addColumn<bool>("masked");

    // A mask is expected only when border width and radius are both above zero, because without an
    // outline there is nothing for the corners to follow.
    QTest::newRow("built-in square outline") << 1 << 0 << false;
    QTest::newRow("rounded outline") << 2 << 8 << true;
    QTest::newRow("radius without outline") << 0 << 8 << false;
    QTest::newRow("neither") << 0 << 0 << false;
}

void TestTLLineEdit::maskFollowsOutline()
{
    QFETCH(int, borderWidth);
    QFETCH(int, borderRadius);
    QFETCH(bool, masked);

    // The style takes the radius before the width, the reverse of the column order in the data
    // table.
    const TLWidgetStyle frame(Qt::white, borderRadius, borderWidth, QColor(202, 202, 202));
    // Inside a window: the offscreen platform masks no top-level windows.
    QWidget host;
    TLLineEdit edit(&host, TLLineEditStyle(Qt::black, Qt::gray, TLFontStyle(), frame));
    edit.resize(120, 30);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(!edit.mask().isEmpty(), masked);
    // An empty region is how QWidget reports that no mask is set, so the corner checks below apply
    // to the rounded row alone.
    if (!masked)
        return;
    const QRegion mask = edit.mask();
    QCOMPARE(mask.boundingRect(), QRect(0, 0, 120, 30));
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(119, 29)));
    QVERIFY(mask.contains(QPoint(60, 0)));
    QVERIFY(mask.contains(QPoint(60, 15)));
    // Corners of radius 7, one less than the outline's, so the outline's
    // own antialiased edge stays inside.
    QVERIFY(mask.contains(QPoint(1, 5)));
    // With the corner's centre at (7, 7), the middle of pixel (1, 1) lies 5.5 away on both axes,
    // about 7.8 in all and outside radius 7. Pixel (1, 5) is only about 5.7 away.
    QVERIFY(!mask.contains(QPoint(1, 1)));
}

void TestTLLineEdit::roundedMaskIsRenewedOnResize()
{
    const TLWidgetStyle frame(Qt::white, 8, 2, Qt::gray);
    QWidget host;
    TLLineEdit edit(QString("text"), &host,
                    TLLineEditStyle(Qt::black, Qt::gray, TLFontStyle(), frame));
    QCOMPARE(edit.text(), QString("text"));
    edit.resize(120, 30);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    edit.resize(200, 40);
    // QTRY_COMPARE runs the event loop until the rectangle matches or time runs out, so the mask
    // need not be renewed inside resize() itself.
    QTRY_COMPARE(edit.mask().boundingRect(), QRect(0, 0, 200, 40));
    // The new top right pixel lies in the bounding rectangle but must be cut away, which a plain
    // 200 by 40 rectangle would fail.
    QVERIFY(!edit.mask().contains(QPoint(199, 0)));
}

void TestTLLineEdit::coloursFollowDisabledState()
{
    const QColor bg(250, 240, 230);
    const TLLineEditStyle style(QColor(1, 2, 3), QColor(7, 8, 9), TLFontStyle(),
                                TLWidgetStyle(bg, 0, 1, Qt::gray));
    TLLineEdit edit(nullptr, style);
    QVERIFY(edit.isEnabled());
    QVERIFY(edit.autoFillBackground());
    // While the edit is enabled, even the Disabled group holds the normal text colour. The
    // disabled colour gets there only through setDisabled(true).
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(edit.palette().color(group, QPalette::Text), QColor(1, 2, 3));
        QCOMPARE(edit.palette().color(group, QPalette::Base), bg);
    }

    edit.setDisabled(true);
    QVERIFY(!edit.isEnabled());
    // The qualified call asks QWidget's own flag, so the class's answer and Qt's state must agree.
    QVERIFY(!edit.QWidget::isEnabled());
    QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::Text), QColor(7, 8, 9));
    QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::Base), bg);

    edit.setDisabled(false);
    QVERIFY(edit.isEnabled());
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Text), QColor(1, 2, 3));
}

void TestTLLineEdit::fontComesFromRecord()
{
    // The two true flags must come back as bold and underline, the false one as italic.
    TLLineEdit edit(nullptr, TLLineEditStyle(Qt::black, Qt::gray, TLFontStyle(17, true, true, false)));
    QCOMPARE(edit.font().pixelSize(), 17);
    QCOMPARE(edit.font().weight(), int(QFont::Bold));
    QVERIFY(edit.font().underline());
    QVERIFY(!edit.font().italic());
    QVERIFY(edit.windowFlags() & Qt::FramelessWindowHint);
}

QTEST_MAIN(TestTLLineEdit)
#include "tst_tllineedit.moc"
