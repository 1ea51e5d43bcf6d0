#pragma once

#include "tlui/tlwidget.h"

#include <QList>

class QScrollArea;

// The chat history: message rows and system tips stacked from top to bottom
// inside the chat panel's scroll area, growing with them. Rows are never
// removed.
class HistoryWidget : public TLWidget
{
    Q_OBJECT

public:
    // The parent is the scroll area that will hold the view.
    explicit HistoryWidget(QWidget* parent);

    void addMessage(const QString& text, bool own, const QString& time, const QString& name, int userId,
                    const QString& label, bool append);
    void addTip(const QString& text);
    // 20 plus, for every row, its height and 20.
    int contentHeight() const;
    QList<QWidget*> rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowHeight(QWidget* row) const;
    void grow(int before, int rowHeight);

    QList<QWidget*> m_rows;
    QScrollArea* m_scrollArea;
};
