#pragma once

#include "IWhiteBroad.h"  // wb_file: the whiteboard module owns it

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
