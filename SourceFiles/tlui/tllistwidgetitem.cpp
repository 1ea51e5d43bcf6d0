/*
 * Paints a list row from three state bits, its icon and its text, reading colours and font from
 * the list's style at each repaint. Setters and the enter and leave events only change that state
 * and ask for a repaint; paintEvent then draws background, separator, icon and text in that order.
 */
#include "tllistwidgetitem.h"

#include "tllistwidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Disabled wins over the rest, and checked under the mouse has a colour of its own: flags 3 gives
// checkedover, flags 7 gives disable. The bits 1, 2 and 4 must stay equal to Hover, Checked and
// Disabled in the item's StateFlag.
QColor stateColor(const TLStateColors& colors, int flags)
{
    const bool hover = flags & 1;
    const bool checked = flags & 2;
    if (flags & 4)
        return colors.disable;
    if (checked && hover)
        return colors.checkedover;
    if (checked)
        return colors.checked;
    if (hover)
        return colors.over;
    return colors.normal;
}

} // namespace

TLListWidgetItem::TLListWidgetItem(QWidget* parent)
    : TLListWidgetItem(QPixmap(), QString(), parent)
{
}

TLListWidgetItem::TLListWidgetItem(const QString& text, QWidget* parent)
    : TLListWidgetItem(QPixmap(), text, parent)
{
}

// The list is known at once only if it is the direct parent; otherwise it stays null until the
// list adopts the row and calls setListWidget.
TLListWidgetItem::TLListWidgetItem(const QPixmap& icon, const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text), m_list(qobject_cast<TLListWidget*>(parent)), m_icon(icon)
{
}

void TLListWidgetItem::setText(const QString& text)
{
    m_text = text;
    update();
}

QString TLListWidgetItem::text() const
{
    return m_text;
}

void TLListWidgetItem::setIcon(const QPixmap& icon)
{
    m_icon = icon;
    update();
}

QPixmap TLListWidgetItem::icon() const
{
    return m_icon;
}

// Does not repaint; the callers do.
void TLListWidgetItem::setFlag(int flag, bool on)
{
    if (on)
        m_flags |= flag;
    else
        m_flags &= ~flag;
}

void TLListWidgetItem::setChecked(bool checked)
{
    setFlag(Checked, checked);
    update();
}

bool TLListWidgetItem::isChecked() const
{
    return m_flags & Checked;
}

// Marks the row without disabling the widget itself, so Qt still delivers its presses and the list
// still reports them.
void TLListWidgetItem::setDisabled(bool disabled)
{
    setFlag(Disabled, disabled);
    update();
}

bool TLListWidgetItem::isEnabled() const
{
    return !(m_flags & Disabled);
}

void TLListWidgetItem::setToolTip(const QString& tip)
{
    QWidget::setToolTip(tip);
}

QString TLListWidgetItem::toolTip() const
{
    return QWidget::toolTip();
}

void TLListWidgetItem::setListWidget(TLListWidget* list)
{
    m_list = list;
}

TLListWidget* TLListWidgetItem::listWidget() const
{
    return m_list;
}

void TLListWidgetItem::enterEvent(QEvent*)
{
    if (m_flags & Hover)
        return;
    m_flags |= Hover;
    update();
}

void TLListWidgetItem::leaveEvent(QEvent*)
{
    if (!(m_flags & Hover))
        return;
    m_flags &= ~Hover;
    update();
}

void TLListWidgetItem::paintEvent(QPaintEvent*)
{
    // A row outside a list still paints, with neutral stand-ins for the
    // list's look.
    const TLListWidgetStyle standIn(30, TLListWidgetStyle::transparentColors(), TLFontStyle(12),
                                    TLListWidgetStyle::transparentColors(), Qt::white);
    const TLListWidgetStyle& style = m_list ? m_list->getListWidgetStyle() : standIn;
    const int w = width();
    const int h = height();

    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(0, 0, w, h, stateColor(style.itembgcolors, m_flags));
    painter.setPen(QPen(style.separatorColor, 1));
    // On the last pixel line inside the row, and after the background, which would otherwise cover
    // it.
    painter.drawLine(0, h - 1, w, h - 1);

    int x = 10;
    if (!m_icon.isNull()) {
        painter.drawPixmap(10, (h - m_icon.height()) / 2, m_icon);
        // Ten pixels of margin before the icon and ten after it: an icon 20 wide puts the text at
        // 40, while a row without one starts its text at 10.
        x = m_icon.width() + 20;
    }
    if (m_text.isEmpty())
        return;
    const QFont font = style.font.appliedTo(QFont());
    painter.setFont(font);
    painter.setPen(stateColor(style.itemtext, m_flags));
    // In a list the text gets the list's fixed width, whatever the row's own width; outside one it
    // gets all the space right of x.
    const int textWidth = m_list ? m_list->itemTextWidth() : w - x;
    const QFontMetrics fm(font);
    QString shown = m_text;
    if (fm.horizontalAdvance(m_text) > textWidth)
        shown = fm.elidedText(m_text, Qt::ElideRight, textWidth);
    painter.drawText(QRect(x, 0, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
