#include "FlashControl.h"

#include "DocumentAddress.h"
#include "FlashInvoke.h"
#include "WbTexts.h"

#include <QDebug>
#include <QLabel>
#include <QMediaPlayer>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

FlashControl::FlashControl(QWidget* parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_video = new QVideoWidget(this);
    m_notice = new QLabel(this);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setStyleSheet(QStringLiteral("QLabel{background:rgb(47,54,67);color:rgb(255,255,255);}"));
    QFont font = m_notice->font();
    font.setPixelSize(static_cast<int>(wbScale(18)));
    m_notice->setFont(font);
    m_stack->addWidget(m_video);
    m_stack->addWidget(m_notice);
}

FlashControl::~FlashControl()
{
    if (m_player)
        m_player->stop();
}

QMediaPlayer* FlashControl::player()
{
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_player->setVideoOutput(m_video);
        connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, [this] {
            qDebug() << "ixo\\flash" << "cannot play" << m_playing << m_player->errorString();
            showNotice(m_playing);
        });
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                showNotice(m_playing);
        });
    }
    return m_player;
}

void FlashControl::LoadMovie(int, const QString& movie)
{
    qDebug() << "ixo\\flash" << "player movie" << movie;
    QTimer::singleShot(0, this, [this] {
        emit FlashCall(QStringLiteral("<invoke name=\"createComplete\" returntype=\"xml\"><arguments/></invoke>"));
    });
}

void FlashControl::CallFunction(const QString& request)
{
    FlashInvoke call;
    if (!FlashInvoke::parse(request, &call)) {
        qDebug() << "ixo\\flash" << "unreadable call ignored";
        return;
    }
    if (call.name == QLatin1String("PlayVideo") && call.arguments.size() == 1)
        play(call.arguments.first());
    else if (call.name == QLatin1String("StopVideo"))
        stop();
}

void FlashControl::play(const QString& address)
{
    m_playing = address;
    const QString kind = DocumentAddress::suffix(address);
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if ((kind != QLatin1String("mp4") && kind != QLatin1String("flv")) || !web) {
        if (m_player)
            m_player->stop();
        showNotice(address);
        return;
    }
    m_stack->setCurrentWidget(m_video);
    player()->setMedia(url);
    player()->play();
}

void FlashControl::stop()
{
    m_playing.clear();
    if (m_player) {
        m_player->stop();
        m_player->setMedia(QMediaContent());
    }
    m_stack->setCurrentWidget(m_video);
}

void FlashControl::showNotice(const QString& address)
{
    QString name = DocumentAddress::lastSegment(address);
    if (name.isEmpty())
        name = address;
    m_notice->setText(name + QLatin1Char('\n') + WbTexts::text(QStringLiteral("lng_file_exception_cantopen")));
    m_stack->setCurrentWidget(m_notice);
}

bool FlashControl::noticeShown() const
{
    return m_stack->currentWidget() == m_notice;
}

QString FlashControl::noticeText() const
{
    return m_notice->text();
}
