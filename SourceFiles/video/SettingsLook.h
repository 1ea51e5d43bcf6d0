#pragma once

#include <QRect>
#include <QString>

#include <initializer_list>

#include "tlui/tlbuttonstyle.h"
#include "tlui/tllabelstyle.h"

class QWidget;
class TLButton;

// The look the settings pages and the caption editors share: theme styles
// with their font sizes scaled to the screen, and the style sheets of their
// Qt lists, sliders and check boxes.
class SettingsLook
{
public:
    // A pixel size multiplied by the scale factor, truncated.
    static int scaled(double pixels);
    static QRect scaledRect(int x, int y, int width, int height);

    // One control of a row: its width and height, the gap before it and its
    // offset below the row's top, in unscaled pixels.
    struct RowItem
    {
        QWidget* widget;
        int width;
        int height;
        int gap = 10;
        int dy = 0;
    };
    // Places the controls left to right from x, each at the previous one's
    // right edge plus its gap; a label, a list or a button is never narrower
    // than what it shows.
    static void placeRow(int x, int y, std::initializer_list<RowItem> items);
    // The same, starting gap pixels right of another control.
    static void placeRowAfter(const QWidget* before, int gap, int y, std::initializer_list<RowItem> items);

    // At least minimum (unscaled) pixels, wider where the text and picture
    // need it.
    static int buttonWidth(TLButton* button, int minimum);

    static TLButtonStyle button(const QString& key);
    static TLLabelStyle label(const QString& key);
    // A picture-only button that takes no focus, its six states drawn from
    // one theme picture.
    static TLButton* iconButton(QWidget* parent, const QString& picture, const QString& toolTip);
    // A button with its six state pictures scaled too.
    static void scalePictures(TLButton* button);

    // The style sheet of the drop-down lists of the settings pages, with
    // fontPixels as their font size; minWidth is the list's CSS minimum width.
    static QString comboBoxSheet(int fontPixels, const QString& minWidth = QStringLiteral("2.7em"));
    // Radio buttons with a scaled indicator.
    static QString radioButtonSheet();

    // A theme picture as a file that style sheets can name in url(); the
    // theme lives in a database, so the picture is written once per run into
    // the user's cache folder. Empty when the picture cannot be written.
    static QString pictureFile(const QString& key);
};
