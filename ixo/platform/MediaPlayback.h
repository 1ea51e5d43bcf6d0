#pragma once

#include <functional>

class QString;
class QUrl;
class QWidget;

// Plays the video of a media page. Qt Multimedia is large and only a media
// page needs it, so the player lives in a plugin of the program folder
// (libtalvomedia.so, whose createMediaPlayback makes one of these) that is
// loaded when the board first plays a page. A plain abstract class, so that
// the plugin needs nothing of the board.
class MediaPlayback
{
public:
    virtual ~MediaPlayback() = default;

    // The widget that shows the video, a child of the parent it was made with.
    virtual QWidget* view() = 0;
    virtual void play(const QUrl& url) = 0;
    // Stops and lets the current media go.
    virtual void stop() = 0;
};

// Told when the media cannot be played, with the player's reason (empty when
// it named none).
using MediaFailure = std::function<void(const QString& reason)>;

// The plugin's factory. The playback belongs to `parent` (through its view)
// and calls `cannotPlay` only while it lives.
using CreateMediaPlayback = MediaPlayback*(QWidget* parent, const MediaFailure& cannotPlay);
