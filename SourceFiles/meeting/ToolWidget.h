#pragma once

#include <QWidget>

// The tool bar of the "01" edition.
class ToolWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolWidget(QWidget* parent);
};
