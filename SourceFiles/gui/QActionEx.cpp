/*
 * Implements a menu row from a label and an icon button placed by hand. Hovering swaps the label
 * style and the background colour, and a left press becomes the click signal. The layout depends
 * on whether the icon button has an icon, and the width calculation mirrors the same margins, so
 * the two must change together.
 */
#include "QActionEx.h"

#include "ScaleFactor.h"
#include "tlui/stylelookup.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int scaledRowHeight()
{
    return static_cast<int>(30 * scaleFactor);
}

} // namespace

QActionEx::QActionEx(QWidget* parent, const QString& text, int fixedHeight)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent)),
      m_label(text, this, scaledLabelStyle("#qactionex.label")),
      m_iconButton(this),
      m_text(text)
{
    m_iconButton.setStyleSheet("border:none;background-color:transparent;");
    m_iconButton.setFocusPolicy(Qt::NoFocus);
    setFixedHeight(fixedHeight);
    m_label.setAlignment(Qt::AlignCenter);
}

QActionEx::QActionEx(QWidget* parent, const QString& text, QObject* receiver, const char* member)
    : QActionEx(parent, text, scaledRowHeight())
{
    // With either one null the row is built unconnected, and click() can be connected later.
    if (receiver && member)
        connect(this, SIGNAL(click()), receiver, member);
}

QActionEx::QActionEx(const QString& text, QWidget* parent)
    : QActionEx(parent, text, scaledRowHeight())
{
}

QActionEx::QActionEx(const QIcon& icon, const QString& text, QWidget* parent)
    : QActionEx(parent, text, scaledRowHeight())
{
    m_icon = icon;
}

QActionEx::QActionEx(QWidget* parent) : QActionEx(parent, QString(), 30)
{
}

void QActionEx::setText(const QString& text)
{
    m_text = text;
    m_label.setText(text);
}

QString QActionEx::text() const
{
    return m_text;
}

void QActionEx::setIcon(const QIcon& icon)
{
    m_icon = icon;
    m_iconButton.setIcon(icon);
    // A new icon causes no resize of the row, so the label must be moved aside here.
    layoutRow();
}

void QActionEx::setColors(QColor background, QColor hover)
{
    m_background = background;
    m_hoverColor = hover;
    update();
}

int QActionEx::widthForWholeText() const
{
    // For a text of 100 pixels this is 104. Without an icon the row needs 164, of which layoutRow
    // takes 60 for margins; with an icon and a height of 30 it needs 154, of which layoutRow takes
    // 50. Both leave the label 104.
    const int text = m_label.fontMetrics().horizontalAdvance(m_text) + 4;
    if (m_iconButton.icon().isNull())
        return text + 60;
    return height() + 20 + text;
}

TLLabel& QActionEx::label()
{
    return m_label;
}

QPushButton& QActionEx::iconButton()
{
    return m_iconButton;
}

void QActionEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The direct parent is what gets hidden, so a row must be a child of the menu itself, not of a
    // container inside it.
    if (QWidget* menu = parentWidget())
        menu->hide();
    emit click();
}

void QActionEx::enterEvent(QEvent*)
{
    m_hover = true;
    m_label.setLabelStyle(scaledLabelStyle("#bubblewidget.label"));
    update();
}

void QActionEx::leaveEvent(QEvent*)
{
    m_hover = false;
    m_label.setLabelStyle(scaledLabelStyle("#qactionex.label"));
    update();
}

void QActionEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole row; the label and the icon button are child widgets and paint themselves
    // over it.
    painter.fillRect(0, 0, width(), height(), m_hover ? m_hoverColor : m_background);
}

void QActionEx::resizeEvent(QResizeEvent*)
{
    layoutRow();
}

void QActionEx::layoutRow()
{
    const int w = width();
    const int h = height();
    if (m_iconButton.icon().isNull()) {
        // Equal margins of 30 keep the centred text in the middle of the row.
        m_label.setGeometry(30, 0, w - 60, h);
        return;
    }
    // The icon gets a square as high as the row. At a height of 30 it spans 5 to 35, and the label
    // starts at 45 and ends 5 pixels before the right edge.
    m_iconButton.setGeometry(5, 0, h, h);
    const int b = m_iconButton.width();
    m_label.setGeometry(b + 15, 0, w - b - 20, h);
}
