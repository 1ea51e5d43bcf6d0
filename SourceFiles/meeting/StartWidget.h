#pragma once

#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tlwidget.h"

#include <QString>

class QClipboard;

// The start page of the video area: the meeting number and the number of
// attendees online, the meeting's web address with a button that copies the
// join address, and the hint to click an attendee to watch. Listeners only
// see that they wait; broadcast audiences see whether the broadcast runs.
class StartWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit StartWidget(QWidget* parent);

    // The address that joins the meeting: base/id, and /password when the
    // meeting has an attendee password.
    static QString joinAddress(const QString& base, const QString& meetingId, const QString& password);

    QString joinAddress() const { return m_joinAddress; }
    TLLabel* addressLabel() { return &m_address; }
    TLLabel* stateLabel() { return &m_state; }
    TLLabel* waitingLabel() { return &m_waiting; }
    TLButton* copyButton() { return &m_copy; }
    int contentHeight() const { return m_contentHeight; }
    // Whether the page paints the line that asks to click an attendee.
    static bool paintsClickHint();

public slots:
    void onMeetingInfo();
    void onCopyMeetingInfo();
    void onUpdateMeetingInfo(int userId);
    void onDataChanged();
    void onBroadCast(bool started);
    void onBtnChangeLayoutClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLLabel m_address;
    TLLabel m_state;
    TLButton m_copy;
    QString m_joinAddress;
    QClipboard* m_clipboard;
    TLLabel m_waiting;
    int m_contentHeight = 0;
};
