/*
 * Drives a whole whiteboard frame from outside and compares what its bars, menus, labels, texts
 * and paths then hold. Tests of the frame build a BoardFixture of their own, act through actions,
 * keys or board calls, and read the widgets back. The helpers find actions by their translated
 * text, so they depend on the language loaded at that moment. Language, scale factor, base path
 * and cache path are shared by the whole process, which is why the module is initialised again
 * after each test. A function ending in _data supplies rows, and its namesake runs once for each.
 */
#include "BoardFixture.h"
#include "QRectangle.h"
#include "WbTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

// The frame around the canvas: its pictures, bars, tools and their
// attribute widgets, looks, page bar, and the board's texts and paths.
class TestDrawFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyPictureResolves();
    void solidRectangleOffersColourAndTransparency();
    void textToolTwiceKeepsOneSetOfWidgets();
    void transparencyChoices_data();
    void transparencyChoices();
    void fontSizeFollowsTheTextTool();
    void toolsBarWaitsForTheWorkMode();
    void hiddenToolsOpenFromTheOverflowButton_data();
    void hiddenToolsOpenFromTheOverflowButton();
    void overflowButtonsOnlyOverHiddenTools_data();
    void overflowButtonsOnlyOverHiddenTools();
    void overflowButtonsStandOutFromTheBar_data();
    void overflowButtonsStandOutFromTheBar();
    void barsCanBeTakenAndGivenBack();
    void alternativeLookOffersPenAndRectangleOnly();
    void pageKeysOnTheBlankBoard();
    void toolBarAtTheBottom();
    void languageFileByCountry_data();
    void languageFileByCountry();
    void pageNumbersReadableOnEitherBar_data();
    void pageNumbersReadableOnEitherBar();
    void pageCountSaysOnePage_data();
    void pageCountSaysOnePage();
    void missingTextsStayEmpty();
    void screenFactor();
    void cacheFolder_data();
    void cacheFolder();

private:
    // Lives as long as the test object, so the scratch home outlasts the last test and is removed
    // with its contents afterwards.
    QTemporaryDir m_home;
};

namespace {

// Compares the shown text, not the key, so the frame must have been built under the language that
// is loaded now. The first action that matches is returned, and null when none does.
QAction* actionNamed(QDrawFrame* frame, const char* key)
{
    for (QAction* a : frame->findChildren<QAction*>())
        if (a->text() == WbTexts::text(QLatin1String(key)))
            return a;
    return nullptr;
}

// Finds the group button whose drop-down menu holds the action. Buttons without a menu are passed
// over, and a null action matches nothing, so callers check the result before using it or let a
// later step depend on it.
QToolButton* buttonOf(QDrawFrame* frame, QAction* action)
{
    for (QToolButton* b : frame->toolBar()->findChildren<QToolButton*>())
        if (b->menu() && b->menu()->actions().contains(action))
            return b;
    return nullptr;
}

// The properties bar's contents: "|" for a separator, else the widget's class.
QStringList barContents(QToolBar* bar)
{
    QStringList out;
    // Walks the bar's actions instead of its visible widgets, so tools squeezed out of a narrow
    // bar are still listed. An action that is neither a separator nor a widget action adds nothing
    // to the list.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("|");
        else if (auto* w = qobject_cast<QWidgetAction*>(a))
            out << QString::fromLatin1(w->defaultWidget() ? w->defaultWidget()->metaObject()->className() : "?");
    }
    return out;
}

} // namespace

// Runs once, before the first test, because the documents folder is looked up through the
// environment.
void TestDrawFrame::initTestCase()
{
    // The documents folder of initPath(…, true) lands in a scratch home.
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // On Linux, Qt also reads the user's folder settings below this directory. Left at its old
    // value, it could send the documents folder out of the scratch home even with HOME changed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + "/.config"));
}

