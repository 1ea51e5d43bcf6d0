#pragma once

#include "tlwidgetstyle.h"

#include <QWidget>

// Base of the TL controls and of most windows: a plain widget that paints its
// own frame (fill, outline, optional rounding), so no style sheet is needed.
class TLWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TLWidget(QWidget* parent = nullptr, const TLWidgetStyle& style = TLWidgetStyle());

    void setWidgetStyle(const TLWidgetStyle& style);
    TLWidgetStyle& getWidgetStyle();

protected:
    void paintEvent(QPaintEvent* event) override;

    // Subclasses change it before painting (buttons put their state's face
    // colour into bgcolor on every paint).
    TLWidgetStyle m_widgetStyle;
};
