#pragma once

#include <QString>
#include <QStringList>

// Stands in for the DirectShow capture filters that the live push hands to
// ffmpeg ("audio=<microphone>", "virtual-audio-capturer" and
// "screen-capture-recorder"): each becomes the input options of a source this
// system has. Sound comes from PulseAudio when a server answers, the screen
// from the X display when one is set; otherwise silence and a test picture
// keep the stream's layout, so the push still runs.
class CaptureSources
{
public:
    struct Environment
    {
        QString display;    // X display name; empty: no display
        bool pulse = false; // a PulseAudio server answers
    };

    // What this process sees now: $DISPLAY, and whether PulseAudio's native
    // socket ($PULSE_SERVER's unix: path or the runtime folder's) accepts.
    static Environment detect();

    explicit CaptureSources(const Environment& environment) : m_environment(environment) {}

    // Input options of the microphone of that name.
    QStringList microphone(const QString& name) const;
    // Input options of what the speakers play ("virtual-audio-capturer").
    QStringList speakers() const;
    // Input options of the screen ("screen-capture-recorder"), captured at
    // 25 frames a second; the test picture has the given size.
    QStringList screen(const QString& resolution) const;

    const Environment& environment() const { return m_environment; }

private:
    QStringList silence() const;

    Environment m_environment;
};
