#pragma once

#include <QColor>

// The border style of every video tile, kept process-wide: built from
// settings.ini group "VideoBorder" at start, read by each tile's border when
// it is created, changed and stored only by the multi-camera settings page.
struct VideoBorderInfo
{
    int width = 0;
    QColor color;

    // Without a colour of exactly three comma-separated parts the border is
    // width 0 and opaque black.
    void load();
    void save() const;
};

VideoBorderInfo& getVideoBorderInfo();
