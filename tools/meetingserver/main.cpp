// meetingserver: the stand-in meeting server that the engine stand-in (proxy)
// connects to, so that several clients on one machine share one meeting.
//
//   meetingserver [--host ADDRESS] [--port N] [--meetings FILE] [--meeting ID[:PASSWORD[:CHAIRMANPASSWORD]]]...
//                 [--room-store-mib N] [--shape-store-mib N] [web API options, see WebApiSetup.h]
//
// Listens on 127.0.0.1 unless --host names another address; port 0 (the
// default) takes a free port. When ready it prints one line
// "meetingserver listening on HOST:PORT" to standard output (and, with a TLS
// port, "meetingserver listening with TLS on HOST:PORT" after it). SIGINT and
// SIGTERM stop it cleanly (exit code 0).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>

#include "MeetingCatalog.h"
#include "MeetingRoom.h"
#include "MeetingServer.h"
#include "SignalQuit.h"
#include "WebApiSetup.h"

namespace {

// A store cap in MiB: a whole number from 1 to 1 TiB's worth.
bool readMib(const QCommandLineParser& parser, const QCommandLineOption& option, qint64* mib)
{
    bool ok = false;
    *mib = parser.value(option).toLongLong(&ok);
    if (ok && *mib >= 1 && *mib <= 1024 * 1024)
        return true;
    std::fprintf(stderr, "meetingserver: bad --%s\n", qPrintable(option.names().constFirst()));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meetingserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in meeting server for the Talvo client and its engine stand-in."));
    parser.addHelpOption();
    QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 takes a free one (default)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption fileOption(QStringLiteral("meetings"), QStringLiteral("JSON file with the meetings."),
                                  QStringLiteral("file"));
    QCommandLineOption meetingOption(QStringLiteral("meeting"),
                                     QStringLiteral("A meeting as ID[:PASSWORD[:CHAIRMANPASSWORD]]; may repeat."),
                                     QStringLiteral("meeting"));
    QCommandLineOption storeOption(QStringLiteral("room-store-mib"),
                                   QStringLiteral("Cap of each meeting's stored room messages in MiB (default 64)."),
                                   QStringLiteral("mib"), QStringLiteral("64"));
    QCommandLineOption shapeStoreOption(QStringLiteral("shape-store-mib"),
                                        QStringLiteral("Cap of each meeting's stored whiteboard shapes in MiB (default 64)."),
                                        QStringLiteral("mib"), QStringLiteral("64"));
    QCommandLineOption chairOption(QStringLiteral("report-chairman"),
                                   QStringLiteral("Print each chairman change with the monotonic clock's milliseconds."));
    parser.addOptions({hostOption, portOption, fileOption, meetingOption, storeOption, shapeStoreOption, chairOption});
    addWebApiOptions(parser);
    parser.process(app);

    MeetingRoom::reportChairmanChanges = parser.isSet(chairOption);
    MeetingCatalog catalog;
    QString error;
    for (const QString& path : parser.values(fileOption)) {
        if (!catalog.loadFile(path, &error)) {
            std::fprintf(stderr, "meetingserver: %s\n", qPrintable(error));
            return 2;
        }
    }
    for (const QString& text : parser.values(meetingOption)) {
        if (!catalog.addFromOption(text, &error)) {
            std::fprintf(stderr, "meetingserver: %s\n", qPrintable(error));
            return 2;
        }
    }
    if (catalog.count() == 0)
        std::fprintf(stderr, "meetingserver: no meetings given; every join will be refused\n");

    QHostAddress host;
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!host.setAddress(parser.value(hostOption)) || !portOk || port > 65535) {
        std::fprintf(stderr, "meetingserver: bad --host or --port\n");
        return 2;
    }

    qint64 storeMib = 0;
    qint64 shapeStoreMib = 0;
    if (!readMib(parser, storeOption, &storeMib) || !readMib(parser, shapeStoreOption, &shapeStoreMib))
        return 2;

    SignalQuit signalQuit;
    MeetingServer server(catalog);
    server.setRoomStoreCap(storeMib * 1024 * 1024);
    server.setShapeStoreCap(shapeStoreMib * 1024 * 1024);
    if (!server.listen(host, static_cast<quint16>(port))) {
        std::fprintf(stderr, "meetingserver: cannot listen on %s:%u: %s\n", qPrintable(host.toString()), port,
                     qPrintable(server.errorString()));
        return 1;
    }
    if (!attachTls(parser, host, server, &error) || !attachWebApi(parser, catalog, server, &error)) {
        std::fprintf(stderr, "meetingserver: %s\n", qPrintable(error));
        return 2;
    }
    QObject::connect(&signalQuit, &SignalQuit::quitRequested, &app, [&server] {
        server.close();
        QCoreApplication::quit();
    });
    std::printf("meetingserver listening on %s:%u\n", qPrintable(host.toString()), server.port());
    if (server.tlsPort() != 0)
        std::printf("meetingserver listening with TLS on %s:%u\n", qPrintable(host.toString()), server.tlsPort());
    std::fflush(stdout);
    return app.exec();
}
