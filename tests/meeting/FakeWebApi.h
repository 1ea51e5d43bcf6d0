/*
 * Records requests made to the web API client as lines of text, in the order made, so that a test
 * can compare them with plain strings. Requests that are signals are caught by connections the
 * object makes to itself, while the two that are virtual methods are caught by overrides; both
 * kinds end in the same list.
 */
#pragma once

#include "network/WebApiClient.h"

#include <QStringList>

// Stands where the web API client stands: the request signals the window
// emits are recorded, the result signals are emitted by the tests.
class FakeWebApi : public WebApiClient
{
    Q_OBJECT

public:
    FakeWebApi()
    {
        connect(this, &WebApiClient::checkInstMeeting, this,
                [this](QString serial, int flag) { requests << QStringLiteral("checkInstMeeting(%1,%2)").arg(serial).arg(flag); });
        connect(this, &WebApiClient::getStreamUsers, this, [this] { requests << QStringLiteral("getStreamUsers"); });
        connect(this, &WebApiClient::getOnlineNumber, this, [this] { requests << QStringLiteral("getOnlineNumber"); });
        connect(this, &WebApiClient::getStorageSize, this, [this] { requests << QStringLiteral("getStorageSize"); });
        connect(this, &WebApiClient::getInviteUsers, this, [this] { requests << QStringLiteral("getInviteUsers"); });
        connect(this, &WebApiClient::getMeetingConclusion, this, [this] { requests << QStringLiteral("getMeetingConclusion"); });
        connect(this, &WebApiClient::updateMeetingConclusion, this, [this](QString text, int approval) {
            requests << QStringLiteral("updateMeetingConclusion(%1,%2)").arg(text).arg(approval);
        });
        // This form of arg() fills the three places in one pass, so a %2 inside the text itself
        // stays as it is.
        connect(this, &WebApiClient::translate, this, [this](QString text, QString from, QString to) {
            requests << QStringLiteral("translate(%1,%2,%3)").arg(text, from, to);
        });
    }

    QStringList requests;

    void GetReplyStudents() override { requests << QStringLiteral("GetReplyStudents"); }
    void UpdateStudentReply(int thirdid, bool state) override
    {
        // The state is written as a number: 7 with true gives UpdateStudentReply(7,1).
        requests << QStringLiteral("UpdateStudentReply(%1,%2)").arg(thirdid).arg(state ? 1 : 0);
    }
};
