/*
 * Connects the chat's input box, target menu and history to the meeting. A key press in the box
 * passes through eventFilter() to sendInput(), which checks the text and target, adds the row to
 * the history and hands the text to the session. Received texts are cut to the display limit and
 * join the same history; they and system tips raise the unread count while the panel is hidden,
 * and showing the panel resets it. The user slots only keep the menu's targets current.
 * resizeEvent() places all parts and publishes the row width.
 */
#include "ChatWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "collab/HistoryWidget.h"
#include "collab/chatMenuBar.h"
#include "gui/LngTexts.h"
#include "tlui/stylelookup.h"
#include "tlui/tlscrollarea.h"

#include <QKeyEvent>
#include <QTextEdit>
#include <QTime>

namespace {

// One value for the whole process, not one per panel: the last call of setChatMessageWidth()
// counts.
int g_chatMessageWidth = 0;

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

} // namespace

int ChatWidget::chatMessageWidth()
{
    return g_chatMessageWidth;
}

void ChatWidget::setChatMessageWidth(int width)
{
    g_chatMessageWidth = width;
}

QString ChatWidget::inputStyleSheet()
{
    return QStringLiteral(
        "QTextEdit{border:none;background-color:rgb(255,255,255);color:rgb(0,0,0);}"
        "QScrollBar:vertical{width:8px;background:rgb(245,249,252);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{width:0px;height:0px;border-radius:4px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgb(245,249,252);border-radius:4px;}"
        "QScrollBar::handle:vertical{border-radius:4px;background:rgb(188,199,174);}");
}

ChatWidget::ChatWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(231, 238, 244), 0, 0, Qt::transparent)),
      m_input(new QTextEdit(this)),
      m_menuBar(new chatMenuBar(this))
{
    setMinimumSize(250, 100);
    setMaximumSize(scaledPixels(560), scaledPixels(960));
    // Queued signal connections can carry these types only once they are registered under the
    // names the signals use.
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<TLVariant>("TLVariant");
    m_scrollArea = new TLScrollArea(this, scrollAreaStyle(QStringLiteral("#chat.scrolarea")));
    m_history = new HistoryWidget(m_scrollArea);
    m_scrollArea->setWidget(m_history);
    m_input->setStyleSheet(inputStyleSheet());
    // Pasted markup arrives as its text: nothing of it is loaded or shown.
    m_input->setAcceptRichText(false);
    m_input->setFocusPolicy(Qt::StrongFocus);
    m_input->installEventFilter(this);
    if (isVersionType01()) {
        const TLScrollBarStyle bar(10, 5, Qt::white, Qt::white, QColor(42, 178, 241), QColor(9, 159, 229));
        m_scrollArea->setScrollAreaStyle(TLScrollAreaStyle(bar, Qt::white, 0, 0, Qt::transparent));
        m_history->setWidgetStyle(TLWidgetStyle(Qt::white, 0, 0, Qt::transparent));
    }
    // Connected before the relayout below: direct connections run in the order they were made, so
    // the bar has handled the signal when resizeEvent() asks for its height.
    connect(this, &ChatWidget::onInitModule, m_menuBar, &chatMenuBar::onInitModule);
    // The bar's buttons may now take one row or two.
    connect(this, &ChatWidget::onInitModule, this, [this] { resizeEvent(nullptr); });
}

bool ChatWidget::isSendKeyPress(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool ChatWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A handled key never reaches the box: no line break from these keys.
    if (watched == m_input && isSendKeyPress(event)) {
        sendInput();
        return true;
    }
    return TLWidget::eventFilter(watched, event);
}

