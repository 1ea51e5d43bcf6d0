/*
 * Exercises the canvas through synthetic mouse and key input and through encoded shape messages
 * like those arriving from other users. Results are read in three places: the shapes sent out, the
 * callbacks to the engine, and the shape map and undo history that the canvas keeps for each page
 * under makePageKey(document, page). Sent shapes pile up until the listener is cleared, while
 * taken() empties the callback record, so a bare call to it starts a fresh section of a test.
 * Positions in shapes are percentages of the canvas, not pixels.
 */
#include "BoardFixture.h"
#include "HostileMessages.h"
#include "PageKey.h"
#include "QMyPoint.h"
#include "QSelect.h"
#include "QText.h"

#include <QTextEdit>
#include <QtTest>

// The drawing canvas driven as a user and as the engine drive it: every tool
// by synthetic input, the undo history, zoom, and shapes from others.
class TestDrawView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dragTools_data();
    void dragTools();
    void penSamplesTheCursor();
    void shiftSnapsLinesAndMakesCircles_data();
    void shiftSnapsLinesAndMakesCircles();
    void textIsTypedThenCommittedByTheNextClick();
    void emptyTextIsNeitherSentNorStored();
    void undoAddedShapes();
    void eraseAllAndUndo();
    void undoDropsWhatCameAfter();
    void selectionMovesAndResendsWithinThePage();
    void eraseToolHidesAndUndoResends();
    void zoomClamps_data();
    void zoomClamps();
    void receivedDeletionHidesAndResendShows();
    void receivedShapesOfOtherPagesWaitForTheirPage();
    void paintOrderFollowsKeys();
    void hostileMessagesChangeNothing();
    void fullPageGivesWayOldestFirst();
    void noDrawingWithoutWorkMode();
    void noticeWithoutPageFile_data();
    void noticeWithoutPageFile();
    void colourAlphaAndWidthCarryOverToolChanges();

private:
    // Replaced before each test row, so tests must not keep pointers into it from one row to the
    // next.
    std::unique_ptr<BoardFixture> m_board;
};

// Gives each row an empty page and an empty undo history. The new board is complete before the
// assignment destroys the old one, so two boards exist for a moment.
void TestDrawView::init()
{
    m_board = std::make_unique<BoardFixture>();
}

// Solid and hollow forms share one shape type and differ in the fill flag, so the rows check both
// values.
void TestDrawView::dragTools_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("solid");
    QTest::newRow("line") << int(QDrawView::ToolLine) << int(ShapeTypeLine) << false;
    QTest::newRow("arrow") << int(QDrawView::ToolArrow) << int(ShapeTypeArrow) << false;
    QTest::newRow("rectangle") << int(QDrawView::ToolRectangle) << int(ShapeTypeRectangle) << false;
    QTest::newRow("solid rectangle") << int(QDrawView::ToolSolidRectangle) << int(ShapeTypeRectangle) << true;
    QTest::newRow("ellipse") << int(QDrawView::ToolEllipse) << int(ShapeTypeEllipse) << false;
    QTest::newRow("solid ellipse") << int(QDrawView::ToolSolidEllipse) << int(ShapeTypeEllipse) << true;
}

void TestDrawView::dragTools()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    QFETCH(bool, solid);
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(tool);
    m_board->drag(m_board->atPercent(20, 30), m_board->atPercent(60, 70));
    const QList<ShapeRecord> sent = m_board->sentShapes();
    QCOMPARE(sent.size(), 1);
    const ShapeRecord& r = sent[0];
    QCOMPARE(r.type, type);
    QCOMPARE(r.fill, solid);
    // No width was chosen, so this is the width a new canvas starts with.
    QCOMPARE(r.width, 5);
    // Positions pass through whole pixels on their way to percentages and may be off by a
    // fraction, hence the rounding.
    QCOMPARE(qRound(r.x1), 20);
    QCOMPARE(qRound(r.y1), 30);
    QCOMPARE(qRound(r.x2), 60);
    QCOMPARE(qRound(r.y2), 70);
    QCOMPARE(r.docId, 0);
    QCOMPARE(r.page, 1);
    // Stored under its key, recorded for undo, reported to the engine.
    const QString key = QString::fromStdString(r.key);
    // One drag has to leave its mark in all three records under the same key; undo and later
    // messages find the shape by it.
    QVERIFY(canvas->PageShapes(makePageKey(0, 1)).contains(key));
    QCOMPARE(canvas->PageUndo(makePageKey(0, 1)).entries.size(), 1);
    QCOMPARE(m_board->callbacks().taken(), QStringList{QStringLiteral("shape 0 %1 1").arg(key)});
    // The next drag is a new shape with a new key.
    m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(15, 15));
    // The list still holds the first shape, so the second drag brings it to two.
    QCOMPARE(m_board->sentShapes().size(), 2);
    QVERIFY(m_board->sentShapes()[1].key != r.key);
}

