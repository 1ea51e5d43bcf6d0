#pragma once

#include <QMetaType>

#include "TLVariant.h"

// Lets engine values travel in queued signals; registered under the name
// "TLVariant" by the meeting session.
Q_DECLARE_METATYPE(TLVariant)