void ChatWidget::sendInput()
{
    const QString text = m_input->toPlainText();
    if (text.isEmpty())
        return;
    QString label = LngTexts::lng_chat_all;
    QString targetName;
    const int target = m_menuBar->targetId();
    // Target 0 means everyone. A target other than 0 with a null user is an attendee who is no
    // longer known, handled further down.
    SharedRef<CUser> targetUser = target != 0 ? getUserById(target) : SharedRef<CUser>();
    if (targetUser)
        label = targetName = QString::fromUtf8(targetUser->GetName());
    const QString time = now();
    // Exactly 3420 units still go out. A longer text is refused whole and stays in the box, so the
    // user can shorten it.
    if (text.size() > kMaxTextLength) {
        addSysTipMsg(LngTexts::sys_tip_messagetoolong);
        return;
    }
    if (target != 0 && !targetUser) {
        // The chosen attendee has left: sending would reach nobody while the
        // history said otherwise. The text stays for another target.
        m_menuBar->setChatTarget(0);
        addSysTipMsg(LngTexts::sys_tip_chattargetleft);
        return;
    }
    SharedRef<CUser> self = getSelfUser();
    const int ownId = self ? self->GetUserId() : 0;
    m_history->addMessage(text, true, time, getNickName(), ownId, label, true);
    if (CMeetingSession* session = getMeetingSession()) {
        // Held in a local so that the pointer from constData() stays valid throughout the call.
        const QByteArray utf8 = text.toUtf8();
        TLVariant extra(0);
        session->SendTextMsg(target, utf8.constData(), &extra, targetName);
    }
    m_input->clear();
}

void ChatWidget::countUnread()
{
    // isHidden() is true only when the panel itself is hidden; under a hidden parent alone nothing
    // is counted.
    if (!isHidden())
        return;
    ++m_unreadCount;
    emit unReadCountChange(m_unreadCount);
}

void ChatWidget::OnReceiveTextMsg(int senderId, int kind, QString text, TLVariant, QString senderName)
{
    SharedRef<CUser> sender = getUserById(senderId);
    // The registry's current name wins over the one sent along, which serves for a sender no
    // longer known. With neither, the message is dropped.
    const QString name = sender ? QString::fromUtf8(sender->GetName()) : senderName;
    if (!sender && senderName.isEmpty())
        return;
    const QString label = kind == 2 ? LngTexts::lng_chat_speaker : LngTexts::lng_chat_all;
    m_history->addMessage(ChatTextBounds::shownText(text), false, now(), name, senderId, label, true);
    countUnread();
}

void ChatWidget::addSysTipMsg(QString text)
{
    // A tip whose language text is missing would be an empty box.
    if (text.isEmpty())
        return;
    m_history->addTip(text);
    countUnread();
}

void ChatWidget::OnUserIn(int userId)
{
    m_menuBar->addTargetUser(userId);
}

void ChatWidget::OnUserOut(int userId)
{
    m_menuBar->removeTargetUser(userId);
}

void ChatWidget::onPeerUpdate(int userId, int, bool)
{
    if (SharedRef<CUser> user = getUserById(userId))
        m_menuBar->updateTargetUser(userId, QString::fromUtf8(user->GetName()));
}

void ChatWidget::onChat(int userId)
{
    m_menuBar->setChatTarget(userId);
}

void ChatWidget::clearCharWidget()
{
    m_menuBar->resetTargets();
}

void ChatWidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    m_unreadCount = 0;
    emit unReadCountChange(0);
    m_input->setFocus(Qt::OtherFocusReason);
}

// The event is not read, which lets the constructor's lambda call this with a null pointer.
void ChatWidget::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int barHeight = m_menuBar->barHeight(w);
    const int inputHeight = roundedScaledPixels(73);
    // The history gets what the bar and input leave: at scale 1, a height of 500 with a bar of 30
    // gives 500 - 30 - 73 = 397.
    const int areaHeight = height() - barHeight - inputHeight;
    m_scrollArea->setGeometry(0, 0, w, areaHeight);
    // Must come before the next line, which reads the width back to size the history.
    setChatMessageWidth(w - roundedScaledPixels(5));
    m_history->resize(chatMessageWidth(), m_history->contentHeight());
    m_menuBar->setGeometry(0, areaHeight, w, barHeight);
    m_input->setGeometry(0, areaHeight + barHeight, w, inputHeight);
}
