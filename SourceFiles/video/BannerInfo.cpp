/*
 * Converts a caption between its Qt form and the nested variant with a "banner" and a "scroll"
 * object. Both objects share one set of font, colour and text keys, written by writePart and read
 * back by fontOf and fromVariant, so a key must change on both sides together. Reading goes
 * through member, which replaces anything absent with an empty variant, so a partial body still
 * yields a complete record.
 */
#include "BannerInfo.h"

#include "Utilities.h"

namespace {

// The family the original captions were designed with; where the system
// lacks it the font substitutes of the platform layer pick a CJK font.
const char kDefaultFamily[] = "微软雅黑";

// Gives an empty variant when the object is not an object or lacks the key. Lookups can therefore
// be chained: if "banner" is missing, reading its members simply finds nothing.
TLVariant member(const TLVariant& object, const char* key)
{
    TLVariant copy(object); // the variant's accessors are not const
    if (copy != TLVariantType_Object || !copy.HasKey(key))
        return TLVariant();
    return copy[key];
}

bool boolMember(const TLVariant& object, const char* key)
{
    TLVariant value = member(object, key);
    return static_cast<bool>(value);
}

int intMember(const TLVariant& object, const char* key)
{
    return Utilities::VariantToInt(member(object, key));
}

QString textMember(const TLVariant& object, const char* key)
{
    return Utilities::VariantToQString(member(object, key));
}

// A missing "fontSize" arrives as 0, which makeFont skips, leaving Qt's default size.
QFont fontOf(const TLVariant& part)
{
    return BannerInfo::makeFont(textMember(part, "name"), intMember(part, "fontSize"), boolMember(part, "fontBold"),
                                boolMember(part, "fontItalic"), boolMember(part, "fontStrikeThrough"),
                                boolMember(part, "fontUnderLine"));
}

void writePart(TLVariant& part, const QFont& font, const QColor& color, const QString& text, const QColor& bkColor,
               bool transparent)
{
    part["fontItalic"] = BannerInfo::isItalic(font);
    part["fontBold"] = BannerInfo::isBold(font);
    part["fontStrikeThrough"] = font.strikeOut();
    part["fontUnderLine"] = font.underline();
    // Qt reports -1 for a font sized in pixels; makeFont ignores such a value when it is read
    // back.
    part["fontSize"] = font.pointSize();
    part["fontColor"] = BannerInfo::colorToInt(color);
    part["name"] = Utilities::QStringToTLString(font.family());
    part["text"] = Utilities::QStringToTLString(text);
    part["bkColor"] = BannerInfo::colorToInt(bkColor);
    // Kept as its own flag because the packed background colour has no alpha.
    part["transparent"] = transparent;
}

} // namespace

void BannerInfo::setDefaults()
{
    // Both colours and fonts, the flags and the alignment are overwritten, and the texts are
    // emptied, so nothing of an earlier caption survives.
    bannerColor = QColor(188, 171, 42);
    bannerBkColor = QColor(250, 10, 10);
    bannerTransparent = true;
    bannerFont = makeFont(QString::fromUtf8(kDefaultFamily), 36, false, false, false, false);
    align = 0;
    scrollColor = QColor(9, 8, 68);
    scrollBkColor = QColor(180, 180, 209);
    scrollTransparent = false;
    scrollFont = makeFont(QString::fromUtf8(kDefaultFamily), 28, false, false, false, false);
    bannerText.clear();
    scrollText.clear();
}

TLVariant BannerInfo::toVariant() const
{
    TLVariant result(TLVariantType_Object);
    TLVariant banner(TLVariantType_Object);
    banner["align"] = align;
    writePart(banner, bannerFont, bannerColor, bannerText, bannerBkColor, bannerTransparent);
    TLVariant scroll(TLVariantType_Object);
    writePart(scroll, scrollFont, scrollColor, scrollText, scrollBkColor, scrollTransparent);
    // A fixed value with no field behind it; fromVariant does not read it.
    scroll["rollSpeed"] = 1;
    // Both parts are complete before they go into the result, so it does not matter whether
    // assignment copies them.
    result["banner"] = banner;
    result["scroll"] = scroll;
    return result;
}

BannerInfo BannerInfo::fromVariant(const TLVariant& body)
{
    BannerInfo info;
    const TLVariant banner = member(body, "banner");
    info.align = intMember(banner, "align");
    info.bannerFont = fontOf(banner);
    // A missing colour reads as 0 and becomes opaque black, not the invalid colour of a new
    // record.
    info.bannerColor = intToColor(intMember(banner, "fontColor"));
    info.bannerText = textMember(banner, "text");
    info.bannerBkColor = intToColor(intMember(banner, "bkColor"));
    info.bannerTransparent = boolMember(banner, "transparent");

    const TLVariant scroll = member(body, "scroll");
    info.scrollFont = fontOf(scroll);
    info.scrollColor = intToColor(intMember(scroll, "fontColor"));
    info.scrollText = textMember(scroll, "text");
    info.scrollBkColor = intToColor(intMember(scroll, "bkColor"));
    info.scrollTransparent = boolMember(scroll, "transparent");
    return info;
}

int BannerInfo::colorToInt(const QColor& color)
{
    // Alpha is dropped. QColor(188, 171, 42) gives 188 + 171 * 256 + 42 * 65536 = 2796476.
    return (color.red() & 0xFF) | (color.green() & 0xFF) << 8 | (color.blue() & 0xFF) << 16;
}

QColor BannerInfo::intToColor(int value)
{
    // Undoes colorToInt: 2796476 gives back 188, 171, 42. Bits above the lowest 24 are ignored and
    // the result is fully opaque.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, 255);
}

QFont BannerInfo::makeFont(const QString& family, int pointSize, bool bold, bool italic, bool strikeOut,
                           bool underline)
{
    QFont font;
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setFamily(family);
    font.setStrikeOut(strikeOut);
    font.setUnderline(underline);
    // Qt refuses sizes below 1 with a warning and keeps its default.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

// Compares all eleven fields; a new one must be added here or its changes go unnoticed. QColor
// comparison includes alpha, so a translucent colour differs from itself after a trip through
// toVariant and fromVariant.
bool BannerInfo::operator==(const BannerInfo& other) const
{
    return bannerColor == other.bannerColor && bannerBkColor == other.bannerBkColor
        && bannerTransparent == other.bannerTransparent && bannerFont == other.bannerFont && align == other.align
        && scrollColor == other.scrollColor && scrollBkColor == other.scrollBkColor
        && scrollTransparent == other.scrollTransparent && scrollFont == other.scrollFont
        && bannerText == other.bannerText && scrollText == other.scrollText;
}
