#pragma once

#include "tlui/tlwidget.h"

#include <QList>

// The attendee list. Least form: the attendee-list issue builds it; until
// then it is an empty list with the slots and signals its users connect.
class userlistwidget : public TLWidget
{
    Q_OBJECT

public:
    userlistwidget(QWidget* parent, bool selectMode, int filterMode);

signals:
    void userCountChange(int count);
    void sig_setMicvalue(int value);
    void sig_selectUser(int userId, int cameraIndex);

public slots:
    void OnConnect(QString result, int ownUserId);
    void OnUserIn(int userId);
    void OnUserOut(int userId);
    void OnPresentComplete();
    void onPeerUpdate(int userId, int cameraIndex, bool needSort);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnCameraChange(int userId);
    void clearUserlistWidget();
    void onGetReplyStudents(QList<int> thirdIds);
    void onUpdateStudentReply(int thirdId);
    void OpenChairManVideo();
};
