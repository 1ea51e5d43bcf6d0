/*
 * Turns each request into one form POST and reads its answer into a result signal. A request
 * signal is queued to its slot in the worker thread; the slot fills a FormBody and passes it to
 * send() with a lambda that receives the reply and emits the result. Answers whose fields are
 * needed go through readObject(), while file and user lists and the online number are forwarded as
 * raw bytes. Where a result number is reported, -1 means that no usable answer came, and other
 * numbers are the server's own. getInstance() has to run before a request, since it starts the
 * thread whose event loop delivers the slots.
 */
#include "HttpRequestMgr.h"

#include "FormBody.h"
#include "JsonReply.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "NetWorker.h"
#include "ServerConfig.h"
#include "Utilities.h"
#include "WebApiConstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QThread>

// Both pointers are set together in getInstance() and cleared together in destroyInstance(), so
// testing s_instance alone is enough in either place.
HttpRequestMgr* HttpRequestMgr::s_instance = nullptr;
QThread* HttpRequestMgr::s_thread = nullptr;

namespace {

// What a reply brought: the network error (0 when none) and the body.
struct ReplyData
{
    int error = 0;
    QByteArray body;
};

// readAll() drains the reply, so a handler can call this once per reply. The body is read even
// after a network error, but the callers look at the error first and then ignore the body.
ReplyData readReply(QNetworkReply* reply)
{
    ReplyData data;
    data.body = reply->readAll();
    data.error = static_cast<int>(reply->error());
    return data;
}

void logLine(const char* request, const char* what, int number)
{
    qDebug().noquote().nospace() << request << what << number;
}

void logNull(const char* request)
{
    qDebug().noquote().nospace() << request << " data = null ";
}

// Which failures of a request are written to the log.
enum class FailureLog { All, NotAnObjectOnly };

// Reads an answer that must be a JSON object. A network error, an empty
// body or anything but an object is a failure; the caller then reports the
// initial values. A body that is there but is not an object (a proxy's error
// page, a truncated answer) is always logged, so that it never passes for
// an answer with everything 0.
bool readObject(QNetworkReply* reply, const char* logName, QVariantMap* object,
                FailureLog log = FailureLog::All)
{
    const ReplyData data = readReply(reply);
    if (data.error != 0) {
        // With NotAnObjectOnly a network error leaves no log line, and the false return is the
        // only sign of it. The map is not touched on this path, so callers pass a fresh one.
        if (log == FailureLog::All)
            logLine(logName, " error = ", data.error);
        return false;
    }
    // An empty body would fail the parse below as well. It is tested apart so that requests using
    // NotAnObjectOnly stay silent about it, while a body that is no object is still logged.
    if (data.body.isEmpty()) {
        if (log == FailureLog::All)
            logNull(logName);
        return false;
    }
    if (!JsonReply::parseObject(data.body, object)) {
        logNull(logName);
        return false;
    }
    return true;
}

QString webBase()
{
    return getWebBaseUrl();
}

// The course id wins, and the meeting name is used only when that id is empty. Reading and setting
// marks both go through here, so they address the same record; a change for one of them alone
// would split them.
QString markMeetingName()
{
    const QString course = getCourseId();
    return course.isEmpty() ? getMeetingName() : course;
}

} // namespace

// The object is built in the calling thread and moved afterwards. Its connections still deliver to
// the worker thread, because Qt compares threads at the moment of each emit, not when connecting.
HttpRequestMgr* HttpRequestMgr::getInstance()
{
    if (s_instance)
        return s_instance;
    s_instance = new HttpRequestMgr;
    s_thread = new QThread;
    s_thread->setObjectName(QStringLiteral("HttpRequestMgr"));
    s_instance->moveToThread(s_thread);
    // The thread runs the default QThread loop. Request signals emitted before this point would
    // wait in the queue until it starts.
    s_thread->start(QThread::InheritPriority);
    return s_instance;
}

// quit() lets the slot or reply handler that is running finish, and wait() blocks until the thread
// has ended. Only then may the object be deleted from this thread, as no code of it can still be
// running there. A later getInstance() builds a new pair.
void HttpRequestMgr::destroyInstance()
{
    if (!s_instance)
        return;
    s_thread->quit();
    s_thread->wait();
    delete s_thread;
    s_thread = nullptr;
    delete s_instance;
    s_instance = nullptr;
}

