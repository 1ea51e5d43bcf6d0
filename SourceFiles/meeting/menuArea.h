#pragma once

#include <QWidget>

class ChatWidget;
class userlistwidget;

// The side panel: attendee list, chat, documents and moderator panel. Until
// it gets its tabs it shows the attendee list above the chat.
class menuArea : public QWidget
{
    Q_OBJECT

public:
    explicit menuArea(QWidget* parent);

    userlistwidget* getUserListWidget() const { return m_userList; }
    ChatWidget* getChatWidget() const { return m_chat; }
    int unreadCount() const { return m_unreadCount; }
    int userCount() const { return m_userCount; }

public slots:
    void setUnReadCount(int count);
    void setUserCount(int count);

private:
    void connectMainWindow();

    userlistwidget* m_userList;
    ChatWidget* m_chat;
    int m_unreadCount = 0;
    int m_userCount = 0;
};
