#pragma once

#include "platform/CaptureSources.h"

#include <QString>
#include <QStringList>

// The ffmpeg run of a live push: from the "Live" settings, the engine's
// sound devices and the page's push address to the program and its argument
// list, one element per argument, so no setting or address can add an option
// of its own. Free of widgets and of the engine: the title bar reads both and
// hands the values in.
class LivePushCommand
{
public:
    // The texts of settings.ini group "Live", as stored.
    struct Settings
    {
        QString fps;
        QString bitrate;
        QString resolution;

        static Settings fromConfig();
    };

    // What the engine's audio device reports; hasDevice false when the engine
    // has no device object.
    struct Devices
    {
        bool hasDevice = false;
        int microphoneCount = 0;
        int selectedMicrophone = 0;
        QString microphoneName; // of the microphone that will be used
        int speakerCount = 0;
    };

    static const char* const kDefaultFps;        // "25"
    static const char* const kDefaultBitrate;    // "2500k"
    static const char* const kDefaultResolution; // "1280x720"

    LivePushCommand(const Settings& settings, const Devices& devices, const CaptureSources& sources);

    // The arguments for that push address, which comes last; false with the
    // reason when the address is refused.
    bool arguments(const QString& pushAddress, QStringList* arguments, QString* error) const;

    // The microphone that will be used: the selected one unless it is not
    // below the count, then the first.
    static int microphoneIndex(int selected, int count);

    // Each setting as it will be used: the stored text when it has the
    // expected form, else the default (one log line says so).
    static QString checkedFps(const QString& text);
    static QString checkedBitrate(const QString& text);
    static QString checkedResolution(const QString& text);
    // rtmp or rtmps with a host, nothing that could read as an option, no
    // blanks or control characters.
    static bool isPushAddress(const QString& address);

    // ffmpeg beside the program when it is there, else the one Debian
    // installs; never looked up through the search path.
    static QString programPath();

private:
    QString m_fps;
    QString m_bitrate;
    QString m_resolution;
    Devices m_devices;
    CaptureSources m_sources;
};