// The pen reads the cursor's position at intervals instead of following move events. The test
// therefore moves the real cursor and waits, so that samples are taken along the way.
void TestDrawView::penSamplesTheCursor()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolPen);
    m_board->press(m_board->atPercent(10, 10));
    // The cursor goes from (10, 10) in five steps of 10 percent across and 5 percent down, ending
    // at (60, 35), which is where the button is released.
    for (int step = 1; step <= 5; ++step) {
        QCursor::setPos(canvas->mapToGlobal(m_board->atPercent(10 + step * 10, 10 + step * 5)));
        QTest::qWait(25);
    }
    // Held still: samples keep coming at the same place.
    QTest::qWait(60);
    m_board->release(m_board->atPercent(60, 35));
    const QList<ShapeRecord> sent = m_board->sentShapes();
    QCOMPARE(sent.size(), 1);
    const ShapeRecord& r = sent[0];
    QCOMPARE(r.type, int(ShapeTypePen));
    // The pauses add up to at least 185 ms. Asking for 8 points leaves room for a slow machine,
    // yet is more than the press, the five steps and the release would give on their own.
    QVERIFY2(r.points.size() >= 8, qPrintable(QString::number(r.points.size())));
    QCOMPARE(r.points.front().x, 10.0);  // the press point, whole percent
    QCOMPARE(qRound(r.points.back().x), 60);
    QCOMPARE(qRound(r.points.back().y), 35);
    // For a stroke, the two corners span the points drawn, here from the press at (10, 10) to the
    // release at (60, 35).
    QCOMPARE(qRound(r.x1), 10);
    QCOMPARE(qRound(r.y1), 10);
    QCOMPARE(qRound(r.x2), 60);
    QCOMPARE(qRound(r.y2), 35);
    // Sampling stops with the release.
    auto* stroke = dynamic_cast<QMyPoint*>(canvas->PageShapes(makePageKey(0, 1)).first());
    QVERIFY(stroke);
    // The stored stroke is still the live object, so a timer left running would lengthen it during
    // the wait below.
    const int points = stroke->points().size();
    QTest::qWait(40);
    QCOMPARE(stroke->points().size(), points);
}

// From (200, 200), an end 5 or 7 pixels off an axis is pulled onto it, while 10 pixels off stays.
// A circle takes the longer side and keeps the direction: (300, 260) is 100 by 60 and ends at
// (300, 300); (150, 80) is 50 by 120 up and left and ends at (80, 80).
void TestDrawView::shiftSnapsLinesAndMakesCircles_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QPoint>("expected");
    const QPoint start(200, 200);
    QTest::newRow("line 7 px off the vertical") << int(QDrawView::ToolLine) << QPoint(207, 400) << QPoint(200, 400);
    QTest::newRow("line 10 px off stays") << int(QDrawView::ToolLine) << QPoint(210, 400) << QPoint(210, 400);
    QTest::newRow("line near the horizontal") << int(QDrawView::ToolLine) << QPoint(400, 195) << QPoint(400, 200);
    QTest::newRow("ellipse becomes a circle") << int(QDrawView::ToolEllipse) << QPoint(300, 260) << QPoint(300, 300);
    QTest::newRow("circle up and left") << int(QDrawView::ToolEllipse) << QPoint(150, 80) << QPoint(80, 80);
}

