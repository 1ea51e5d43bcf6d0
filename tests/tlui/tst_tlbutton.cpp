// Signal orders, state looks and picture/text layout of the TL buttons, and
// the button group.

#include "tlui/tlbutton.h"
#include "tlui/tlbuttongroup.h"
#include "tlui/tlcheckbox.h"
#include "tlui/tlradiobutton.h"

#include <QtTest>

namespace {

// Everything a button and its group emit, in order.
class Recorder
{
public:
    // The lambdas hold a copy of the name and a pointer to this recorder. The connections have no
    // receiver object and end with the button, so no signal may be emitted once the recorder is
    // gone.
    void watch(TLButton* b, const QString& name)
    {
        QObject::connect(b, &TLButton::pressed, [=] { log << name + ":pressed"; });
        QObject::connect(b, &TLButton::released, [=] { log << name + ":released"; });
        QObject::connect(b, &TLButton::toggled, [=](bool c) { log << name + ":toggled" + flag(c); });
        QObject::connect(b, &TLButton::clicked, [=](bool c) { log << name + ":clicked" + flag(c); });
        names[b] = name;
    }
    void watch(TLCheckBox* b, const QString& name)
    {
        // The cast selects the TLButton overload; without it the function would call itself
        // without end.
        watch(static_cast<TLButton*>(b), name);
        QObject::connect(b, &TLCheckBox::stateChanged,
                         [=](int s) { log << name + ":state" + QString::number(s); });
    }
    void watch(TLButtonGroup* g)
    {
        // The name is looked up when the signal arrives, so a button that was never watched is
        // logged with an empty name.
        QObject::connect(g, &TLButtonGroup::buttonToggled,
                         [=](TLButton* b, bool c) { log << "group:toggled:" + names.value(b) + flag(c); });
        QObject::connect(g, &TLButtonGroup::buttonClicked,
                         [=](TLButton* b) { log << "group:clicked:" + names.value(b); });
    }
    QStringList take()
    {
        // Emptying the log here means that each check sees only what was emitted since the
        // previous take().
        const QStringList out = log;
        log.clear();
        return out;
    }

    QStringList log;
    QHash<TLButton*, QString> names;

private:
    static QString flag(bool c) { return c ? "(1)" : "(0)"; }
};

QPixmap solid(int w, int h, const QColor& c)
{
    // A new pixmap has undefined content until it is filled.
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// White face, black text, a red picture in every state.
TLButtonStyle pictureStyle(const QPixmap& picture)
{
    // All states look alike, so hover or check state cannot influence the layout tests: red is
    // picture, dark is text and white is background.
    const TLStateColors faces(Qt::white, Qt::white, Qt::white, Qt::white, Qt::white);
    const TLStateColors texts(Qt::black, Qt::black, Qt::black, Qt::black, Qt::black);
    const TLStatePixmaps images(picture, picture, picture, picture, picture, picture);
    return TLButtonStyle(images, faces, texts, TLFontStyle(12));
}

// Columns holding a pixel of the colour test, as [first, last]; (-1, -1) if none.
QPair<int, int> columnsWhere(const QImage& image, const std::function<bool(QColor)>& test)
{
    int first = -1;
    int last = -1;
    // Goes through the columns from left to right. The first hit in a column settles that column:
    // first is set once, last moves along with each hit. A red picture 16 wide that starts at
    // column 2 gives [2, 17].
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (test(image.pixelColor(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                // Leaves only the loop over the rows; the scan goes on with the next column.
                break;
            }
        }
    }
    return {first, last};
}

bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isInk(QColor c)
{
    // Text edges are blended with the white face, so pale edge pixels do not count as ink. The
    // range found can be slightly narrower than the glyphs, which is why the tests check it
    // against bounds.
    return c.red() < 200 && c.green() < 200 && c.blue() < 200 && !isRed(c);
}

void enter(QWidget* w)
{
    // The event is sent straight to the widget and handled before sendEvent() returns, so hovering
    // does not depend on where the real mouse pointer is.
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Drives the buttons with synthetic events and judges them by the order of their signals and by
// the pixels of a grabbed image. The buttons are never shown, and each test creates its own.
class TestTLButton : public QObject
{
    Q_OBJECT

private slots:
    void pressSignals_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checkedBefore");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("checkedAfter");

        // A button that is not checkable still emits toggled, with its unchanged state 0.
        // Unchecking a checkable one gives the same list, so both rows use it.
        const QStringList plain{"b:pressed", "b:toggled(0)", "b:clicked(0)"};
        QTest::newRow("plain") << false << false << false << plain << false;
        QTest::newRow("checkable, checks")
            << true << false << false << QStringList{"b:pressed", "b:toggled(1)", "b:clicked(1)"} << true;
        QTest::newRow("checkable, unchecks") << true << true << false << plain << false;
        // Pressing a checked exclusive button emits nothing at all, not even pressed; the release
        // that follows is still reported.
        QTest::newRow("exclusive, checked: silent") << true << true << true << QStringList() << true;
        QTest::newRow("exclusive, unchecked")
            << true << false << true << QStringList{"b:pressed", "b:toggled(1)", "b:clicked(1)"} << true;
    }

    void pressSignals()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, checkedBefore);
        QFETCH(bool, exclusive);
        QFETCH(QStringList, expected);
        QFETCH(bool, checkedAfter);

        TLButton b(nullptr, TLButtonStyle(), "ok");
        b.resize(60, 24);
        b.setCheckable(checkable);
        // Has to come after setCheckable(), since a button that is not checkable ignores it.
        b.setChecked(checkedBefore);
        b.setExclusive(exclusive);
        // Attached after the set-up, so the log starts with the press.
        Recorder r;
        r.watch(&b, "b");
        // The state changes and clicked is emitted on the press already; the release adds nothing
        // but released.
        QTest::mousePress(&b, Qt::LeftButton);
        QCOMPARE(r.take(), expected);
        QCOMPARE(b.isChecked(), checkedAfter);
        QTest::mouseRelease(&b, Qt::LeftButton);
        QCOMPARE(r.take(), QStringList{"b:released"});
    }

