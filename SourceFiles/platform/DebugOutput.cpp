/*
 * Writes UTF-8 lines to standard error, flushed one by one; step marks and traces add their
 * decoration and pass through debugOutput.
 */
#include "DebugOutput.h"

#include <QString>

#include <cstdio>

void debugOutput(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void stepMark(const QString& step)
{
    debugOutput(QStringLiteral("***Talvo: %1***").arg(step));
}

void traceOutput(const QString& text)
{
    debugOutput(QStringLiteral("~UlqMeeting~") + text);
}
