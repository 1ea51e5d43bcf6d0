#include "userlistwidget.h"

userlistwidget::userlistwidget(QWidget* parent, bool, int)
    : TLWidget(parent, TLWidgetStyle(Qt::white))
{
}

void userlistwidget::OnConnect(QString, int)
{
}

void userlistwidget::OnUserIn(int)
{
}

void userlistwidget::OnUserOut(int)
{
}

void userlistwidget::OnPresentComplete()
{
}

void userlistwidget::onPeerUpdate(int, int, bool)
{
}

void userlistwidget::OnChairManChange(int, int)
{
}

void userlistwidget::OnCameraChange(int)
{
}

void userlistwidget::clearUserlistWidget()
{
}

void userlistwidget::onGetReplyStudents(QList<int>)
{
}

void userlistwidget::onUpdateStudentReply(int)
{
}

void userlistwidget::OpenChairManVideo()
{
}