    void onlyLeftButtonPresses()
    {
        TLButton b(nullptr, TLButtonStyle(), "ok");
        b.resize(60, 24);
        Recorder r;
        r.watch(&b, "b");
        QTest::mousePress(&b, Qt::RightButton);
        QVERIFY(r.take().isEmpty());
        // Any release counts.
        QTest::mouseRelease(&b, Qt::RightButton);
        QCOMPARE(r.take(), QStringList{"b:released"});
    }

    void disabledButtonIgnoresMouseAndLooksDisabled()
    {
        TLButtonStyle style;
        // The order is normal, hover, checked, checked and hover, disabled, so each grabbed colour
        // names exactly one state.
        style.bgcolors = TLStateColors(Qt::white, Qt::green, Qt::blue, Qt::cyan, Qt::gray);
        TLButton b(nullptr, style);
        b.resize(30, 20);
        b.setCheckable(true);
        b.setChecked(true);
        b.setDisabled(true);
        QVERIFY(!b.isEnabled());
        QVERIFY(b.QWidget::isEnabled()); // Qt's own state is left alone
        Recorder r;
        r.watch(&b, "b");
        QTest::mousePress(&b, Qt::LeftButton);
        QTest::mouseRelease(&b, Qt::LeftButton);
        QVERIFY(r.take().isEmpty());
        QVERIFY(b.isChecked());
        // The hover is noted even while the button is disabled: once enabled it shows cyan,
        // checked and hover, without a second enter event.
        enter(&b);
        // The disabled look wins over both checked and hover. Pixel 15, 10 is the middle of the 30
        // x 20 button, away from the rounded corners.
        QCOMPARE(b.grab().toImage().pixelColor(15, 10), QColor(Qt::gray));
        b.setEnabled(true);
        QCOMPARE(b.grab().toImage().pixelColor(15, 10), QColor(Qt::cyan));
        leave(&b);
        QCOMPARE(b.grab().toImage().pixelColor(15, 10), QColor(Qt::blue));
        b.setChecked(false);
        QCOMPARE(b.grab().toImage().pixelColor(15, 10), QColor(Qt::white));
        enter(&b);
        QCOMPARE(b.grab().toImage().pixelColor(15, 10), QColor(Qt::green));
    }

