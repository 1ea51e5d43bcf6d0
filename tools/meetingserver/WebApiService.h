#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "WebApiForm.h"
#include "WebApiSigner.h"

class DocumentStore;
class MeetingCatalog;
struct MeetingRecord;
class QTcpSocket;
class QTimer;

// The meeting platform's web API as the client sees it: the "/ClientAPI/"
// methods answered from the meeting records, the machine-translation
// endpoint with the service's signature check, and an update package with
// its detached signature.
class WebApiService : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // An update is offered to clients whose version stamp is older.
        QString updateVersion;
        QByteArray updatePackage;
        // Signs the package; without a key no ".sig" is served.
        QString updateKeyFile;
        // The package address names this TLS port (https) instead of the
        // port the version check came in on.
        quint16 updateTlsPort = 0;
        // The package is sent without a Content-Length, ending when the
        // connection closes, as some servers send large files.
        bool updateWithoutLength = false;
        QString translateAppId;
        QString translateSecret;
        // Where uploaded documents are kept; a temporary folder when empty.
        QString documentsFolder;
        // Answers go out at about this rate; 0: at once.
        int slowBytesPerSecond = 0;
    };

    WebApiService(const MeetingCatalog& catalog, QObject* parent = nullptr);
    ~WebApiService() override;

    bool configure(const Options& options, QString* error);
    void setOnlineCounter(std::function<int(const QString& meetingId)> counter) { m_onlineCounter = std::move(counter); }
    // Told of every chairman password "requestchairmannew" accepted, with
    // the meeting and the address the request came from.
    using ChairApprovalSink = std::function<void(const QString& meetingId, const QHostAddress& from)>;
    void setChairApprovalSink(ChairApprovalSink sink) { m_chairApproved = std::move(sink); }
    // Where the chat record pages come from; without it there are none.
    void setChatPages(std::function<QByteArray(const QString& meetingId)> pages) { m_chatPages = std::move(pages); }
    const WebApiSigner& signer() const { return m_signer; }
    const DocumentStore* documents() const { return m_documents.get(); }

    // Takes over a socket whose buffer starts with a complete request head;
    // reads the body and answers.
    void take(QTcpSocket* socket);

    static const char* kTranslatePath;
    static const char* kPackagePath;
    static const char* kInstallerPath;
    static const char* kChatRecordPath;
    // A few static pages for web sharing without the internet.
    static const char* kDemoPagesPath;

signals:
    // Every form request that decoded, with its fields in the order sent.
    void requestReceived(const QString& path, const WebApiFields& fields);

private:
    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray host;
        QByteArray contentType;
        QByteArray body;
        QHostAddress peer;
    };
    // A request being read: its head once complete, and the body so far.
    struct Incoming
    {
        QByteArray buffer;
        int headEnd = -1;
        qint64 length = 0;
        QTimer* deadline = nullptr;
    };
    struct Response
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool withoutLength = false;
        QByteArray headers = {}; // further header lines, each ending in "\r\n"
    };

    void onData(QTcpSocket* socket);
    bool readHead(QTcpSocket* socket, Incoming& incoming);
    Response dispatch(const Request& request);
    Response serveDocument(const QString& path) const;
    Response uploadDocument(const Request& request);
    QJsonArray meetingFiles(const QString& meetingId, const MeetingRecord* record) const;
    Response clientApi(const QString& method, const WebApiFields& fields, const QByteArray& host);
    Response translate(const WebApiFields& fields);
    static Response demoPage(const QString& name);
    Response requestChairman(const WebApiFields& fields, const QHostAddress& peer);
    Response chatRecord(const QString& path) const;
    static void respond(QTcpSocket* socket, const Response& response);
    static QByteArray head(const Response& response);
    void send(QTcpSocket* socket, const Response& response);

    const MeetingCatalog& m_catalog;
    Options m_options;
    WebApiSigner m_signer;
    QByteArray m_packageSignature;
    std::function<int(const QString&)> m_onlineCounter;
    ChairApprovalSink m_chairApproved;
    std::function<QByteArray(const QString&)> m_chatPages;
    QHash<QString, QPair<QString, int>> m_conclusions; // meeting id -> conclusion, approval
    QHash<QString, QList<int>> m_marks;                // meeting name -> marked third ids
    std::unique_ptr<DocumentStore> m_documents;
    QHash<QTcpSocket*, Incoming> m_incoming;
};

Q_DECLARE_METATYPE(WebApiFields)
