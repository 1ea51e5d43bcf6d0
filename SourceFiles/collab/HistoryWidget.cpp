#include "HistoryWidget.h"

#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "SlicedRun.h"
#include "collab/ChatLineBreaker.h"
#include "collab/ChatTextBounds.h"
#include "collab/ChatWidget.h"
#include "collab/HistoryMessage.h"
#include "collab/TextTipWidget.h"
#include "collab/TextWidget.h"
#include "tlui/tllabel.h"
#include "meeting/MeetingWebApi.h"
#include "network/WebApiClient.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Rows arriving within one frame are laid out together: fewer passes, and
// no widgets for rows that a later one scrolls away at once.
constexpr int kCoalesceMs = 16;

} // namespace

HistoryWidget::HistoryWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(isVersionType01() ? QColor(255, 255, 255) : QColor(245, 249, 252), 0, 0,
                                     Qt::transparent)),
      m_scrollArea(qobject_cast<QScrollArea*>(parent)),
      m_measure(new TextWidget(this, QString())),
      m_layoutRun(new SlicedRun(this))
{
    m_measure->hide();
    m_layoutTimer.setSingleShot(true);
    connect(&m_layoutTimer, &QTimer::timeout, this, &HistoryWidget::layoutPending);
    m_layoutRun->setAfterSlice([this] { showLaidOut(); });
    // The rows' translate buttons ask the web API; its answers come here.
    connect(MeetingWebApi::instance(), &WebApiClient::translateResult, this, &HistoryWidget::onTranslateResult);
    if (m_scrollArea)
        followScrollBar(m_scrollArea->verticalScrollBar());
    show();
}

void HistoryWidget::addMessage(const QString& text, bool own, const QString& time, const QString& name, int userId,
                               const QString& label, bool append)
{
    Row row;
    row.text = text;
    row.own = own;
    row.time = time;
    row.name = name;
    row.userId = userId;
    row.label = label;
    add(row, append);
}

void HistoryWidget::addTip(const QString& text)
{
    Row row;
    row.text = text;
    row.tip = true;
    add(row, true);
}

void HistoryWidget::add(const Row& row, bool append)
{
    if (append) {
        m_rows.append(row);
    } else {
        m_rows.prepend(row);
        forgetLayout();
    }
    m_heldBytes += bytesOf(row);
    keepWithinBytes();
    // A pass in progress takes the new rows on when it ends.
    if (!m_layoutTimer.isActive() && !m_layoutRun->isRunning())
        m_layoutTimer.start(kCoalesceMs);
}

void HistoryWidget::setMaxHeldBytes(qint64 bytes)
{
    m_maxHeldBytes = bytes;
    keepWithinBytes();
}

qint64 HistoryWidget::bytesOf(const Row& row)
{
    return ChatTextBounds::historyRowBytes({&row.text, &row.time, &row.name, &row.label});
}

void HistoryWidget::keepWithinBytes()
{
    if (m_heldBytes <= m_maxHeldBytes)
        return;
    // Down to seven eighths of the bound: the rows after it do not come
    // back here one by one, each moving every row there is.
    const qint64 target = m_maxHeldBytes - m_maxHeldBytes / 8;
    qint64 held = m_heldBytes;
    int count = 0;
    while (count < m_rows.size() && held > target)
        held -= bytesOf(m_rows[count++]);
    dropOldest(count);
}

void HistoryWidget::keepWithinHeight()
{
    // A view taller than a widget can be would leave the newest rows below
    // its end, out of reach.
    const int most = maximumHeight();
    if (m_contentHeight <= most)
        return;
    // Rows [0, count) take the first row kept's top less 20 with them.
    const int excess = m_contentHeight - (most - most / 8);
    const auto begin = m_rows.cbegin();
    const auto end = begin + m_laidOut;
    dropOldest(int(std::partition_point(begin, end, [excess](const Row& row) { return row.top - 20 < excess; })
                   - begin));
}

void HistoryWidget::layoutNow()
{
    m_layoutTimer.stop();
    layoutPending();
    m_layoutRun->finishNow();
}

void HistoryWidget::forgetLayout()
{
    m_latin1Heights.clear();
    m_laidOut = 0;
    m_shownRows = 0;
    m_contentHeight = 20;
    while (!m_widgets.empty())
        dropWidget(m_widgets.begin()->first);
}

