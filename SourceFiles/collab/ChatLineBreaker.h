#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFont;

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
    // Lines as wide as a label of that font lays them out.
    static QStringList breakLines(const QString& text, int limit, const QFont& font);

    // The whole pixels one line of text takes in a label of that font: what
    // Qt's own line breaking compares with the label's width, the advances
    // together with the part of the last glyph that reaches past its advance
    // (a "K" or "f" at some sizes), which the font's metrics leave out.
    static int laidOutWidth(const QString& line, const QFont& font);
};
