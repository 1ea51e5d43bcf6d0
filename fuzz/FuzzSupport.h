#pragma once

#include "FuzzCheck.h"

#include <QtGlobal>

// Parsers meet bad input with Qt warnings (a colour out of range, a malformed
// document); printing millions of them only slows the run. The findings are
// what the sanitizers and the checks report.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