// Qt Test calls this after each test row, a failed one included. It is needed because tests leave
// globals changed: screenFactor() ends at a factor of 1.5, and missingTextsStayEmpty() ends with
// wbBasePath in a temporary folder and no texts loaded.
void TestDrawFrame::cleanup()
{
    wbSetScreenFactor(1.0);
    InitWhiteBroad(BoardFixture::programDir().toUtf8().constData(), false);
}

// Picture paths are plain strings, so a misspelt one would compile and only show as an empty icon.
// The test therefore searches the module's sources for such strings and loads each match from the
// resources.
void TestDrawFrame::everyPictureResolves()
{
    BoardFixture board;
    // Every picture path the module names, in either spelling.
    const QRegularExpression path(QStringLiteral("\"(:(?:images//?|/CUR/)Resources/[^\"]+)\""));
    QStringList missing;
    int found = 0;
    QDirIterator it(QStringLiteral(TALVO_TEST_DATA_DIR "/../ixo"), {"*.cpp", "*.h"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One file can hold many paths, so the pattern is applied to the whole text. Group 1 is
        // the path without its quotation marks.
        for (auto m = path.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();) {
            const QString name = m.next().captured(1);
            ++found;
            // Names ending in .cur are given the PNG format outright, so the picture is read as
            // PNG whatever its suffix suggests. Other names leave the choice of format to Qt.
            if (QPixmap(name, name.endsWith(QLatin1String(".cur")) ? "PNG" : nullptr).isNull())
                missing << name;
        }
    }
    // Guards against an empty success: with a wrong folder or a pattern that matches nothing, the
    // list of missing pictures would be empty too.
    QVERIFY(found > 40);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    QVERIFY(!QPixmap(QStringLiteral(":images/Resources/tool_select_1.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":images//Resources/tool_marker.png")).isNull());
}

void TestDrawFrame::solidRectangleOffersColourAndTransparency()
{
    BoardFixture board;
    QSignalSpy tools(board.frame(), &QDrawFrame::activated);
    QAction* solid = actionNamed(board.frame(), "lng_Solid_Rectangle");
    QVERIFY(solid);
    // Triggering the action takes the same path as a user's choice from the menu: the frame
    // announces the tool number, refills the properties bar and switches the canvas tool. The
    // checks below follow these three effects.
    solid->trigger();
    QCOMPARE(tools.count(), 1);
    QCOMPARE(tools.at(0).at(0).toInt(), int(QDrawView::ToolSolidRectangle));
    // The order counts as well as the contents: each widget has a separator in front of it, the
    // first one included.
    QCOMPARE(barContents(board.frame()->propertiesBar()),
             (QStringList{"|", "QPushButton", "|", "ColorButton", "|", "QPushButton", "|", "QComboBox"}));
    auto* rect = dynamic_cast<QRectangle*>(board.canvas()->currentTool());
    QVERIFY(rect);
    QCOMPARE(rect->attributes().fill.mode, 1);
    // The group's button now stands for the solid rectangle and is checked.
    QToolButton* group = buttonOf(board.frame(), solid);
    QCOMPARE(group->defaultAction(), solid);
    QVERIFY(group->isChecked());
}

// Choosing the same tool again must not add its widgets a second time. The exact list after two
// calls would show any duplicate.
void TestDrawFrame::textToolTwiceKeepsOneSetOfWidgets()
{
    BoardFixture board;
    board.frame()->TextTriggered();
    board.frame()->TextTriggered();
    QCOMPARE(barContents(board.frame()->propertiesBar()),
             (QStringList{"|", "QPushButton", "|", "ColorButton", "|", "QComboBox"}));
    // Widgets taken out survive and come back for the next tool.
    board.frame()->SelectTriggered();
    QVERIFY(barContents(board.frame()->propertiesBar()).isEmpty());
    board.frame()->PenTriggered();
    board.frame()->LineTriggered(actionNamed(board.frame(), "lng_E_Pointer"));
    // The 12 entries include the separators. Two tools were chosen in a row, so widgets of the
    // first left in the bar, or added twice, would raise the number.
    QCOMPARE(barContents(board.frame()->propertiesBar()).size(), 12);
}

// The percentage is opacity: 100% is fully opaque. The alpha is the share of 255 with the fraction
// cut off, so 75% gives 191.25 and thus 191, and 50% gives 127.5 and thus 127.
void TestDrawFrame::transparencyChoices_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("alpha");
    QTest::newRow("100%") << "100%" << 255;
    QTest::newRow("75%") << "75%" << 191;
    QTest::newRow("50%") << "50%" << 127;
    QTest::newRow("25%") << "25%" << 63;
}

void TestDrawFrame::transparencyChoices()
{
    QFETCH(QString, choice);
    QFETCH(int, alpha);
    BoardFixture board;
    // Hands the choice over as the text of the box. Both the pen and the fill of the current tool
    // have to take the new alpha, or outline and interior would differ.
    board.frame()->AlphaActivated(choice);
    QCOMPARE(board.canvas()->currentTool()->attributes().pen.color.alpha(), alpha);
    QCOMPARE(board.canvas()->currentTool()->attributes().fill.color.alpha(), alpha);
}

// The size picked in the box counts while the text tool is active. Without that tool the frame
// reports 12, before the first choice as well as after leaving the tool with 24 selected.
void TestDrawFrame::fontSizeFollowsTheTextTool()
{
    BoardFixture board;
    QCOMPARE(board.frame()->CurrentFontSize(), 12);
    board.frame()->TextTriggered();
    const QList<QComboBox*> boxes = board.frame()->findChildren<QComboBox*>();
    QComboBox* fontBox = nullptr;
    // The frame can own more than one combo box, so the font size box is told apart by its
    // translated tooltip.
    for (QComboBox* b : boxes)
        if (b->toolTip() == WbTexts::text(QStringLiteral("lng_Font_Size")))
            fontBox = b;
    QVERIFY(fontBox);
    // Setting the text from code does not emit textActivated, which Qt keeps for choices made by
    // the user, so the frame has to pick up the size without that signal.
    fontBox->setCurrentText(QStringLiteral("24"));
    QCOMPARE(board.frame()->CurrentFontSize(), 24);
    board.frame()->SelectTriggered();
    QCOMPARE(board.frame()->CurrentFontSize(), 12);
}

// Two conditions decide together: the work mode must be on and the bar must be wanted.
// ShowActionBar(true) in mode 0 shows nothing yet but is remembered, so the later SetWorkMode(1)
// brings the bar up.
void TestDrawFrame::toolsBarWaitsForTheWorkMode()
{
    BoardFixture board;
    board.board()->SetWorkMode(0);
    QVERIFY(!board.frame()->toolBar()->isVisible());
    board.board()->ShowActionBar(true);
    QVERIFY(!board.frame()->toolBar()->isVisible());
    board.board()->SetWorkMode(1);
    QVERIFY(board.frame()->toolBar()->isVisible());
    board.board()->ShowActionBar(false);
    QVERIFY(!board.frame()->toolBar()->isVisible());
    // Switching the work mode on again must not override the earlier request to hide the bar.
    board.board()->SetWorkMode(1);
    QVERIFY(!board.frame()->toolBar()->isVisible());
}

// The number picks an entry of the bars array in the test: 0 for tools, 1 for properties, 2 for
// pages. A choice is given just for the combo box; the other two rows press buttons.
void TestDrawFrame::hiddenToolsOpenFromTheOverflowButton_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("choice");
    QTest::newRow("tools bar") << 0 << "lng_ErasureAll" << QString();
    QTest::newRow("page bar") << 2 << "lng_Reduce" << QString();
    QTest::newRow("properties bar") << 1 << "lng_Transparency" << "50%";
}

// A board too narrow for its bars hides tools behind each bar's "››"
// button: pressed, it offers every tool hidden there, and the entry does
// what the tool does: a button's click, a choice box's choice.
void TestDrawFrame::hiddenToolsOpenFromTheOverflowButton()
{
    QFETCH(int, bar);
    QFETCH(QString, tool);
    QFETCH(QString, choice);
    BoardFixture board("Ann", QSize(300, 400));
    board.board()->SetWorkMode(1);
    QToolBar* const bars[] = {board.frame()->toolBar(), board.frame()->propertiesBar(), board.frame()->pageBar()};
    QToolBar* toolBar = bars[bar];
    // The object name is the one QToolBar itself gives to its extension button.
    auto* extension = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(extension);
    // The bar decides what fits during layout, which may need turns of the event loop, so the
    // check is repeated until it holds or times out.
    QTRY_VERIFY(extension->isVisible());
    const QString text = WbTexts::text(tool);
    QWidget* hidden = nullptr;
    // The hidden widget is known by its tooltip, which has to equal the text of its menu entry,
    // since the same string is looked for in the menu below.
    for (QWidget* w : toolBar->findChildren<QWidget*>())
        if (w->toolTip() == text)
            hidden = w;
    QVERIFY(hidden);
    QVERIFY(hidden->isHidden());
    auto* box = qobject_cast<QComboBox*>(hidden);
    // The signal depends on the kind of widget found at run time, which the string form of
    // connecting allows with a single spy.
    QSignalSpy used(hidden, box ? SIGNAL(textActivated(QString)) : SIGNAL(clicked(bool)));
    QStringList offered;
    // Queued before the click, because the click does not return while the menu is open: the menu
    // runs its own event loop, and this function is called from there. It may hold "offered" by
    // reference, since it runs before the test goes on. Without an open menu it returns, the list
    // stays empty, and the check after the click fails.
    QTimer::singleShot(0, this, [&offered, text, choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* entry : menu->actions())
            offered << entry->text();
        for (QAction* entry : menu->actions()) {
            if (entry->text() != text)
                continue;
            // An entry without a submenu stands for a button and is triggered directly. One with a
            // submenu stands for a choice box, and the option with the wanted text is triggered
            // instead.
            if (!entry->menu())
                entry->trigger();
            else
                for (QAction* option : entry->menu()->actions())
                    if (option->text() == choice)
                        option->trigger();
        }
        // Ends the menu's event loop, without which the click below would not return.
        menu->close();
    });
    QTest::mouseClick(extension, Qt::LeftButton);
    QVERIFY2(offered.contains(text), qPrintable(offered.join(QLatin1Char('|'))));
    // An empty name would be an entry the user cannot identify, as a separator or an unlabelled
    // widget would give.
    QVERIFY(!offered.contains(QString()));
    // Exactly one signal: the entry reaches the real widget, and does so once.
    QCOMPARE(used.count(), 1);
    if (box)
        QCOMPARE(box->currentText(), choice);
}

// The second row swaps the contents of the properties bar twice, so widgets taken out earlier
// exist while the bar works out what fits.
void TestDrawFrame::overflowButtonsOnlyOverHiddenTools_data()
{
    QTest::addColumn<QStringList>("toolsChosen");
    QTest::newRow("fresh board") << QStringList();
    QTest::newRow("text, then the pen") << QStringList{"lng_Text", "lng_E_Pointer"};
}

// At every width a board is given, whatever tools were chosen before, each
// bar shows its "››" button exactly while it hides some of its tools, and
// the button then opens and offers each tool hidden there by name.
void TestDrawFrame::overflowButtonsOnlyOverHiddenTools()
{
    QFETCH(QStringList, toolsChosen);
    BoardFixture board("Ann", QSize(900, 400));
    board.board()->SetWorkMode(1);
    for (const QString& key : toolsChosen) {
        // The temporary Latin-1 copy of the key lives until the end of this statement, long enough
        // for the lookup.
        actionNamed(board.frame(), key.toLatin1().constData())->trigger();
        QCoreApplication::processEvents();
    }
    QToolBar* const bars[] = {board.frame()->toolBar(), board.frame()->propertiesBar(), board.frame()->pageBar()};
    int squeezed = 0;
    // Steps of 3 pixels run from 900 down to 201, which makes 234 widths. Small steps matter
    // because a bar can go wrong just around the width where one more tool stops fitting.
    for (int width = 900; width >= 200; width -= 3) {
        board.frame()->resize(width, 400);
        // The bars settle over two turns of the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (QToolBar* bar : bars) {
            auto* extension =
                bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
            QStringList hidden;
            bool hidesAny = false;
            for (QAction* action : bar->actions()) {
                // An action that is switched off is absent on purpose and does not count as
                // squeezed out, so it is skipped along with actions that have no widget.
                QWidget* item = action->isVisible() ? bar->widgetForAction(action) : nullptr;
                if (!item || !item->isHidden())
                    continue;
                // Anything squeezed out counts here, separators and labels too, while the list of
                // names takes in just buttons and combo boxes that have a tooltip.
                hidesAny = true;
                const bool tool = qobject_cast<QAbstractButton*>(item) || qobject_cast<QComboBox*>(item);
                if (tool && !item->toolTip().isEmpty())
                    hidden << item->toolTip();
            }
            const QString where = QStringLiteral("%1 px, bar at x %2").arg(width).arg(bar->x());
            // The comparison works both ways: a button over nothing fails, and so does a hidden
            // tool without a button.
            QVERIFY2(extension->isVisible() == hidesAny, qPrintable(where));
            if (!extension->isVisible())
                continue;
            ++squeezed;
            QVERIFY2(extension->isEnabled(), qPrintable(where));
            QMenu* menu = extension->menu();
            QVERIFY(menu);
            // Set before the click for the same reason as in the test above: the open menu holds
            // up the click until something closes it. The entries are then read from the closed
            // menu.
            QTimer::singleShot(0, menu, &QMenu::close);
            QTest::mouseClick(extension, Qt::LeftButton);
            QStringList offered;
            for (QAction* entry : menu->actions())
                offered << entry->text();
            for (const QString& tool : hidden)
                QVERIFY2(offered.contains(tool), qPrintable(where + QLatin1Char(' ') + offered.join(QLatin1Char('|'))));
        }
    }
    // Without this, a run in which no bar was ever too narrow would pass with nothing tested.
    QVERIFY(squeezed > 0);
}

