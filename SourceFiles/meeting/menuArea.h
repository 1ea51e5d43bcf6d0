#pragma once

#include <QWidget>

class ChatWidget;
class DocListWidget;
class IxoMeeting;
class moderatorCtlWidget;
class userlistwidget;

// The side panel: attendee list, chat, documents and moderator panel. Until
// it gets its tabs it shows the attendee list above the chat and the
// document list.
class menuArea : public QWidget
{
    Q_OBJECT

public:
    explicit menuArea(QWidget* parent);

    userlistwidget* getUserListWidget() const { return m_userList; }
    ChatWidget* getChatWidget() const { return m_chat; }
    DocListWidget* getDocListWidget() const { return m_docList; }
    int unreadCount() const { return m_unreadCount; }
    int userCount() const { return m_userCount; }
    // The moderator panel, created hidden on first use.
    moderatorCtlWidget* getModeratorCtlWidget();

public slots:
    void setUnReadCount(int count);
    void setUserCount(int count);
    // A dropped file's upload started: its placeholder row.
    void onShareDocument(int req, QString filename);

private:
    void connectMainWindow();
    void connectDocuments(IxoMeeting* window);

    userlistwidget* m_userList;
    ChatWidget* m_chat;
    DocListWidget* m_docList;
    int m_unreadCount = 0;
    int m_userCount = 0;
    moderatorCtlWidget* m_moderatorCtl = nullptr;
};
