/*
 * Answers three sign-in paths from the meeting catalog. A client first asks for JSON naming a
 * picture address, then fetches that picture, which qrPng draws from the sign-in address; the
 * third path yields an HTML page for creating an activity. The meeting comes from the query's
 * meetingid, and a default Page, with found false, tells the caller to look elsewhere.
 */
#include "SignPages.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <qrencode.h>

#include "MeetingCatalog.h"

namespace SignPages {

const char* kQrCodePath = "/Sign/getQRCode";
const char* kPicturePath = "/Sign/qrcode.png";
const char* kCreatePath = "/Sign/createSignInfo";

namespace {

constexpr int kModule = 4;
constexpr int kQuietModules = 4;

bool hasSignIn(const MeetingRecord* record)
{
    // A null record, a missing key and a value that is not a JSON boolean all count as no sign-in.
    return record && record->info.value(QLatin1String("signin")).toBool();
}

QByteArray createPage(const QString& meetingId)
{
    // The id arrives in the request, so it is escaped before it becomes part of the HTML.
    const QByteArray id = meetingId.toHtmlEscaped().toUtf8();
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>创建签到活动</title>"
           "<style>body{font-family:sans-serif;margin:24px;color:#333}button{font-size:16px;padding:8px 18px;"
           "margin-right:8px}input{font-size:16px;padding:6px;width:320px}</style></head><body>"
           "<h2>创建签到活动</h2><p>会议 " + id + "</p>"
           "<p><label>活动名称 <input id=\"name\" value=\"会前签到\"></label></p>"
           "<p><button id=\"create\" onclick=\"signobj.messageBox('签到', '签到活动已创建：' + "
           "document.getElementById('name').value)\">创建</button>"
           "<button id=\"close\" onclick=\"signobj.closeWindow()\">关闭</button></p>"
           "<p><a id=\"help\" href=\"/Sign/help\">签到说明</a></p>"
           "<p id=\"bridge\"></p><script>document.getElementById('bridge').textContent = "
           "typeof signobj === 'undefined' ? 'no signobj' : 'signobj ready';</script></body></html>";
}

} // namespace

QByteArray qrPng(const QByteArray& text)
{
    // Version 0 lets the library pick the smallest code that fits; the last argument keeps upper
    // and lower case apart. The text is read as a C string, so it ends at the first zero byte.
    QRcode* code = QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return QByteArray();
    // The quiet zone lies on both sides: a code 21 modules wide gives (21 + 8) * 4 = 116 pixels.
    const int side = (code->width + 2 * kQuietModules) * kModule;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module says black or white; the others carry library
            // bookkeeping.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < kModule; ++dy)
                for (int dx = 0; dx < kModule; ++dx)
                    image.setPixel((x + kQuietModules) * kModule + dx, (y + kQuietModules) * kModule + dy, 0xff000000);
        }
    }
    QRcode_free(code);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

Page answer(const MeetingCatalog& catalog, const QString& target, const QByteArray& host)
{
    const QUrl url(target);
    const QString path = url.path();
    const QString meetingId = QUrlQuery(url).queryItemValue(QStringLiteral("meetingid"), QUrl::FullyDecoded);
    const MeetingRecord* record = catalog.find(meetingId);
    const QString base = QStringLiteral("http://") + QString::fromLatin1(host);
    if (path == QLatin1String(kQrCodePath)) {
        // Result "1" stands unless the meeting exists and has sign-in switched on; an unknown
        // meeting gets the same answer as one without it.
        QJsonObject answer{{"result", "1"}};
        if (hasSignIn(record)) {
            answer = {{"result", "0"},
                      {"qrCode", base + QLatin1String(kPicturePath) + QStringLiteral("?meetingid=")
                                     + QString::fromLatin1(QUrl::toPercentEncoding(meetingId))}};
        }
        return {true, "application/json", QJsonDocument(answer).toJson(QJsonDocument::Compact)};
    }
    if (path == QLatin1String(kPicturePath) && hasSignIn(record))
        return {true, "image/png", qrPng((base + QStringLiteral("/Sign/signin?meetingid=") + meetingId).toUtf8())};
    // Creating an activity needs a known meeting, but not that sign-in is already on.
    if (path == QLatin1String(kCreatePath) && record)
        return {true, "text/html; charset=utf-8", createPage(meetingId)};
    return Page();
}

} // namespace SignPages
