#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

// The web API's requests and results, declared once. Windows and panels talk
// to the client only through these signals: they emit a request signal and
// connect to the result signals, so a renamed or re-typed signal fails to
// compile in every caller. The real client (HttpRequestMgr) answers them
// from its worker thread; the tests put a recorder in its place.
class WebApiClient : public QObject
{
    Q_OBJECT

public:
    explicit WebApiClient(QObject* parent = nullptr);
    ~WebApiClient() override;

    // The two requests that are called directly, in the caller's thread,
    // rather than through a signal; their answers come back as
    // sig_GetReplyStudents and sig_UpdateStudentReply.
    virtual void GetReplyStudents() = 0;
    virtual void UpdateStudentReply(int thirdid, bool state) = 0;

signals:
    void checkMeeting(QString pwd, int userrole = 0, QString ts = QString(), QString auth = QString());
    void checkMeetingResult(int result);
    void checkInstMeeting(QString serial, int instflag = 1);
    void checkInstMeetingResult(int result, int serial);
    void getConfig();
    void getConfigResult(int result);
    void getMeetingFiles();
    void getMeetingFilesResult(QByteArray body);
    void getInviteUsers();
    void getInviteUsersResult(QByteArray body);
    void getStreamUsers();
    void getStreamUsersResult(QByteArray body);
    void getOnlineNumber();
    void getOnlineNumberResult(QByteArray body);
    void translate(QString text, QString from, QString to);
    void translateResult(QString src, QString dst, QString from, QString to);
    void updateMeetingConclusion(QString conclusion, int approval);
    void updateMeetingConclusionResult(int result);
    void getMeetingConclusion();
    void getMeetingConclusionResult(int result, int approval, QString conclusion);
    void getStorageSize();
    void getStorageSizeResult(int result, qlonglong storagesize, qlonglong totalsize);
    void sig_GetReplyStudents(QList<int> ids);
    void sig_UpdateStudentReply(int thirdid);
};
