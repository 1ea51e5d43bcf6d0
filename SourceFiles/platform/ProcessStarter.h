#pragma once

#include <QString>
#include <QStringList>

// Starts another program by absolute path with an argument vector. There is
// never a shell in between, so web-supplied text stays one argument.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory = QString());

    // The starter in force; tests install a recording one.
    static ProcessStarter* instance();
    static void setInstance(ProcessStarter* starter);
};
