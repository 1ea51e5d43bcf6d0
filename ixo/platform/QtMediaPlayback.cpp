#include "QtMediaPlayback.h"

#include <QMediaPlayer>
#include <QUrl>

QtMediaPlayback::QtMediaPlayback(QWidget* parent, const MediaFailure& cannotPlay) : QVideoWidget(parent)
{
    m_player = new QMediaPlayer(this);
    m_player->setVideoOutput(this);
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this, cannotPlay] { cannotPlay(m_player->errorString()); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [cannotPlay](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            cannotPlay(QString());
    });
}

QtMediaPlayback::~QtMediaPlayback()
{
    // The player outlives this part of the object (the widget's children go
    // later); nothing it reports may reach the owner from here on.
    disconnect(m_player, nullptr, this, nullptr);
    m_player->stop();
}

void QtMediaPlayback::play(const QUrl& url)
{
    m_player->setMedia(url);
    m_player->play();
}

void QtMediaPlayback::stop()
{
    m_player->stop();
    m_player->setMedia(QMediaContent());
}

extern "C" Q_DECL_EXPORT MediaPlayback* createMediaPlayback(QWidget* parent, const MediaFailure& cannotPlay)
{
    return new QtMediaPlayback(parent, cannotPlay);
}
