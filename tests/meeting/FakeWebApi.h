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
        connect(this, &FakeWebApi::getMeetingConclusion, this, [this] { requests << QStringLiteral("getMeetingConclusion"); });
        connect(this, &FakeWebApi::updateMeetingConclusion, this, [this](QString text, int approval) {
            requests << QStringLiteral("updateMeetingConclusion(%1,%2)").arg(text).arg(approval);
        });
        connect(this, &FakeWebApi::translate, this, [this](QString text, QString from, QString to) {
            requests << QStringLiteral("translate(%1,%2,%3)").arg(text, from, to);
        });
    }

    QStringList requests;

    // Called directly by the attendee list, like the real client's.
    Q_INVOKABLE void UpdateStudentReply(int thirdid, bool state)
    {
        requests << QStringLiteral("UpdateStudentReply(%1,%2)").arg(thirdid).arg(state ? 1 : 0);
    }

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
    void translate(QString text, QString from, QString to);
    void translateResult(QString src, QString dst, QString from, QString to);
    void updateMeetingConclusion(QString conclusion, int approval);
    void updateMeetingConclusionResult(int result);
    void getMeetingConclusion();
    void getMeetingConclusionResult(int result, int approval, QString conclusion);
};
