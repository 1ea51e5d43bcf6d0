#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFontMetrics;

// Breaks a chat text into lines no wider than a pixel limit, the way a
// reader expects: between words where the line has a break opportunity (a
// blank, or between two CJK characters), inside a word only when that word
// alone is wider than the line. The blanks at a break are dropped; a line
// break in the text (CR, LF or CR LF) always ends a line.
class ChatLineBreaker
{
public:
    using WidthFunction = std::function<int(const QString&)>;

    static QStringList breakLines(const QString& text, int limit, const WidthFunction& width);
    static QStringList breakLines(const QString& text, int limit, const QFontMetrics& metrics);
};
