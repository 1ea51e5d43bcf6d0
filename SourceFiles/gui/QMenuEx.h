#pragma once

#include "AnomalyWidget.h"

#include <QColor>
#include <QVector>

class QActionEx;

// The toolkit's drop-down menu: an arrow pop-up holding a stack of QActionEx
// rows. Owners clear and refill it before every showing.
class QMenuEx : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit QMenuEx(QWidget* parent);
    ~QMenuEx() override;

    // Adds a row whose click() calls receiver's member and grows the menu to
    // (rows + 1) row heights, which leaves room for the arrow and a margin.
    QActionEx* addAction(const QString& text, QObject* receiver, const char* member);
    void appendAction(QActionEx* row);
    // Deletes every row; the height stays until the next row is added.
    void clear();
    int count() const;
    QActionEx* action(int index) const;

    void setMenuWidth(int width);
    // The width that shows every row's whole text.
    int widthForWholeTexts() const;
    void setMenuHeight(int height);
    void setBackgroundColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitRows();
    void layoutRows();

    QVector<QActionEx*> m_rows;
    QColor m_background{47, 54, 67};
};
