/*
 * Shows a media page as one of two stacked widgets: the video on black, or a notice with the
 * file's name. CallFunction parses a request and hands it to play or stop; play falls back to the
 * notice unless the address is an http or https one for mp4 or flv and the media plugin yields a
 * player. The player is made once and then reused, and its failure callback leads to the same
 * notice. That callback reads m_playing, so the address is stored before the player starts.
 */
#include "FlashControl.h"

#include "DocumentAddress.h"
#include "FlashInvoke.h"
#include "MediaPlayback.h"
#include "WbTexts.h"
#include "platform/PluginLibrary.h"

#include <QDebug>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

FlashControl::FlashControl(QWidget* parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    // Black, as the video is before it plays; the video widget joins it on
    // the first page played.
    m_screen = new QWidget(this);
    QPalette black = m_screen->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_screen->setPalette(black);
    m_screen->setAutoFillBackground(true);
    (new QVBoxLayout(m_screen))->setContentsMargins(0, 0, 0, 0);
    m_notice = new QLabel(this);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setStyleSheet(QStringLiteral("QLabel{background:rgb(47,54,67);color:rgb(255,255,255);}"));
    QFont font = m_notice->font();
    font.setPixelSize(static_cast<int>(wbScale(18)));
    m_notice->setFont(font);
    m_stack->addWidget(m_screen);
    m_stack->addWidget(m_notice);
}

// Playback stops while this object's members still exist; the child widgets, the video view among
// them, are destroyed later by the QWidget base.
FlashControl::~FlashControl()
{
    if (m_playback)
        m_playback->stop();
}

// Null while the media plugin cannot be loaded (the loader logged why); a
// later page tries again.
MediaPlayback* FlashControl::playback()
{
    if (m_playback)
        return m_playback;
    auto* create = PluginLibrary::functionOf<CreateMediaPlayback>("talvomedia", "createMediaPlayback");
    if (!create)
        return nullptr;
    // One player serves page after page, so the callback takes m_playing at the time of the
    // failure, not the address the player was first made for.
    m_playback = create(m_screen, [this](const QString& reason) {
        if (!reason.isEmpty())
            qDebug() << "ixo\\flash" << "cannot play" << m_playing << reason;
        showNotice(m_playing);
    });
    m_screen->layout()->addWidget(m_playback->view());
    return m_playback;
}

void FlashControl::LoadMovie(int, const QString& movie)
{
    qDebug() << "ixo\\flash" << "player movie" << movie;
    // The zero timer raises the signal from the event loop, after LoadMovie has returned, so a
    // caller may connect to FlashCall just after this call. With this as the context object,
    // nothing fires once the control is destroyed.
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
    // PlayVideo with no argument or with two is ignored, as is an unknown name; StopVideo works
    // whatever arguments it carries.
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
        // Otherwise the former page's video would play on behind the notice.
        if (m_playback)
            m_playback->stop();
        showNotice(address);
        return;
    }
    MediaPlayback* player = playback();
    if (!player) {
        qWarning() << "ixo\\flash" << "cannot play" << address << "without the media plugin"
                   << PluginLibrary::pathOf("talvomedia");
        showNotice(address);
        return;
    }
    // The video comes to the front before play() runs; the other way round, a failure reported
    // during play() would have its notice covered again.
    m_stack->setCurrentWidget(m_screen);
    player->play(url);
}

void FlashControl::stop()
{
    m_playing.clear();
    if (m_playback)
        m_playback->stop();
    m_stack->setCurrentWidget(m_screen);
}

void FlashControl::showNotice(const QString& address)
{
    // An address without a last segment is shown whole, so the notice still names something.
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
