#pragma once

#include "gui/GeneralDialog.h"

class QCheckBox;
class QComboBox;
class TLButton;
class TLLineEdit;

// The proxy through which the client and the engine reach the meeting
// platform: none, HTTP or SOCKS5, with host, port, user name and password,
// and whether to apply it when the client starts. Run with exec(): 1 when
// the user confirmed (the proxy is then applied and stored), 0 otherwise.
// The password is stored protected, never in the clear, and never logged.
class NetWorkSettingWidget : public GeneralDialog
{
    Q_OBJECT

public:
    explicit NetWorkSettingWidget(QWidget* parent);

    QComboBox* typeList() const { return m_typeList; }
    TLLineEdit* hostField() const { return m_host; }
    TLLineEdit* portField() const { return m_port; }
    TLLineEdit* userField() const { return m_user; }
    TLLineEdit* passwordField() const { return m_password; }
    QCheckBox* autoBox() const { return m_auto; }
    TLButton* sureButton() const { return m_sure; }
    TLButton* cancelButton() const { return m_cancel; }

public slots:
    void clickSure(bool checked = false);
    void clickCanncel(bool checked = false);
    void agentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLLineEdit* makeField();
    TLButton* makeButton(const QString& text);
    void loadStored();
    int labelRoom() const;

    QComboBox* m_typeList;
    TLLineEdit* m_host;
    TLLineEdit* m_port;
    TLLineEdit* m_user;
    TLLineEdit* m_password;
    QCheckBox* m_auto;
    TLButton* m_sure;
    TLButton* m_cancel;
};