void TestDrawFrame::overflowButtonsStandOutFromTheBar_data()
{
    QTest::addColumn<bool>("alternative");
    QTest::newRow("plain look on the dark bar") << false;
    QTest::newRow("alternative look on the light bar") << true;
}

// A board as wide as the restored window leaves it beside the video column
// squeezes its bars: each "››" shown is drawn so that it can be seen on the
// bar, not in a colour close to the bar's own.
void TestDrawFrame::overflowButtonsStandOutFromTheBar()
{
    QFETCH(bool, alternative);
    BoardFixture board("Ann", QSize(620, 400));
    if (alternative) {
        // The light colour is set before the look is changed, so the button is judged against the
        // bar this row is about.
        board.board()->SetToolBarColor(249, 249, 249);
        board.board()->SetSkin(WBSkinAlternative);
    }
    board.board()->SetWorkMode(1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QColor bar = board.frame()->palette().color(QPalette::Window);
    const QImage shown = board.frame()->grab().toImage();
    int squeezed = 0;
    for (QToolBar* toolBar : {board.frame()->toolBar(), board.frame()->propertiesBar(), board.frame()->pageBar()}) {
        auto* extension =
            toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
        if (!extension->isVisible())
            continue;
        ++squeezed;
        // The picture is of the whole frame, so the button's corner is converted to frame
        // coordinates. These serve directly as pixel positions, which holds at a device pixel
        // ratio of 1.
        const QRect area(extension->mapTo(board.frame(), QPoint(0, 0)), extension->size());
        int standingOut = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                // Takes the largest gap among the three colour channels. On a bar of 249, 249, 249
                // a pixel of 150, 150, 150 differs by 99 and counts, while one of 160, 160, 160
                // differs by 89 and does not.
                const int difference = std::max({std::abs(pixel.red() - bar.red()), std::abs(pixel.green() - bar.green()),
                                                 std::abs(pixel.blue() - bar.blue())});
                standingOut += difference >= 96 ? 1 : 0;
            }
        }
        QVERIFY2(standingOut >= 10, qPrintable(QStringLiteral("%1 of the \"››\" pixels at %2,%3 stand out")
                                                   .arg(standingOut).arg(area.x()).arg(area.y())));
    }
    QVERIFY(squeezed > 0);
}

