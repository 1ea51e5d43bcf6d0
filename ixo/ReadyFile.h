#pragma once

#include <QMetaType>
#include <QString>

// One whiteboard upload: what the board knows when it queues the file, then
// what the document server answered. Travels between the GUI thread and the
// upload worker in queued signals.
struct ReadyFile
{
    QString path;      // the local file, as given to the upload
    QString serial;    // the meeting's document serial, decimal
    QString sender;    // the canvas's user name
    int conversion = 0; // 1: the server converts the file into pages
    int userid = 0;
    QString fileName;  // last component of the path
    int fileid = 0;
    QString swfpath;
    int pagenum = 0;
    QString downloadpath;
    int size = 0;      // bytes, then the server's figure
    QString pdfpath;
};
Q_DECLARE_METATYPE(ReadyFile)
