#pragma once

#include "gui/AnomalyWidget.h"

// The layout chooser under the title bar's layout button. Least form: the
// side-panel issue builds it.
class LayoutWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit LayoutWidget(QWidget* parent);
};
