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
    // The strip the main window lends the bar's left end (or none).
    void setLeftWidget(QWidget* widget);
    QWidget* leftWidget() const { return m_leftWidget; }

public slots:
    void onBtnClickFileCabinet(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_leftWidget = nullptr;
};
