/*
 * Plays one audio document at a time through the meeting engine, from a local cache file that is
 * downloaded first when it is missing. play() either starts the engine at once or leaves that to
 * OndownloadReady(). m_currentUrl says which document is wanted: it filters the signals of the
 * shared downloader, makes a repeated play() a no-op, and is emptied by stop() or a failure so
 * that the same document can be asked for again. A timer polls the engine for the position, and
 * the slider seeks when it is released.
 */
#include "audioplayer.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "ScaleFactor.h"
#include "ServerConfig.h"
#include "Utilities.h"
#include "collab/DocumentRules.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "network/FileDownLoader.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr int kPollMs = 500;
// The process-wide downloader also fetches the file cabinet's documents,
// under their file ids: the player's requests are numbered well apart.
constexpr int kFirstRequest = 0x40000000;

// The handle is a disc in the accent colour: the picture the player was
// designed with is not part of this program's theme.
const char kSliderStyle[] =
    "QSlider::groove:horizontal{border:0px;height:5px;}"
    "QSlider::sub-page:horizontal{background:rgb(43,178,242);}"
    "QSlider::add-page:horizontal{background:rgb(220,222,226);}"
    "QSlider::handle:horizontal{width:15px;height:30;border-radius:7px;margin:-5px 0px -5px 0px;"
    "background:rgb(42,178,241);}";

} // namespace

audioplayer::audioplayer(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::white)),
      m_requestCounter(kFirstRequest),
      m_renderWindow(new QWidget(this)),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_timeLabel(new QLabel(DocumentRules::timeLabel(0, 0), this)),
      m_pauseButton(nullptr)
{
    setGeometry(scaledPixels(20), scaledPixels(64), scaledPixels(320), scaledPixels(80));
    TLButtonStyle buttonLook = buttonStyle(QStringLiteral("#general.button"));
    buttonLook.font.fontsize = scaledPixels(buttonLook.font.fontsize);
    // The button is made only here because its style needs the scaled font size first.
    m_pauseButton = new TLButton(this, buttonLook, LngTexts::lng_dockdlg_btn_pause);
    m_pauseButton->setFixedSize(scaledPixels(80), scaledPixels(28));

    // The engine wants a window to play into. For sound this one stays hidden and tiny, and only
    // its id is used.
    m_renderWindow->setMaximumSize(1, 1);
    m_renderWindow->hide();
    auto* rows = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_slider);
    top->addWidget(m_timeLabel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_renderWindow);
    bottom->addSpacing(scaledPixels(220));
    bottom->addWidget(m_pauseButton);
    rows->addLayout(top);
    rows->addLayout(bottom);

    // The slider counts thousandths of the length; poll() and onSliderReleased() convert with the
    // same 1000.
    m_slider->setRange(0, 1000);
    m_slider->setStyleSheet(QString::fromLatin1(kSliderStyle));
    connect(getFileDownLoader(), &FileDownLoader::downloadReady, this, &audioplayer::OndownloadReady);
    connect(getFileDownLoader(), &FileDownLoader::downloadFailed, this, &audioplayer::OndownloadFailed);
    connect(getFileDownLoader(), qOverload<int, qlonglong, qlonglong>(&FileDownLoader::downloadProgress), this,
            &audioplayer::OndownloadProgress);
    connect(m_slider, &QSlider::sliderPressed, this, &audioplayer::onSliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &audioplayer::onSliderReleased);
    connect(m_pauseButton, &TLButton::clicked, this, &audioplayer::pause);
    // The timer is started once and runs on whether or not anything plays.
    m_pollTimer = startTimer(kPollMs);
}

QString audioplayer::cacheFolder()
{
    // No separator is put in between, so appDirPath has to end with one.
    return appDirPath + QStringLiteral("audioCache");
}

