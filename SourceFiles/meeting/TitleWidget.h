#pragma once

#include <QWidget>

// The title bar of the meeting window.
class TitleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TitleWidget(QWidget* parent);

    // Passes the refresh of the camera list on to the settings dialog.
    void updateSettingWidget();
    // Ends a running live push stream, if any.
    void stopLiveStream();

public slots:
    void onBtnClickFileCabinet(bool show);
};