void TestDrawFrame::barsCanBeTakenAndGivenBack()
{
    BoardFixture board;
    // Valid numbers run from 0 to 2; one step outside on either side gives null.
    QCOMPARE(board.board()->GetBarWidget(3), nullptr);
    QCOMPARE(board.board()->GetBarWidget(-1), nullptr);
    // Declared after the board and so destroyed before it. A bar still inside would be deleted
    // along with it, which is why the bar is handed back within the test.
    QWidget elsewhere;
    QWidget* bar = board.board()->GetBarWidget(QDrawFrame::PageBar);
    QCOMPARE(bar, board.frame()->pageBar());
    // Qt hides a widget when its parent changes, so AttachBar() has to show the bar again as well
    // as put it back into the layout.
    bar->setParent(&elsewhere);
    board.board()->AttachBar(QDrawFrame::PageBar);
    QCOMPARE(bar->parentWidget(), board.frame());
    QVERIFY(bar->isVisible());
    // The bar row is above the canvas again.
    auto* layout = qobject_cast<QVBoxLayout*>(board.frame()->layout());
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(1)->widget(), board.frame()->scrollArea());
    QVERIFY(layout->itemAt(0)->layout()->indexOf(bar) >= 0);
}

void TestDrawFrame::pageNumbersReadableOnEitherBar_data()
{
    QTest::addColumn<bool>("alternative");
    QTest::addColumn<bool>("dark");
    QTest::newRow("plain look on the dark bar") << false << false;
    QTest::newRow("alternative look on the light bar") << true << true;
}

