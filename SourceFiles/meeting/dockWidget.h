#pragma once

#include "tlui/tlbutton.h"
#include "tlui/tlwidget.h"

#include <QPoint>
#include <QTimer>

class QButtonIconEx;
class QMenuEx;

// The small dark bar at the top edge of the screen while the own desktop is
// shared: the meeting id, the stop (or, in meeting type 14, broadcast)
// button and a menu with the side windows, the speak request, leaving and
// the share's quality. It slides up five seconds after it was shown or left,
// leaving a strip that brings it back, and can be dragged along the edge.
class dockWidget : public TLWidget
{
    Q_OBJECT

public:
    dockWidget();
    ~dockWidget() override;

    void setUserListPopped(bool popped) { m_userListPopped = popped; }
    void setChatPopped(bool popped) { m_chatPopped = popped; }
    void setVideoPopped(bool popped) { m_videoPopped = popped; }

    // The meeting id in groups of three from the left, joined by "-".
    static QString groupedMeetingId(const QString& id);
    // Where a drag to that x leaves the bar: inside the screen's width, at y 0.
    static int dragLimit(int x, int screenWidth, int barWidth);

    TLButton& meetingIdButton() { return m_meetingIdButton; }
    TLButton& stopButton() { return m_stopButton; }
    QButtonIconEx* moreButton() const { return m_moreButton; }
    QMenuEx* menu() const { return m_menu; }
    QTimer& hideTimer() { return m_hideTimer; }
    bool prefersSpeed() const { return m_preferSpeed; }

public slots:
    void moreClicked(bool);
    void stopshareClicked(bool checked);
    void onMenuChat();
    void onMenuShowVideo();
    void onMenuExit();
    void onMenuShoweUserList();
    void onApplySpeak();
    void screenShareQuality();
    void OnSpeakChange(int userId, int state);
    // Slides the bar up out of sight, leaving a 10-pixel strip.
    void slideUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void slideTo(const QPoint& target);
    void fitStopButton();

    TLButton m_meetingIdButton;
    TLButton m_stopButton;
    QButtonIconEx* m_moreButton;
    QMenuEx* m_menu;
    bool m_dragging = false;
    QPoint m_pressPoint;
    QPoint m_startPosition;
    QPoint m_position;
    bool m_chatPopped = false;
    bool m_userListPopped = false;
    bool m_videoPopped = false;
    QTimer m_hideTimer;
    bool m_preferSpeed = false;
};
