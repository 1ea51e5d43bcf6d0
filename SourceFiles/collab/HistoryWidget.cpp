#include "HistoryWidget.h"

#include "MeetingInfo.h"
#include "collab/ChatWidget.h"
#include "collab/HistoryMessage.h"
#include "collab/TextTipWidget.h"

#include <QScrollArea>
#include <QScrollBar>

HistoryWidget::HistoryWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(isVersionType01() ? QColor(255, 255, 255) : QColor(245, 249, 252), 0, 0,
                                     Qt::transparent)),
      m_scrollArea(qobject_cast<QScrollArea*>(parent))
{
    show();
}

int HistoryWidget::rowHeight(QWidget* row) const
{
    if (auto* message = qobject_cast<HistoryMessage*>(row))
        return message->contentHeight();
    return row->height();
}

int HistoryWidget::contentHeight() const
{
    int height = 20;
    for (QWidget* row : m_rows)
        height += rowHeight(row) + 20;
    return height;
}

void HistoryWidget::grow(int before, int rowHeight)
{
    const int height = before + rowHeight + 20;
    resize(width(), height);
    if (m_scrollArea && contentHeight() > m_scrollArea->height())
        m_scrollArea->verticalScrollBar()->setValue(height);
}

void HistoryWidget::addMessage(const QString& text, bool own, const QString& time, const QString& name, int userId,
                               const QString& label, bool append)
{
    const int before = contentHeight();
    auto* row = new HistoryMessage(text, own, this);
    row->setUserId(userId);
    row->setInfo(time, name, label);
    if (append)
        m_rows.append(row);
    else
        m_rows.prepend(row);
    grow(before, row->contentHeight());
}

void HistoryWidget::addTip(const QString& text)
{
    const int before = contentHeight();
    auto* tip = new TextTipWidget(this, text);
    tip->show();
    m_rows.append(tip);
    grow(before, tip->height());
}

void HistoryWidget::resizeEvent(QResizeEvent*)
{
    const int messageWidth = ChatWidget::chatMessageWidth();
    int y = 20;
    for (QWidget* row : qAsConst(m_rows)) {
        if (auto* message = qobject_cast<HistoryMessage*>(row)) {
            message->resize(messageWidth, message->contentHeight());
            message->move(message->isOwn() ? width() - message->width() - 2 : 2, y);
        } else {
            row->move((width() - row->width()) / 2, y);
        }
        y += row->height() + 20;
    }
}
