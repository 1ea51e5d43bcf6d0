#pragma once

#include "gui/AnomalyWidget.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"

class QClipboard;

// The title bar's invitation pop-up: the meeting's name, web address and
// number, and a button that copies the join address (password included) to
// the clipboard; the button shows whether the clipboard holds it.
class inviteWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit inviteWidget(QWidget* parent);

    QString joinAddress() const { return m_joinAddress; }
    TLLabel& titleLabel() { return m_titleLabel; }
    TLLabel& addressLabel() { return m_addressLabel; }
    TLLabel& numberLabel() { return m_numberLabel; }
    TLButton& copyButton() { return m_copyButton; }

public slots:
    void onMeetingInfo();
    void copyMeetingInfo();
    void onDataChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TLLabel m_titleLabel;
    TLLabel m_addressLabel;
    TLLabel m_numberLabel;
    QString m_joinAddress;
    TLButton m_copyButton;
    QClipboard* m_clipboard;
};
