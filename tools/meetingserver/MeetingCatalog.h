#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include "TLVariant.h"

// One meeting the server admits clients to.
struct MeetingRecord
{
    QString id;
    QString password;         // "confuserpwd": attendees; empty admits anyone
    QString chairmanPassword; // "chairmanpwd": joins as chairman; never sent to clients
    QString observerPassword; // "sidelineuserpwd": joins as observer (role 2)
    int maxUsers = 0;         // "maxusers": 0 for no limit
    QJsonObject info;         // what GetMeetingInfo returns, defaults filled in
};

// The meetings of one server run, read from a JSON file and the command line.
//
// File format: {"meetings": [ {meeting}, ... ]} or a bare array of meetings;
// each meeting is the object the clients get as meeting information, with
// "meetingid" (text or number, required) and optionally "confuserpwd",
// "chairmanpwd", "sidelineuserpwd", "maxusers", "meetingtitle", "starttime",
// "endtime" (seconds since 1970), "chairmanfunc", "maxvideo", "meetingtype",
// "meetinglayout" and any further members, which are passed on unchanged.
class MeetingCatalog
{
public:
    // Adds the meetings of a file; false with a message in error on failure,
    // in which case nothing of that file is added.
    bool loadFile(const QString& path, QString* error);
    // "ID", "ID:PASSWORD" or "ID:PASSWORD:CHAIRMANPASSWORD".
    bool addFromOption(const QString& text, QString* error);
    bool addMeeting(const QJsonObject& meeting, QString* error);

    const MeetingRecord* find(const QString& id) const;
    // The meeting whose document serial ("serial", by default the numeric
    // meeting id) or id is this.
    const MeetingRecord* findBySerial(const QString& serial) const;
    int count() const { return m_meetings.size(); }

    // The meeting information as the engine hands it to the client.
    static TLVariant infoVariant(const QJsonObject& info);

private:
    QMap<QString, MeetingRecord> m_meetings;
};
