/*
 * A button with the looked-up radio style that takes no keyboard focus and leaves its painting to
 * paintIndicator.
 */
#include "tlradiobutton.h"

#include "stylelookup.h"

TLRadioButton::TLRadioButton(QWidget* parent, const QString& text)
    : TLButton(parent, buttonStyle(QStringLiteral("#radio.button")), QString())
{
    setFocusPolicy(Qt::NoFocus);
    setText(text);
}

void TLRadioButton::paintEvent(QPaintEvent* event)
{
    paintIndicator(event, 0);
}
