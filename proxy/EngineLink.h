#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "SyntheticMicrophone.h"
#include "WireFrame.h"

class QTimer;
class QWebSocket;
class ProxyEngine;

// The engine's side of the channel to the meeting server. It lives on the
// engine's own thread: every IClientListener callback is made from here, in
// the order the server's frames arrive, never from inside a CClient call.
class EngineLink : public QObject
{
    Q_OBJECT
public:
    explicit EngineLink(ProxyEngine* engine);

    // All of these run on the engine thread (the engine queues them there).
    void join(const QString& host, int port, const QByteArray& joinFrame);
    void leave();
    void send(const QByteArray& frame);
    void boardChanged();
    void shutdown();
    void reportVideoSize(int userId, int videoId, int width, int height);
    void reportTelStatus(const QByteArray& number, int status);
    void reportVideoDevice(int index, bool added);
    // While the own microphone is open, a synthetic level is reported when it
    // changes.
    void setMicrophoneOpen(bool open);

private:
    enum class State { Idle, Connecting, Joined, Leaving };

    void onConnected();
    void onDisconnected();
    void onFrame(const QByteArray& bytes);
    void onTimeout();
    void reportMicLevel();

    void handleWelcome(const wire::FrameReader& frame);
    void handleLive(const wire::FrameReader& frame);
    void handleBoard(const wire::FrameReader& frame);
    void addUser(const msgpack::object& record);
    void syncBoard();
    void finishLeave();
    void connectFailed(const char* result);
    void dropSocket();

    ProxyEngine* m_engine;
    QWebSocket* m_socket = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_micTimer = nullptr;
    SyntheticMicrophone m_microphone;
    State m_state = State::Idle;
    QByteArray m_joinFrame;
    QByteArray m_webBase;
    int m_serial = 0;
};