void TestDrawView::shiftSnapsLinesAndMakesCircles()
{
    QFETCH(int, tool);
    QFETCH(QPoint, end);
    QFETCH(QPoint, expected);
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(tool);
    m_board->drag(QPoint(200, 200), end, Qt::ShiftModifier);
    // If nothing was sent, value() yields a default record and the comparison fails, where
    // indexing an empty list would abort the program.
    const ShapeRecord r = m_board->sentShapes().value(0);
    // Within a pixel: the start goes through percent and back, and the
    // circle's side is cut to whole pixels.
    QVERIFY(qAbs(r.x2 * canvas->width() / 100 - expected.x()) < 1.5);
    QVERIFY(qAbs(r.y2 * canvas->height() / 100 - expected.y()) < 1.5);
}

// Follows a text from the click that opens the editor to the click that commits it. Until that
// second click nothing may be sent, whatever is typed.
void TestDrawView::textIsTypedThenCommittedByTheNextClick()
{
    QDrawView* canvas = m_board->canvas();
    m_board->frame()->TextTriggered();
    const QPoint at = m_board->atPercent(30, 40);
    m_board->press(at);
    m_board->release(at);
    QTextEdit* editor = canvas->textEditor();
    QVERIFY(editor->isVisible());
    // The editor opens with its corner at the click, and that point, not the later committing
    // click, becomes the position of the shape.
    QCOMPARE(editor->pos(), at);
    QCOMPARE(editor->font().pixelSize(), 12);
    QVERIFY(m_board->sentShapes().isEmpty());
    QTest::keyClicks(editor, QStringLiteral("Hello"));
    QTest::keyClick(editor, Qt::Key_Return);  // a new line, not a commit
    QTest::keyClicks(editor, QStringLiteral("board"));
    QVERIFY(m_board->sentShapes().isEmpty());
    m_board->press(m_board->atPercent(80, 80));
    m_board->release(m_board->atPercent(80, 80));
    const QList<ShapeRecord> sent = m_board->sentShapes();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].type, int(ShapeTypeText));
    QCOMPARE(QString::fromStdString(sent[0].text), QStringLiteral("Hello\nboard"));
    // Text has no line thickness; the width field carries its font size instead.
    QCOMPARE(sent[0].width, 12);
    QCOMPARE(qRound(sent[0].x1), 30);
    QCOMPARE(qRound(sent[0].y1), 40);
    QVERIFY(sent[0].x2 > sent[0].x1 && sent[0].y2 > sent[0].y1);
    // The committing click just closes the editor and does not open another at the new place. The
    // editor has to be empty, since the same one serves the next text.
    QVERIFY(!editor->isVisible());
    QVERIFY(editor->toPlainText().isEmpty());
}

void TestDrawView::emptyTextIsNeitherSentNorStored()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolText);
    // The first click opens the editor and the second would commit it. With nothing typed, the
    // second leaves no shape, no message and no undo entry.
    for (int i = 0; i < 2; ++i) {
        m_board->press(m_board->atPercent(30, 40));
        m_board->release(m_board->atPercent(30, 40));
    }
    QVERIFY(m_board->sentShapes().isEmpty());
    QVERIFY(canvas->PageShapes(makePageKey(0, 1)).isEmpty());
    QCOMPARE(canvas->PageUndo(makePageKey(0, 1)).index, -1);
}

// Undoing a drawn shape hides it and tells the engine, but keeps it in the page's map under its
// key. An index of -1 means that nothing is left to undo.
void TestDrawView::undoAddedShapes()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolRectangle);
    m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(30, 30));
    const QString key = QString::fromStdString(m_board->sentShapes()[0].key);
    // Drops the report of the drawing itself, so the next check sees the effect of the undo alone.
    m_board->callbacks().taken();
    canvas->OnUndo();
    QVERIFY(!canvas->PageShapes(makePageKey(0, 1)).value(key)->isVisible());
    QCOMPARE(m_board->callbacks().taken(), QStringList{QStringLiteral("unshape 0 ") + key});
    QCOMPARE(canvas->PageUndo(makePageKey(0, 1)).index, -1);
    // Nothing more to undo.
    canvas->OnUndo();
    QVERIFY(m_board->callbacks().taken().isEmpty());
}