void audioplayer::play(const QPair<QString, QString>& document)
{
    const QString full = DocumentRules::convertedAudioAddress(getDocConvertServerAddr(), document.first);
    // Asking again for the document already being fetched or played does not restart it.
    if (full == m_currentUrl)
        return;
    const QString path = DocumentRules::audioCacheFile(cacheFolder(), full, document.second);
    if (full.isEmpty() || path.isEmpty())
        return;
    // The lock is not recursive and is held through the titleChanged signal and startPlayback(),
    // so nothing they call directly may ask play() for another document.
    QMutexLocker locker(&m_startLock);
    m_currentUrl = full;
    m_currentName = document.second;
    // The number advances for cached files too. A failure reported for an earlier download then
    // carries an old id, and OndownloadFailed() ignores it.
    ++m_requestCounter;
    QDir().mkpath(cacheFolder());
    emit titleChanged(document.second);
    if (QFile::exists(path)) {
        startPlayback(path);
        return;
    }
    RemoteFile request;
    request.localPath = path;
    request.id = m_requestCounter;
    request.url = full;
    getFileDownLoader()->download(request);
    m_state = Downloading;
}

void audioplayer::startPlayback(const QString& path)
{
    CMeetingSession* session = getMeetingSession();
    if (session) {
        // Whatever the engine is playing is stopped before the new file starts. The encoded path
        // is a temporary that lives only until PlayMedia() returns.
        session->StopMediaShare();
        session->PlayMedia(int(m_renderWindow->winId()), QFile::encodeName(path).constData());
    }
    // A pause left over from the previous document must not carry over, neither in the flag nor in
    // the button's caption.
    m_paused = false;
    m_pauseButton->setText(LngTexts::lng_dockdlg_btn_pause);
    m_state = Playing;
}

void audioplayer::stop()
{
    if (CMeetingSession* session = getMeetingSession())
        session->StopMediaShare();
    // With the address empty, a download that finishes after this point no longer starts playback.
    m_currentUrl.clear();
    m_currentName.clear();
}

void audioplayer::OndownloadReady(RemoteFile file)
{
    // The downloader serves others too, so the address decides whether this file is the one wanted
    // now; upper and lower case count as equal.
    if (m_currentUrl.isEmpty() || file.url.compare(m_currentUrl, Qt::CaseInsensitive) != 0)
        return;
    startPlayback(file.localPath);
}

void audioplayer::OndownloadFailed(int id, int)
{
    // Only the player's own, current request: the document can be asked for
    // again at once.
    if (id != m_requestCounter || m_state != Downloading || m_currentUrl.isEmpty())
        return;
    // Emptying the address is what lets play() past its check for the same document.
    m_currentUrl.clear();
    m_currentName.clear();
    m_state = Idle;
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_addSysTipMsg(LngTexts::lng_ixomeeting_loaddown_failed);
}

void audioplayer::OndownloadProgress(int, qlonglong, qlonglong)
{
}

void audioplayer::onSliderPressed()
{
    // While this is set poll() leaves the slider alone; otherwise the handle would jump back under
    // the mouse twice a second.
    m_dragging = true;
}

void audioplayer::onSliderReleased()
{
    if (m_state == Playing) {
        // The engine seeks by fraction: a slider value of 250 becomes 0.25.
        if (CMeetingSession* session = getMeetingSession())
            session->SeekMedia(m_slider->value() / 1000.0);
    }
    m_dragging = false;
}

void audioplayer::pause(bool)
{
    m_paused = !m_paused;
    // The caption names what the next click does: go on while paused, pause while playing.
    m_pauseButton->setText(m_paused ? LngTexts::lng_dockdlg_btn_goon : LngTexts::lng_dockdlg_btn_pause);
    if (CMeetingSession* session = getMeetingSession())
        session->PauseMedia(m_paused);
}

void audioplayer::poll()
{
    // These values remain when there is no session, and the slider and the time then go back to
    // the start.
    int total = 0;
    double fraction = 0.0;
    if (CMeetingSession* session = getMeetingSession())
        session->GetMediaPosition(&total, &fraction);
    if (!m_dragging) {
        // A position set by the program must not be announced as a change of value. A fraction of
        // 0.25 puts the handle at 250.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(fraction * 1000));
    }
    m_timeLabel->setText(DocumentRules::timeLabel(total, fraction));
}

void audioplayer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_pollTimer)
        poll();
    else
        TLWidget::timerEvent(event);
}
