#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "TLVariant.h"

// The caption of one video: a static title ("banner") and a scrolling text
// ("scroll"), each with its font, text colour, background colour and a
// transparent-background switch. A new record has invalid colours, default
// fonts and empty texts; setDefaults() or fromVariant() fills it.
struct BannerInfo
{
    QColor bannerColor;
    QColor bannerBkColor;
    bool bannerTransparent = false;
    QFont bannerFont;
    int align = 0; // 0 left, 1 centre, 2 right; other values pass through
    QColor scrollColor;
    QColor scrollBkColor;
    bool scrollTransparent = false;
    QFont scrollFont;
    QString bannerText;
    QString scrollText;

    void setDefaults();

    // The JSON form that RoomMsg::AddBanner carries and settings.ini stores, without
    // the video "index" that callers add.
    TLVariant toVariant() const;
    // Reads the JSON form; missing or mistyped members read as 0, false or
    // empty text, whatever else the body holds is ignored.
    static BannerInfo fromVariant(const TLVariant& body);

    // Colours cross the engine boundary as red | green << 8 | blue << 16.
    static int colorToInt(const QColor& color);
    static QColor intToColor(int value);
    // A font as the JSON form describes it: weight 75 when bold, else 50.
    static QFont makeFont(const QString& family, int pointSize, bool bold, bool italic, bool strikeOut,
                          bool underline);
    static bool isItalic(const QFont& font) { return font.style() != QFont::StyleNormal; }
    static bool isBold(const QFont& font) { return font.weight() > QFont::Normal; }

    bool operator==(const BannerInfo& other) const;
    bool operator!=(const BannerInfo& other) const { return !(*this == other); }
};