void TestDrawView::eraseAllAndUndo()
{
    QDrawView* canvas = m_board->canvas();
    const qint64 page = makePageKey(0, 1);
    // On an empty page the entry is still recorded, and its undo does nothing.
    canvas->eraseAll();
    // The index points at the latest entry that can be undone, so 0 means one entry, even though
    // it erased nothing.
    QCOMPARE(canvas->PageUndo(page).index, 0);
    canvas->OnUndo();
    QCOMPARE(canvas->PageUndo(page).index, -1);
    QVERIFY(m_board->callbacks().taken().isEmpty());

    canvas->OnTool(QDrawView::ToolLine);
    m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(30, 30));
    m_board->drag(m_board->atPercent(50, 10), m_board->atPercent(70, 30));
    // Adds a shape by another author, because erasing everything covers received shapes as well as
    // the user's own.
    m_board->frame()->AddShape(0, QStringLiteral("Bob:00000009"),
                               shapeMessage(ShapeTypeLine, "Bob:00000009", 5, 5, 6, 6));
    m_board->callbacks().taken();
    m_board->listener().clear();
    canvas->eraseAll();
    for (QDrawBase* shape : canvas->PageShapes(page))
        QVERIFY(!shape->isVisible());
    // Three reports: two lines of this user and the one from Bob.
    QCOMPARE(m_board->callbacks().taken().size(), 3);
    canvas->OnUndo();
    for (QDrawBase* shape : canvas->PageShapes(page))
        QVERIFY(shape->isVisible());
    // The erased shapes went out again under their own keys.
    QCOMPARE(m_board->sentShapes().size(), 3);
    QVERIFY(m_board->callbacks().taken().contains(QStringLiteral("shape 0 Bob:00000009 1")));
}

// Two lines give two entries. Undo steps back to the first, and the third line then replaces the
// second entry instead of following it. Two entries remain, for the first and third shapes sent,
// and the index is 1 again.
void TestDrawView::undoDropsWhatCameAfter()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolLine);
    for (int i = 0; i < 2; ++i)
        m_board->drag(m_board->atPercent(10, 10 + 20 * i), m_board->atPercent(30, 10 + 20 * i));
    canvas->OnUndo();
    m_board->drag(m_board->atPercent(50, 50), m_board->atPercent(60, 60));
    const QList<ShapeRecord> sent = m_board->sentShapes();
    const UndoStack& history = canvas->PageUndo(makePageKey(0, 1));
    QCOMPARE(history.entries.size(), 2);
    QCOMPARE(history.entries[0].keys, QStringList{QString::fromStdString(sent[0].key)});
    QCOMPARE(history.entries[1].keys, QStringList{QString::fromStdString(sent[2].key)});
    QCOMPARE(history.index, 1);
}

// Selects a shape with a band, drags it against the edge of the page and checks that it goes out
// again under its old key, so that other users see a move and not a second shape.
void TestDrawView::selectionMovesAndResendsWithinThePage()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolSolidRectangle);
    m_board->drag(m_board->atPercent(70, 40), m_board->atPercent(90, 60));
    const QString key = QString::fromStdString(m_board->sentShapes()[0].key);
    m_board->frame()->SelectTriggered();
    // A band around it selects it (and records an empty erase entry).
    m_board->drag(m_board->atPercent(60, 30), m_board->atPercent(95, 65));
    QDrawBase* shape = canvas->PageShapes(makePageKey(0, 1)).value(key);
    QVERIFY(shape->isSelected());
    auto* tool = dynamic_cast<QSelect*>(canvas->currentTool());
    // The region drawn by the band must remain after the release, for the next press inside it to
    // move the selection.
    QVERIFY(tool && !tool->region().isEmpty());
    QCOMPARE(canvas->PageUndo(makePageKey(0, 1)).entries.last().kind, int(UndoEntry::Erased));
    // Selecting alone changes nothing for others, so the rectangle's first message is still the
    // only one.
    QCOMPARE(m_board->sentShapes().size(), 1);
    // Dragging it 30 percent to the right stops at the page's edge and
    // sends it again under its key.
    m_board->drag(m_board->atPercent(80, 50), m_board->atPercent(110, 50));
    const QList<ShapeRecord> sent = m_board->sentShapes();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(QString::fromStdString(sent[1].key), key);
    // The rectangle spans 70 to 90, so just 10 of the 30 percent fit. It ends at 80 to 100,
    // keeping its width, and its upper edge stays at 40.
    QCOMPARE(qRound(sent[1].x2), 100);
    QCOMPARE(qRound(sent[1].x1), 80);
    QCOMPARE(qRound(sent[1].y1), 40);
    // Changing the tool deselects everything.
    canvas->OnTool(QDrawView::ToolLine);
    QVERIFY(!shape->isSelected());
}

