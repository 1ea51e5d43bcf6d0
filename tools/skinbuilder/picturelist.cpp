/*
 * Turns the text list into PictureSpec records in list order. read() passes each useful line to
 * parseLine(), which appends a record or stops through fail(), and then looks for repeated names.
 * The first error ends the work, and records parsed before it stay in the list, so use pictures()
 * only after read() has returned true.
 */
#include "picturelist.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

bool PictureList::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int line = 0;
    while (!in.atEnd()) {
        // Blank and comment lines count too, so messages give the line number an editor shows.
        ++line;
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        if (!parseLine(text, line))
            return false;
    }
    QSet<QString> seen;
    for (const PictureSpec& p : m_pictures) {
        if (seen.contains(p.name))
            return fail(p.line, QStringLiteral("picture %1 is listed twice").arg(p.name));
        seen.insert(p.name);
    }
    return true;
}

bool PictureList::parseLine(const QString& text, int line)
{
    const QStringList fields = text.split(QRegularExpression("\\s+"));
    if (fields.size() < 3)
        return fail(line, QStringLiteral("expected: name WxH source [options]"));
    PictureSpec p;
    p.line = line;
    p.name = fields.at(0);
    const QStringList wh = fields.at(1).split('x');
    // toInt() yields 0 for text that is no number, so "16x" and "axb" are refused here as well as
    // zero or negative sizes.
    if (wh.size() != 2 || wh.at(0).toInt() <= 0 || wh.at(1).toInt() <= 0)
        return fail(line, QStringLiteral("bad size %1").arg(fields.at(1)));
    p.size = QSize(wh.at(0).toInt(), wh.at(1).toInt());
    p.source = fields.at(2);
    for (int i = 3; i < fields.size(); ++i) {
        const QString key = fields.at(i).section('=', 0, 0);
        const QString value = fields.at(i).section('=', 1);
        if (key == QLatin1String("fg"))
            p.foreground = QColor(value);
        else if (key == QLatin1String("bg"))
            p.background = QColor(value);
        else if (key == QLatin1String("shape"))
            p.shape = value;
        else if (key == QLatin1String("pad"))
            p.padding = value.toInt();
        else if (key == QLatin1String("level")) {
            // "level=3/5" gives 3 filled of 5 steps. "level=3" has no second part, which reads as
            // 0 steps and is refused.
            p.levelFilled = value.section('/', 0, 0).toInt();
            p.levelSteps = value.section('/', 1).toInt();
            if (p.levelSteps <= 0 || p.levelFilled < 0 || p.levelFilled > p.levelSteps)
                return fail(line, QStringLiteral("bad level %1, expected n/m with 0 <= n <= m").arg(value));
        }
        else
            return fail(line, QStringLiteral("unknown option %1").arg(key));
        // The renderer reads an invalid colour as "not given", so a mistyped one must be stopped
        // here.
        if ((key == QLatin1String("fg") && !p.foreground.isValid())
            || (key == QLatin1String("bg") && !p.background.isValid()))
            return fail(line, QStringLiteral("bad colour %1").arg(value));
    }
    m_pictures.append(p);
    return true;
}

// Always returns false, so callers can record the message and leave in one statement.
bool PictureList::fail(int line, const QString& message)
{
    m_error = QStringLiteral("line %1: %2").arg(line).arg(message);
    return false;
}
