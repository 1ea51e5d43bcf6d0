#pragma once

#include "tllabelstyle.h"

#include <QLabel>

// Text label whose text colour follows its own state (normal, under the
// mouse, disabled) and whose background and font come from a label style.
class TLLabel : public QLabel
{
    Q_OBJECT

public:
    TLLabel(const QString& text, QWidget* parent = nullptr, const TLLabelStyle& style = TLLabelStyle());
    explicit TLLabel(QWidget* parent = nullptr, const TLLabelStyle& style = TLLabelStyle());

    void setLabelStyle(const TLLabelStyle& style);
    TLLabelStyle& getLabelStyle();

    void setDisabled(bool disabled);
    // Answers from the label's own flag, which the colours follow.
    bool isEnabled() const;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum StateFlag { Hover = 1, Disabled = 2 };

    void applyStateColors();

    TLLabelStyle m_labelStyle;
    int m_flags = 0;
};
