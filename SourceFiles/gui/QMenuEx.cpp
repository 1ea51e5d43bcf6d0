#include "QMenuEx.h"

#include "QActionEx.h"

#include <QPainter>

#include <algorithm>

QMenuEx::QMenuEx(QWidget* parent) : AnomalyWidget(parent)
{
}

QMenuEx::~QMenuEx()
{
    clear();
}

QActionEx* QMenuEx::addAction(const QString& text, QObject* receiver, const char* member)
{
    auto* row = new QActionEx(this, text, receiver, member);
    appendAction(row);
    return row;
}

void QMenuEx::appendAction(QActionEx* row)
{
    if (!row)
        return;
    if (row->parentWidget() != this)
        row->setParent(this);
    row->show();
    m_rows.append(row);
    fitRows();
}

void QMenuEx::fitRows()
{
    setFixedHeight((m_rows.size() + 1) * m_rows.last()->height());
    // A hidden menu gets its resize event only when shown: shape and rows
    // are brought up to date now.
    resizeEvent(nullptr);
}

void QMenuEx::clear()
{
    qDeleteAll(m_rows);
    m_rows.clear();
}

int QMenuEx::count() const
{
    return m_rows.size();
}

QActionEx* QMenuEx::action(int index) const
{
    return m_rows.value(index, nullptr);
}

void QMenuEx::setMenuWidth(int width)
{
    setFixedWidth(width);
}

int QMenuEx::widthForWholeTexts() const
{
    int widest = 0;
    for (const QActionEx* row : m_rows)
        widest = std::max(widest, row->widthForWholeText());
    return widest;
}

void QMenuEx::setMenuHeight(int height)
{
    setFixedHeight(height);
}

void QMenuEx::setBackgroundColor(QColor color)
{
    m_background = color;
    update();
}

void QMenuEx::paintEvent(QPaintEvent* event)
{
    AnomalyWidget::paintEvent(event);
    // The fill covers the white body and the outline: the arrow shape comes
    // from the mask alone.
    QPainter painter(this);
    painter.fillRect(0, 0, width(), height(), m_background);
}

void QMenuEx::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    layoutRows();
}

void QMenuEx::layoutRows()
{
    // The first row starts 20 px down, below an arrow on top.
    for (int i = 0; i < m_rows.size(); ++i) {
        const int h = m_rows[i]->height();
        m_rows[i]->setGeometry(0, 20 + i * h, width(), h);
    }
}
