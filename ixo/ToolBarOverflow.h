#pragma once

#include <QList>
#include <QObject>

class QMenu;
class QToolBar;
class QWidget;

// The tools a tool bar has no room for, offered by its "››" button. The bar
// lists there only the plain actions it hides, never the widgets our bars
// carry, and it disables the button when it hides nothing else, so the
// button would stay dimmed or open an empty menu; and it may leave the
// button drawn when it hides nothing at all.
class ToolBarOverflow : public QObject
{
    Q_OBJECT

public:
    // Fills the bar's "››" menu each time it opens and keeps the button
    // usable; owned by the bar.
    static void attach(QToolBar* bar);
    // The tools the bar hides for want of room, in the bar's order: its
    // buttons and choice boxes that have a name to be offered by.
    static QList<QWidget*> hiddenTools(const QToolBar* bar);
    // Puts one entry per hidden tool into menu, in place of what it held: a
    // button's action or click, a choice box's choices as a submenu.
    static void fillMenu(const QToolBar* bar, QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolBarOverflow(QToolBar* bar);
    void settleButton();

    QToolBar* m_bar;
    bool m_settlePending = false;
};
