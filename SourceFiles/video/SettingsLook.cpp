/*
 * Turns unscaled layout numbers and theme keys into geometry, styles and style sheets for the
 * screen's scale. Both row functions work out a start in scaled pixels and leave the placing to
 * placeFrom, which asks buttonWidth for buttons. The list style sheet needs its arrow as a file,
 * which pictureFile writes and remembers.
 */
#include "SettingsLook.h"

#include "ScaleFactor.h"
#include "Utilities.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"

#include <QDir>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QStandardPaths>

int SettingsLook::scaled(double pixels)
{
    return scaledPixels(pixels);
}

QRect SettingsLook::scaledRect(int x, int y, int width, int height)
{
    // Each number is truncated on its own, so edges can differ by a pixel from a scaled sum: at
    // 1.25, x 3 and width 3 end at 3 + 3 = 6, while 6 scales to 7.
    return QRect(scaled(x), scaled(y), scaled(width), scaled(height));
}

namespace {

// left is already in scaled pixels, whereas y and the sizes in the items are not. left runs along
// the row, so a control that grows moves all later ones.
void placeFrom(int left, int y, std::initializer_list<SettingsLook::RowItem> items)
{
    bool first = true;
    for (const SettingsLook::RowItem& item : items) {
        // The gap of the first control is skipped, so the row starts exactly at left.
        if (!first)
            left += SettingsLook::scaled(item.gap);
        first = false;
        int width = SettingsLook::scaled(item.width);
        if (qobject_cast<QLabel*>(item.widget) || qobject_cast<QComboBox*>(item.widget))
            width = qMax(width, item.widget->sizeHint().width());
        else if (auto* button = qobject_cast<TLButton*>(item.widget))
            width = SettingsLook::buttonWidth(button, item.width);
        // The offset is added before scaling, so the top edge is rounded only once.
        item.widget->setGeometry(left, SettingsLook::scaled(y + item.dy), width, SettingsLook::scaled(item.height));
        left += width;
    }
}

} // namespace

void SettingsLook::placeRow(int x, int y, std::initializer_list<RowItem> items)
{
    placeFrom(scaled(x), y, items);
}

void SettingsLook::placeRowAfter(const QWidget* before, int gap, int y, std::initializer_list<RowItem> items)
{
    // QRect::right() is the last pixel inside, hence the 1: a control at 100 with width 50 has
    // right() 149, and the gap starts at 150. The other control must have been placed already.
    placeFrom(before->geometry().right() + 1 + scaled(gap), y, items);
}

int SettingsLook::buttonWidth(TLButton* button, int minimum)
{
    // A button without text keeps the scaled minimum, whatever the size of its picture.
    if (button->text().isEmpty())
        return scaled(minimum);
    // Measures with the font of the button's style, as the widget's own font may have another
    // size. A text of 60 and a picture of 20 need 60 + 20 + 16 = 96 pixels at scale 1, so a
    // minimum of 70 is exceeded.
    const QFont font = button->getButtonStyle().font.appliedTo(button->font());
    const int text = QFontMetrics(font).horizontalAdvance(button->text());
    const int picture = button->getButtonStyle().images.normal.width();
    return qMax(scaled(minimum), text + picture + scaled(16));
}

TLButtonStyle SettingsLook::button(const QString& key)
{
    return scaledButtonStyle(key);
}

TLLabelStyle SettingsLook::label(const QString& key)
{
    return scaledLabelStyle(key);
}

TLButton* SettingsLook::iconButton(QWidget* parent, const QString& picture, const QString& toolTip)
{
    const QPixmap p = themePixmap(picture);
    const TLStateColors none(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
    TLButtonStyle style(TLStatePixmaps(p, p, p, p, p, p), none, none);
    auto* button = new TLButton(parent, style);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    return button;
}

void SettingsLook::scalePictures(TLButton* button)
{
    Utilities::ScaleButton(button);
}

QString SettingsLook::comboBoxSheet(int fontPixels, const QString& minWidth)
{
    const QString arrow = pictureFile(QStringLiteral("#combox-dropdown"));
    // Each arg call fills the lowest numbered placeholder left, so the font size has to come
    // before the minimum width.
    QString sheet = QStringLiteral("QComboBox {font-size:%1px; border: 1px solid rgb(221,230,238);"
                                   "background-color:rgb(255,255,255);color:rgb(51,51,51);"
                                   "border-radius:3px;padding-left:10px;min-width:%2;}"
                                   "QComboBox QAbstractItemView::item{min-height:30px;}"
                                   "QComboBox::drop-down{padding-right:10px;border:none;"
                                   "subcontrol-origin:padding;subcontrol-position:center right;"
                                   "width:22px;background:white;}")
                        .arg(fontPixels)
                        .arg(minWidth);
    // Without a file the rule is left out, so the sheet never names an empty url.
    if (!arrow.isEmpty())
        sheet += QStringLiteral("QComboBox::down-arrow{image:url(%1);}").arg(arrow);
    sheet += QStringLiteral("QComboBox QAbstractItemView{border:1px solid rgb(221,230,238);outline:0px;}"
                            "QComboBox QAbstractItemView::item{padding-left:10px;"
                            "background-color:rgb(245,249,251);color:rgb(51,51,51);}"
                            "QComboBox QAbstractItemView::item:hover{background-color:rgb(234,241,246);}"
                            "QComboBox QAbstractItemView::item:selected{background-color:rgb(234,241,246);"
                            "color:rgb(51,51,51);}");
    return sheet;
}

QString SettingsLook::radioButtonSheet()
{
    // Not truncated as scaled() would do: a factor of 1.5 gives 22.5. The one argument fills both
    // places of %1, which keeps the indicator square.
    const QString n = QString::number(15 * scaleFactor, 'g', 6);
    return QStringLiteral("QRadioButton{color:#333333;}QRadioButton::disabled{color:gray;}"
                          "QRadioButton::indicator{width:%1px;height:%1px;}")
        .arg(n);
}

QString SettingsLook::pictureFile(const QString& key)
{
    // Kept for the whole run and without a lock; QPixmap belongs to the GUI thread anyway, so call
    // this only from there.
    static QHash<QString, QString> written;
    const auto found = written.constFind(key);
    if (found != written.constEnd())
        return found.value();
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Talvo/theme");
    QString path;
    const QPixmap picture = themePixmap(key);
    if (!picture.isNull() && QDir().mkpath(folder)) {
        // The # is dropped for the file name, so #combox-dropdown becomes combox-dropdown.png.
        // Keys that differ only in that sign would share a file.
        path = folder + QLatin1Char('/') + QString(key).remove(QLatin1Char('#')) + QStringLiteral(".png");
        if (!picture.save(path, "PNG"))
            path.clear();
    }
    // Failures are remembered as an empty path too, so a picture that could not be written is not
    // tried again until the next start.
    written.insert(key, path);
    return path;
}