int HistoryWidget::measure(const Row& row)
{
    if (row.tip)
        return TextTipWidget::sizeFor(row.text).height();
    int height = bubbleHeight(row.text);
    // The translate button below the bubble, as the row shows it.
    if (!row.own && isVersionType01() && !row.translated)
        height += 12;
    return height + roundedScaledPixels(20);
}

int HistoryWidget::bubbleHeight(const QString& text)
{
    // Lines of Latin-1 text are as tall as any others in the same number:
    // the label lays out one text per line count and width, the rest are
    // only broken into lines.
    const bool latin1 = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x100;
    });
    if (!latin1) {
        m_measure->measureText(text);
        return m_measure->bubbleHeight();
    }
    const QFont font = m_measure->label()->font();
    const int messageWidth = ChatWidget::chatMessageWidth();
    // Measured as the bubble measures it.
    const int lines = ChatLineBreaker::laidOutWidth(text, font) <= messageWidth - 100
                          ? 1
                          : ChatLineBreaker::breakLines(text, qMax(1, messageWidth - 113), font).size();
    int& height = m_latin1Heights[lines];
    if (height <= 0) {
        m_measure->measureText(text);
        height = m_measure->bubbleHeight();
    }
    return height;
}

void HistoryWidget::layoutPending()
{
    const int messageWidth = ChatWidget::chatMessageWidth();
    // Before the panel has a width nothing can be measured; its first
    // resize lays everything out.
    if (messageWidth <= 0 || m_layingOut)
        return;
    if (messageWidth != m_layoutWidth) {
        forgetLayout();
        m_layoutWidth = messageWidth;
    }
    if (m_laidOut >= m_rows.size()) {
        m_layoutRun->cancel();
        showLaidOut();
        return;
    }
    std::deque<int> rows;
    for (int i = m_laidOut; i < m_rows.size(); ++i)
        rows.push_back(i);
    // Rows that came meanwhile, or a layout started afresh, get a pass of
    // their own after this one.
    m_layoutRun->start(
        std::move(rows), [this](int index) { return layoutRow(index); },
        [this] {
            if (m_laidOut < m_rows.size() || m_layoutWidth != ChatWidget::chatMessageWidth())
                layoutPending();
        });
}

bool HistoryWidget::layoutRow(int index)
{
    if (index != m_laidOut || index >= m_rows.size())
        return false;
    Row& row = m_rows[index];
    row.top = m_contentHeight;
    row.height = measure(row);
    m_contentHeight += row.height + 20;
    ++m_laidOut;
    return true;
}

void HistoryWidget::showLaidOut()
{
    keepWithinHeight();
    m_layingOut = true;
    if (height() != m_contentHeight)
        resize(width(), m_contentHeight);
    const bool progressed = m_laidOut > m_shownRows;
    if (progressed && m_scrollArea && m_contentHeight > m_scrollArea->height())
        scrollToEnd();
    m_layingOut = false;
    updateVisibleRows();
    if (progressed) {
        m_shownRows = m_laidOut;
        emit rowsLaidOut(m_laidOut);
    }
}

void HistoryWidget::followScrollBar(QScrollBar* bar)
{
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        m_atEnd = value >= bar->maximum();
        updateVisibleRows();
    });
    // A history read to its last message keeps it in view when its panel
    // changes size, as it does when the chat is brought forward.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_atEnd)
            bar->setValue(maximum);
    });
}

void HistoryWidget::scrollToEnd()
{
    // The scroll area learns the new height from the view's resize event,
    // which a view not shown yet gets only later: tell it now.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scrollArea, &layoutRequest);
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void HistoryWidget::resizeEvent(QResizeEvent*)
{
    if (m_layingOut) {
        updateVisibleRows();
        return;
    }
    if (ChatWidget::chatMessageWidth() != m_layoutWidth) {
        layoutPending();
        m_layoutRun->sliceNow();
        return;
    }
    updateVisibleRows();
}

void HistoryWidget::updateVisibleRows()
{
    if (m_layingOut)
        return;
    // Half a screenful above and below the visible part, so that a turn of
    // the wheel finds its rows made.
    const int viewTop = -y();
    const int viewHeight = m_scrollArea ? m_scrollArea->viewport()->height() : height();
    const int from = viewTop - viewHeight / 2;
    const int to = viewTop + viewHeight + viewHeight / 2;
    const auto begin = m_rows.cbegin();
    const auto end = m_rows.cbegin() + m_laidOut;
    const int first = int(std::partition_point(begin, end, [from](const Row& row) { return row.top + row.height < from; })
                          - begin);
    const int last = int(std::partition_point(begin, end, [to](const Row& row) { return row.top <= to; }) - begin);
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        const int index = (it++)->first;
        if (index < first || index >= last)
            dropWidget(index);
    }
    for (int index = first; index < last; ++index) {
        QWidget*& widget = m_widgets[index];
        if (!widget)
            widget = makeWidget(m_rows[index]);
        placeWidget(m_rows[index], widget);
    }
}

