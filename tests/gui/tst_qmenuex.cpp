// QMenuEx and its rows: heights and row positions as rows are added and
// cleared, scaled rows and fonts, clicks that hide the menu before the slot
// runs; and the QButtonIconEx painting rule.

#include "gui/QActionEx.h"
#include "gui/QButtonIconEx.h"
#include "gui/QMenuEx.h"
#include "ScaleFactor.h"
#include "tlui/stylelookup.h"
#include "tlui/themeloader.h"

#include <QtTest>

namespace {

// Records each click together with whether the menu was still visible.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Must be set before a connected row is clicked, since onClick() reads it without a null
    // check.
    QWidget* menu = nullptr;
    QList<bool> menuVisibleAtClick;

public slots:
    void onClick() { menuVisibleAtClick << menu->isVisible(); }
};

} // namespace

class TestQMenuEx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void heightsAndRowPositions_data();
    void heightsAndRowPositions();
    void clearKeepsHeightUntilNextAdd();
    void rowFontIsScaledBeforeAndAfterHover();
    void rowLayoutWithAndWithoutIcon();
    void leftPressHidesMenuBeforeSlotRuns();
    void otherButtonsDoNothing();
    void rowWithoutReceiverOnlyHides();
    void iconButtonNeedsPictureAndText();
    void iconButtonClicks();
};

void TestQMenuEx::initTestCase()
{
    // Rows name their label styles in the theme the build produces.
    QVERIFY(loadThemeDatabase(TALVO_PROGRAM_DIR "/skins.db"));
}

void TestQMenuEx::cleanup()
{
    // The scale is global, and several tests change it while others expect the unscaled 30 pixel
    // row.
    scaleFactor = 1.0;
}

void TestQMenuEx::heightsAndRowPositions_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("ys");

    // A menu is one row height taller than its rows, and the first row starts at 20 at any scale.
    // At 1.25 a row is int(30 * 1.25) = 37 high, so three rows give 4 * 37 = 148 with tops at 20,
    // 57 and 94. At 1.5 a row is 45 high, and two rows give 3 * 45 = 135.
    QTest::newRow("one row") << 1.0 << 1 << 60 << QList<int>{20};
    QTest::newRow("three rows") << 1.0 << 3 << 120 << QList<int>{20, 50, 80};
    QTest::newRow("three rows at 1.25") << 1.25 << 3 << 148 << QList<int>{20, 57, 94};
    QTest::newRow("two rows at 1.5") << 1.5 << 2 << 135 << QList<int>{20, 65};
}

void TestQMenuEx::heightsAndRowPositions()
{
    QFETCH(double, scale);
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(QList<int>, ys);

    // Set before the menu and its rows exist, so that they are built at this scale.
    scaleFactor = scale;
    QMenuEx menu(nullptr);
    menu.setMenuWidth(150);
    for (int i = 0; i < rows; ++i)
        menu.addAction(QString("row %1").arg(i), nullptr, nullptr);
    QCOMPARE(menu.height(), height);
    QCOMPARE(menu.count(), rows);
    // Dividing by rows + 1 gives the row height back: 148 / 4 = 37. Rows start at the left edge
    // and take the full menu width.
    for (int i = 0; i < rows; ++i)
        QCOMPARE(menu.action(i)->geometry(), QRect(0, ys[i], 150, height / (rows + 1)));
}

void TestQMenuEx::clearKeepsHeightUntilNextAdd()
{
    QMenuEx menu(nullptr);
    menu.setMenuWidth(150);
    // The QPointer turns null when the row is destroyed. As no event loop runs between clear() and
    // the check, the row has to be deleted at once and not by deleteLater().
    QPointer<QActionEx> first = menu.addAction("a", nullptr, nullptr);
    menu.addAction("b", nullptr, nullptr);
    menu.addAction("c", nullptr, nullptr);
    QCOMPARE(menu.height(), 120);

    menu.clear();
    QVERIFY(!first);
    QCOMPARE(menu.count(), 0);
    // clear() leaves the old height of 4 * 30 in place; the next addAction() works it out afresh.
    QCOMPARE(menu.height(), 120);
    // Clearing an already empty menu has to be harmless.
    menu.clear();

    menu.addAction("x", nullptr, nullptr);
    menu.addAction("y", nullptr, nullptr);
    // Positions start over after a clear: two rows give 3 * 30 = 90, with tops at 20 and 50, as in
    // a new menu.
    QCOMPARE(menu.height(), 90);
    QCOMPARE(menu.action(0)->y(), 20);
    QCOMPARE(menu.action(1)->y(), 50);

    // A row built elsewhere joins the same way.
    auto* extra = new QActionEx("z", &menu);
    menu.appendAction(extra);
    // The third row brings the height back to 4 * 30 = 120 and sits at 20 + 2 * 30 = 80.
    QCOMPARE(menu.height(), 120);
    QCOMPARE(extra->y(), 80);
}

void TestQMenuEx::rowFontIsScaledBeforeAndAfterHover()
{
    scaleFactor = 1.25;
    // The cast truncates, so the pixel size is rounded down. The hover size comes from a different
    // style than the normal one, and both have to be scaled.
    const int normal = int(labelStyle("#qactionex.label").font.fontsize * 1.25);
    const int hover = int(labelStyle("#bubblewidget.label").font.fontsize * 1.25);
    QMenuEx menu(nullptr);
    QActionEx* row = menu.addAction("row", nullptr, nullptr);
    QCOMPARE(row->height(), 37);
    QCOMPARE(row->label().font().pixelSize(), normal);

    // The event is sent straight to the row, so the result does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
    QCOMPARE(row->label().font().pixelSize(), hover);
    // The pixel lies close to the corner, away from the centred text, so it shows the row's
    // background.
    QCOMPARE(row->grab().toImage().pixelColor(2, 2), QColor(42, 178, 241));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QCOMPARE(row->label().font().pixelSize(), normal);
    QCOMPARE(row->grab().toImage().pixelColor(2, 2), QColor(47, 53, 67));

    // The parent-only row keeps the unscaled height.
    QActionEx plain(nullptr);
    QCOMPARE(plain.height(), 30);
}

