/*
 * Three clickable items stacked in a fixed-size pop-up each send their click to a slot that hands
 * a layout number to choose(), where the three paths meet. That method passes the number to the
 * main window and closes the pop-up. Item positions depend on the arrow side, so they are computed
 * at each show as well as on resize.
 */
#include "LayoutWidget.h"

#include "AppAccessors.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"

LayoutWidget::LayoutWidget(QWidget* parent)
    : AnomalyWidget(parent), m_integrated(this), m_video(this), m_data(this)
{
    setArrow(1, 20, 5);
    setFixedSize(scaledPixels(222), scaledPixels(140));
    m_integrated.setItem(QStringLiteral("#layout_comprehensive_0"), QStringLiteral("#layout_comprehensive_1"),
                         LngTexts::lng_bottomarea_Integratedlayout);
    m_video.setItem(QStringLiteral("#layout_video_0"), QStringLiteral("#layout_video_1"),
                    LngTexts::lng_bottomarea_videolayout);
    m_data.setItem(QStringLiteral("#layout_data_0"), QStringLiteral("#layout_data_1"),
                   LngTexts::lng_bottomarea_datalayout);
    connect(&m_integrated, &WidgetItem::signal_click, this, &LayoutWidget::onClickIntegratedBtn);
    connect(&m_video, &WidgetItem::signal_click, this, &LayoutWidget::onClickVideoBtn);
    connect(&m_data, &WidgetItem::signal_click, this, &LayoutWidget::onClickDataBtn);
}

void LayoutWidget::onClickIntegratedBtn(bool)
{
    choose(1);
}

void LayoutWidget::onClickVideoBtn(bool)
{
    choose(2);
}

void LayoutWidget::onClickDataBtn(bool)
{
    choose(3);
}

void LayoutWidget::choose(int layout)
{
    // Without a main window the choice is dropped and the pop-up still closes.
    if (IxoMeeting* window = getMainWindow()) {
        window->slotOnLayoutChange(layout);
        emit window->sig_OnGuiUpdate();
    }
    close();
}

// showEvent() passes a null event, so code here must not read it.
void LayoutWidget::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    const int itemHeight = scaledPixels(38);
    // Where scaling leaves 38 as it is, arrow side 0 puts the items at y 13, 53 and 93; the other
    // sides start 8 pixels higher.
    int y = arrowSide() == 0 ? 13 : 5;
    for (WidgetItem* item : {&m_integrated, &m_video, &m_data}) {
        item->setGeometry(1, y, width() - 2, itemHeight);
        y += itemHeight + 2;
    }
}

void LayoutWidget::showEvent(QShowEvent* event)
{
    // The opener moves the arrow under its button just before showing.
    resizeEvent(nullptr);
    AnomalyWidget::showEvent(event);
}
