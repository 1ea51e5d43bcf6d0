#pragma once

#include <QWidget>

// The toggle that hides and shows the side panel.
class HideActionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HideActionWidget(QWidget* parent);

    bool isUserListHidden() const { return m_userListHidden; }

public slots:
    void setUserListHidden(bool hidden);

signals:
    void sig_hideSidebar(bool hide);

private:
    bool m_userListHidden = false;
};
