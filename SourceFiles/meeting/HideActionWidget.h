#pragma once

#include "tlui/tlwidget.h"

#include <QPixmap>

class QPushButton;

// The narrow strip beside the side panel with one arrow button that hides
// or shows the panel. It only keeps and announces the state; the main
// window lays the panel out.
class HideActionWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit HideActionWidget(QWidget* parent);

    bool isUserListHidden() const { return m_userListHidden; }
    QPushButton* button() const { return m_button; }

public slots:
    void setUserListHidden(bool hidden);
    void OnActionTriggered(bool);
    void OnConnect(QString result, int code);

signals:
    void sig_hideSidebar(bool hide);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLook();

    QPushButton* m_button;
    QPixmap m_icon;
    bool m_userListHidden = false;
};
