#pragma once

#include "gui/AnomalyWidget.h"

// The pop-up with the meeting's sign-in code. Least form: the remote-control
// issue builds it.
class SignInCodeWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit SignInCodeWidget(QWidget* parent);
};
