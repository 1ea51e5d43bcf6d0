/*
 * Turns text into a square QR pixmap through libqrencode functions that are resolved by name at
 * run time. Initialize creates the shared QLibrary, GeneratePixmapFromText resolves the encoder in
 * it, paints the module matrix and releases the code, and Uninitialize drops the library again.
 * Without a prior Initialize no picture is made.
 */
#include "QRCodeGenerator.h"

#include <QDebug>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QRectF>

#include <qrencode.h>

QLibrary* QRCodeGenerator::s_library = nullptr;
QString QRCodeGenerator::s_name = QStringLiteral("qrencode");
int QRCodeGenerator::s_version = 4;

namespace {

using EncodeString = QRcode* (*)(const char* text, int version, QRecLevel level, QRencodeMode hint,
                                  int caseSensitive);
using FreeCode = void (*)(QRcode* code);

QImage paintModules(const QRcode& code, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.fillRect(image.rect(), Qt::white);
    painter.setBrush(Qt::black);
    const int modules = code.width > 0 ? code.width : 1;
    // Fractional module sizes make the code fill the picture exactly: 21 modules in 100 pixels are
    // about 4.76 pixels each.
    const double moduleWidth = double(width) / modules;
    const double moduleHeight = double(height) / modules;
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bit 0 of a module byte is its colour, 1 for dark; the other bits tell its role in
            // the symbol.
            if (code.data[y * modules + x] & 1)
                painter.drawRect(QRectF(x * moduleWidth, y * moduleHeight, moduleWidth, moduleHeight));
        }
    }
    painter.end();
    return image;
}

} // namespace

// Takes effect at the next Initialize that creates the QLibrary; an existing one keeps its name
// and version.
void QRCodeGenerator::setLibrary(const QString& name, int majorVersion)
{
    s_name = name;
    s_version = majorVersion;
}

bool QRCodeGenerator::isLoaded()
{
    return s_library && s_library->isLoaded();
}

void QRCodeGenerator::Initialize()
{
    if (s_library)
        return;
    s_library = new QLibrary(s_name, s_version);
    const bool loaded = s_library->load();
    qDebug() << "QRCode_Generator:" << s_name << (loaded ? "load success." : "load failure!!!");
}

void QRCodeGenerator::Uninitialize()
{
    if (!s_library)
        return;
    s_library->unload();
    delete s_library;
    s_library = nullptr;
}

bool QRCodeGenerator::GeneratePixmapFromText(QString& text, QPixmap& pixmap, int width, int height)
{
    if (text.isEmpty() || width != height || width < 1 || height < 1)
        return false;
    if (!s_library) {
        qDebug("qrencode library pointer null !!! ");
        return false;
    }
    // resolve() loads the library when it is not loaded, so a library added
    // after Initialize is still found.
    auto encode = reinterpret_cast<EncodeString>(s_library->resolve("QRcode_encodeString"));
    if (!encode) {
        qDebug("Can not get QRcode_encodeString() function pointer");
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the text, level H is the
    // highest error correction, and the final 1 keeps upper and lower case apart.
    QRcode* code = encode(bytes.constData(), 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    if (!code)
        return false;
    const QImage image = paintModules(*code, width, height);
    if (auto release = reinterpret_cast<FreeCode>(s_library->resolve("QRcode_free")))
        release(code);
    pixmap = QPixmap::fromImage(image);
    return !pixmap.isNull();
}
