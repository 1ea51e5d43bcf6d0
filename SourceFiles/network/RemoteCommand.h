#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "MeetingVocabulary.h"

// One text frame of the remote-control page, read as the protocol reads it:
// a command to run, an error to reply, or nothing at all (a frame that is
// itself a reply). Arguments are read by position and by type; anything of
// the wrong type reads as 0, false or empty text. Widget-free.
class RemoteCommand
{
public:
    enum Kind { Ignore, Error, Run };

    // The codes of RemoteCode are commands; anything else is "unknown".
    static constexpr int kLastCode = kRemoteCodeCount - 1;
    static const QString kErrorParse;   // the frame is not a JSON document (or absurdly deep)
    static const QString kErrorVolume;  // RemoteCode::SetVolume failed
    static const QString kErrorUnknown; // the code is not a command
    static const QString kErrorTooMany; // over the command rate

    static RemoteCommand parse(const QString& frame);

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    const QString& errorText() const { return m_error; }

    int intArg(int position) const;
    bool boolArg(int position) const;
    QString textArg(int position) const;

    // The messages of the protocol, written as the page expects them
    // (indented JSON, UTF-8 on the wire).
    static QString buildStateMessage(const QJsonArray& payload, int type);
    static QString buildErrorReply(const QString& text, int code = -1);
    static QString buildResultReply(const QJsonArray& result, int code);

    // A JSON number that is integral and fits an int; 0 for anything else.
    static int integralOrZero(const QJsonValue& value);

private:
    QJsonValue arg(int position) const;

    Kind m_kind = Ignore;
    int m_code = 0;
    QString m_error;
    QJsonArray m_args;
};
