#pragma once

#include "tlbutton.h"

// Check box: indicator picture at the left, text after it. A press always
// flips it, also inside an exclusive group.
class TLCheckBox : public TLButton
{
    Q_OBJECT

public:
    explicit TLCheckBox(QWidget* parent = nullptr, const QString& text = QString());

signals:
    // Qt::Checked (2) or Qt::Unchecked (0).
    void stateChanged(int state = 0);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
