#pragma once

#include "gui/AnomalyWidget.h"
#include "network/NetWorker.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tllineedit.h"

class QNetworkReply;

// The pop-up in which an attendee asks the web server for the chairman role
// with the meeting's chairman password. The password stays in the field
// only: it is never logged, and it is cleared once an answer was read.
class applyChairmanWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit applyChairmanWidget(QWidget* parent);

    TLLineEdit* passwordField() { return &m_password; }
    TLButton* sendButton() { return &m_send; }
    TLButton* cancelButton() { return &m_cancel; }
    NetWorker* networkWorker() { return &m_network; }

signals:
    void requestSuccess();

public slots:
    void onSend(bool = false);
    void onRet(QNetworkReply* reply);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TLLabel m_title;
    TLLineEdit m_password;
    TLButton m_send;
    TLButton m_cancel;
    NetWorker m_network;
};