void TestDrawFrame::pageNumbersReadableOnEitherBar()
{
    QFETCH(bool, alternative);
    QFETCH(bool, dark);
    BoardFixture board;
    board.board()->SetSkin(alternative ? WBSkinAlternative : WBSkinPlain);
    QLabel* count = board.frame()->pageBar()->findChildren<QLabel*>().value(0);
    QLineEdit* field = board.frame()->pageBar()->findChildren<QLineEdit*>().value(0);
    QVERIFY(count && field);
    // A style is applied when a widget is polished. Forcing that here makes the palette hold the
    // final colours before they are read.
    count->ensurePolished();
    field->ensurePolished();
    // Lightness runs from 0 to 255. Below 100 counts as dark text, wanted on the light bar; the
    // plain look must reach 100 or more.
    QCOMPARE(count->palette().color(QPalette::WindowText).lightness() < 100, dark);
    if (dark)
        QVERIFY(field->palette().color(QPalette::Text).lightness() < 100);
}

void TestDrawFrame::alternativeLookOffersPenAndRectangleOnly()
{
    BoardFixture board;
    board.board()->SetSkin(WBSkinAlternative);
    QToolButton* line = buttonOf(board.frame(), actionNamed(board.frame(), "lng_E_Pointer"));
    QToolButton* rect = buttonOf(board.frame(), actionNamed(board.frame(), "lng_Hollow_Rectangle"));
    QVERIFY(line && rect);
    QCOMPARE(line->menu()->actions().size(), 1);
    QCOMPARE(rect->menu()->actions().size(), 1);
    QCOMPARE(line->menu()->actions()[0]->text(), WbTexts::text(QStringLiteral("lng_E_Pointer")));
    // The undo button joins the tools bar, after a separator, once.
    QCOMPARE(barContents(board.frame()->toolBar()).count(QStringLiteral("QToolButton")), 7);
    // Setting the same look again must leave the bar as it is; a second undo button would raise
    // the seven buttons to eight.
    board.board()->SetSkin(WBSkinAlternative);
    QCOMPARE(barContents(board.frame()->toolBar()),
             (QStringList{"QToolButton", "|", "QToolButton", "|", "QToolButton", "|", "QToolButton", "|",
                          "QToolButton", "|", "|", "QToolButton", "QToolButton"}));
}

