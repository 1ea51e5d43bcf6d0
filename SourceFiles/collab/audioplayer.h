#pragma once

#include "network/RemoteFile.h"
#include "tlui/tlwidget.h"

#include <QMutex>
#include <QPair>
#include <QString>

class QLabel;
class QSlider;
class TLButton;

// The shared audio player: fetches an audio document's played copy from the
// document server into "audioCache" beside the program, unless it is there
// already, and lets the engine play it, with a position slider, the time
// and a pause button.
class audioplayer : public TLWidget
{
    Q_OBJECT

public:
    enum State
    {
        Idle = 0,
        Downloading = 1,
        Playing = 2,
    };

    explicit audioplayer(QWidget* parent);

    // {address of the document on the server, its file name}
    void play(const QPair<QString, QString>& document);
    // Stops the engine and forgets the document; the next play starts anew.
    void stop();

    QString currentUrl() const { return m_currentUrl; }
    QString currentName() const { return m_currentName; }
    int state() const { return m_state; }
    bool isPaused() const { return m_paused; }
    int requestCounter() const { return m_requestCounter; }
    QSlider* slider() const { return m_slider; }
    QLabel* timeLabel() const { return m_timeLabel; }
    TLButton* pauseButton() const { return m_pauseButton; }
    // The folder the played files are kept in.
    static QString cacheFolder();

signals:
    // The window title follows the document played.
    void titleChanged(QString title);

public slots:
    void OndownloadReady(RemoteFile file);
    void OndownloadFailed(int id, int iFailedReason);
    void OndownloadProgress(int req, qlonglong sent, qlonglong total);
    void onSliderPressed();
    void onSliderReleased();
    void pause(bool checked = false);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void startPlayback(const QString& path);
    void poll();

    QString m_currentUrl;
    QString m_currentName;
    int m_requestCounter;
    int m_state = Idle;
    QMutex m_startLock;
    QWidget* m_renderWindow;
    QSlider* m_slider;
    QLabel* m_timeLabel;
    TLButton* m_pauseButton;
    bool m_dragging = false;
    bool m_paused = false;
    int m_pollTimer = 0;
};
