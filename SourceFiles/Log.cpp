#include "Log.h"

#include "Utilities.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

QTextStream* logStream = nullptr;

namespace {

// Constant-initialised and never destroyed, so a worker thread that logs
// while the process exits still finds it.
QBasicMutex logMutex;
QFile* logFile = nullptr;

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

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&logMutex);
    if (!logStream)
        return;
    // Writing to a file that never opened makes Qt warn, which would come
    // straight back here and block on the lock: such lines are dropped.
    QIODevice* device = logStream->device();
    if (device && !device->isWritable())
        return;
    *logStream << formatLogLine(type, context, message, QDateTime::currentDateTime())
               << QStringLiteral("\r\n");
    logStream->flush();
}

bool openLog(const QString& filePath)
{
    closeLog();
    QString path = filePath;
    if (path.isEmpty() && !appDirPath.isEmpty())
        path = appDirPath + QStringLiteral("meeting.log");
    auto* file = new QFile(path);
    // Never a bare "meeting.log" in whatever the current directory is.
    const bool opened = !path.isEmpty() && file->open(QIODevice::WriteOnly | QIODevice::Append);
    auto* stream = new QTextStream(file);
    QMutexLocker lock(&logMutex);
    logFile = file;
    logStream = stream;
    return opened;
}

void closeLog()
{
    QTextStream* stream = nullptr;
    QFile* file = nullptr;
    {
        QMutexLocker lock(&logMutex);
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
