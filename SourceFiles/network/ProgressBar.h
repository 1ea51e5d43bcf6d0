#pragma once

#include "tlui/tlwidget.h"

#include <QLabel>

// The size cell of a file cabinet row: the size text, or, while the file
// moves, a 60-pixel bar filled to the percentage.
class ProgressBar : public TLWidget
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent);

    // Percent; the caller repaints.
    void setValue(int percent);
    int value() const { return m_value; }
    void setText(const QString& text);
    QString text() const { return m_label.text(); }
    void setTextHidden(bool hidden);
    bool isTextHidden() const { return m_label.isHidden(); }

    // The last pixel column the bar fills at that value; -1 fills nothing.
    static int filledTo(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_value = 0;
    QLabel m_label;
};
