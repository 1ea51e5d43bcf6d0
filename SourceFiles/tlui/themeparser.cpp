/*
 * Turns a theme document into filled style tables in one walk from top to bottom. parseTheme picks
 * a routine for each section and parseSection runs it on the matching children; fonts, colours and
 * pictures go straight into ThemeTables under their ids. A window element goes through parseWindow
 * to buildWindow, which starts from a default style and lets the apply routine for its type
 * overwrite parts of it, child by child. Names inside a style are looked up in the same shared
 * tables. themePath and themeFolder have to be set before the walk, since parseImage reads them.
 */
#include "themeparser.h"

#include "stylelookup.h"
#include "themepicture.h"
#include "themetables.h"

#include <QDomElement>
#include <QStringList>

namespace {

ThemeTables& tables()
{
    return ThemeTables::instance();
}

int intAttr(const QDomElement& e, const QString& name)
{
    // A missing attribute, or text that is no number, gives 0, so a property element that leaves
    // out borderwidth sets it to 0 instead of keeping the style's default.
    return e.attribute(name).toInt();
}

QColor colorAttr(const QDomElement& e, const QString& name)
{
    return themeColor(e.attribute(name));
}

TLFontStyle fontAttr(const QDomElement& e, const QString& name)
{
    return fontStyle(e.attribute(name));
}

QPixmap pixmapAttr(const QDomElement& e, const QString& name)
{
    return themePixmap(e.attribute(name));
}

TLStateColors stateColors(const QDomElement& e)
{
    return TLStateColors(colorAttr(e, "normal"), colorAttr(e, "over"), colorAttr(e, "checked"),
                         colorAttr(e, "checkedover"), colorAttr(e, "disable"));
}

// Both the functional form rgba(r,g,b,a) and the bare list r,g,b,a are
// accepted; the text is cut one character short either way, as older themes
// were written with that in mind.
QColor parseColor(const QString& value)
{
    // In rgba(10,20,30,255) the bracket is at 4 and the text is 18 long, so the 12 characters from
    // position 5 are kept: 10,20,30,255. Without a bracket indexOf gives -1, and the cut starts at
    // 0 and still drops the last character.
    const int open = value.indexOf('(');
    const QString inner = value.mid(open + 1, value.size() - open - 2);
    const QStringList parts = inner.split(',');
    if (parts.size() < 3)
        return QColor();
    // Alpha is optional and defaults to opaque. A part that is no number counts as 0, and QColor
    // comes out invalid when a part lies outside 0 to 255.
    const int alpha = parts.size() > 3 ? parts.at(3).toInt() : 255;
    return QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), alpha);
}

void parseFont(const QDomElement& e)
{
    // Only the exact lower-case word true sets a flag; a missing attribute, 1 or True leaves it
    // off.
    const auto flag = [&e](const char* name) { return e.attribute(name) == QLatin1String("true"); };
    tables().fonts[e.attribute("id")] =
        TLFontStyle(intAttr(e, "fontsize"), flag("bold"), flag("underline"), flag("italic"));
}

void parseColorElement(const QDomElement& e)
{
    tables().colors[e.attribute("id")] = parseColor(e.attribute("value"));
}

void parseImage(const QDomElement& e)
{
    ThemeTables& t = tables();
    const QString id = e.attribute("id");
    const QString file = e.attribute("value");
    // The path text alone decides where pictures come from: when it contains .db, the pictures
    // must already be in images before the document is parsed.
    if (t.themePath.contains(QLatin1String(".db"))) {
        // Database pictures arrive under their file names; the theme gives
        // each its id, and the file name is then no longer a key.
        const QPixmap picture = t.images.value(file);
        // Once its file name is gone, a database picture serves one id: a second image element
        // naming the same file finds no entry and stores a null picture.
        if (id != file)
            t.images.remove(file);
        t.images[id] = picture;
        return;
    }
    // Plain concatenation, so themeFolder must end with a slash. A picture that was left out is
    // still stored, as a null one.
    t.images[id] = themepicture::read(t.themeFolder + QStringLiteral("GeneralControl/") + file);
}

