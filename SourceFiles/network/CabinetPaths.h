#pragma once

#include <QString>

#include <functional>

// Where the meeting's files land on this computer. File names come from
// other clients and the server, so they are reduced to one plain name that
// stays inside the download folder, and two files of one name never share a
// local copy.
namespace CabinetPaths {

// The records file beside the program and its group.
QString recordsFile();
extern const char* const kRecordsGroup; // "FileCabinetDataSection"

// The program folder + "download/" + the meeting id; empty when the meeting
// id is not all digits (such a folder is never made).
QString downloadFolder(const QString& meetingId);

// The last component of the name, with "\" read as "/"; empty when that is
// "", "." or "..", or holds a control character.
QString plainName(const QString& name);

// folder + "/" + name, or "name (2).ext", "name (3).ext" ... when a file of
// that path exists or taken() says so; empty when the name is refused or the
// result would leave the folder.
QString freeTarget(const QString& folder, const QString& name,
                   const std::function<bool(const QString& path)>& taken = nullptr);

// Whether the path, cleaned, lies inside the folder.
bool isInside(const QString& folder, const QString& path);

// The records of meeting_datas.ini: file id -> local copy.
QString recordedPath(int fileId);
void recordPath(int fileId, const QString& path);
void forgetPath(int fileId);
// Whether another file id's record names that path.
bool isRecordedForOther(int fileId, const QString& path);

} // namespace CabinetPaths
