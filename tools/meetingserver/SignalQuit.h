#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a clean quit of the event loop: the handler
// only writes a byte to a pipe, which the event loop reads.
class SignalQuit : public QObject
{
    Q_OBJECT
public:
    explicit SignalQuit(QObject* parent = nullptr);
    ~SignalQuit() override;

    bool isReady() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};