// Each child element sets one part of the style, and a part without a child keeps its default. The
// frame's bgcolor is not read here, since TLButton overwrites it with the state's face colour at
// every paint.
void applyButton(TLButtonStyle& s, const QDomElement& c)
{
    const QString tag = c.tagName();
    if (tag == QLatin1String("property")) {
        s.frame.borderwidth = intAttr(c, "borderwidth");
        s.frame.borderradius = intAttr(c, "borderradius");
        s.font = fontAttr(c, "font");
        s.frame.bordercolor = colorAttr(c, "bordercolor");
    } else if (tag == QLatin1String("images")) {
        s.images = TLStatePixmaps(pixmapAttr(c, "normal"), pixmapAttr(c, "over"), pixmapAttr(c, "checked"),
                                  pixmapAttr(c, "checkedover"), pixmapAttr(c, "disable"),
                                  pixmapAttr(c, "checkeddisable"));
    } else if (tag == QLatin1String("bgcolors")) {
        s.bgcolors = stateColors(c);
    } else if (tag == QLatin1String("textcolors")) {
        s.textcolors = stateColors(c);
    }
}

void applyFrame(TLWidgetStyle& frame, const QDomElement& c)
{
    frame.borderwidth = intAttr(c, "borderwidth");
    frame.borderradius = intAttr(c, "borderradius");
    frame.bgcolor = colorAttr(c, "bgcolor");
    frame.bordercolor = colorAttr(c, "bordercolor");
}

void applyWidget(TLWidgetStyle& s, const QDomElement& c)
{
    if (c.tagName() == QLatin1String("property"))
        applyFrame(s, c);
}

void applyTab(TLTabStyle& s, const QDomElement& c)
{
    const QString tag = c.tagName();
    if (tag == QLatin1String("property")) {
        applyFrame(s.frame, c);
        s.underlinewidth = intAttr(c, "underlinewidth");
        s.linecolor = colorAttr(c, "linecolor");
        s.checkedlinecolor = colorAttr(c, "checkedlinecolor");
    } else if (tag == QLatin1String("bgitemcolors")) {
        s.bgitemcolors = stateColors(c);
    } else if (tag == QLatin1String("textcolors")) {
        s.textcolors = stateColors(c);
    }
}

void applyScrollBar(TLScrollBarStyle& s, const QDomElement& c)
{
    const QString tag = c.tagName();
    if (tag == QLatin1String("property")) {
        s.barwidth = intAttr(c, "barwidth");
        s.barradius = intAttr(c, "barradius");
    } else if (tag == QLatin1String("bgcolors")) {
        s.bgcolor = colorAttr(c, "normal");
        s.hoverbgcolor = colorAttr(c, "over");
        s.handlecolor = colorAttr(c, "handlecolor");
        s.hoverhandlecolor = colorAttr(c, "hoverhandlecolor");
    }
}

void applyScrollArea(TLScrollAreaStyle& s, const QDomElement& c)
{
    if (c.tagName() != QLatin1String("property"))
        return;
    applyFrame(s.frame, c);
    s.barstyle = scrollBarStyle(c.attribute("barstyle"));
}

void applyListWidget(TLListWidgetStyle& s, const QDomElement& c)
{
    const QString tag = c.tagName();
    if (tag == QLatin1String("property")) {
        s.frame.borderwidth = intAttr(c, "borderwidth");
        s.frame.borderradius = intAttr(c, "borderradius");
        // The spelling itemhight is also the attribute name in the document; changing it here
        // alone would make the heights read as 0.
        s.itemhight = intAttr(c, "itemhight");
        s.separatorColor = colorAttr(c, "separatorColor");
        s.frame.bgcolor = colorAttr(c, "bgcolor");
        s.barstyle = scrollBarStyle(c.attribute("barstyle"));
    } else if (tag == QLatin1String("itembgcolors")) {
        s.itembgcolors = stateColors(c);
    } else if (tag == QLatin1String("itemtext")) {
        // The row font travels with the row text colours.
        s.itemtext = stateColors(c);
        s.font = fontAttr(c, "font");
    }
}

