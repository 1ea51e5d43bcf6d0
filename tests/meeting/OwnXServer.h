#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An X server of the test's own, on a display number that the server picks
// itself among the free ones, so that tests and other users of the machine
// never meet on one display; optionally with a window manager (openbox).
// While it runs, the test process's DISPLAY names it (and QT_QPA_PLATFORM
// is xcb), so the clients the test starts and its queries of the X server
// (XServerQueries) go there. Everything it writes stays in a temporary
// folder. Stopped when destroyed.
class OwnXServer
{
public:
    ~OwnXServer();

    // A virtual X server (Xvfb) with one screen of that size.
    bool startVirtual(const QSize& screen);
    // Xorg with the dummy video driver, whose screens are RandR outputs that
    // can be switched off while clients run (Xvfb's cannot): the outputs
    // are set to the sizes given, left to right, the first one primary.
    // Needs the dummy driver; Xorg behind a set-user-id wrapper (package
    // xserver-xorg-legacy) takes a configuration file of ours only from
    // root.
    bool startDummyOutputs(const QList<QSize>& outputs);
    // Openbox on this display, once it announces itself.
    bool startWindowManager();
    void stop();

    // Why the last start failed (with the server's log where it wrote one).
    QString error() const { return m_error; }
    // ":N".
    QString display() const { return m_display; }
    // Runs an X client program (xrandr, xdotool) on this display; true when
    // it ends with exit code 0.
    bool run(const QString& program, const QStringList& arguments);
    // The output names of the dummy server, in the order of the sizes given.
    QStringList outputs() const { return m_outputs; }

private:
    bool startServer(const QString& program, const QStringList& arguments);
    bool fail(const QString& why);

    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_error;
    QStringList m_outputs;
    QByteArray m_previousDisplay;
    QByteArray m_previousPlatform;
};