void TestDrawFrame::pageKeysOnTheBlankBoard()
{
    BoardFixture board;
    board.listener().clear();
    // taken() hands out the recorded callbacks and empties the record, so calls from building the
    // board do not mix with those of the keys.
    board.callbacks().taken();
    QTest::keyClick(board.frame(), Qt::Key_Right);
    QCOMPARE(board.canvas()->CurrentPage(), 2);
    QLabel* count = board.frame()->pageBar()->findChildren<QLabel*>().value(0);
    QVERIFY(count);
    // Going right on the last page of the blank board adds a page, so the label now counts 2.
    QCOMPARE(count->text(), WbTexts::text(QStringLiteral("lng_PageCount")).replace("%1", "2"));
    QCOMPARE(board.callbacks().taken(), QStringList{QStringLiteral("page 0 2")});
    QTest::keyClick(board.frame(), Qt::Key_Left);
    QTest::keyClick(board.frame(), Qt::Key_Left);  // no page 0
    QCOMPARE(board.canvas()->CurrentPage(), 1);
    // One report for the step to page 2 and one for the step back. The second press of Left
    // changes nothing and reports nothing.
    QCOMPARE(board.listener().callsOf(QStringLiteral("page")).size(), 2);
}

void TestDrawFrame::toolBarAtTheBottom()
{
    BoardFixture board;
    board.board()->SetToolBarTop(false);
    auto* layout = qobject_cast<QVBoxLayout*>(board.frame()->layout());
    QCOMPARE(layout->itemAt(0)->widget(), board.frame()->scrollArea());
    // The outer layout gets a margin of 10 below the bars in this position.
    QCOMPARE(layout->contentsMargins().bottom(), 10);
    board.board()->SetToolBarTop(true);
    QCOMPARE(layout->itemAt(1)->widget(), board.frame()->scrollArea());
}