// Sender and receiver are the same object here, so the default connection type decides by the
// emitting thread: an emit from the GUI thread is queued to the worker thread, while one from the
// worker thread itself calls the slot directly.
HttpRequestMgr::HttpRequestMgr()
{
    // The id list crosses into the GUI thread queued, whoever listens first.
    qRegisterMetaType<QList<int>>("QList<int>");
    // A request signal invoked by one of its shorter signatures (the
    // defaults of checkMeeting and checkInstMeeting) is emitted as the full
    // one, so these connections take every form.
    connect(this, &WebApiClient::checkMeeting, this, &HttpRequestMgr::CheckMeeting);
    connect(this, &WebApiClient::checkInstMeeting, this, &HttpRequestMgr::CheckInstMeeting);
    connect(this, &WebApiClient::getConfig, this, &HttpRequestMgr::GetConfig);
    connect(this, &WebApiClient::getMeetingFiles, this, &HttpRequestMgr::GetMeetingFiles);
    connect(this, &WebApiClient::getInviteUsers, this, &HttpRequestMgr::GetInviteUsers);
    connect(this, &WebApiClient::getStreamUsers, this, &HttpRequestMgr::GetStreamUsers);
    connect(this, &WebApiClient::getOnlineNumber, this, &HttpRequestMgr::GetOnlineNumber);
    connect(this, &WebApiClient::translate, this, &HttpRequestMgr::Translate);
    connect(this, &WebApiClient::updateMeetingConclusion, this, &HttpRequestMgr::UpdateMeetingConclusion);
    connect(this, &WebApiClient::getMeetingConclusion, this, &HttpRequestMgr::GetMeetingConclusion);
    connect(this, &WebApiClient::getStorageSize, this, &HttpRequestMgr::GetStorageSize);
}

HttpRequestMgr::~HttpRequestMgr() = default;

// The worker is created in the calling thread, which is the worker thread for slots and the
// caller's own for GetReplyStudents() and UpdateStudentReply(). Passing this as the context is
// what brings the handler into this object's thread in both cases.
void HttpRequestMgr::send(const QString& url, const FormBody& body, Handler handler)
{
    auto* worker = new NetWorker;
    // The connection is made before the post so that no finish can be missed. The lambda runs on a
    // signal of the worker, so worker and reply go through deleteLater(); deleting the worker at
    // once could destroy it while it is still emitting.
    connect(worker, &NetWorker::finished, this, [worker, handler](QNetworkReply* reply) {
        handler(reply);
        reply->deleteLater();
        worker->deleteLater();
    });
    // The plain post() arms no timer, so a request lasts until the network layer finishes it.
    worker->post(url, body.toByteArray());
}

void HttpRequestMgr::CheckMeeting(QString pwd, int userrole, QString ts, QString auth)
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId())
        .add(QStringLiteral("password"), pwd)
        .add(QStringLiteral("userrole"), userrole)
        .add(QStringLiteral("userid"), getThirdId())
        .add(QStringLiteral("ts"), ts)
        .add(QStringLiteral("auth"), auth);
    send(webBase() + WebApi::kCheckMeeting, body, [this](QNetworkReply* reply) { parseMeetingInfo(reply); });
}

// Emits exactly one result per reply. Both {"result":3} and {"result":"3"} give 3, an object
// without the key gives 0, and a failed read leaves -1.
void HttpRequestMgr::parseMeetingInfo(QNetworkReply* reply)
{
    QVariantMap object;
    int result = -1;
    if (readObject(reply, "checkmeeting", &object)) {
        result = JsonReply::toInt(object.value(QStringLiteral("result")));
        if (result != 0)
            logLine("checkmeeting", " result = ", result);
    }
    emit checkMeetingResult(result);
}

// Posts to the same path as CheckMeeting(), but with the given serial instead of the current
// meeting's and with the instflag field.
void HttpRequestMgr::CheckInstMeeting(QString serial, int instflag)
{
    FormBody body;
    body.add(QStringLiteral("serial"), serial).add(QStringLiteral("instflag"), instflag);
    send(webBase() + WebApi::kCheckMeeting, body, [this](QNetworkReply* reply) {
        QVariantMap object;
        int result = -1;
        int serialNumber = 0;
        if (readObject(reply, "checkinstmeeting", &object)) {
            result = JsonReply::toInt(object.value(QStringLiteral("result")));
            // The serial sits one level down: {"result":0,"meeting":{"serial":"1234"}} emits (0,
            // 1234). A missing "meeting" becomes an empty map and so serial 0, and with a nonzero
            // result the serial stays 0 too.
            if (result == 0)
                serialNumber = JsonReply::toInt(
                    object.value(QStringLiteral("meeting")).toMap().value(QStringLiteral("serial")));
            else
                logLine("checkinstmeeting", " result = ", result);
        }
        emit checkInstMeetingResult(result, serialNumber);
    });
}

