#pragma once

#include "MediaPlayback.h"

#include <QVideoWidget>

class QMediaPlayer;

// Media pages played by Qt Multimedia; built into the media plugin. The video
// widget is the playback itself, so its Qt parent owns both.
class QtMediaPlayback : public QVideoWidget, public MediaPlayback
{
public:
    QtMediaPlayback(QWidget* parent, const MediaFailure& cannotPlay);
    ~QtMediaPlayback() override;

    QWidget* view() override { return this; }
    void play(const QUrl& url) override;
    void stop() override;

private:
    QMediaPlayer* m_player = nullptr;
};
