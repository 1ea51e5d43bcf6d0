#pragma once

#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "tlui/tltabwidget.h"
#include "tlui/tlwidget.h"

#include <QPointer>

class ChatWidget;
class DocListWidget;
class FunctionWidget;
class LayoutWidget;
class QTimer;
class WindowTitleLogo;
class applyChairmanWidget;
class moderatorCtlWidget;
class userlistwidget;

// The side panel of the meeting window: the title logo, the attendee list,
// documents and chat in tabs, the function panel and a row of buttons for
// the layout, a local recording and the moderator panel. It connects the
// main window's signals to the panels it holds, keeps the attendee count and
// the unread badge on their tabs, and pops the chat and the attendee list
// out into windows of their own and back.
class menuArea : public TLWidget
{
    Q_OBJECT

public:
    // The parent must be the main window: every connection listens on it.
    explicit menuArea(QWidget* parent);
    ~menuArea() override;

    moderatorCtlWidget* getModeratorCtlWidget() const { return m_moderator; }
    // Shows the panel over the tabs, or hides it when it is the one shown.
    void showPopupWidget(QWidget* panel);

    userlistwidget* getUserListWidget() const { return m_userList; }
    DocListWidget* getDocListWidget() const { return m_docList; }
    ChatWidget* getChatWidget() const { return m_chat; }
    FunctionWidget* getFunctionWidget() const { return m_function; }
    WindowTitleLogo* getTitleLogo() const { return m_titleLogo; }
    TLTabWidget* tabWidget() { return &m_tabs; }
    TLButton* layoutButton() { return &m_layoutButton; }
    TLButton* recordButton() { return &m_recordButton; }
    TLButton* moderatorButton() { return &m_moderatorButton; }
    TLButton* unreadBadge() { return &m_unreadBadge; }
    TLButton* speakDot() { return &m_speakDot; }
    TLLabel* clockLabel() const { return m_clockLabel; }
    QTimer* recordTimer() const { return m_recordTimer; }
    applyChairmanWidget* chairmanPopup() const { return m_applyChairman; }
    LayoutWidget* layoutChooser() const { return m_layoutChooser; }
    QWidget* currentPopup() const { return m_currentPopup; }
    int unreadCount() const { return m_unreadCount; }
    int userCount() const { return m_userCount; }
    int userTabIndex() const { return m_userTab; }
    int docTabIndex() const { return m_docTab; }
    int chatTabIndex() const { return m_chatTab; }

public slots:
    void layoutClicked(bool);
    void layoutClicked();
    void recordClicked(bool checked);
    void recordClicked();
    void moderatorCtlClicked(bool);
    void moderatorCtlClicked();
    void setUserCount(int count);
    void setUnReadCount(int count);
    void OnChairManChange(int oldChairman, int newChairman);
    void onChat(int userId);
    void OnPopChat(bool pop);
    void OnShowUserList(bool pop);
    void OnShowRecordTime();
    void OnLayoutChange(int layout);
    void OnShowIxoMeeting();
    void clearMenuAreaWidget();
    void onShareDocument(int fileId, QString name);
    void OnCurrentIndexChanged(int index);
    void OnInitTabWidget();
    void OnInitModule();
    void OnSpeakChange(int userId, int state);
    void OnRequestSuccess();
    bool OnRecording();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildRowButtons();
    void connectMainWindow();
    void connectPanels();
    int addTab(QWidget* page, const QString& icon, const QString& checkedIcon, const QString& tip);
    void setRowButtonsVisible(bool visible);
    void popOut(QWidget* panel, const QString& title, const QRect& geometry, void (menuArea::*dock)(bool));
    void tipAbove(TLButton* button, const QString& text);
    void toggleArrowPopup(QWidget* popup, TLButton* button);
    void placeChairmanPopup();
    void takeTheChair();
    void resetRecordClock();

    userlistwidget* m_userList;
    DocListWidget* m_docList;
    ChatWidget* m_chat;
    FunctionWidget* m_function;
    WindowTitleLogo* m_titleLogo;
    TLButton m_layoutButton;
    TLButton m_recordButton;
    TLButton m_moderatorButton;
    TLButton m_unreadBadge;
    TLButton m_speakDot;
    moderatorCtlWidget* m_moderator = nullptr;
    applyChairmanWidget* m_applyChairman = nullptr;
    LayoutWidget* m_layoutChooser = nullptr;
    QPointer<QWidget> m_currentPopup;
    QTimer* m_recordTimer = nullptr;
    TLLabel* m_clockLabel = nullptr;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_userCount = 0;
    int m_unreadCount = 0;
    TLTabWidget m_tabs;
    int m_tabHeight = 40;
    int m_userTab = -1;
    int m_docTab = -1;
    int m_chatTab = -1;
    bool m_recording = false;
};
