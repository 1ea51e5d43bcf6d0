/*
 * Carries a Unix signal into Qt's event loop through a socket pair: the handler writes the signal
 * number as one byte, the notifier wakes onSignal, and that emits quitRequested. The pair is
 * global because a signal handler gets no object pointer.
 */
#include "SignalQuit.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void onUnixSignal(int number)
{
    // Only write is called here, as it is async-signal-safe; Qt calls are not.
    unsigned char byte = static_cast<unsigned char>(number);
    ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written;
}

} // namespace

SignalQuit::SignalQuit(QObject* parent) : QObject(parent)
{
    // On failure m_notifier stays null and the signals keep their previous handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalQuit::onSignal);
    struct sigaction action = {};
    action.sa_handler = onUnixSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

SignalQuit::~SignalQuit()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

void SignalQuit::onSignal()
{
    unsigned char byte = 0;
    if (::read(g_pipe[0], &byte, 1) == 1)
        emit quitRequested(byte);
}