// Erasing by click hides the shape and keeps it stored, which lets undo show it again and resend
// it under its old key.
void TestDrawView::eraseToolHidesAndUndoResends()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolLine);
    m_board->drag(m_board->atPercent(20, 20), m_board->atPercent(40, 40));
    const QString key = QString::fromStdString(m_board->sentShapes()[0].key);
    m_board->frame()->EraseTriggered();
    m_board->callbacks().taken();
    // A click on the line: a 1 x 1 percent square at the click point.
    m_board->press(m_board->atPercent(30, 30));
    m_board->release(m_board->atPercent(30, 30));
    QCOMPARE(m_board->callbacks().taken(), QStringList{QStringLiteral("unshape 0 ") + key});
    QVERIFY(!canvas->PageShapes(makePageKey(0, 1)).value(key)->isVisible());
    canvas->OnUndo();
    QVERIFY(canvas->PageShapes(makePageKey(0, 1)).value(key)->isVisible());
    QCOMPARE(m_board->callbacks().taken(), QStringList{QStringLiteral("shape 0 %1 1").arg(key)});
    QCOMPARE(QString::fromStdString(m_board->sentShapes().last().key), key);
}

// Each step is 10 percent from a start of 100, so ten steps in give 200. Steps beyond a limit are
// lost, not saved up: 45 steps in stop at 500, and ten steps out from there give 400.
void TestDrawView::zoomClamps_data()
{
    QTest::addColumn<int>("ins");
    QTest::addColumn<int>("outs");
    QTest::addColumn<int>("zoom");
    QTest::newRow("ten steps in") << 10 << 0 << 200;
    QTest::newRow("in stops at 500") << 45 << 0 << 500;
    QTest::newRow("out stops at 50") << 0 << 8 << 50;
    QTest::newRow("to 500 and back") << 45 << 10 << 400;
}

void TestDrawView::zoomClamps()
{
    QFETCH(int, ins);
    QFETCH(int, outs);
    QFETCH(int, zoom);
    QDrawView* canvas = m_board->canvas();
    const QSize fitted = canvas->fittedSize();
    // With a width of 0 the comparison at the end would hold at any zoom.
    QVERIFY(fitted.width() > 0);
    for (int i = 0; i < ins; ++i)
        canvas->ZoomIn();
    for (int i = 0; i < outs; ++i)
        canvas->ZoomOut();
    QCOMPARE(canvas->zoom(), zoom);
    // Cuts the fraction off instead of rounding, so the expected width has to be worked out in the
    // same way.
    QCOMPARE(canvas->width(), int(fitted.width() * zoom / 100.0f));
}

// A deletion from outside hides the shape but leaves it in the map, so a later message with the
// same key can bring it back with new contents.
void TestDrawView::receivedDeletionHidesAndResendShows()
{
    QDrawView* canvas = m_board->canvas();
    // Colours in messages are packed as red, green, blue and alpha, so 0xff0000ff is opaque red.
    const QByteArray first = shapeMessage(ShapeTypeRectangle, "Bob:00000001", 10, 10, 20, 20, 0xff0000ffu);
    m_board->frame()->AddShape(0, QStringLiteral("Bob:00000001"), first);
    ShapeMap& shapes = canvas->PageShapes(makePageKey(0, 1));
    QVERIFY(shapes.value(QStringLiteral("Bob:00000001"))->isVisible());
    m_board->frame()->DelShape(0, QStringLiteral("Bob:00000001"));
    QCOMPARE(shapes.size(), 1);
    QVERIFY(!shapes.value(QStringLiteral("Bob:00000001"))->isVisible());
    // The author's update under the same key replaces and shows it.
    const QByteArray moved = shapeMessage(ShapeTypeRectangle, "Bob:00000001", 50, 50, 60, 60, 0xff0000ffu);
    m_board->frame()->AddShape(0, QStringLiteral("Bob:00000001"), moved);
    QCOMPARE(shapes.size(), 1);
    // Looked up again after the update, because the shape under this key has been replaced; a
    // pointer taken earlier must not be used.
    QDrawBase* shape = shapes.value(QStringLiteral("Bob:00000001"));
    QVERIFY(shape->isVisible());
    QCOMPARE(shape->attributes().start, QPointF(50, 50));
    QCOMPARE(shape->attributes().fill.color, QColor(255, 0, 0));
    // Nothing of it goes back to the engine, and undo knows nothing of it.
    QVERIFY(m_board->callbacks().taken().isEmpty());
    QCOMPARE(canvas->PageUndo(makePageKey(0, 1)).index, -1);
}

