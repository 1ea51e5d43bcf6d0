#pragma once

#include "ReadyFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One element of the document server's list of a meeting's documents.
struct DocumentEntry
{
    bool isconvert = false;
    int fileid = 0;
    QString filename;
    QString swfpath;
    QString pdfpath;
    int pagenum = 0;
    int size = 0;
    QString uploadusername;
    QString downloadpath;
    int uploaduserid = 0;
};

// Reads the document server's JSON answers. Every answer is outside input:
// a body that is no JSON object, or one without "result", is a failure (-1),
// never taken for success; numbers may come as JSON numbers or as decimal
// text, anything else reads as 0.
class DocumentAnswer
{
public:
    // The "result" of an answer; -1 when the body is no object with one.
    static int result(const QByteArray& body);
    // The list answer: its result, and the elements of "meetingfile" that
    // are objects when the result is 0.
    static int readList(const QByteArray& body, QList<DocumentEntry>* entries);
    // The upload answer: its result, and on 0 the server's fields in file.
    static int readUpload(const QByteArray& body, ReadyFile* file);
};
