#pragma once

#include "tlui/tllabel.h"
#include "tlui/tlwidget.h"

#include <QIcon>
#include <QPushButton>

// One row of a QMenuEx: a full-width line of centred text, highlighted under
// the mouse. A left press hides the menu, then emits click(), so the slot it
// is connected to runs with the menu already gone.
class QActionEx : public TLWidget
{
    Q_OBJECT

public:
    // Connects click() to receiver's member (a SLOT() text).
    QActionEx(QWidget* parent, const QString& text, QObject* receiver, const char* member);
    QActionEx(const QString& text, QWidget* parent);
    // The icon is only remembered; the row shows one after setIcon.
    QActionEx(const QIcon& icon, const QString& text, QWidget* parent);
    explicit QActionEx(QWidget* parent);

    void setText(const QString& text);
    QString text() const;
    void setIcon(const QIcon& icon);
    void setColors(QColor background, QColor hover);

    // The row width that shows the whole text between the row's margins.
    int widthForWholeText() const;
    TLLabel& label();
    QPushButton& iconButton();

signals:
    void click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QActionEx(QWidget* parent, const QString& text, int fixedHeight);
    void layoutRow();

    TLLabel m_label;
    QPushButton m_iconButton;
    QString m_text;
    QIcon m_icon;
    QColor m_background{47, 53, 67};
    QColor m_hoverColor{42, 178, 241};
    bool m_hover = false;
};
