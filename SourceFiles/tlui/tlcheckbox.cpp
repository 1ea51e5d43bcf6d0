/*
 * Sets up a checkable button with a looked-up style and flips it on the left press itself, then
 * reports the result through three signals.
 */
#include "tlcheckbox.h"

#include "stylelookup.h"

#include <QMouseEvent>

TLCheckBox::TLCheckBox(QWidget* parent, const QString& text)
    : TLButton(parent, buttonStyle(QStringLiteral("#checkbox.button")), QString())
{
    setFocusPolicy(Qt::NoFocus);
    setText(text);
    setCheckable(true);
}

void TLCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (m_flags & Disabled))
        return;
    if (isCheckable()) {
        // Flipped first, so that the signals below carry the new state.
        setChecked(!isChecked());
        emit stateChanged(isChecked() ? Qt::Checked : Qt::Unchecked);
    }
    emit clicked(isChecked());
    emit toggled(isChecked());
}

void TLCheckBox::paintEvent(QPaintEvent* event)
{
    paintIndicator(event, 6);
}