// Two countries have a file of their own. Others, Hong Kong and an empty country among them, fall
// back to English.
void TestDrawFrame::languageFileByCountry_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("file");
    QTest::newRow("CN") << "CN" << "language_CN.ini";
    QTest::newRow("TW") << "TW" << "language_TW.ini";
    QTest::newRow("HK") << "HK" << "language_EN.ini";
    QTest::newRow("none") << "" << "language_EN.ini";
}

void TestDrawFrame::languageFileByCountry()
{
    QFETCH(QString, country);
    QFETCH(QString, file);
    QCOMPARE(wbLanguageFileFor(country), file);
}

// English uses the singular for 1 alone, so 0 reads "0 pages". The Chinese files keep one form for
// any number.
void TestDrawFrame::pageCountSaysOnePage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English one") << "language_EN.ini" << 1 << "1 page";
    QTest::newRow("English two") << "language_EN.ini" << 2 << "2 pages";
    QTest::newRow("English none") << "language_EN.ini" << 0 << "0 pages";
    QTest::newRow("Chinese one") << "language_CN.ini" << 1 << "共 1 页";
    QTest::newRow("traditional Chinese two") << "language_TW.ini" << 2 << "共 2 頁";
}

void TestDrawFrame::pageCountSaysOnePage()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(QString, shown);
    WbTexts::loadFile(QStringLiteral(TALVO_PROGRAM_DIR "/language/") + file);
    QCOMPARE(WbTexts::pageCount(count), shown);
    // A new blank board has one page, so its label can be compared in the rows with a count of 1.
    // The frame is built after the file is loaded, so it starts with these texts.
    if (count == 1) {
        QWidget host;
        auto* frame = static_cast<QDrawFrame*>(CreateWhiteBroad(host.winId(), 0, "Ann"));
        QCOMPARE(frame->pageBar()->findChildren<QLabel*>().value(0)->text(), shown);
        delete frame;
    }
}

