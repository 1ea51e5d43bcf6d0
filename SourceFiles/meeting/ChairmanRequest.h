#pragma once

#include <QByteArray>
#include <QString>

// The web API's "requestchairmannew": an attendee asks for the chairman role
// with the meeting's chairman password.
namespace ChairmanRequest {

// The compact JSON object {"meetingid": id, "pwd": password}: the id as a
// number (0 when it is none), the password's UTF-8 bytes percent-encoded
// except for the unreserved characters.
QByteArray param(const QString& meetingId, const QString& password);
// The form body: that JSON as the value of the field "param".
QByteArray body(const QString& meetingId, const QString& password);

enum class Answer {
    Ignored,  // network error or empty answer: nothing to tell the user
    Accepted, // "result" is 0
    Refused,  // anything else, including an answer that is no JSON object
};
Answer read(bool networkError, const QByteArray& answer);

} // namespace ChairmanRequest
