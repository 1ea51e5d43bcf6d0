#pragma once

#include "tlbutton.h"

// Indicator picture at the left, text after it. Not checkable until its
// user makes it so.
class TLRadioButton : public TLButton
{
    Q_OBJECT

public:
    explicit TLRadioButton(QWidget* parent = nullptr, const QString& text = QString());

protected:
    void paintEvent(QPaintEvent* event) override;
};
