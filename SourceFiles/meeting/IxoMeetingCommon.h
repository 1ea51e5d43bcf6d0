#pragma once

// The meeting window is one class written in several files by concern; these
// are the helpers and the state more than one of those files needs.

#include "TLVariant.h"

#include <QString>

class QMessageBoxEx;
class QWidget;

namespace meetingwindow {

// Shared with the leave confirmation: a kick-out after a confirmed leave is
// not shown, and the disconnection after a kick-out keeps the window open.
extern bool g_kickOutNoticesHonoured;
extern bool g_kickedOut;

TLVariant utf8String(const QString& text);
QString ownShareId(const char* name);
// A question with two buttons, white title, 300 x 180, modal.
QMessageBoxEx* questionBox(QWidget* parent, const QString& text, const QString& sureText, const QString& cancelText);
bool ownUserIsChairman();

} // namespace meetingwindow
