// Message boxes: sizes, wrapping, growth, layout and exec codes.

#include "ScaleFactor.h"
#include "gui/CheckMsgBox.h"
#include "gui/ExitMsgBox.h"
#include "gui/QMessageBoxEx.h"
#include "tlui/tlcheckbox.h"
#include "tlui/tlradiobutton.h"

#include <QtTest>

namespace {

// Searches all levels below the box and returns null when no caption matches exactly.
TLButton* buttonWithText(QWidget& box, const QString& text)
{
    for (TLButton* b : box.findChildren<TLButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Takes the first label found, or null if there is none, which suits boxes whose message is their
// first label.
TLLabel* labelOf(QWidget& box)
{
    return box.findChildren<TLLabel*>().value(0);
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // Undoes the global scale after each row so that the next box is built at 1.0.
    void cleanup() { scaleFactor = 1.0; }

    void boxSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("expected");
        // A zero stands for the default of that side alone, 200 wide or 161 high; the other side
        // is used as given.
        QTest::newRow("zero width") << 1.0 << 0 << 90 << QSize(200, 90);
        QTest::newRow("zero height") << 1.0 << 300 << 0 << QSize(300, 161);
        QTest::newRow("both zero") << 1.0 << 0 << 0 << QSize(200, 161);
        // 161 * 1.25 is 201.25, and the fraction is cut off.
        QTest::newRow("scaled, truncated") << 1.25 << 0 << 0 << QSize(250, 201);
        QTest::newRow("error box") << 1.5 << 300 << 180 << QSize(450, 270);
    }

    void boxSize()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, height);
        // Set before the box is built, because the constructor already applies the scale to its
        // default size.
        scaleFactor = scale;
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        QCOMPARE(box.size(), QSize(int(200 * scale), int(161 * scale)));
        box.setBoxSize(width, height);
        QTEST(box.size(), "expected");
    }

    void constructedAsShadowedOnTopDialog()
    {
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        QCOMPARE(box.shadowMargin(), 10);
        QVERIFY(box.isTitleBarHidden());
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        // The title height still counts although the title bar is hidden, and the growth test
        // below adds it to the box height.
        QCOMPARE(box.titleHeight(), 31);
        QVERIFY(labelOf(box)->wordWrap());
    }

    void shortTextIsKeptOnOneLine()
    {
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        box.setBoxSize(300, 180);
        box.setText("Saved.");
        QCOMPARE(box.text(), QString("Saved."));
        QCOMPARE(labelOf(box)->text(), QString("Saved."));
        const QFontMetrics fm(labelOf(box)->font());
        QCOMPARE(labelOf(box)->height(), fm.lineSpacing());
        QCOMPARE(box.size(), QSize(300, 180));
    }

    // Text without blanks gets one after each run that first outgrows the
    // line; a run that ends the text gets its blank too but adds no line.
    void longTextWithoutBlanksIsBroken()
    {
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        box.setBoxSize(300, 180);
        const QFontMetrics fm(labelOf(box)->font());
        // 300 less 10 on each side and another 25 leaves 255 pixels for a line.
        const int limit = 300 - 2 * 10 - 25;
        const QString text(120, QChar(0x4F1A)); // one ideograph, repeated
        box.setText(text);

        const QStringList runs = box.text().split(' ');
        // Taking the blanks out again must give back the original, so breaking loses and reorders
        // nothing.
        QCOMPARE(runs.join(QString()), text);
        int lines = 1;
        // The last piece is left out because it may be shorter than a full line. For the others,
        // the width passes the limit with the very last character: at 12 pixels each, 21
        // characters are 252 and fit, and the 22nd makes 264 and ends the run.
        for (int i = 0; i < runs.size() - 1; ++i) {
            QVERIFY(fm.horizontalAdvance(runs[i]) > limit);
            QVERIFY(fm.horizontalAdvance(runs[i].chopped(1)) <= limit);
            ++lines;
        }
        // When the last run ends with the text, its blank leaves an empty piece after the split,
        // which is not a line.
        if (runs.last().isEmpty())
            --lines;
        // Makes sure the text is long enough to reach the widening checked below. With runs of 22,
        // 120 characters give 6 lines and a width of 300 + 50 * 2 = 400.
        QVERIFY(lines > 4);
        QCOMPARE(labelOf(box)->height(), fm.lineSpacing() * lines);
        // Too many lines for 180 px: the box grew once, and wider past 4 lines.
        QCOMPARE(box.width(), 300 + 50 * (lines - 4));
        QVERIFY(box.height() >= box.titleHeight() + 20 + 80 + fm.lineSpacing() * lines);
    }

