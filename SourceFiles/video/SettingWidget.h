#pragma once

#include "gui/GeneralDialog.h"

class MultiVideoWidget;
class SettingVideoWidget;
class TLTabWidget;
class settinglivewidget;

// The meeting's settings dialog: tabs over the device page, the multi-camera
// page (while several cameras are sent) and the live streaming page. It is
// made once per meeting window; closing only hides it, so the pages keep
// their state, and it passes the main window's device signals on to them.
class SettingWidget : public GeneralDialog
{
    Q_OBJECT

public:
    // The source is the main window whose signals the pages follow; without
    // one those connections are not made.
    explicit SettingWidget(QObject* source = nullptr);

    // Called by the title bar after the main window announced its cameras;
    // the pages read everything again when they are shown.
    void updateSettings();

    TLTabWidget* tabWidget() const { return m_tabs; }
    SettingVideoWidget* devicePage() const { return m_devicePage; }
    settinglivewidget* livePage() const { return m_livePage; }
    MultiVideoWidget* multiCameraPage() const { return m_multiPage; }

public slots:
    void closeClicked(bool checked);
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectSource(QObject* source);
    void addTabs();
    void fitTabs();

    TLTabWidget* m_tabs;
    SettingVideoWidget* m_devicePage;
    settinglivewidget* m_livePage;
    MultiVideoWidget* m_multiPage;
};
