#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QMenu;
class QToolBar;

// The tools a tool bar has no room for, offered by its "››" button. The bar
// lists there only the plain actions it hides, never the buttons our bars
// carry, so the button would open an empty menu.
class ToolBarOverflow : public QObject
{
    Q_OBJECT

public:
    // Fills the bar's "››" menu each time it opens; owned by the bar.
    static void attach(QToolBar* bar);
    // The buttons the bar hides for want of room, in the bar's order.
    static QList<QAbstractButton*> hiddenButtons(const QToolBar* bar);
    // Puts one entry per hidden button into menu, in place of what it held.
    static void fillMenu(const QToolBar* bar, QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolBarOverflow(QToolBar* bar);

    QToolBar* m_bar;
};
