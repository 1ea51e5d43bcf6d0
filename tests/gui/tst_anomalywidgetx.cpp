// A pop-up panel of its own on an X server without a window manager, where
// nothing moves the keyboard focus when the user clicks another window or a
// dialog opens: the panel closes in both cases all the same, and stays open
// for a click on itself.

#include "gui/AnomalyWidget.h"

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Whether a mouse button was released over the watched widget.
class ReleaseSeen : public QObject
{
public:
    // Stays true once set, whatever events follow.
    bool seen = false;

protected:
    // Returning false lets every event go on to the panel, which therefore behaves as it would
    // without the filter.
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

} // namespace

// The clicks come from xdotool and pass through the X server. Mouse events made by QTest would go
// straight to a chosen widget and leave out the delivery between windows that matters here.
class TestAnomalyWidgetX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        // A skip in initTestCase() skips all the tests of the class.
        if (m_xdotool.isEmpty())
            QSKIP("xdotool is not installed (scripts/packages.txt)");
    }

    // The texts in the first column also select the click's target in the test body, so both
    // places must change together. A text that is not compared there means the plain window.
    void closesOnOutsideEvents_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click on the window") << QStringLiteral("click window") << true;
        QTest::newRow("dialog opened by a click") << QStringLiteral("click dialog button") << true;
        QTest::newRow("click on the panel") << QStringLiteral("click panel") << false;
    }

    void closesOnOutsideEvents()
    {
        QFETCH(QString, what);
        QFETCH(bool, closes);

        QWidget window;
        window.setGeometry(100, 100, 600, 400);
        auto* anchor = new QPushButton(QStringLiteral("Layout"), &window);
        anchor->setGeometry(10, 10, 80, 30);
        auto* dialogButton = new QPushButton(QStringLiteral("Record"), &window);
        dialogButton->setGeometry(100, 10, 80, 30);
        // Destroyed before window, as it is declared later; otherwise window would delete a child
        // that lives on the stack.
        QDialog dialog(&window);
        dialog.resize(200, 120);
        connect(dialogButton, &QPushButton::clicked, &dialog, &QDialog::show);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Without a parent the panel is a window of its own, and the anchor belongs to another
        // window. It covers (110, 150) to (309, 249) on the screen, clear of both buttons and of
        // the click at (500, 400).
        AnomalyWidget panel(nullptr);
        panel.setAnchorWidget(anchor);
        panel.setGeometry(110, 150, 200, 100);
        QSignalSpy hidden(&panel, &AnomalyWidget::sig_WidgetHide);
        ReleaseSeen released;
        panel.installEventFilter(&released);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QPoint at = window.mapToGlobal(QPoint(400, 300));
        if (what == QLatin1String("click dialog button"))
            at = dialogButton->mapToGlobal(dialogButton->rect().center());
        else if (what == QLatin1String("click panel"))
            at = panel.mapToGlobal(QPoint(100, 60));
        // One command moves the pointer and then clicks button 1. execute() blocks until the tool
        // ends, but this process handles the resulting events only later, hence the retrying
        // checks below.
        QCOMPARE(QProcess::execute(m_xdotool, {QStringLiteral("mousemove"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"),
                                               QStringLiteral("1")}),
                 0);
        // Proves that the click reached the button before the panel is looked at.
        if (what == QLatin1String("click dialog button"))
            QTRY_VERIFY(dialog.isVisible());
        if (closes) {
            QTRY_VERIFY(panel.isHidden());
            QCOMPARE(hidden.count(), 1);
        } else {
            // The panel is still visible before the click has been handled too, so the test waits
            // for the release first. Without this wait the next two checks could pass too early.
            QTRY_VERIFY(released.seen);
            QVERIFY(panel.isVisible());
            QCOMPARE(hidden.count(), 0);
        }
    }

private:
    QString m_xdotool;
};

QTEST_MAIN(TestAnomalyWidgetX)
#include "tst_anomalywidgetx.moc"
