#include "ChatLineBreaker.h"

#include <QFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <QVector>

#include <algorithm>
#include <limits>

namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Where a line may end inside one paragraph: the positions the Unicode line
// breaking rules allow, each the start of the next line.
QVector<int> breakOpportunities(const QString& paragraph)
{
    QVector<int> positions;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    for (int at = finder.toNextBoundary(); at > 0 && at < paragraph.size(); at = finder.toNextBoundary())
        positions << at;
    return positions;
}

QString withoutTrailingBlanks(QString line)
{
    int end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}

// The longest run from start that fits, as its end: at least one character
// (a surrogate pair stays whole), so that a character wider than the line
// still moves the text on.
int fittingEnd(const QString& text, int start, int limit, const ChatLineBreaker::WidthFunction& width)
{
    int end = start;
    while (end < text.size()) {
        int next = end + 1;
        if (text.at(end).isHighSurrogate() && next < text.size() && text.at(next).isLowSurrogate())
            ++next;
        if (end > start && width(text.mid(start, next - start)) > limit)
            break;
        end = next;
    }
    return end;
}

void breakParagraph(const QString& paragraph, int limit, const ChatLineBreaker::WidthFunction& width,
                    QStringList& lines)
{
    if (width(paragraph) <= limit) {
        lines << paragraph;
        return;
    }
    const QVector<int> opportunities = breakOpportunities(paragraph);
    int start = 0;
    while (start < paragraph.size()) {
        const int end = fittingEnd(paragraph, start, limit, width);
        if (end >= paragraph.size()) {
            lines << paragraph.mid(start);
            return;
        }
        // The last opportunity that keeps the line within the limit; the
        // blanks before it are measured away with the rest of the line.
        int cut = -1;
        for (auto it = std::upper_bound(opportunities.begin(), opportunities.end(), start);
             it != opportunities.end(); ++it) {
            const int at = *it;
            if (at <= end) {
                cut = at;
                continue;
            }
            if (paragraph.at(at - 1).isSpace()
                && width(withoutTrailingBlanks(paragraph.mid(start, at - start))) <= limit)
                cut = at;
            break;
        }
        if (cut < 0)
            cut = end;
        const QString line = withoutTrailingBlanks(paragraph.mid(start, cut - start));
        if (!line.isEmpty())
            lines << line;
        start = cut;
        while (start < paragraph.size() && paragraph.at(start).isSpace())
            ++start;
    }
}

} // namespace

QStringList ChatLineBreaker::breakLines(const QString& text, int limit, const WidthFunction& width)
{
    QStringList lines;
    int start = 0;
    while (true) {
        int end = start;
        while (end < text.size() && !isLineEnd(text.at(end)))
            ++end;
        breakParagraph(text.mid(start, end - start), limit, width, lines);
        if (end >= text.size())
            break;
        // CR LF is one line end.
        start = end + (text.at(end) == QLatin1Char('\r') && end + 1 < text.size()
                               && text.at(end + 1) == QLatin1Char('\n')
                           ? 2
                           : 1);
    }
    return lines;
}

QStringList ChatLineBreaker::breakLines(const QString& text, int limit, const QFont& font)
{
    return breakLines(text, limit, [&font](const QString& piece) { return laidOutWidth(piece, font); });
}

int ChatLineBreaker::laidOutWidth(const QString& line, const QFont& font)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    if (laidOut.isValid())
        laidOut.setLineWidth(std::numeric_limits<int>::max());
    layout.endLayout();
    return laidOut.isValid() ? qCeil(laidOut.naturalTextWidth()) : 0;
}