    void setCheckedAndToggle()
    {
        TLButton b;
        Recorder r;
        r.watch(&b, "b");
        b.setChecked(true);
        QVERIFY(!b.isChecked());
        // toggle() emits toggled(1) but leaves the state alone, here unchecked and further down
        // checked. Only a press changes the state and emits as well.
        b.toggle();
        QCOMPARE(r.take(), QStringList{"b:toggled(1)"});
        QVERIFY(!b.isChecked());

        b.setCheckable(true);
        b.setChecked(true);
        // setChecked() changes the state without a signal.
        QVERIFY(r.take().isEmpty());
        b.toggle();
        QVERIFY(b.isChecked());
        QCOMPARE(r.take(), QStringList{"b:toggled(1)"});
    }

    // Picture 16 x 16 and text side by side, centred as a pair; when they do
    // not fit, a 6 px margin stays on both sides and the text is elided.
    void pictureAndTextSideBySide_data()
    {
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("fits, picture left") << 80 << "abcde" << 0;
        QTest::newRow("fits, picture right") << 80 << "abcde" << 1;
        QTest::newRow("too wide, picture left") << 60 << "abcdefghijklmnop" << 0;
        QTest::newRow("too wide, picture right") << 60 << "abcdefghijklmnop" << 1;
    }

    void pictureAndTextSideBySide()
    {
        QFETCH(int, buttonWidth);
        QFETCH(QString, text);
        QFETCH(int, position);

        TLButton b(nullptr, pictureStyle(solid(16, 16, Qt::red)), text);
        b.setIconPosition(position);
        b.resize(buttonWidth, 30);
        const QImage image = b.grab().toImage();

        // Size 12 is the one given in pictureStyle(), so the width measured here should match the
        // text as painted.
        QFont f = b.font();
        f.setPixelSize(12);
        const int tw = QFontMetrics(f).horizontalAdvance(text);
        // The 18 are three gaps of 6 px: left margin, space between picture and text, right
        // margin.
        const bool fits = 16 + tw + 18 <= buttonWidth;
        // With a text 30 wide in 80 px, 16 + 30 + 18 = 64 fits and x0 is (80 - 30 - 16 - 6) / 2 =
        // 14. At 60 px with a long text, x0 is the bare margin of 6.
        const int x0 = fits ? (buttonWidth - tw - 16 - 6) / 2 : 6;
        // When it does not fit, the text gets what is left: 60 - 16 - 18 = 26 px.
        const int tx = fits ? tw : buttonWidth - 16 - 18;
        const int textLeft = position == 0 ? x0 + 16 + 6 : x0;
        // On the right, in the 60 px case, the picture starts at 6 + 26 + 6 = 38 and ends at 53,
        // which leaves the margin of 6.
        const int pictureLeft = position == 0 ? x0 : x0 + tx + 6;

        const auto picture = columnsWhere(image, isRed);
        QCOMPARE(picture.first, pictureLeft);
        QCOMPARE(picture.second, pictureLeft + 15);
        // The picture is centred vertically, so it starts at row 7 and row 6 must not be red.
        const auto rowTop = (30 - 16) / 2;
        QVERIFY(isRed(image.pixelColor(pictureLeft, rowTop)));
        QVERIFY(!isRed(image.pixelColor(pictureLeft, rowTop - 1)));

        const auto ink = columnsWhere(image, isInk);
        // Ink need not touch the edges of the text area, because glyphs have side bearings and
        // soft edges. Only staying inside is checked.
        QVERIFY(ink.first >= textLeft);
        QVERIFY(ink.second < textLeft + tx);
        if (!fits)
            QVERIFY(ink.second < buttonWidth - 6);
    }

