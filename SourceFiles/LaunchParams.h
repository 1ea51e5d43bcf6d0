#pragma once

#include <QByteArray>
#include <QString>

// The values the start address carries, kept for the whole process. Written
// once by parseLaunchParams at start-up, afterwards only by the setters below
// and by the meeting information (meeting type, instant flag, user type,
// creator flag). GUI thread only.
struct LaunchParams
{
    int thirdid = 0;
    QString port;
    QString ip;
    QString nickname;
    QString meetingid;
    QString pwd;
    QString usertype;
    QString extra1;          // carried by the path form, read by nobody
    QString extra2;          // carried by the path form, read by nobody
    QString linkname;
    QString linkurl;
    bool isinstmeeting = false;
    bool hardware = false;
    bool hideme = false;
    int meetingtype = 0;
    QString meetingtitle;
    bool notCreator = false;
    QString jumpurl;
    int fileid = 0;
    int pageid = 0;
    bool kickothersafterleaving = false;
    QString headurl;
    QString courseid;
    QString meetingname;
    bool enablelocalrecord = false;
    bool isautolocalrecord = false;
};

// The process-wide record.
LaunchParams& launchParams();

// Parses one start address into the record; true on success. On failure the
// record is unchanged, except that the path form clears the hardware flag.
// An enciphered address is opened with the deployment's cipher key.
bool parseLaunchParams(const QString& text);
// Same, with the cipher key given by the caller (24 bytes, else every
// enciphered address is refused).
bool parseLaunchParams(const QString& text, const QByteArray& cipherKey);

QString getServerHost();
int getServerPort();
QString getWebBaseUrl();
QString getMeetingId();
void setMeetingId(const QString& meetingId);
QString getNickName();
QString getPassword();
int getUserType();
void setUserType(int userType);
int getThirdId();
QString getLinkName();
QString getLinkUrl();
bool isInstantMeeting();
bool isHardware();
bool isHideMe();
int getMeetingType();
QString getMeetingTitle();
QString getJumpUrl();
int getFileId();
int getPageId();
bool isKickOthersAfterLeaving();
QString getHeadUrl();
QString getCourseId();
bool isEnableLocalRecord();
bool isAutoLocalRecord();
