#pragma once

#include <QByteArray>
#include <QString>

class MeetingCatalog;

// The web server's sign-in pages as the client uses them: the JSON that
// names a meeting's sign-in QR code, the code's PNG, and the page on which
// the chairman creates a sign-in activity (it talks to the client through
// the script object "signobj").
namespace SignPages {

extern const char* kQrCodePath;     // "/Sign/getQRCode"
extern const char* kPicturePath;    // "/Sign/qrcode.png"
extern const char* kCreatePath;     // "/Sign/createSignInfo"

struct Page
{
    bool found = false;
    QByteArray contentType;
    QByteArray body;
};

// Answers a GET of one of the paths above; not found for any other path.
// `target` is the request target with its query, `host` the Host header.
Page answer(const MeetingCatalog& catalog, const QString& target, const QByteArray& host);

// A PNG of the QR code of the text, four pixels a module with a quiet zone.
QByteArray qrPng(const QByteArray& text);

} // namespace SignPages
