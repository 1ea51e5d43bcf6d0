#pragma once

#include <QWidget>

// The audio/video control bar of the "01" edition.
class AVControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AVControlWidget(QWidget* parent);
};
