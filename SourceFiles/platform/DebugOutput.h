#pragma once

class QString;

// Stand-in for the debugger output channel: step marks and traces go to
// standard error, never to the meeting log.
void debugOutput(const QString& text);

// "***Talvo: <step>***"
void stepMark(const QString& step);

// Free-form traces carry a fixed prefix so they can be filtered.
void traceOutput(const QString& text);