// A message names its own page. A shape for page 3 is stored there while page 1 is shown, and is
// painted once page 3 comes up.
void TestDrawView::receivedShapesOfOtherPagesWaitForTheirPage()
{
    QDrawView* canvas = m_board->canvas();
    m_board->frame()->AddShape(0, QStringLiteral("Bob:00000002"),
                               shapeMessage(ShapeTypeLine, "Bob:00000002", 1, 1, 9, 9, 0x000000ffu, 0, 3));
    QVERIFY(canvas->PageShapes(makePageKey(0, 1)).isEmpty());
    QVERIFY(canvas->PageShapes(makePageKey(0, 3)).contains(QStringLiteral("Bob:00000002")));
    m_board->board()->ShowPage(0, 3, false);
    QCOMPARE(canvas->CurrentPage(), 3);
    const QImage shown = canvas->grab().toImage();
    // The line runs from (1, 1) to (9, 9) and so crosses (5, 5); a blank page would be white
    // there.
    QVERIFY(shown.pixelColor(m_board->atPercent(5, 5)) != QColor(Qt::white));
}

void TestDrawView::paintOrderFollowsKeys()
{
    QDrawView* canvas = m_board->canvas();
    // Arrival order b then a; the key order puts b on top.
    m_board->frame()->AddShape(0, QStringLiteral("b:00000001"),
                               shapeMessage(ShapeTypeRectangle, "b:00000001", 20, 20, 60, 60, 0x0000ffffu));
    m_board->frame()->AddShape(0, QStringLiteral("a:00000001"),
                               shapeMessage(ShapeTypeRectangle, "a:00000001", 40, 40, 80, 80, 0xff0000ffu));
    const QImage shown = canvas->grab().toImage();
    // Both rectangles cover (50, 50), where blue "b" must hide red "a". At (70, 70) there is just
    // "a", which shows that it was painted at all. Painting by key gives each user the same
    // picture, whatever order the shapes arrived in.
    QCOMPARE(shown.pixelColor(m_board->atPercent(50, 50)), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(m_board->atPercent(70, 70)), QColor(255, 0, 0));
}

// Messages that cannot be accepted must leave no shape behind, not even a hidden one, and must not
// stop later messages from being handled.
void TestDrawView::hostileMessagesChangeNothing()
{
    QDrawView* canvas = m_board->canvas();
    for (const auto& m : hostile::messages())
        m_board->frame()->AddShape(0, QStringLiteral("Eve:00000001"), m.second);
    // The table also holds rows with acceptable numbers. These would add a shape and spoil the
    // check for an empty page, so they are skipped.
    for (const hostile::NumberRow& row : hostile::numberRows()) {
        if (!row.accepted)
            m_board->frame()->AddShape(0, QStringLiteral("Eve:00000001"), row.bytes);
    }
    // A deletion message through the shape path has no effect either.
    ShapeRecord deletion;
    deletion.op = ShapeOpDelete;
    deletion.key = "Eve:00000001";
    const msgpack::sbuffer bytes = ShapeMessage::encode(deletion);
    m_board->frame()->AddShape(0, QStringLiteral("Eve:00000001"), QByteArray(bytes.data(), int(bytes.size())));
    QVERIFY(canvas->PageShapes(makePageKey(0, 1)).isEmpty());
    // The canvas still takes a good one.
    m_board->frame()->AddShape(0, QStringLiteral("Eve:00000001"), hostile::validLine());
    // The good message reuses the key of the refused ones, which shows that a refusal does not
    // block a key.
    QCOMPARE(canvas->PageShapes(makePageKey(0, 1)).size(), 1);
}

