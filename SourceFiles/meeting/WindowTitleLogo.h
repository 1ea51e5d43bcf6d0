#pragma once

#include "tlui/tllabel.h"
#include "tlui/tlwidget.h"

#include <QPoint>

// The strip at the top of the side panel: the program icon, the meeting
// title with its number and, in broadcast meetings, the number of people
// online. It is also a handle of the frameless main window: dragging it
// moves the window, a double click maximises or restores it.
class WindowTitleLogo : public TLWidget
{
    Q_OBJECT

public:
    explicit WindowTitleLogo(QWidget* parent);

    // The title text: the meeting's title line with the meeting number.
    static QString titleText();

    TLLabel* titleLabel() { return &m_title; }
    TLLabel* onlineLabel() { return &m_online; }
    int titleWidth() const { return m_titleWidth; }

public slots:
    void OnConnect(QString result, int code);
    void OnGetOnlineNumACK(int count);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TLLabel m_title;
    TLLabel m_online;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_stripPosition;
    int m_titleWidth = 0;
};
