#pragma once

#include "tllineeditstyle.h"

#include <QLineEdit>

// One-line text field drawn from a line edit style: colours and font through
// the palette, an outline over Qt's own drawing, and cut corners when rounded.
class TLLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    TLLineEdit(const QString& contents, QWidget* parent, const TLLineEditStyle& style);
    TLLineEdit(QWidget* parent, const TLLineEditStyle& style);

    void setLineEditStyle(const TLLineEditStyle& style);
    TLLineEditStyle& lineEditStyle();

    // Hides QWidget's: the edit remembers its own disabled state so that its
    // colours follow it.
    void setDisabled(bool disabled);
    bool isEnabled() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum StateFlag { Disabled = 2 };

    void applyColors();

    TLLineEditStyle m_style;
    int m_flags = 0;
};