void TestDrawFrame::missingTextsStayEmpty()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("language")));
    QFile ini(folder.filePath(QStringLiteral("language/language_XX.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[wb_area]\nlng_Select=Pick\nlng_file_AccessDenied=No way\n");
    ini.close();
    // The path must end in a slash, because file names are appended to it directly; the language
    // file is looked for in the folder "language" below it.
    wbBasePath = folder.path() + QLatin1Char('/');
    loadWbLanguage(QStringLiteral("language_XX.ini"));
    QCOMPARE(WbTexts::text(QStringLiteral("lng_Select")), QStringLiteral("Pick"));
    QCOMPARE(WbTexts::downloadError(201), QStringLiteral("No way"));
    // Codes 201 and 202 share one text, so a single key in the file serves both.
    QCOMPARE(WbTexts::downloadError(202), QStringLiteral("No way"));
    QVERIFY(WbTexts::text(QStringLiteral("lng_PageCount")).isEmpty());
    QWidget host;
    auto* frame = static_cast<QDrawFrame*>(CreateWhiteBroad(host.winId(), 0, "Ann"));
    // With no text for the page count the label stays blank and shows neither the key nor a bare
    // number.
    QVERIFY(frame->pageBar()->findChildren<QLabel*>().value(0)->text().isEmpty());
    // A missing file empties every text.
    loadWbLanguage(QStringLiteral("language_YY.ini"));
    // The text read from the earlier file must be gone too, so a failed load does not leave a
    // mixture of languages.
    QVERIFY(WbTexts::text(QStringLiteral("lng_Select")).isEmpty());
}

void TestDrawFrame::screenFactor()
{
    wbSetScreenFactor(1.5);
    QCOMPARE(int(wbScale(22)), 33);
    // The text form keeps the fraction: 25 times 1.5 is 37.5, not rounded to whole pixels.
    QCOMPARE(wbScaleText(25), QStringLiteral("37.5"));
    QCOMPARE(wbIconFromFile(QStringLiteral(":images/Resources/tool_marker.png")).availableSizes().value(0),
             QSize(33, 33));
}

void TestDrawFrame::cacheFolder_data()
{
    QTest::addColumn<bool>("documents");
    QTest::newRow("program folder") << false;
    QTest::newRow("documents folder") << true;
}

void TestDrawFrame::cacheFolder()
{
    QFETCH(bool, documents);
    QTemporaryDir folder;
    // Creates the folder inside the scratch home, since a new home has none; mkpath() also
    // succeeds if an earlier row made it.
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
    const QString base = folder.path() + QLatin1Char('/');
    QDrawFrame::initPath(base, documents);
    // The expected documents path is asked from Qt, because its place depends on the platform. The
    // last check then makes sure that this place lies in the scratch home.
    const QString expected = documents ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                             + QStringLiteral("/talvo/")
                                       : base + QStringLiteral("talvo/");
    QCOMPARE(wbCachePath, expected);
    QCOMPARE(wbBasePath, base);
    // initPath() has to create the folder, not just name it.
    QVERIFY(QDir(wbCachePath).exists());
    if (documents)
        QVERIFY(wbCachePath.startsWith(m_home.path()));
}

QTEST_MAIN(TestDrawFrame)
#include "tst_drawframe.moc"
