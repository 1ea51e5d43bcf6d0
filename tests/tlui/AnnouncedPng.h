// A PNG that announces its size but carries almost no pixels: what it costs
// to decode is all in its header. Shared by the theme's tests and its fuzz
// target, which both feed such pictures to the theme loader.

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace announcedpng {

inline quint32 crc32(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    QByteArray result;
    QDataStream out(&result, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData(body.constData(), body.size());
    out << crc32(body);
    return result;
}

inline QByteArray png(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
           + chunk("IDAT", qCompress(QByteArray(16, '\0')).mid(4)) + chunk("IEND", QByteArray());
}

} // namespace announcedpng
