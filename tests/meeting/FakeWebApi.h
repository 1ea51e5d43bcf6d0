#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

// Stands where the web API client stands: the request signals the window
// emits are recorded, the result signals are emitted by the tests.
class FakeWebApi : public QObject
{
    Q_OBJECT

public:
    FakeWebApi()
    {
        connect(this, &FakeWebApi::checkInstMeeting, this,
                [this](QString serial, int flag) { requests << QStringLiteral("checkInstMeeting(%1,%2)").arg(serial).arg(flag); });
        connect(this, &FakeWebApi::getStreamUsers, this, [this] { requests << QStringLiteral("getStreamUsers"); });
        connect(this, &FakeWebApi::getOnlineNumber, this, [this] { requests << QStringLiteral("getOnlineNumber"); });
        connect(this, &FakeWebApi::getStorageSize, this, [this] { requests << QStringLiteral("getStorageSize"); });
        connect(this, &FakeWebApi::getInviteUsers, this, [this] { requests << QStringLiteral("getInviteUsers"); });
    }

    QStringList requests;

signals:
    void checkInstMeeting(QString serial, int instflag = 1);
    void checkInstMeetingResult(int result, int serial);
    void getInviteUsers();
    void getInviteUsersResult(QByteArray body);
    void getStreamUsers();
    void getStreamUsersResult(QByteArray body);
    void getOnlineNumber();
    void getOnlineNumberResult(QByteArray body);
    void getStorageSize();
    void getStorageSizeResult(int result, qlonglong storagesize, qlonglong totalsize);
    void sig_GetReplyStudents(QList<int> ids);
    void sig_UpdateStudentReply(int thirdid);
};