    void runEndingWithTheTextAddsNoLine()
    {
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        box.setBoxSize(300, 180);
        const QFontMetrics fm(labelOf(box)->font());
        const int limit = 300 - 2 * 10 - 25;
        QString text;
        // Stops at the first "W" past the limit, so the run is complete exactly where the text
        // ends.
        while (fm.horizontalAdvance(text) <= limit)
            text += 'W';
        box.setText(text);
        QCOMPARE(box.text(), text + ' ');
        QCOMPARE(labelOf(box)->height(), fm.lineSpacing());
    }

    void buttonRow_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("cancelHidden");
        QTest::newRow("two buttons") << 1.0 << false;
        QTest::newRow("one button") << 1.0 << true;
        QTest::newRow("one button, scaled") << 1.5 << true;
        QTest::newRow("two buttons, scaled") << 1.5 << false;
    }

    void buttonRow()
    {
        QFETCH(double, scale);
        QFETCH(bool, cancelHidden);
        scaleFactor = scale;
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        box.setBoxSize(300, 180);
        if (cancelHidden)
            box.hideCancelButton();
        box.setText("Delete?");
        // Read after setText(), since a text can make the box grow.
        const int w = box.width();
        const int s70 = int(70 * scale);
        TLButton* sure = buttonWithText(box, "OK");
        TLButton* cancel = buttonWithText(box, "Cancel");
        QCOMPARE(sure->width(), s70);
        QCOMPARE(sure->height(), int(25 * scale));
        // bottom() is the last row inside the label, so the 1 leads to the first row below it, and
        // the scaled gap of 18 follows.
        QCOMPARE(sure->y(), labelOf(box)->geometry().bottom() + 1 + int(18 * scale));
        if (cancelHidden) {
            // A single button is centred. At a scale of 1.5 the box is 450 wide and x is 225 - 52
            // = 173, as 52.5 is truncated.
            QCOMPARE(sure->x(), w / 2 - int(35 * scale));
        } else {
            // The pair is centred with a gap of 20 between them: in a box of 300 the first starts
            // at 70 and ends before 140, and the second starts at 160.
            QCOMPARE(sure->x(), (w - int(20 * scale)) / 2 - s70);
            QCOMPARE(cancel->x(), (w + int(20 * scale)) / 2);
            QCOMPARE(cancel->y(), sure->y());
        }
        QCOMPARE(sure->getButtonStyle().font.fontsize, int(12 * scale));
    }

    void execCodes_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("code");
        QTest::newRow("sure") << "sure" << 1;
        QTest::newRow("cancel") << "cancel" << 0;
        QTest::newRow("close button") << "closeButton" << 0;
        // Closing the window by any route counts as cancelling.
        QTest::newRow("window closed") << "window" << 0;
    }

    void execCodes()
    {
        QFETCH(QString, way);
        QMessageBoxEx box(nullptr, "OK", "Cancel");
        box.setBoxSize(300, 180);
        box.setText("Leave the meeting?");
        QWidget* modal = nullptr;
        // exec() blocks, so the action is queued first and runs inside its event loop. The modal
        // widget is only noted here and compared after the loop has ended.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            // The buttons get a press with no release, so the press alone has to end the box.
            if (way == "sure")
                QTest::mousePress(buttonWithText(box, "OK"), Qt::LeftButton);
            else if (way == "cancel")
                QTest::mousePress(buttonWithText(box, "Cancel"), Qt::LeftButton);
            else if (way == "closeButton")
                QTest::mousePress(box.findChild<TLButton*>("closeButton"), Qt::LeftButton);
            else
                box.close();
        });
        QTEST(box.exec(), "code");
        QCOMPARE(modal, &box);
        QVERIFY(!box.isVisible());
    }

    void checkBoxLayoutAndState()
    {
        CheckMsgBox box;
        QVERIFY(box.isWindow());
        box.setBoxSize(300, 180);
        box.setText("Delete the file?");
        auto* check = box.findChild<TLCheckBox*>();
        QCOMPARE(check->text(), QString::fromUtf8("同时删除本地文件"));
        const QRect label = labelOf(box)->geometry();
        const int lineSpacing = QFontMetrics(labelOf(box)->font()).lineSpacing();
        // This box gives its label 15 pixels more than the line needs.
        QCOMPARE(label.height(), lineSpacing + 15);
        // Centred, which puts x at 85, and 12 pixels below the label.
        QCOMPARE(check->geometry(), QRect((300 - 130) / 2, label.bottom() + 1 + 12, 130, 20));
        TLButton* sure = box.findChildren<TLButton*>().value(0);
        for (TLButton* b : box.findChildren<TLButton*>()) {
            // The captions are not known here, so the button is picked by place: 70 wide and
            // starting in the left half.
            if (b->width() == 70 && b->x() < 150)
                sure = b;
        }
        QCOMPARE(sure->y(), check->geometry().bottom() + 1 + 12);

        QVERIFY(!box.isChecked());
        QTest::mousePress(check, Qt::LeftButton);
        QVERIFY(box.isChecked());

        box.setCheckBoxVisible(false);
        QVERIFY(check->isHidden());
        // With the check box hidden the label is centred in the 142 pixels left above the buttons.
        // For a line spacing of 15 the label is 30 high and y is (142 - 30 + 1) / 2 = 56.
        const int available = 180 - 1 - 25 - 12;
        QCOMPARE(labelOf(box)->y(), (available - (lineSpacing + 15) + 1) / 2);
        // The button moves up and now keeps its distance from the label.
        QCOMPARE(sure->y(), labelOf(box)->geometry().bottom() + 1 + 12);
    }

    void exitBoxNeedsAReason()
    {
        ExitMsgBox box;
        box.setBoxSize(300, 200);
        box.setText("Why do you leave?");
        const QList<TLRadioButton*> radios = box.findChildren<TLRadioButton*>();
        QCOMPARE(radios.size(), 3);
        for (TLRadioButton* r : radios)
            QVERIFY(r->isCheckable());
        // The hint is the red label.
        TLLabel* hint = nullptr;
        for (TLLabel* l : box.findChildren<TLLabel*>()) {
            if (l->getLabelStyle().forenormal == QColor(Qt::red))
                hint = l;
        }
        QVERIFY(hint);
        QVERIFY(hint->isHidden());
        // 3 is reported before anything is chosen and again for the rightmost choice at the end,
        // so this value alone does not tell whether the user picked a reason.
        QCOMPARE(box.exitReason(), 3);

        int code = -1;
        QTimer::singleShot(0, [&] {
            // A failed check must not leave the loop running.
            struct Closer {
                QWidget* box;
                // On the passing path the last press has already closed the box and this does
                // nothing.
                ~Closer() { if (box->isVisible()) box->close(); }
            } closer{&box};
            TLButton* sure = nullptr;
            for (TLButton* b : box.findChildren<TLButton*>()) {
                // Radio buttons are TLButtons too and would be found as well, as would the close
                // button; of the two that remain, the left one confirms.
                if (!qobject_cast<TLRadioButton*>(b) && b->objectName() != "closeButton" && b->x() < 150)
                    sure = b;
            }
            // No reason is chosen yet, so the press must leave the box open, show the hint and
            // move the button below it.
            QTest::mousePress(sure, Qt::LeftButton);
            QVERIFY(box.isVisible());
            QVERIFY(!hint->isHidden());
            const int buttonTop = sure->y();
            QCOMPARE(buttonTop, hint->geometry().top() + hint->height() + 10);

            TLRadioButton* other = radios.value(2);
            for (TLRadioButton* r : radios) {
                // Picks the choices by position, as the order of findChildren() says nothing about
                // where they stand in the row.
                if (r->x() > other->x())
                    other = r;
            }
            TLRadioButton* first = radios.value(0);
            for (TLRadioButton* r : radios) {
                if (r->x() < first->x())
                    first = r;
            }
            QTest::mousePress(first, Qt::LeftButton);
            // A second choice must release the first one and take the hint away again.
            QTest::mousePress(other, Qt::LeftButton);
            QVERIFY(!first->isChecked());
            QVERIFY(hint->isHidden());
            // Without the hint the button is placed from the row of choices, 35 pixels below its
            // top.
            QCOMPARE(sure->y(), other->y() + 35);
            QTest::mousePress(sure, Qt::LeftButton);
        });
        // Returns only after the queued steps above have run; the -1 set before is neither of the
        // two exec codes.
        code = box.exec();
        QCOMPARE(code, 1);
        QCOMPARE(box.exitReason(), 3);
        QVERIFY(!box.isVisible());
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
