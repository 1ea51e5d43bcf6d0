#pragma once

#include <QMetaType>
#include <QString>

// A meeting document as the data area reports it.
struct MeetingFile
{
    MeetingFile() = default;
    explicit MeetingFile(int id) : fileid(id) {}

    int fileid = 0;
    int pagecount = 0;
    int size = 0;
    QString filename;
    QString url;
    QString text;
    QString sender;
};
Q_DECLARE_METATYPE(MeetingFile)

// The whiteboard's record of an uploaded document; its texts are valid only
// while the report that carries it runs.
struct wb_file
{
    int fileid;
    int pagecount;
    const char* filename;
    const char* fileurl;
    const char* pdfpath;
    const char* sendername;
    int size;
    int senderid;
};
Q_DECLARE_METATYPE(wb_file)
