#include "menuArea.h"

menuArea::menuArea(QWidget* parent)
    : QWidget(parent)
{
}

