#pragma once

#include <QString>

// What only a user action or a room message needs (web views, media
// playback, PDF pages, the remote-control page server) lives in libraries of
// its own in the program folder, so that their large dependencies are not
// loaded and relocated before the first window shows. Each such library
// exports C factory functions; this finds one on first use.
class PluginLibrary
{
public:
    // The function `symbol` of lib<name>.so in the program folder, loaded by
    // absolute path. Null, with the reason in *error and in the log, when the
    // library cannot be loaded or lacks the symbol. A library once loaded
    // stays loaded: the objects it made may outlive every caller.
    static void* function(const char* name, const char* symbol, QString* error = nullptr);

    template<class Function>
    static Function* functionOf(const char* name, const char* symbol, QString* error = nullptr)
    {
        return reinterpret_cast<Function*>(function(name, symbol, error));
    }

    // Where lib<name>.so is looked for.
    static QString pathOf(const char* name);
};
