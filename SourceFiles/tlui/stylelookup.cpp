/*
 * Answers style queries from the shared theme tables, handing out a copy of the entry or a
 * default-built value. Plain queries go through lookup(), while buttonStyle() calls findEntry()
 * itself because it must know about a miss. The scaled variants change only their own copy, so the
 * tables keep the unscaled sizes and repeated calls do not multiply the scale twice.
 */
#include "stylelookup.h"

#include "themetables.h"

#include "ScaleFactor.h"

#include <QDebug>

#include <algorithm>

namespace {

template <typename T>
bool findEntry(const QMap<QString, T>& table, const QString& key, T* value)
{
    if (key.isEmpty())
        return false;
    // The first character is dropped whatever it is: "#title" looks up "title", and a lone "#"
    // looks up the empty name.
    const auto it = table.constFind(key.mid(1));
    if (it == table.constEnd())
        return false;
    *value = it.value();
    return true;
}

template <typename T>
T lookup(const QMap<QString, T>& table, const QString& key)
{
    // The braces zero plain types and default-build records. A miss leaves this value untouched,
    // which is why the result of findEntry() can be ignored.
    T value{};
    findEntry(table, key, &value);
    return value;
}

ThemeTables& tables()
{
    return ThemeTables::instance();
}

} // namespace

QColor themeColor(const QString& key)
{
    return lookup(tables().colors, key);
}

TLFontStyle fontStyle(const QString& key)
{
    return lookup(tables().fonts, key);
}

QFont themeFont(const QString& key)
{
    return fontStyle(key).appliedTo(QFont());
}

QPixmap themePixmap(const QString& key)
{
    return lookup(tables().images, key);
}

TLWidgetStyle widgetStyle(const QString& key)
{
    return lookup(tables().widgets, key);
}

TLButtonStyle buttonStyle(const QString& key)
{
    TLButtonStyle style;
    // An empty key counts as a plain request for the defaults and stays out of the log; only a
    // non-empty key without an entry is reported.
    if (!findEntry(tables().buttons, key, &style) && !key.isEmpty())
        qDebug() << "*********** read xml's file failed by key, buttonstyle is setted default style!  KEY:"
                 << key;
    return style;
}

TLTabStyle tabStyle(const QString& key)
{
    return lookup(tables().tabs, key);
}

TLScrollBarStyle scrollBarStyle(const QString& key)
{
    return lookup(tables().scrollBars, key);
}

TLScrollAreaStyle scrollAreaStyle(const QString& key)
{
    return lookup(tables().scrollAreas, key);
}

TLListWidgetStyle listWidgetStyle(const QString& key)
{
    return lookup(tables().listWidgets, key);
}

TLLabelStyle labelStyle(const QString& key)
{
    return lookup(tables().labels, key);
}

TLLineEditStyle lineEditStyle(const QString& key)
{
    return lookup(tables().lineEdits, key);
}

TLComboBoxStyle comboBoxStyle(const QString& key)
{
    return lookup(tables().comboBoxes, key);
}

TLButtonStyle scaledButtonStyle(const QString& key)
{
    TLButtonStyle style = buttonStyle(key);
    style.font.fontsize = scaledPixels(style.font.fontsize);
    return style;
}

TLLabelStyle scaledLabelStyle(const QString& key)
{
    TLLabelStyle style = labelStyle(key);
    style.font.fontsize = scaledPixels(style.font.fontsize);
    return style;
}

TLLineEditStyle scaledLineEditStyle(const QString& key)
{
    TLLineEditStyle style = lineEditStyle(key);
    // A line edit's text must stay visible however small the scale.
    style.font.fontsize = std::max(1, scaledPixels(style.font.fontsize));
    return style;
}

TLListWidgetStyle scaledListWidgetStyle(const QString& key)
{
    TLListWidgetStyle style = listWidgetStyle(key);
    // Row height and font go through the same scale; enlarging the text alone would crowd it in
    // rows of the old height.
    style.itemhight = scaledPixels(style.itemhight);
    style.font.fontsize = scaledPixels(style.font.fontsize);
    return style;
}