void HttpRequestMgr::GetConfig()
{
    send(webBase() + WebApi::kGetConfig, FormBody(), [this](QNetworkReply* reply) { parseConfigInfo(reply); });
}

// Any JSON object counts as a configuration; no result key is looked at. The failure is emitted
// from the worker thread, the success from the GUI thread.
void HttpRequestMgr::parseConfigInfo(QNetworkReply* reply)
{
    QVariantMap object;
    if (!readObject(reply, "getconfig", &object)) {
        emit getConfigResult(-1);
        return;
    }
    // The server configuration belongs to the GUI thread; the result follows
    // the stored configuration, so its receivers already see it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, object] {
        // The map is captured by value because the local one is gone by the time the queued call
        // runs.
        applyServerConfig(object);
        emit getConfigResult(0);
    }, Qt::QueuedConnection);
}

// Goes to the document conversion server, not to the web base. On a network error nothing is
// emitted, so a receiver must not wait for an answer; an empty body without an error is still
// passed on.
void HttpRequestMgr::GetMeetingFiles()
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId());
    send(getDocConvertServerAddr() + WebApi::kGetMeetingFile, body, [this](QNetworkReply* reply) {
        const ReplyData data = readReply(reply);
        if (data.error != 0) {
            logLine("getmeetingfile", " error = ", data.error);
            return;
        }
        emit getMeetingFilesResult(data.body);
    });
}

// A network error is neither logged nor reported here, so the receiver simply keeps what it had.
void HttpRequestMgr::GetInviteUsers()
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId());
    send(webBase() + WebApi::kGetMeetingUser, body, [this](QNetworkReply* reply) {
        const ReplyData data = readReply(reply);
        if (data.error == 0)
            emit getInviteUsersResult(data.body);
    });
}

void HttpRequestMgr::GetStreamUsers()
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId());
    send(webBase() + WebApi::kGetStream, body, [this](QNetworkReply* reply) {
        const ReplyData data = readReply(reply);
        if (data.error != 0) {
            logLine("getstream", " error = ", data.error);
            return;
        }
        emit getStreamUsersResult(data.body);
    });
}

void HttpRequestMgr::GetOnlineNumber()
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId());
    send(webBase() + WebApi::kGetOnlineNum, body, [this](QNetworkReply* reply) {
        const ReplyData data = readReply(reply);
        if (data.error != 0) {
            logLine("getonlinenumber", " error = ", data.error);
            return;
        }
        emit getOnlineNumberResult(data.body);
    });
}

// The settings are looked up on every call. The salt lies between 0 and 32767 and has to be the
// same in the signature and in the body, since the service needs it to compute the signature
// again.
void HttpRequestMgr::Translate(QString text, QString from, QString to)
{
    const QString group = QStringLiteral("translate");
    const QString url = Utilities::GetConfigValue(group, QStringLiteral("url"), QString()).toString();
    const QString appId = Utilities::GetConfigValue(group, QStringLiteral("appid"), QString()).toString();
    const QString secretKey = Utilities::GetConfigValue(group, QStringLiteral("secretkey"), QString()).toString();
    const QString salt = QString::number(QRandomGenerator::global()->bounded(32768));
    // The service signs the text as typed, before the body encodes it.
    const QString sign = Utilities::GetMd5(appId + text + salt + secretKey);

    FormBody body;
    body.add(QStringLiteral("q"), text)
        .add(QStringLiteral("from"), from)
        .add(QStringLiteral("to"), to)
        .add(QStringLiteral("appid"), appId)
        .add(QStringLiteral("salt"), salt)
        .add(QStringLiteral("sign"), sign);
    send(url, body, [this](QNetworkReply* reply) {
        QVariantMap object;
        if (!readObject(reply, "translate", &object))
            return;
        // A refusal arrives as a normal object with an error_code. It ends without a signal, as do
        // a failed read and an empty result list.
        if (object.contains(QStringLiteral("error_code")))
            return;
        const QVariantList results = object.value(QStringLiteral("trans_result")).toList();
        if (results.isEmpty())
            return;
        // Only the first entry is reported. The two languages come from the answer, not from the
        // request.
        const QVariantMap first = results.first().toMap();
        emit translateResult(JsonReply::toText(first.value(QStringLiteral("src"))),
                             JsonReply::toText(first.value(QStringLiteral("dst"))),
                             JsonReply::toText(object.value(QStringLiteral("from"))),
                             JsonReply::toText(object.value(QStringLiteral("to"))));
    });
}

