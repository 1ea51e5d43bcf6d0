#pragma once

#include "tlbutton.h"
#include "tlscrollbarstyle.h"

#include <QWidget>

class QScrollArea;
class QScrollBar;

// Thin custom-drawn bar lying over one edge of a TLScrollArea. The area's own
// Qt scroll bar stays hidden but keeps the position: this bar mirrors it and
// writes back into it when the user clicks the track or drags the handle.
class TLScrollBar : public QWidget
{
    Q_OBJECT

public:
    TLScrollBar(QScrollArea* area, const TLScrollBarStyle& style, bool horizontal);

    // Sizes the handle from the area and its content.
    void updateHandleSize();
    // Changes the track colours; the handle and the bar's thickness keep the
    // look they were built with.
    void setScrollBarStyle(const TLScrollBarStyle& style);
    TLScrollBarStyle& getScrollBarStyle();
    TLButton& handle();
    const TLButton& handle() const;

public slots:
    void updateBar(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lengthOf(const QWidget* widget) const;
    int along(const QPoint& pos) const;
    int maximum() const;
    // The value for a position along the bar, as the track click and the
    // drag set it: proportional to the bar's length, no paging.
    int valueAt(int position) const;

    bool m_horizontal;
    TLButton m_handle;
    TLScrollBarStyle m_style;
    QScrollBar* m_mirrored;
    bool m_hover = false;
};
