#pragma once

#include "collab/ChatTextBounds.h"
#include "tlui/tlwidget.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVector>

#include <map>

class QScrollArea;
class QScrollBar;
class SlicedRun;
class TextWidget;

// The chat history: message rows and system tips stacked from top to bottom
// inside the chat panel's scroll area, growing with them. It keeps every row
// until what its rows hold passes its bound (ChatTextBounds), or they grow
// taller than the view can be; then the oldest rows go, a batch at a time.
// What each row shows is kept as data, and widgets exist only for
// the rows in and near the visible part, so a message costs the same time
// and little memory however long the history is. Rows are measured and
// placed once the panel has a width, a burst of them in slices of a few
// milliseconds that leave the event loop free in between.
class HistoryWidget : public TLWidget
{
    Q_OBJECT

public:
    // The parent is the scroll area that will hold the view.
    explicit HistoryWidget(QWidget* parent);

    void addMessage(const QString& text, bool own, const QString& time, const QString& name, int userId,
                    const QString& label, bool append);
    void addTip(const QString& text);
    // 20 plus, for every row laid out, its height and 20.
    int contentHeight() const { return m_contentHeight; }
    int rowCount() const { return m_rows.size(); }
    // The oldest rows that went to keep the history within its bound.
    int droppedRows() const { return m_dropped; }
    // What the rows hold (ChatTextBounds::historyRowBytes), and the most
    // they may: ChatTextBounds::kMaxHistoryBytes unless set otherwise.
    qint64 heldBytes() const { return m_heldBytes; }
    void setMaxHeldBytes(qint64 bytes);
    // The widgets of the rows in and near the visible part, in display order.
    QList<QWidget*> rows() const;
    // The widget of one row, made and placed when it has none; null for a
    // row that is not laid out (before the panel has a width).
    QWidget* rowWidget(int index);
    // Lays out at once every row added so far, instead of in slices.
    void layoutNow();

signals:
    // Rows [0, count) are laid out: what a reader can scroll to.
    void rowsLaidOut(int count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onTranslateResult(QString source, QString translation, QString from, QString to);

private:
    struct Row
    {
        QString text;
        QString time;
        QString name;
        QString label;
        int userId = 0;
        int top = 0;
        int height = 0;
        bool own = false;
        bool tip = false;
        bool translated = false;
    };

    void add(const Row& row, bool append);
    // Lays out the rows not laid out yet, a slice at a time.
    void layoutPending();
    bool layoutRow(int index);
    // Shows what the last slice laid out.
    void showLaidOut();
    void forgetLayout();
    int measure(const Row& row);
    int bubbleHeight(const QString& text);
    void updateVisibleRows();
    QWidget* makeWidget(const Row& row);
    void placeWidget(const Row& row, QWidget* widget);
    void dropWidget(int index);
    static qint64 bytesOf(const Row& row);
    // Lets the oldest rows go once they hold more than their bound, or the
    // rows laid out are taller than the view can be.
    void keepWithinBytes();
    void keepWithinHeight();
    void dropOldest(int count);
    void scrollToEnd();
    void followScrollBar(QScrollBar* bar);

    QVector<Row> m_rows;
    // Rows [0, m_laidOut) are measured and placed for m_layoutWidth.
    int m_laidOut = 0;
    // Rows [0, m_shownRows) were reported laid out.
    int m_shownRows = 0;
    int m_layoutWidth = 0;
    int m_contentHeight = 20;
    int m_dropped = 0;
    qint64 m_heldBytes = 0;
    qint64 m_maxHeldBytes = ChatTextBounds::kMaxHistoryBytes;
    // Bubble heights of Latin-1 texts at m_layoutWidth by their line count.
    QHash<int, int> m_latin1Heights;
    bool m_layingOut = false;
    std::map<int, QWidget*> m_widgets;
    QScrollArea* m_scrollArea;
    // The view shows the last row (the scroll bar at its end).
    bool m_atEnd = true;
    // Never shown: lays out the texts of rows without a widget.
    TextWidget* m_measure;
    QTimer m_layoutTimer;
    SlicedRun* m_layoutRun;
};
