#pragma once

#include <QString>

// How the telephone keypad reads what was typed: a dial address may carry a
// "#" (a conference extension) or an "@" (a terminal's address) after the
// number proper.
class TelNumber
{
public:
    // Dialled at once, without a video to send: no "#", no "@", and the
    // leading "9" of an outside line.
    static bool isDirect(const QString& number);
    // The typed name, else the number up to the first "#" or "@" (empty
    // when the address begins with one).
    static QString displayName(const QString& number, const QString& typedName);
};
