#pragma once

#include <QString>
#include <QWidget>

class MediaPlayback;
class QLabel;
class QStackedLayout;

// Stands in for the Shockwave Flash control and its player movie, which the
// board hosts for media pages on the platform it was made for. It accepts the
// same two calls, LoadMovie and CallFunction with the player's invoke texts,
// and raises FlashCall with "createComplete" once its player is ready. The
// invoke texts are read as data; mp4 and flv pages play with Qt Multimedia,
// loaded from the media plugin by the first page played. Flash content is
// never run: a ".swf" page, like a file no codec plays or a missing plugin,
// shows a notice with the file's name.
class FlashControl : public QWidget
{
    Q_OBJECT

public:
    explicit FlashControl(QWidget* parent);
    ~FlashControl() override;

    // "LoadMovie(long,string)": loads the player; its readiness is reported
    // asynchronously, as the control does once the movie has started.
    void LoadMovie(int layer, const QString& movie);
    // "CallFunction(string)": "PlayVideo" with an address, "StopVideo".
    void CallFunction(const QString& request);

    // What the control shows, for its owner and for checks.
    QString playing() const { return m_playing; }
    bool noticeShown() const;
    QString noticeText() const;

signals:
    void FlashCall(QString request);

private:
    void play(const QString& address);
    void stop();
    void showNotice(const QString& address);
    MediaPlayback* playback();

    QStackedLayout* m_stack = nullptr;
    QWidget* m_screen = nullptr;
    QLabel* m_notice = nullptr;
    MediaPlayback* m_playback = nullptr;
    QString m_playing;
};