void TestQMenuEx::rowLayoutWithAndWithoutIcon()
{
    QActionEx row("text", nullptr);
    row.resize(200, 30);
    row.setIcon(QIcon());
    // Without an icon the label leaves 30 pixels free on both sides: 200 - 2 * 30 = 140.
    QCOMPARE(row.label().geometry(), QRect(30, 0, 140, 30));
    QCOMPARE(row.label().alignment(), Qt::AlignCenter);

    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    row.setIcon(QIcon(picture));
    // The icon button covers x 5 to 34. The label follows after a gap of 10, at 45, and ends 5
    // pixels before the right edge: 200 - 45 - 5 = 150.
    QCOMPARE(row.iconButton().geometry(), QRect(5, 0, 30, 30));
    QCOMPARE(row.label().geometry(), QRect(45, 0, 150, 30));

    // An icon given to the constructor is only remembered.
    QActionEx remembered(QIcon(picture), "text", nullptr);
    QVERIFY(remembered.iconButton().icon().isNull());
}

void TestQMenuEx::leftPressHidesMenuBeforeSlotRuns()
{
    QWidget owner;
    // The menu is a child of owner, which shows it along with itself and deletes it at the end.
    auto* menu = new QMenuEx(&owner);
    Receiver receiver;
    receiver.menu = menu;
    menu->setMenuWidth(150);
    QActionEx* row = menu->addAction("go", &receiver, SLOT(onClick()));
    QSignalSpy hidden(menu, &AnomalyWidget::sig_WidgetHide);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QVERIFY(menu->isVisible());

    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The single false means that the slot ran once and found the menu already hidden. A slot that
    // ran first would have recorded true.
    QCOMPARE(receiver.menuVisibleAtClick, QList<bool>{false});
    QVERIFY(menu->isHidden());
    // Hiding the menu through a row click must not emit sig_WidgetHide.
    QCOMPARE(hidden.count(), 0);
}

void TestQMenuEx::otherButtonsDoNothing()
{
    QWidget owner;
    auto* menu = new QMenuEx(&owner);
    Receiver receiver;
    receiver.menu = menu;
    QActionEx* row = menu->addAction("go", &receiver, SLOT(onClick()));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Both presses hit the same spot that works with the left button, so the button alone makes
    // the difference.
    QTest::mousePress(row, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(row, Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(menu->isVisible());
    QVERIFY(receiver.menuVisibleAtClick.isEmpty());
}

void TestQMenuEx::rowWithoutReceiverOnlyHides()
{
    QWidget owner;
    auto* menu = new QMenuEx(&owner);
    Receiver receiver;
    // Has to come before addAction(), where the failing connect prints the warning. The test also
    // fails if the warning does not appear. SLOT() is just text, so a missing slot still compiles.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such slot"));
    QActionEx* broken = menu->addAction("broken", &receiver, SLOT(missing()));
    QActionEx* lone = menu->addAction("lone", nullptr, nullptr);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QSignalSpy clicks(lone, &QActionEx::click);
    QTest::mousePress(lone, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(menu->isHidden());
    // The row emits click even though nobody was given to receive it.
    QCOMPARE(clicks.count(), 1);
    // The first press hid the menu, so it must be shown again before the second press can prove
    // anything.
    menu->show();
    QTest::mousePress(broken, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(menu->isHidden());
}

void TestQMenuEx::iconButtonNeedsPictureAndText()
{
    const QColor background(47, 54, 67);
    QPixmap picture(10, 10);
    picture.fill(Qt::red);
    QButtonIconEx button(nullptr, QString());
    button.resize(80, 30);
    button.setIcon(picture);
    // Mode 2 puts the picture at the left, where pixel (3, 3) falls inside it. As the text is
    // still empty, the first image may show just the border, checked in two opposite corners, and
    // the background.
    button.setLayoutMode(2);

    QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(78, 78, 78));
    QCOMPARE(image.pixelColor(79, 29), QColor(78, 78, 78));
    QCOMPARE(image.pixelColor(3, 3), background);

    button.setText("more");
    image = button.grab().toImage();
    QCOMPARE(image.pixelColor(3, 3), QColor(Qt::red));

    button.setLayoutMode(0);
    image = button.grab().toImage();
    // In mode 0 the picture sits at the right, 8 pixels from the edge: it starts at 80 - 10 - 8 =
    // 62, and the pixel read is 2 further in. The old place at the left must show background
    // again.
    QCOMPARE(image.pixelColor(80 - 10 - 8 + 2, 12), QColor(Qt::red));
    QCOMPARE(image.pixelColor(3, 3), background);
}

void TestQMenuEx::iconButtonClicks()
{
    QButtonIconEx button(nullptr, "more");
    QCOMPARE(button.text(), QString("more"));
    QSignalSpy clicks(&button, &QButtonIconEx::click);
    QTest::mousePress(&button, Qt::RightButton);
    QCOMPARE(clicks.count(), 0);
    QTest::mousePress(&button, Qt::LeftButton);
    // Calling onClick() directly emits the signal just as a left press does, hence two clicks in
    // total; the signal from the press carries true.
    button.onClick();
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(0).at(0).toBool(), true);
}

QTEST_MAIN(TestQMenuEx)
#include "tst_qmenuex.moc"
