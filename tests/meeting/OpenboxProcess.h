#pragma once

#include <QProcess>

// openbox on the test's X display for as long as the object lives.
class OpenboxProcess
{
public:
    ~OpenboxProcess();

    // Starts openbox and waits until it announces itself on the root window;
    // false when it is not installed or never does.
    bool start();

private:
    QProcess m_process;
};
