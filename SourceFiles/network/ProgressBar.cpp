/*
 * Shows either a text label or a bar in the same cell. The label's hidden state is the only
 * switch: paintEvent draws the bar only while the label is hidden.
 */
#include "ProgressBar.h"

#include <QPainter>

namespace {

const int kTrackWidth = 60;
const int kTrackHeight = 10;

} // namespace

ProgressBar::ProgressBar(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent))
    , m_label(this)
{
    m_label.setStyleSheet(QStringLiteral("color:rgb(51,51,51)"));
    m_label.setTextFormat(Qt::PlainText);
    m_label.hide();
}

void ProgressBar::setValue(int percent)
{
    m_value = percent;
}

void ProgressBar::setText(const QString& text)
{
    m_label.setText(text);
}

void ProgressBar::setTextHidden(bool hidden)
{
    m_label.setHidden(hidden);
    update();
}

// Integer division rounds down: 50 gives 29, so paintEvent fills 30 columns, while 1 gives 0 - 1 =
// -1 and the fill is skipped.
int ProgressBar::filledTo(int percent)
{
    return percent * kTrackWidth / 100 - 1;
}

void ProgressBar::paintEvent(QPaintEvent* event)
{
    TLWidget::paintEvent(event);
    if (!m_label.isHidden())
        return;
    QPainter painter(this);
    const int top = (height() - 9) / 2;
    painter.fillRect(QRect(0, top, kTrackWidth, kTrackHeight), QColor(230, 237, 243));
    const int last = filledTo(m_value);
    if (last >= 0)
        painter.fillRect(QRect(0, top, last + 1, kTrackHeight), QColor(43, 179, 241));
}

void ProgressBar::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    m_label.setGeometry(rect());
}
