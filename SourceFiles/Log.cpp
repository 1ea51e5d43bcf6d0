#include "Log.h"

#include "Utilities.h"
#include "platform/AppendOnlyFile.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <mutex>
#include <type_traits>
#include <unistd.h>

QTextStream* logStream = nullptr;

namespace {

// Constant-initialised and never destroyed, so a worker thread that logs
// while the process exits still finds it.
std::mutex logMutex;
static_assert(std::is_trivially_destructible<std::mutex>::value,
              "the log lock must outlive every thread that may still log");
QFile* logFile = nullptr;
// Until the log is open: Qt's own handler, which messages still go to, and
// the lines kept for the log.
QtMessageHandler handlerBeforeLog = nullptr;
QStringList keptLines;

QString levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug:");
    case QtWarningMsg:
        return QStringLiteral("Warning:");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal:");
    default:
        return QString();
    }
}

} // namespace

QString formatLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                      const QDateTime& when)
{
    const QString location = QStringLiteral("File:(%1) Line:(%2)")
                                 .arg(context.file ? QString::fromUtf8(context.file) : QString(),
                                      QString::number(context.line));
    const QString time = QStringLiteral("(%1)").arg(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    // One multi-argument call, so a "%1" inside the message stays as it is.
    return QStringLiteral("%1 %2 %3 %4").arg(levelText(type), location, message, time);
}

namespace {

// With the writers' lock held.
void writeLine(const QString& line)
{
    if (!logStream)
        return;
    // A file that never opened would only make Qt warn about every line on
    // stderr; its lines are dropped quietly instead.
    QIODevice* device = logStream->device();
    if (device && !device->isWritable())
        return;
    *logStream << line << QStringLiteral("\r\n");
    logStream->flush();
}

void keepingMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        keptLines << formatLogLine(type, context, message, QDateTime::currentDateTime());
    }
    if (handlerBeforeLog)
        handlerBeforeLog(type, context, message);
}

} // namespace

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::lock_guard<std::mutex> lock(logMutex);
    writeLine(formatLogLine(type, context, message, QDateTime::currentDateTime()));
}

void keepMessagesUntilTheLogOpens()
{
    handlerBeforeLog = qInstallMessageHandler(keepingMessageHandler);
}

void writeKeptMessages()
{
    std::lock_guard<std::mutex> lock(logMutex);
    for (const QString& line : qAsConst(keptLines))
        writeLine(line);
    keptLines.clear();
}

bool openLog(const QString& filePath)
{
    closeLog();
    QString path = filePath;
    if (path.isEmpty() && !appDirPath.isEmpty())
        path = appDirPath + QStringLiteral("meeting.log");
    auto* file = new QFile(path);
    bool opened = false;
    // Never a bare "meeting.log" in whatever the current directory is.
    if (!path.isEmpty()) {
        QString why;
        const int fd = openAppendOnlyRegularFile(path, &why);
        opened = fd >= 0 && file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle);
        if (fd >= 0 && !opened) {
            why = file->errorString();
            ::close(fd);
        }
        if (!opened)
            std::fprintf(stderr, "meeting.log: %s is not used (%s); the client runs without a log\n",
                         QFile::encodeName(path).constData(), why.toLocal8Bit().constData());
    }
    auto* stream = new QTextStream(file);
    std::lock_guard<std::mutex> lock(logMutex);
    logFile = file;
    logStream = stream;
    return opened;
}

void closeLog()
{
    QTextStream* stream = nullptr;
    QFile* file = nullptr;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        stream = logStream;
        file = logFile;
        logStream = nullptr;
        logFile = nullptr;
    }
    delete stream;
    if (file)
        file->close();
    delete file;
}
