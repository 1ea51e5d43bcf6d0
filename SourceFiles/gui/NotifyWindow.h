#pragma once

#include "GeneralDialog.h"

#include "tlui/tllabel.h"

#include <QPushButton>

class QTimer;

// Progress window of a document transfer: a message line, a cancel button
// that asks for confirmation, and a timer for messages that should go away.
class NotifyWindow : public GeneralDialog
{
    Q_OBJECT

public:
    NotifyWindow(int id, const QString& name);
    ~NotifyWindow() override;

    void setText(const QString& text);
    QString text() const;
    // 100 reads "uploaded"; below that, the progress in percent.
    void setProgress(int percent);
    void showChanged();
    void showSendFailed();

    QPushButton& cancelButton();
    TLLabel& messageLabel();
    QTimer* timer() const;

public slots:
    void closeClicked(bool checked);
    void closeClicked();
    void cannelClicked(bool checked);
    void cannelClicked();
    void onTimeOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showForAWhile(const QString& message);

    int m_id;
    QString m_name;
    TLLabel m_message;
    QPushButton m_cancel;
    int m_cancelTextWidth = 0;
    QTimer* m_timer;
};