QWidget* HistoryWidget::makeWidget(const Row& row)
{
    if (row.tip) {
        auto* tip = new TextTipWidget(this, row.text);
        tip->show();
        return tip;
    }
    auto* message = new HistoryMessage(row.text, row.own, this);
    message->setUserId(row.userId);
    message->setInfo(row.time, row.name, row.label);
    if (row.translated)
        message->setTranslated();
    return message;
}

void HistoryWidget::placeWidget(const Row& row, QWidget* widget)
{
    if (row.tip) {
        widget->move((width() - widget->width()) / 2, row.top);
        return;
    }
    widget->resize(m_layoutWidth, row.height);
    widget->move(row.own ? width() - m_layoutWidth - 2 : 2, row.top);
}

void HistoryWidget::dropWidget(int index)
{
    auto it = m_widgets.find(index);
    if (it == m_widgets.end())
        return;
    // Later: the widget may be the sender of what led here.
    it->second->hide();
    it->second->deleteLater();
    m_widgets.erase(it);
}

void HistoryWidget::dropOldest(int count)
{
    count = qMin(count, m_rows.size());
    if (count <= 0)
        return;
    // Rows keep their widgets by index: those near the view are made again.
    while (!m_widgets.empty())
        dropWidget(m_widgets.begin()->first);
    const int gone = count < m_laidOut ? m_rows[count].top - 20 : m_contentHeight - 20;
    for (int index = 0; index < count; ++index)
        m_heldBytes -= bytesOf(m_rows[index]);
    // Where a reader scrolled back was, taken before the view shrinks and
    // its scroll bar moves to the new end.
    const bool readingBack = m_scrollArea && !m_atEnd;
    const int readAt = m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0;
    m_rows.remove(0, count);
    m_laidOut = qMax(0, m_laidOut - count);
    m_shownRows = qMax(0, m_shownRows - count);
    for (int index = 0; index < m_laidOut; ++index)
        m_rows[index].top -= gone;
    m_contentHeight -= gone;
    m_dropped += count;
    if (height() != m_contentHeight)
        resize(width(), m_contentHeight);
    // A reader scrolled back keeps the rows in view where they were.
    if (readingBack)
        m_scrollArea->verticalScrollBar()->setValue(readAt - gone);
    updateVisibleRows();
}

QList<QWidget*> HistoryWidget::rows() const
{
    QList<QWidget*> widgets;
    for (const auto& entry : m_widgets)
        widgets << entry.second;
    return widgets;
}

QWidget* HistoryWidget::rowWidget(int index)
{
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    layoutNow();
    if (index >= m_laidOut)
        return nullptr;
    QWidget*& widget = m_widgets[index];
    if (!widget)
        widget = makeWidget(m_rows[index]);
    placeWidget(m_rows[index], widget);
    return widget;
}

void HistoryWidget::onTranslateResult(QString source, QString translation, QString, QString to)
{
    if (to != QLatin1String("zh"))
        return;
    bool changed = false;
    int top = 20;
    for (int index = 0; index < m_rows.size(); ++index) {
        Row& row = m_rows[index];
        const bool matches = !row.own && !row.tip && row.text == source;
        if (matches) {
            m_heldBytes -= bytesOf(row);
            row.text += QLatin1Char('\r') + translation;
            m_heldBytes += bytesOf(row);
            row.translated = true;
            changed = true;
            const auto shown = m_widgets.find(index);
            if (shown != m_widgets.end()) {
                auto* message = static_cast<HistoryMessage*>(shown->second);
                message->bubble()->setText(row.text);
                message->setTranslated();
            }
        }
        if (index >= m_laidOut)
            continue;
        // The rows below a grown one move down.
        row.top = top;
        if (matches)
            row.height = measure(row);
        top += row.height + 20;
    }
    m_contentHeight = top;
    if (!changed)
        return;
    if (height() != m_contentHeight)
        resize(width(), m_contentHeight);
    updateVisibleRows();
    keepWithinBytes();
}