// A full page gives way: hidden shapes first, then the oldest, in the order
// of their last arrival. A client that was there all along and one that
// joins late and gets the server's store (shapes in the order of their last
// arrival there, removed ones gone) keep the same newest shapes, and drawing
// goes on.
void TestDrawView::fullPageGivesWayOldestFirst()
{
    QDrawView* canvas = m_board->canvas();
    const qint64 page = makePageKey(0, 1);
    const int full = QDrawView::kMaxShapesPerPage;
    // Eight hexadecimal digits with leading zeros make the order of the keys as text match the
    // order of their numbers. toUpper() works on the whole string, so the prefix becomes "EVE:" as
    // well.
    const auto keyOf = [](int i) { return QStringLiteral("Eve:%1").arg(i, 8, 16, QLatin1Char('0')).toUpper(); };
    QStringList server; // what the server keeps, in its order
    QHash<QString, QByteArray> bytes;
    // Delivers a shape and keeps the model of the server in step: a key that arrives again moves
    // to the end of the list. Other pages are left out, since the comparison at the end is about
    // page 1.
    const auto receive = [&](const QString& key, double x, int onPage = 1) {
        const QByteArray k = key.toUtf8();
        const QByteArray message = shapeMessage(ShapeTypeLine, k.constData(), x, 1, 9, 9, 0x000000ffu, 0, onPage);
        canvas->OnParse(0, key, false, message);
        if (onPage == 1) {
            server.removeOne(key);
            server << key;
            bytes.insert(key, message);
        }
    };
    for (int i = 0; i < full; ++i)
        receive(keyOf(i), 1);
    // Exactly full is still within the limit, so nothing has been dropped yet.
    QCOMPARE(canvas->PageShapes(page).size(), full);

    // One line when the page first gives way, however many shapes then come.
    QTest::ignoreMessage(QtWarningMsg, "Whiteboard page 1 of document 0 holds 20000 shapes; "
                                       "each new shape now takes the place of the oldest");
    // The expected warning has to be announced before this call, and the test fails if it does not
    // appear. Its text contains 20000, so it must change together with kMaxShapesPerPage.
    receive(keyOf(full), 1);
    QCOMPARE(canvas->PageShapes(page).size(), full);
    QVERIFY(!canvas->PageShapes(page).contains(keyOf(0)));
    QVERIFY(canvas->PageShapes(page).contains(keyOf(full)));
    // A changed shape arrives anew; a hidden one gives way before any other.
    receive(keyOf(1), 50);
    canvas->OnParse(0, keyOf(5), true, QByteArray());
    // The deletion went straight to the canvas and not through receive(), so the model is
    // corrected by hand.
    server.removeOne(keyOf(5));
    receive(keyOf(full + 1), 1);
    // Shape 5 goes although 2, 3 and 4 are older, because it is hidden.
    QVERIFY(!canvas->PageShapes(page).contains(keyOf(5)));
    receive(keyOf(full + 2), 1);
    // Shape 0 is already gone and shape 1 became new when it arrived again, so shape 2 is now the
    // oldest.
    QVERIFY(!canvas->PageShapes(page).contains(keyOf(2)));
    QCOMPARE(canvas->PageShapes(page).value(keyOf(1))->attributes().start.x(), 50.0);
    // Another page has room of its own.
    receive(keyOf(full + 3), 1, 2);
    QCOMPARE(canvas->PageShapes(makePageKey(0, 2)).size(), 1);
    // The user's own drawing is drawn and sent, in place of the oldest.
    canvas->OnTool(QDrawView::ToolLine);
    m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(50, 50));
    const QList<ShapeRecord> sent = m_board->sentShapes();
    QCOMPARE(sent.size(), 1);
    const QString own = QString::fromStdString(sent.first().key);
    QVERIFY(canvas->PageShapes(page).value(own) && canvas->PageShapes(page).value(own)->isVisible());
    // The user's own line follows the same rule and pushes out shape 3, the next oldest.
    QVERIFY(!canvas->PageShapes(page).contains(keyOf(3)));
    QCOMPARE(canvas->PageShapes(page).size(), full);
    server << own;
    // Encodes the sent shape again, so the late joiner can receive this line in the same form as
    // the others.
    const msgpack::sbuffer ownBytes = ShapeMessage::encode(sent.first());
    bytes.insert(own, QByteArray(ownBytes.data(), int(ownBytes.size())));

    // A late joiner gets the server's store in its order and keeps the same.
    BoardFixture late("Bo");
    // The model never dropped shapes for lack of room, so it holds 20003 keys. The late board has
    // to give up three itself: 0, 2 and 3. The first board lost these as well, besides the deleted
    // shape 5.
    for (const QString& key : server)
        late.canvas()->OnParse(0, key, false, bytes.value(key));
    QStringList shownHere;
    QStringList shownThere;
    for (QDrawBase* shape : canvas->PageShapes(page))
        if (shape->isVisible())
            shownHere << shape->GetKey();
    for (QDrawBase* shape : late.canvas()->PageShapes(page))
        if (shape->isVisible())
            shownThere << shape->GetKey();
    // Checks the number first, so that two equally short lists cannot pass as equal. Both lists
    // are in key order, as the maps are.
    QCOMPARE(shownThere.size(), full);
    QCOMPARE(shownThere, shownHere);
}

