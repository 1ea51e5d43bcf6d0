#pragma once

#include "tlui/tlwidget.h"

#include <QPointer>
#include <QPolygon>

// Frameless, stay-on-top pop-up panel shaped as a rectangle with a small
// arrow on its top or bottom edge, pointing at the control that opened it.
// It hides itself on Esc, or when it loses the focus while the mouse is over
// neither the panel nor its anchor, and then emits sig_WidgetHide(0). A click
// in another of the program's windows and another window opening count as
// losing the focus, as a window manager makes them.
class AnomalyWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit AnomalyWidget(QWidget* parent);

    // side 0: arrow on top pointing up; 1: at the bottom pointing down.
    // position: x of the tip (out of range centres it); size: 0 to 10 (else 5).
    // Takes effect at the next resize or paint.
    void setArrow(int side, int position, int size);
    int arrowSide() const { return m_arrowSide; }
    // Moves the arrow's tip to x, keeping its side and size, and reshapes now.
    void pointArrowAt(int x);
    void setAnchorWidget(QWidget* anchor);
    void setBorderVisible(bool visible);
    void setHideOnFocusOut(bool hide);

signals:
    void sig_WidgetHide(int);

protected:
    void outlinePolygon(QPolygon& out) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int arrowSize() const;
    int arrowPosition() const;
    void hideAndNotify();
    void hideUnlessPointedAt();
    static bool isWithin(const QWidget* widget, const QWidget* outer);
    static bool takesFocusOnShow(const QWidget* widget);

    int m_arrowSide = 0;
    int m_arrowPosition = -1;
    int m_arrowSize = 5;
    bool m_mouseInside = false;
    bool m_borderVisible = true;
    // Guarded: an anchor destroyed before the panel then simply counts as none.
    QPointer<QWidget> m_anchor;
    bool m_hideOnFocusOut = true;
};
