#pragma once

#include <QString>

#include <functional>

class CClient;

// The commands of the meeting client on standard input that reach past the
// meeting window: the caption editor, the engine stand-in's call log, the
// client's settings and the settings dialogs, one command a line:
//
//   banner USER INDEX TEXT   edit the title caption of USER's video INDEX
//                            and apply it ("banner USER INDEX")
//   republish USER INDEX     publish the stored caption again, as opening
//                            that video does ("republished USER INDEX")
//   calls PREFIX             the engine calls starting with PREFIX, one
//                            "call ENTRY" each, then "calls N"
//   clearcalls               empty the engine's call log ("cleared")
//   setting GROUP KEY        "setting GROUP KEY VALUE" from settings.ini
//   multistream on|off       send several cameras from now on, or one
//   open WHAT [...]          show the settings dialog (settings [TAB]), the
//                            proxy dialog (proxy), the subtitle page
//                            (subtitle) or the caption editor (banner USER
//                            INDEX): "opened WHAT"
class MeetingClientCommands
{
public:
    struct Engine
    {
        CClient* client = nullptr;
        int (*callLog)(CClient*, char*, int) = nullptr;
        void (*clearCallLog)(CClient*) = nullptr;
    };

    MeetingClientCommands(const Engine& engine, std::function<void(const QString&)> say);

    // False for a command it does not know.
    bool run(const QString& line);

private:
    QStringList engineCalls() const;
    void open(const QStringList& words);

    Engine m_engine;
    std::function<void(const QString&)> m_say;
};
