#pragma once

#include "tlui/tllabel.h"
#include "tlui/tlwidget.h"

#include <QString>

// A clickable row of a pop-up menu: an optional picture at the left and a
// text, white, and blue with the hover picture under the mouse.
class WidgetItem : public TLWidget
{
    Q_OBJECT

public:
    explicit WidgetItem(QWidget* parent);

    // Picture names are theme names; without a picture the text is centred.
    void setItem(const QString& picture, const QString& hoverPicture, const QString& text);

    TLLabel* label() { return &m_label; }
    bool isHovered() const { return m_hovered; }
    QString picture() const { return m_picture; }

signals:
    void signal_click(bool);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);

    TLLabel m_label;
    QString m_picture;
    QString m_hoverPicture;
    bool m_hovered = false;
};
