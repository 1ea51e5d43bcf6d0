#pragma once

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

// Redirects the process's standard output into a temporary file for the
// lifetime of the object; text() gives what was written meanwhile.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = dup(STDOUT_FILENO);
        dup2(fileno(m_file), STDOUT_FILENO);
    }

    ~StdoutCapture()
    {
        restore();
        std::fclose(m_file);
    }

    QByteArray text()
    {
        restore();
        QByteArray result;
        std::rewind(m_file);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            result.append(buf, int(n));
        return result;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    FILE* m_file = nullptr;
    int m_saved = -1;
};
