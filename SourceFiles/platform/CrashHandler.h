#pragma once

#include <csignal>

// Crash reports: when the client dies of a fatal signal it leaves, in the
// folder "tdumps" beside the program, a text report (signal, address,
// registers, loaded modules, call stack) and a ".dmp" companion holding the
// process's memory map at the time, which is what a symboliser needs to place
// the report's addresses. The process then ends as the signal's default
// action would end it.

struct CrashCode
{
    unsigned int code; // the exception code the same fault has on the other platform
    const char* name;  // its name without prefix, or null when it has none
};

// Installs the handlers on an alternate stack. Call once, first thing.
void installCrashHandler();

// "<folder>tdumps/<program>-<build>-<date>-<time>.rpt", built on first use.
// The folder is the program folder when the executable carries the client's
// own file name, else the executable's whole path (so "tdumps" cannot be
// created and the report goes to standard output).
const char* getCrashReportPath();

// Maps a fatal signal and its si_code to the code reported for it.
CrashCode crashCodeForSignal(int signo, int siCode);

// Writes the report for a signal; returns result unchanged.
int writeCrashReport(const char* path, const siginfo_t* info, const void* ucontext, int result);

// Test-only: crashes the process in the named way ("segv", "intdiv").
// Does nothing for any other text.
void crashForTest(const char* kind);