    // Stacked: the picture 6 px from the top (above) or bottom (below), the
    // text in the rest; an unknown position draws neither.
    void stackedAndUnknownPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("pictureTop");
        QTest::addColumn<int>("textTop");
        QTest::addColumn<int>("textBottom");
        // In a button 60 px high the picture covers rows 6 to 21 and the text has to stay within
        // rows 28 to 53.
        QTest::newRow("picture above") << 2 << 6 << 16 + 12 << 60 - 6;
        // Below, the picture starts at row 38 and the text has the rows from 6 up to there.
        QTest::newRow("picture below") << 3 << 60 - 16 - 6 << 6 << 60 - 16 - 6;
        QTest::newRow("unknown") << 7 << -1 << -1 << -1;
    }

    void stackedAndUnknownPositions()
    {
        QFETCH(int, position);
        QFETCH(int, pictureTop);
        QFETCH(int, textTop);
        QFETCH(int, textBottom);
        TLButton b(nullptr, pictureStyle(solid(16, 16, Qt::red)), "ab");
        b.setIconPosition(position);
        b.resize(60, 60);
        const QImage image = b.grab().toImage();
        // Turned clockwise, row y becomes column 59 - y, so columnsWhere() can be used to find
        // rows.
        QImage turned = image.transformed(QTransform().rotate(90));
        // Rows of the button are columns of the turned image, counted from its right.
        const auto redRows = columnsWhere(turned, isRed);
        const auto inkRows = columnsWhere(turned, isInk);
        if (pictureTop < 0) {
            QCOMPARE(redRows.first, -1);
            QCOMPARE(inkRows.first, -1);
            return;
        }
        // The top row is the last column: a picture in rows 6 to 21 fills columns 38 to 53, and 59
        // - 53 is 6 again.
        QCOMPARE(59 - redRows.second, pictureTop);
        QCOMPARE(59 - redRows.first, pictureTop + 15);
        // Across, the picture is centred: (60 - 16) / 2 = 22.
        QVERIFY(isRed(image.pixelColor(22, pictureTop)));
        QVERIFY(!isRed(image.pixelColor(21, pictureTop)));
        QVERIFY(59 - inkRows.second >= textTop);
        QVERIFY(59 - inkRows.first < textBottom);
    }

    void frameOnlyWithoutTextOrPicture()
    {
        // Only the face colours are replaced; the default frame keeps its radius of 2. The pixels
        // checked are therefore 2 to 17 in both directions.
        TLButtonStyle style;
        style.bgcolors = TLStateColors(Qt::magenta, Qt::green, Qt::blue, Qt::cyan, Qt::gray);
        TLButton b(nullptr, style);
        b.resize(20, 20);
        const QImage image = b.grab().toImage();
        // Corner radius 2 rounds off the very corners only.
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x)
                QCOMPARE(image.pixelColor(x, y), QColor(Qt::magenta));
    }

    void radioIsNotCheckableUntilAsked()
    {
        TLRadioButton radio(nullptr, "one");
        radio.resize(80, 24);
        QCOMPARE(radio.text(), QString("one"));
        Recorder r;
        r.watch(&radio, "r");
        // The radio button is not checkable when created, so this press reports toggled(0) and
        // clicked(0) and changes nothing.
        QTest::mousePress(&radio, Qt::LeftButton);
        QCOMPARE(r.take(), (QStringList{"r:pressed", "r:toggled(0)", "r:clicked(0)"}));
        QVERIFY(!radio.isChecked());
        radio.setCheckable(true);
        QTest::mousePress(&radio, Qt::LeftButton);
        QVERIFY(radio.isChecked());
    }

    void checkBoxPressOrder()
    {
        TLCheckBox box(nullptr, "also");
        box.resize(80, 24);
        QVERIFY(box.isCheckable());
        box.setExclusive(true);
        Recorder r;
        r.watch(&box, "c");
        QTest::mousePress(&box, Qt::LeftButton);
        // The order differs from a plain button: the state comes first, clicked before toggled,
        // and there is no pressed. States 2 and 0 are the values of Qt::Checked and Qt::Unchecked.
        QCOMPARE(r.take(), (QStringList{"c:state2", "c:clicked(1)", "c:toggled(1)"}));
        // Exclusive or not, a checked box can be unchecked.
        QTest::mousePress(&box, Qt::LeftButton);
        QCOMPARE(r.take(), (QStringList{"c:state0", "c:clicked(0)", "c:toggled(0)"}));
        // The right button and the disabled box must both stay silent, so a single take() at the
        // end covers the two presses.
        QTest::mousePress(&box, Qt::RightButton);
        box.setDisabled(true);
        QTest::mousePress(&box, Qt::LeftButton);
        QVERIFY(r.take().isEmpty());
    }

    void indicatorAtLeftAndTextAfterIt()
    {
        TLCheckBox box(nullptr, "abc");
        box.setButtonStyle(pictureStyle(solid(16, 16, Qt::red)));
        box.resize(100, 24);
        const QImage image = box.grab().toImage();
        // The indicator picture starts 2 px from the left and is 16 wide, hence columns 2 to 17.
        // In 24 rows it is centred from row 4.
        QCOMPARE(columnsWhere(image, isRed), (QPair<int, int>(2, 17)));
        QVERIFY(isRed(image.pixelColor(2, 4)));
        QVERIFY(!isRed(image.pixelColor(2, 3)));
        const auto ink = columnsWhere(image, isInk);
        QVERIFY(ink.first >= 16 + 8);
        // The text area begins at column 24. Up to 4 px are allowed for the first glyph's own
        // spacing.
        QVERIFY(ink.first < 16 + 8 + 4);
    }

    void exclusiveGroupOrder()
    {
        TLButtonGroup group;
        group.setExclusive(true);
        TLButton a, b, c;
        Recorder r;
        for (auto p : {qMakePair(&a, QString("a")), qMakePair(&b, QString("b")), qMakePair(&c, QString("c"))}) {
            p.first->setCheckable(true);
            p.first->resize(40, 20);
            r.watch(p.first, p.second); // before the group, to log each emission as it starts
            group.addButton(p.first);
        }
        group.addButton(&a); // already a member: no second connection
        // Watched last, so adding the buttons is not part of the log.
        r.watch(&group);
        // addButton() passes the group's exclusive flag on to the button.
        QVERIFY(a.isExclusive());
        QCOMPARE(group.buttons().size(), 3);
        QCOMPARE(group.checkedButton(), nullptr);

        // Sets up a checked member without a signal, so the group does not react and the log
        // begins with the press on a.
        b.setChecked(true);
        QTest::mousePress(&a, Qt::LeftButton);
        const QStringList log = r.take();
        QVERIFY(a.isChecked());
        QVERIFY(!b.isChecked());
        QCOMPARE(group.checkedButton(), &a);

        // Member order in the group follows its set; the rest is fixed.
        QStringList groupToggles;
        // One toggle makes the group report every member with its new state, here 1 for a and 0
        // for the others. All of this happens while a's toggled is still being delivered, so it
        // comes before a:clicked. b is unchecked without a toggled of its own.
        for (TLButton* m : group.buttons())
            groupToggles << "group:toggled:" + r.names.value(m) + (m == &a ? "(1)" : "(0)");
        const QStringList expected = QStringList{"a:pressed", "a:toggled(1)"} + groupToggles
                                     + QStringList{"a:clicked(1)", "group:clicked:a"};
        QCOMPARE(log, expected);

        // a is exclusive and already checked, so a second press is silent for the button and the
        // group.
        QTest::mousePress(&a, Qt::LeftButton);
        QVERIFY(r.take().isEmpty());
    }

    void membersKeepTheFlagTheyWereAddedWith()
    {
        TLButtonGroup group;
        TLButton a, b;
        a.setCheckable(true);
        b.setCheckable(true);
        group.addButton(&a);
        group.addButton(&b);
        // Set after the buttons were added, this does not change their flags, so a press can
        // uncheck a again.
        group.setExclusive(true);
        QVERIFY(!a.isExclusive());
        a.setChecked(true);
        QTest::mousePress(&a, Qt::LeftButton);
        QVERIFY(!a.isChecked());
        // The group still unchecks the others on any toggle, even toggled(false).
        b.setChecked(true);
        TLButton plain;
        group.addButton(&plain);
        // This button is not checkable and emits toggled(0), which is enough for the group to
        // uncheck b.
        QTest::mousePress(&plain, Qt::LeftButton);
        QVERIFY(!b.isChecked());
    }

    void removedAndDestroyedMembersAreForgotten()
    {
        TLButtonGroup group;
        group.setExclusive(true);
        TLButton a;
        a.setCheckable(true);
        // Created on the heap because it has to be deleted while the group is still alive.
        auto* doomed = new TLButton;
        doomed->setCheckable(true);
        doomed->setChecked(true);
        TLButton removed;
        removed.setCheckable(true);
        removed.setChecked(true);
        group.addButton(&a);
        group.addButton(doomed);
        group.addButton(&removed);
        int clicks = 0;
        connect(&group, &TLButtonGroup::buttonClicked, [&clicks] { ++clicks; });

        group.removeButton(&removed);
        // Removal does not take back the flag the button got when it was added.
        QVERIFY(removed.isExclusive());
        delete doomed;
        // The deleted button has left the list by itself, without a call to removeButton().
        QCOMPARE(group.buttons(), QList<TLButton*>{&a});

        QTest::mousePress(&a, Qt::LeftButton);
        // Pressing a unchecks the other members, but no longer this one.
        QVERIFY(removed.isChecked());
        QCOMPARE(clicks, 1);
        QTest::mousePress(&removed, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TestTLButton)
#include "tst_tlbutton.moc"
