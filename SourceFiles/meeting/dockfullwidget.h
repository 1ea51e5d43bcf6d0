#pragma once

#include "tlui/tlwidget.h"

#include <QPointer>
#include <QTimer>

class MenuWidget;
class QPropertyAnimation;
class TLButton;

// The dark bar floating at the top edge of the screen in full screen: the
// button that leaves full screen, a widget the main window lends it (the
// data area's tab strip) and a switch for the video area's layout buttons.
// It slides up three seconds after it shows or the pointer leaves it, never
// from under the pointer, leaving a 5-pixel strip, and comes back when the
// pointer enters that strip.
// Its floating holder carries the whiteboard's bars.
class dockfullwidget : public TLWidget
{
    Q_OBJECT

public:
    dockfullwidget();
    ~dockfullwidget() override;

    void setBarWidget(QWidget* widget);
    void setVideoWidget(QWidget* widget);
    void setHolderWidget(QWidget* widget);
    void setHolderWidgets(QWidget* first, QWidget* second);
    void showHolder(bool show);
    // Raises the bar and its shown holder above the other windows.
    void raiseOver();
    // Keeps the bar and its holder above window, which covers the screen,
    // where a window manager stacks such a window over the others.
    void keepAbove(QWidget* window);
    // Places the floating holder where the bar puts it, moved as little as
    // needed to lie within room (the board's part of the screen), its bars
    // as wide as they ask for there; it keeps to room whenever it shows.
    void placeHolder(const QRect& room);
    // The board's own widget: the holder shows only while the board is on
    // the screen, its bars useless over a web page or another full screen.
    void followBoard(QWidget* board);

    QWidget* barWidget() const { return m_barWidget; }
    QWidget* videoWidget() const { return m_videoWidget; }
    MenuWidget* holder() const { return m_holder; }
    TLButton* exitButton() const { return m_exitButton; }
    TLButton* layoutSwitch() const { return m_layoutSwitch; }
    QWidget* barHolder() const { return m_barHolder; }
    QWidget* layoutHolder() const { return m_layoutHolder; }
    QTimer& hideTimer() { return m_hideTimer; }
    // The slide-up the hide timer runs.
    void slideUp();

public slots:
    void exitFull(bool);
    void onShowVideoSwitch(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void slideTo(const QPoint& target);
    void slideUpUnlessPointedAt();
    void layoutParts();
    void fitBarHolder();
    // Shows or hides the holder as the bar, the board and the main window's
    // wish say.
    void updateHolder();

    QPointer<QWidget> m_barWidget;
    QPointer<QWidget> m_videoWidget;
    QTimer m_hideTimer;
    QPointer<QPropertyAnimation> m_slide;
    TLButton* m_layoutSwitch;
    TLButton* m_exitButton;
    TLWidget* m_barHolder;
    TLWidget* m_layoutHolder;
    MenuWidget* m_holder;
    QPointer<QWidget> m_board;
    // The main window wants the holder shown (it carries the board's bars).
    bool m_holderWanted = false;
};
