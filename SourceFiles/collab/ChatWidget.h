#pragma once

#include "TLVariantMetaType.h"
#include "collab/ChatTextBounds.h"
#include "tlui/tlwidget.h"

class HistoryWidget;
class QTextEdit;
class TLScrollArea;
class chatMenuBar;

// The meeting chat: the history in a scroll area, the menu bar with the
// target choice, and the input box whose plain text Enter or Return sends to
// everyone or to the chosen attendee. While the panel is hidden, every
// message and system tip counts as unread.
class ChatWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit ChatWidget(QWidget* parent);

    // The width every message row of the history takes: the panel's width
    // less 5 (scaled), set on every resize; 0 before the first.
    static int chatMessageWidth();
    static void setChatMessageWidth(int width);
    // The look of the chat's text boxes.
    static QString inputStyleSheet();
    // A press of Return or Enter, with any modifiers: what sends a text box.
    static bool isSendKeyPress(const QEvent* event);
    // The longest text sent, in UTF-16 code units.
    static constexpr int kMaxTextLength = ChatTextBounds::kMaxTextLength;

    QTextEdit* inputBox() const { return m_input; }
    chatMenuBar* menuBar() const { return m_menuBar; }
    HistoryWidget* history() const { return m_history; }
    TLScrollArea* scrollArea() const { return m_scrollArea; }
    int unreadCount() const { return m_unreadCount; }

signals:
    void unReadCountChange(int count);
    void onInitModule();

public slots:
    void OnReceiveTextMsg(int senderId, int kind, QString text, TLVariant extra, QString senderName);
    void OnUserIn(int userId);
    void OnUserOut(int userId);
    void onPeerUpdate(int userId, int cameraIndex, bool needSort);
    void onChat(int userId);
    void addSysTipMsg(QString text);
    void clearCharWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sendInput();
    void countUnread();

    QTextEdit* m_input;
    chatMenuBar* m_menuBar;
    HistoryWidget* m_history;
    TLScrollArea* m_scrollArea;
    int m_unreadCount = 0;
};
