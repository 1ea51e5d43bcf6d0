#include "tllabel.h"

TLLabel::TLLabel(const QString& text, QWidget* parent, const TLLabelStyle& style)
    : QLabel(text, parent)
{
    setLabelStyle(style);
}

TLLabel::TLLabel(QWidget* parent, const TLLabelStyle& style) : QLabel(parent)
{
    setLabelStyle(style);
}

void TLLabel::setLabelStyle(const TLLabelStyle& style)
{
    // Only size and emphasis are themed; the family and the rest stay as the
    // window set them.
    setFont(style.font.appliedTo(font()));
    m_labelStyle = style;
    applyStateColors();
}

TLLabelStyle& TLLabel::getLabelStyle()
{
    return m_labelStyle;
}

void TLLabel::setDisabled(bool disabled)
{
    if (disabled)
        m_flags |= Disabled;
    else
        m_flags &= ~Disabled;
    applyStateColors();
    QWidget::setDisabled(disabled);
}

bool TLLabel::isEnabled() const
{
    return !(m_flags & Disabled);
}

void TLLabel::enterEvent(QEvent*)
{
    m_flags |= Hover;
    applyStateColors();
}

void TLLabel::leaveEvent(QEvent*)
{
    m_flags &= ~Hover;
    applyStateColors();
}

void TLLabel::applyStateColors()
{
    QColor text = m_labelStyle.forenormal;
    if (m_flags & Disabled)
        text = m_labelStyle.foredisable;
    else if (m_flags & Hover)
        text = m_labelStyle.foreover;

    setAutoFillBackground(true);
    // Written into every colour group, so a disabled label shows the style's
    // disabled colour rather than Qt's.
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(m_labelStyle.frame.bgcolor, Qt::SolidPattern));
    pal.setBrush(QPalette::All, QPalette::WindowText, QBrush(text, Qt::SolidPattern));
    setPalette(pal);
    update();
}
