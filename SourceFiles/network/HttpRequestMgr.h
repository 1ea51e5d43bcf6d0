#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class FormBody;
class NetWorker;
class QNetworkReply;
class QThread;

// The client of the meeting platform's web API and of the machine
// translation service. One process-wide object in a worker thread of its
// own: widgets emit the request signals (lower camel case), which reach the
// slots of the same name in upper camel case in the worker thread; results
// come back as the *Result signals, queued into the receivers' threads.
// Every request has its own NetWorker; nothing is shared between requests.
class HttpRequestMgr : public QObject
{
    Q_OBJECT

public:
    // Created with its thread on the first call; GUI thread only.
    static HttpRequestMgr* getInstance();
    // Stops the worker thread, waits for it and deletes the client.
    static void destroyInstance();

    // Called directly (not through a signal) in the caller's thread, also by
    // name through the meeting window's web API seam; their
    // answers are handled in the worker thread like all others.
    void GetReplyStudents();
    Q_INVOKABLE void UpdateStudentReply(int thirdid, bool state);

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

public slots:
    void CheckMeeting(QString pwd, int userrole, QString ts, QString auth);
    void CheckInstMeeting(QString serial, int instflag);
    void GetConfig();
    void GetMeetingFiles();
    void GetInviteUsers();
    void GetStreamUsers();
    void GetOnlineNumber();
    void Translate(QString text, QString from, QString to);
    void UpdateMeetingConclusion(QString conclusion, int approval);
    void GetMeetingConclusion();
    void GetStorageSize();

public:
    void parseMeetingInfo(QNetworkReply* reply);
    void parseConfigInfo(QNetworkReply* reply);

private:
    HttpRequestMgr();
    ~HttpRequestMgr() override;

    using Handler = std::function<void(QNetworkReply*)>;
    // Posts the body with a worker of its own; the handler runs in this
    // object's thread, after which worker and reply are released.
    void send(const QString& url, const FormBody& body, Handler handler);

    static HttpRequestMgr* s_instance;
    static QThread* s_thread;
};
