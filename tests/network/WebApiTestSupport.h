#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QStringList>
#include <QTcpServer>
#include <QVariant>
#include <QTest>

#include <memory>

#include "MeetingCatalog.h"
#include "WebApiForm.h"
#include "WebApiService.h"

class MeetingServer;
class QTcpSocket;

// A signal spy for signals emitted in another thread. QSignalSpy records in
// the emitting thread, so a test reading it races with the recording; this
// one takes each emission through the event queue and records it in the
// thread that created the spy, which is the only one that touches the list.
class QueuedSpy : public QObject, public QList<QVariantList>
{
public:
    // The signal may be declared by a base class of the sender.
    template <typename Sender, typename Declarer, typename... Args>
    QueuedSpy(const Sender* sender, void (Declarer::*signal)(Args...))
    {
        connect(
            sender, signal, this, [this](Args... args) { append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }

    // Waits for one more emission than there was on entry.
    bool wait(int timeout = 5000)
    {
        const int before = size();
        return QTest::qWaitFor([&] { return size() > before; }, timeout);
    }
};

// The stand-in meeting server on a free loopback port, with its web API and
// a record of every form request it decoded.
class StandInServer : public QObject
{
    Q_OBJECT
public:
    StandInServer();
    ~StandInServer() override;

    // Meeting "1001" (password "pw", 5000 of 10000 bytes free) is always there.
    // With tlsFolder, a TLS port is opened too, with a certificate made in
    // that folder, and the update package is offered there.
    bool start(const WebApiService::Options& options = WebApiService::Options(), const QString& tlsFolder = QString());
    // The TLS port's certificate, for a test to trust.
    QSslCertificate tlsCertificate() const { return m_tlsCertificate; }
    // Another meeting record, as the server's meetings file holds them.
    bool addMeeting(const QJsonObject& meeting);
    QString base() const;
    quint16 port() const;
    WebApiService* api() const { return m_api; }

    QList<QPair<QString, WebApiFields>> requests;

private:
    MeetingCatalog m_catalog;
    std::unique_ptr<MeetingServer> m_server;
    WebApiService* m_api = nullptr;
    QSslCertificate m_tlsCertificate;
};

// A loopback server with canned answers per path, for the answers a real
// server gives only when something is wrong (error pages, empty bodies,
// transfers that never end).
class CannedHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool hold = false; // never answer
    };

    CannedHttpServer();
    void set(const QString& path, const Answer& answer) { m_answers.insert(path, answer); }
    QString base() const;
    QStringList requestedPaths;

private:
    void onData(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
};

// Collects the log messages of every thread while it exists.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message);
    QtMessageHandler m_previous;
};

// A port on which nothing listens.
quint16 closedPort();

// A 7z archive made with libarchive's writer.
struct PackageEntry
{
    enum Kind { File, Dir, Symlink };
    QString name;
    QByteArray data; // file contents, or the link target
    Kind kind = File;
};
bool write7z(const QString& path, const QList<PackageEntry>& entries);

// A stored (uncompressed) 7z archive written by hand, with one file whose
// header declares declaredSize bytes while data, all of it packed, may be
// longer; the CRC in the header is that of the whole data.
QByteArray craftStored7z(const QString& name, quint64 declaredSize, const QByteArray& data);

// A throw-away signing key: the PEM private key in a file and its public
// key in the form deployment.ini takes.
struct TestKey
{
    QString pemFile;
    QByteArray publicKeyBase64;
};
TestKey makeTestKey(const QString& folder, const QString& name);
