#pragma once

#include <QString>

// The texts that name the web API, the server pages, this build and the
// product. Every unit that talks to the meeting platform takes them from here.
namespace WebApi {

inline const QString kVersionStamp = QStringLiteral("2019080100");
inline const QString kStartScheme = QStringLiteral("talvo://start");
inline const QString kProductWord = QStringLiteral("talvo");
inline const QString kApiRoot = QStringLiteral("/ClientAPI/");

inline const QString kCheckUserPwd = kApiRoot + QStringLiteral("checkuserpwd");
inline const QString kUploadDocument = kApiRoot + QStringLiteral("uploaddocument");
inline const QString kRequestChairmanNew = kApiRoot + QStringLiteral("requestchairmannew");
inline const QString kCheckMeeting = kApiRoot + QStringLiteral("checkmeeting");
inline const QString kGetConfig = kApiRoot + QStringLiteral("getconfig");
inline const QString kGetMeetingFile = kApiRoot + QStringLiteral("getmeetingfile");
inline const QString kDelMeetingFile = kApiRoot + QStringLiteral("delmeetingfile");
inline const QString kGetAllMeeting = kApiRoot + QStringLiteral("getallmeeting");
inline const QString kGetMeetingUser = kApiRoot + QStringLiteral("getmeetinguser");
inline const QString kGetMeetingChat = kApiRoot + QStringLiteral("getmeetingchat");
inline const QString kGetVersion = kApiRoot + QStringLiteral("getversion");
inline const QString kGetStream = kApiRoot + QStringLiteral("getstream");
inline const QString kMeetingEvaluation = kApiRoot + QStringLiteral("meetingevaluation");
inline const QString kGetOnlineNum = kApiRoot + QStringLiteral("getonlinenum");
inline const QString kMeetingConclusion = kApiRoot + QStringLiteral("meetingconclusion");
inline const QString kGetMeetingConclusion = kApiRoot + QStringLiteral("getmeetingconclusion");
inline const QString kGetStorageSize = kApiRoot + QStringLiteral("getstoragesize");
inline const QString kGetUpdate = kApiRoot + QStringLiteral("getupdate");
inline const QString kGetMeetingMark = kApiRoot + QStringLiteral("getmeetingmark");
inline const QString kSetMeetingMark = kApiRoot + QStringLiteral("setmeetingmark");

inline const QString kViewChatPage = QStringLiteral("/ClientWeb/viewchat/id/%1/type/%2");
inline const QString kCreateRecordPage = QStringLiteral("/Video/createRecord?userid=");
inline const QString kCreateSignInfoPage = QStringLiteral("/Sign/createSignInfo?meetingid=");
inline const QString kSignQrCodePage = QStringLiteral("/Sign/getQRCode?meetingid=");

inline const QString kProductName = QString::fromUtf8("\xE6\xB3\xB0\xE6\xB2\x83");

} // namespace WebApi
