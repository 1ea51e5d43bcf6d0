#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

// One line of the picture list: a theme picture and how to produce it.
struct PictureSpec
{
    QString name;
    QSize size;
    // A path inside the icon theme, or "draw:<kind>" for pictures drawn here.
    QString source;
    QColor foreground;  // recolours a single-colour (symbolic) icon
    QColor background;  // backdrop behind the icon
    QString shape;      // backdrop shape: circle, ring or rounded
    int padding = 0;    // inset of the icon inside its backdrop
    // Share of the icon's enclosed hollows filled from the bottom up, as
    // levelFilled/levelSteps: a level meter drawn into an outline icon.
    int levelFilled = 0;
    int levelSteps = 0;
    int line = 0;       // line number in the list, for messages
};

class PictureList
{
public:
    // Reads "name WxH source key=value..." lines; '#' starts a comment line.
    bool read(const QString& path);
    const QList<PictureSpec>& pictures() const { return m_pictures; }
    QString error() const { return m_error; }

private:
    bool parseLine(const QString& text, int line);
    bool fail(int line, const QString& message);

    QList<PictureSpec> m_pictures;
    QString m_error;
};
