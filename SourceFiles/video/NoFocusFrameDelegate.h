#pragma once

#include <QStyledItemDelegate>

// Draws list items without the focus frame, for the drop-down lists of the
// settings pages.
class NoFocusFrameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The multi-camera and live pages' name for the same delegate.
using NoFocusFrameDelegateNew = NoFocusFrameDelegate;