void TestDrawView::noDrawingWithoutWorkMode()
{
    // The tool is still chosen afterwards, so it is the work mode and not a missing tool that
    // keeps the drag from drawing.
    m_board->board()->SetWorkMode(0);
    m_board->canvas()->OnTool(QDrawView::ToolLine);
    m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(50, 50));
    QVERIFY(m_board->sentShapes().isEmpty());
    // A left drag of the board then starts a drag of the board itself.
    QVERIFY(!m_board->listener().callsOf(QStringLiteral("dragOut")).isEmpty());
}

// Document 0 is the blank board and needs no file. The audio row checks that the suffix is
// recognised in capitals; the last row names a file that cannot be read as a picture.
void TestDrawView::noticeWithoutPageFile_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("textKey");
    QTest::newRow("blank board") << 0 << QString() << false << QString();
    QTest::newRow("document without its file") << 5 << QString() << true << QStringLiteral("lng_loadingfile");
    QTest::newRow("audio, upper case") << 5 << QStringLiteral("talk.MP3") << true << QStringLiteral("lng_file_is_audio");
    QTest::newRow("file that is no picture") << 5 << QStringLiteral(TALVO_PROGRAM_DIR "/skins.db") << true
                                             << QStringLiteral("lng_file_exception_cantopen");
}

void TestDrawView::noticeWithoutPageFile()
{
    QFETCH(int, document);
    QFETCH(QString, file);
    QFETCH(bool, notice);
    QFETCH(QString, textKey);
    QDrawView* canvas = m_board->canvas();
    // The file is registered before the page is shown, so the page already finds it when it
    // decides on a notice.
    if (!file.isEmpty())
        canvas->SetPageFile(document, 1, file);
    canvas->SetPage(document, 1);
    QCOMPARE(canvas->noticeShown(), notice);
    if (notice) {
        // If the text were missing from the language file, both sides of the next comparison could
        // be empty and it would prove nothing.
        QVERIFY(!WbTexts::text(textKey).isEmpty());
        QCOMPARE(canvas->noticeText(), WbTexts::text(textKey));
        // No drawing on a notice.
        canvas->OnTool(QDrawView::ToolLine);
        m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(50, 50));
        QVERIFY(m_board->sentShapes().isEmpty());
    } else {
        // Without a notice the blank page keeps the shape of 800 by 600. The tolerance allows for
        // sizes in whole pixels.
        QVERIFY(qAbs(double(canvas->width()) / canvas->height() - 800.0 / 600.0) < 0.01);
    }
}

// Colour, alpha and width are set while the line tool is active and must reach the ellipse chosen
// afterwards, so they belong to the canvas and not to a single tool.
void TestDrawView::colourAlphaAndWidthCarryOverToolChanges()
{
    QDrawView* canvas = m_board->canvas();
    canvas->OnTool(QDrawView::ToolLine);
    QColor red(255, 0, 0);
    canvas->SetColor(red);
    canvas->SetAlpha(191);
    canvas->SetLineWidth(15);
    canvas->OnTool(QDrawView::ToolEllipse);
    m_board->drag(m_board->atPercent(10, 10), m_board->atPercent(50, 50));
    const ShapeRecord r = m_board->sentShapes().value(0);
    QCOMPARE(r.width, 15);
    // The packed colour ends in the alpha: 191 is bf in hexadecimal, behind ff0000 for red.
    QCOMPARE(r.color, 0xff0000bfu);
}

QTEST_MAIN(TestDrawView)
#include "tst_drawview.moc"
