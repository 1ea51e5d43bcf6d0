#pragma once

#include <QDialog>

// The proxy settings dialog; exec() is non-zero when the user confirmed.
class NetWorkSettingWidget : public QDialog
{
    Q_OBJECT

public:
    explicit NetWorkSettingWidget(QWidget* parent);
};
