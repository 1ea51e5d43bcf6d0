#pragma once

#include "gui/AnomalyWidget.h"
#include "meeting/WidgetItem.h"

// The layout chooser: an arrow pop-up with the integrated, video-only and
// data-only layouts of the main window. A choice applies the layout at once
// and closes the chooser.
class LayoutWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit LayoutWidget(QWidget* parent);

    WidgetItem* integratedItem() { return &m_integrated; }
    WidgetItem* videoItem() { return &m_video; }
    WidgetItem* dataItem() { return &m_data; }

public slots:
    void onClickIntegratedBtn(bool);
    void onClickVideoBtn(bool);
    void onClickDataBtn(bool);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose(int layout);

    WidgetItem m_integrated;
    WidgetItem m_video;
    WidgetItem m_data;
};
