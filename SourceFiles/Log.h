#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QTextStream;

// The stream on meeting.log; null before the log is opened and after it is
// closed, when messages are dropped.
extern QTextStream* logStream;

// Qt message handler: one line per message, "\r\n" after it, flushed before
// it returns. Writers on all threads are serialised, so lines never mix.
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The line written for a message, without the line end.
QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                      const QDateTime& when);

// Opens the file for appending (appDirPath + "meeting.log" by default) and
// creates logStream on it. Only a regular file is opened, or a new one
// created; anything else in its place (a pipe, a folder, a device, a link
// that leads nowhere) and an unopenable file are not errors: one line on
// standard error says so, the stream drops every write and the client runs
// on. Returns whether it opened.
bool openLog(const QString& filePath = QString());

// Until the log is open, messages go to standard error as Qt writes them
// and are kept as log lines, stamped when they came; writeKeptMessages()
// puts them into the log once it is open, so that what start-up said before
// it (a settings file left alone) is in the log too.
void keepMessagesUntilTheLogOpens();
// Writes the kept lines to the log, or drops them when it did not open.
void writeKeptMessages();

// Drops logStream under the writers' lock, so a late message from another
// thread either completes first or writes nothing, then closes the file.
void closeLog();
