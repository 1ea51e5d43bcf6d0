#pragma once

#include <QWidget>

// The bar between the data column and the right column of the "01" edition.
class HSplitterBar : public QWidget
{
    Q_OBJECT

public:
    explicit HSplitterBar(QWidget* parent);
};
