#pragma once

#include <QString>

class MeetingCatalog;
class QHostAddress;
class MeetingServer;
class QCommandLineParser;

// The web API's command-line options:
//   --update-version STAMP   offer an update to clients with an older stamp
//   --update-package FILE    the 7z package served for it
//   --update-key FILE        PEM private key that signs the package (made
//                            when missing; its public key lands in FILE.pub)
//   --translate-appid ID     the machine-translation credentials the
//   --translate-secret-file FILE  translation endpoint checks signatures with
//   --update-without-length  send the package without a Content-Length
//   --slow-send BYTES        web answers go out at about that rate, so a
//                            client's download progress can be watched
//   --tls-port N --tls-cert FILE --tls-key FILE
//                            a second port that speaks TLS (0: a free one),
//                            where the package is then offered; certificate
//                            and key are made when both files are missing
//   --documents DIR          where uploaded documents are kept (default: a
//                            temporary folder, gone when the server ends)
void addWebApiOptions(QCommandLineParser& parser);

// Opens the TLS port when --tls-port is given; call before attachWebApi.
// False with a message in error when the options are unusable.
bool attachTls(const QCommandLineParser& parser, const QHostAddress& host, MeetingServer& server, QString* error);

// Builds the web API from the options and attaches it to the server's HTTP
// side; false with a message in error when an option is unusable.
bool attachWebApi(const QCommandLineParser& parser, const MeetingCatalog& catalog, MeetingServer& server,
                  QString* error);