// A failed read gives -1 and is logged only when a body came that is not an object.
void HttpRequestMgr::UpdateMeetingConclusion(QString conclusion, int approval)
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId())
        .add(QStringLiteral("conclusion"), conclusion)
        .add(QStringLiteral("approval"), approval);
    send(webBase() + WebApi::kMeetingConclusion, body, [this](QNetworkReply* reply) {
        QVariantMap object;
        int result = -1;
        if (readObject(reply, "meetingconclusion", &object, FailureLog::NotAnObjectOnly))
            result = JsonReply::toInt(object.value(QStringLiteral("result")));
        emit updateMeetingConclusionResult(result);
    });
}

void HttpRequestMgr::GetMeetingConclusion()
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId());
    send(webBase() + WebApi::kGetMeetingConclusion, body, [this](QNetworkReply* reply) {
        QVariantMap object;
        int result = -1;
        // These initial values are what the receiver gets when the read fails or the result is not
        // 0, so it has to check the result before using them.
        int approval = 0;
        QString conclusion;
        if (readObject(reply, "getmeetingconclusion", &object, FailureLog::NotAnObjectOnly)) {
            result = JsonReply::toInt(object.value(QStringLiteral("result")));
            if (result == 0) {
                approval = JsonReply::toInt(object.value(QStringLiteral("approval")));
                conclusion = JsonReply::toText(object.value(QStringLiteral("conclusion")));
            }
        }
        emit getMeetingConclusionResult(result, approval, conclusion);
    });
}

void HttpRequestMgr::GetStorageSize()
{
    FormBody body;
    body.add(QStringLiteral("serial"), getMeetingId());
    send(webBase() + WebApi::kGetStorageSize, body, [this](QNetworkReply* reply) {
        QVariantMap object;
        int result = -1;
        qlonglong storageSize = 0;
        qlonglong totalSize = 0;
        if (readObject(reply, "getstoragesize", &object, FailureLog::NotAnObjectOnly)) {
            result = JsonReply::toInt(object.value(QStringLiteral("result")));
            if (result == 0) {
                // Read as 64-bit numbers because toInt() would turn a size such as 3000000000 into
                // 0. The signal takes the storage size first and the total second, the reverse of
                // the order here; as both have the same type, a swap would go unnoticed by the
                // compiler.
                totalSize = JsonReply::toLongLong(object.value(QStringLiteral("totalsize")));
                storageSize = JsonReply::toLongLong(object.value(QStringLiteral("storagesize")));
            }
        }
        emit getStorageSizeResult(result, storageSize, totalSize);
    });
}

// The list is emitted in every case. An empty one can mean that no ids came, that the result was
// not 0 or that the request failed.
void HttpRequestMgr::GetReplyStudents()
{
    FormBody body;
    body.add(QStringLiteral("meetingname"), markMeetingName());
    send(webBase() + WebApi::kGetMeetingMark, body, [this](QNetworkReply* reply) {
        QVariantMap object;
        QList<int> ids;
        if (readObject(reply, "getmeetingmark", &object, FailureLog::NotAnObjectOnly)
            && JsonReply::toInt(object.value(QStringLiteral("result"))) == 0) {
            // Ids may be numbers or decimal strings: ["12", 7] gives 12 and 7. An item that does
            // not convert is kept as 0.
            for (const QVariant& item : object.value(QStringLiteral("meetingusermark")).toList())
                ids.append(JsonReply::toInt(item));
        }
        emit sig_GetReplyStudents(ids);
    });
}

// The id and state are captured from the call because the reply's content is not used. With state
// false the request is sent with 0 and no signal follows.
void HttpRequestMgr::UpdateStudentReply(int thirdid, bool state)
{
    FormBody body;
    body.add(QStringLiteral("meetingname"), markMeetingName())
        .add(QStringLiteral("thirdid"), thirdid)
        .add(QStringLiteral("state"), state ? 1 : 0);
    send(webBase() + WebApi::kSetMeetingMark, body, [this, thirdid, state](QNetworkReply*) {
        if (state)
            emit sig_UpdateStudentReply(thirdid);
    });
}
