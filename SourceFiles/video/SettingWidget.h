#pragma once

#include "gui/GeneralDialog.h"

// The meeting's settings dialog. Least form: the settings issue builds it.
class SettingWidget : public GeneralDialog
{
    Q_OBJECT

public:
    explicit SettingWidget(QObject* source = nullptr);

    void updateSettings();
};
