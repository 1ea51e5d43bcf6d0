#pragma once

#include <QMetaType>
#include <QString>

// The key of an upload request, chosen by its sender; 0 marks "idle".
typedef int requestId;

// One upload: what the sender asks for, and what the document server
// answered once it is done.
struct ReadyLocalMedia
{
    QString localPath;   // the picture to send
    QString meetingId;   // sent as "serial"
    QString sender;      // sent as "sender"
    int conversion = 0;  // sent as "conversion"
    QString fileName;    // sent as "fileoldname"
    int fileId = 0;      // "fileid" of the answer
    QString swfPath;     // "swfpath" of the answer
    int pageCount = 0;   // "pagenum" of the answer
    QString downloadPath; // "downloadpath" of the answer
    int passThrough = 0;
};

Q_DECLARE_METATYPE(ReadyLocalMedia)
