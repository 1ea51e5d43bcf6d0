#include "menuArea.h"

#include "collab/ChatWidget.h"
#include "collab/DocListWidget.h"
#include "collab/moderatorCtlWidget.h"
#include "collab/userlistwidget.h"
#include "meeting/IxoMeeting.h"

#include <QVBoxLayout>

menuArea::menuArea(QWidget* parent)
    : QWidget(parent),
      m_userList(new userlistwidget(this, false, 0)),
      m_chat(new ChatWidget(this)),
      m_docList(new DocListWidget(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(m_userList, 2);
    column->addWidget(m_chat, 3);
    column->addWidget(m_docList, 2);
    connectMainWindow();
    connect(m_userList, &userlistwidget::userCountChange, this, &menuArea::setUserCount);
    connect(m_chat, &ChatWidget::unReadCountChange, this, &menuArea::setUnReadCount);
    emit m_chat->onInitModule();
}

void menuArea::connectMainWindow()
{
    auto* window = qobject_cast<IxoMeeting*>(parentWidget());
    if (!window)
        return;
    userlistwidget* list = m_userList;
    connect(window, &IxoMeeting::sig_OnConnect, list, &userlistwidget::OnConnect);
    connect(window, &IxoMeeting::sig_OnUserIn, list, &userlistwidget::OnUserIn);
    connect(window, &IxoMeeting::sig_OnUserOut, list, &userlistwidget::OnUserOut);
    connect(window, &IxoMeeting::sig_OnPresentComplete, list, &userlistwidget::OnPresentComplete);
    connect(window, &IxoMeeting::peerUpdated, list, &userlistwidget::onPeerUpdate);
    connect(window, &IxoMeeting::sig_OnChairManChange, list, &userlistwidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_OnCameraChange, list, &userlistwidget::OnCameraChange);
    connect(window, &IxoMeeting::sig_clearData, list, &userlistwidget::clearUserlistWidget);
    connect(window, &IxoMeeting::sig_GetReplyStudents, list, &userlistwidget::onGetReplyStudents);
    connect(window, &IxoMeeting::sig_UpdateStudentReply, list, &userlistwidget::onUpdateStudentReply);
    connect(window, &IxoMeeting::sig_OpenChairManVideo, list, &userlistwidget::OpenChairManVideo);
    connect(window, &IxoMeeting::sig_OnMicVolumeReport, list, &userlistwidget::sig_setMicvalue);

    ChatWidget* chat = m_chat;
    connect(window, &IxoMeeting::sig_OnReceiveTextMsg, chat, &ChatWidget::OnReceiveTextMsg);
    connect(window, &IxoMeeting::sig_OnUserIn, chat, &ChatWidget::OnUserIn);
    connect(window, &IxoMeeting::sig_OnUserOut, chat, &ChatWidget::OnUserOut);
    connect(window, &IxoMeeting::peerUpdated, chat, &ChatWidget::onPeerUpdate);
    connect(window, &IxoMeeting::signal_doChat, chat, &ChatWidget::onChat);
    connect(window, &IxoMeeting::sig_addSysTipMsg, chat, &ChatWidget::addSysTipMsg);
    connect(window, &IxoMeeting::sig_clearData, chat, &ChatWidget::clearCharWidget);
    connect(chat, &ChatWidget::unReadCountChange, window, &IxoMeeting::unReadCountChange);
    connectDocuments(window);
}

void menuArea::connectDocuments(IxoMeeting* window)
{
    DocListWidget* docs = m_docList;
    connect(window, &IxoMeeting::sig_OnLocalDocsChange, docs, &DocListWidget::onDocsChange);
    connect(window, &IxoMeeting::sig_OnRemoteDocsChange, docs, &DocListWidget::onDocsChange);
    connect(window, &IxoMeeting::sig_OnLocalPageChange, docs, &DocListWidget::onPageChange);
    connect(window, &IxoMeeting::sig_OnRemotePageChange, docs, &DocListWidget::onPageChange);
    connect(window, &IxoMeeting::sig_OnLocalShowPageACK, docs, &DocListWidget::onPageChange);
    connect(window, &IxoMeeting::sig_OnHostChange, docs, &DocListWidget::OnHostChange);
    connect(window, &IxoMeeting::sig_OnChairManChange, docs, &DocListWidget::OnChairManChange);
    connect(window, &IxoMeeting::sig_uploadProgress, docs, &DocListWidget::OnDocumentProgress);
    connect(window, &IxoMeeting::sig_uploadComplete, docs, &DocListWidget::OnDocumentReady);
    connect(window, &IxoMeeting::sig_uploadFailed, docs, &DocListWidget::OnDocumentFailed);
    connect(window, &IxoMeeting::sig_clearData, docs, &DocListWidget::clearDocListWidget);
    connect(window, &IxoMeeting::sig_getStorageSizeResult, docs, &DocListWidget::OnGetStorageSizeAck);
    connect(docs, &DocListWidget::shareDocument, this, &menuArea::onShareDocument);
}

void menuArea::onShareDocument(int req, QString filename)
{
    MeetingFile placeholder(req);
    placeholder.pagecount = 1;
    placeholder.filename = filename;
    m_docList->onDocsChange(false, placeholder);
}

void menuArea::setUnReadCount(int count)
{
    m_unreadCount = count;
}

void menuArea::setUserCount(int count)
{
    m_userCount = count;
}

moderatorCtlWidget* menuArea::getModeratorCtlWidget()
{
    if (!m_moderatorCtl) {
        m_moderatorCtl = new moderatorCtlWidget(this);
        m_moderatorCtl->hide();
    }
    return m_moderatorCtl;
}
