#pragma once

#include "tlscrollareastyle.h"
#include "tlscrollbar.h"

#include <QScrollArea>

// Scroll area with two thin custom bars over its bottom and right edges in
// place of Qt's, shown only while the content is larger than the area. The Qt
// bars stay, hidden: they keep the position, take the wheel and move the
// content.
class TLScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    TLScrollArea(QWidget* parent, const TLScrollAreaStyle& style);

    // Also watches the content so that the bars follow its size.
    void setWidget(QWidget* widget);
    void setScrollAreaStyle(const TLScrollAreaStyle& style);
    TLScrollAreaStyle& getScrollAreaStyle();

    // 0 to 100; nothing happens while the vertical bar is hidden.
    void setVerticalScrollPercent(int percent);
    int verticalScrollPercent() const;

    TLScrollBar& horizontalBar();
    TLScrollBar& verticalBar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Puts both bars over their edges and sizes their handles.
    void placeBars();

private:
    TLScrollBar m_hbar;
    TLScrollBar m_vbar;
    TLScrollAreaStyle m_style;
};
