#pragma once

#include "gui/AnomalyWidget.h"
#include "meeting/WidgetItem.h"

// The function panel's menu of the share functions that have no button of
// their own: document (bit 1), screen (2), web page (4) and media (8).
class FunctionMenu : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit FunctionMenu(QWidget* parent);

    // Shows the rows of the bits set, with their current texts, and sizes
    // the menu to them.
    void setBits(int bits);

    WidgetItem* row(int bit);

signals:
    void signal_click(int bits);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WidgetItem m_document;
    WidgetItem m_screen;
    WidgetItem m_web;
    WidgetItem m_media;
};
