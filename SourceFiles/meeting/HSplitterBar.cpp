/*
 * Passes the parent to QWidget and adds nothing else.
 */
#include "HSplitterBar.h"

HSplitterBar::HSplitterBar(QWidget* parent)
    : QWidget(parent)
{
}

