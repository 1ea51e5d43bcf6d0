#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One part of a multipart/form-data body.
struct MultipartPart
{
    QString name;
    QString fileName;   // empty when the part carries no filename
    bool hasFileName = false;
    QByteArray contentType;
    QByteArray body;
};

// Strict multipart/form-data reading, as a careful web framework does it: the
// boundary must be declared and well formed, the body must open with it, each
// part carries exactly one form-data Content-Disposition with a quoted name
// (and optionally a quoted filename) and at most one Content-Type, and the
// closing delimiter ends the body. Anything else rejects the whole body.
namespace MultipartForm {

// The boundary of a "multipart/form-data; boundary=..." content type; empty
// when the type is another or the boundary is malformed.
QByteArray boundaryOf(const QByteArray& contentType);

bool parse(const QByteArray& contentType, const QByteArray& body, QList<MultipartPart>* parts, QString* error);

} // namespace MultipartForm