void applyLabel(TLLabelStyle& s, const QDomElement& c)
{
    const QString tag = c.tagName();
    if (tag == QLatin1String("property")) {
        s.frame.bgcolor = colorAttr(c, "bgcolor");
        s.font = fontAttr(c, "font");
    } else if (tag == QLatin1String("forecolors")) {
        s.forenormal = colorAttr(c, "normal");
        s.foreover = colorAttr(c, "over");
        s.foredisable = colorAttr(c, "disable");
    }
}

void applyLineEdit(TLLineEditStyle& s, const QDomElement& c)
{
    const QString tag = c.tagName();
    if (tag == QLatin1String("property")) {
        s.frame.borderwidth = intAttr(c, "borderwidth");
        s.frame.borderradius = intAttr(c, "borderradius");
        s.frame.bordercolor = colorAttr(c, "bordercolor");
        s.frame.bgcolor = colorAttr(c, "bgcolor");
        s.font = fontAttr(c, "font");
    } else if (tag == QLatin1String("forecolors")) {
        s.forenormal = colorAttr(c, "normal");
        s.foredisable = colorAttr(c, "disable");
    }
}

void applyComboBox(TLComboBoxStyle& s, const QDomElement& c)
{
    if (c.tagName() != QLatin1String("property"))
        return;
    // Both parts are looked up by name now, so the lineedit and listwidget windows have to precede
    // the combobox, and the scrollbar has to precede the listwidget that names it.
    s.lineedit = lineEditStyle(c.attribute("lineedit"));
    s.listwidget = listWidgetStyle(c.attribute("listwidget"));
}

template <typename T, typename Apply>
void buildWindow(QMap<QString, T>& table, const QDomElement& window, Apply apply)
{
    // A fresh style for each window keeps the values of one out of the next. It is stored whole
    // after the loop, so a later window of the same type and name replaces the earlier one
    // entirely, even in parts it does not mention.
    T style;
    for (QDomElement c = window.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        apply(style, c);
    table[window.attribute("name")] = style;
}

void parseWindow(const QDomElement& w)
{
    ThemeTables& t = tables();
    // Each type fills its own table, so a button and a label may share a name. A type not listed
    // is skipped without a message, and documents must spell scrolarea with one l.
    const QString type = w.attribute("type");
    if (type == QLatin1String("button"))
        buildWindow(t.buttons, w, applyButton);
    else if (type == QLatin1String("widget"))
        buildWindow(t.widgets, w, applyWidget);
    else if (type == QLatin1String("tab"))
        buildWindow(t.tabs, w, applyTab);
    else if (type == QLatin1String("scrollbar"))
        buildWindow(t.scrollBars, w, applyScrollBar);
    else if (type == QLatin1String("scrolarea"))
        buildWindow(t.scrollAreas, w, applyScrollArea);
    else if (type == QLatin1String("listwidget"))
        buildWindow(t.listWidgets, w, applyListWidget);
    else if (type == QLatin1String("label"))
        buildWindow(t.labels, w, applyLabel);
    else if (type == QLatin1String("lineedit"))
        buildWindow(t.lineEdits, w, applyLineEdit);
    else if (type == QLatin1String("combobox"))
        buildWindow(t.comboBoxes, w, applyComboBox);
}

void parseSection(const QDomElement& section, const QString& childTag, void (*parse)(const QDomElement&))
{
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == childTag)
            parse(e);
    }
}

} // namespace

void parseTheme(const QDomElement& root)
{
    // Sections run in document order and a kind may occur more than once. With tlwindow ahead of
    // tlcolor, the windows would look up their colours in a table that does not hold them yet.
    for (QDomElement s = root.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        const QString tag = s.tagName();
        if (tag == QLatin1String("tlfont"))
            parseSection(s, QStringLiteral("font"), parseFont);
        else if (tag == QLatin1String("tlcolor"))
            parseSection(s, QStringLiteral("color"), parseColorElement);
        else if (tag == QLatin1String("tlimage"))
            parseSection(s, QStringLiteral("image"), parseImage);
        else if (tag == QLatin1String("tlwindow"))
            parseSection(s, QStringLiteral("window"), parseWindow);
    }
}
