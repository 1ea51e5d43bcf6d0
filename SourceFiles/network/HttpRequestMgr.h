#pragma once

#include "WebApiClient.h"

#include <QString>

#include <functional>

class FormBody;
class NetWorker;
class QNetworkReply;
class QThread;

// The client of the meeting platform's web API and of the machine
// translation service. One process-wide object in a worker thread of its
// own: widgets emit the request signals of WebApiClient (lower camel case),
// which reach the slots of the same name in upper camel case in the worker
// thread; results come back as the *Result signals, queued into the
// receivers' threads. Every request has its own NetWorker; nothing is
// shared between requests.
class HttpRequestMgr : public WebApiClient
{
    Q_OBJECT

public:
    // Created with its thread on the first call; GUI thread only.
    static HttpRequestMgr* getInstance();
    // Stops the worker thread, waits for it and deletes the client.
    static void destroyInstance();

    // Called directly (not through a signal) in the caller's thread; their
    // answers are handled in the worker thread like all others.
    void GetReplyStudents() override;
    void UpdateStudentReply(int thirdid, bool state) override;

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
