/*
 * Takes the data area's current widget into a video tile: the constructor moves it into the tile's
 * layout and adds a transparent overlay, which is sized by hand and restacked on request. The
 * context menu is rebuilt for each call.
 */
#include "WhiteBordShellWidget.h"

#include <QHBoxLayout>
#include <QMenu>

#include "AppAccessors.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dataareawidget.h"
#include "video/videoareawidget.h"

WhiteBordShellWidget::WhiteBordShellWidget(videoareawidget* area)
    : uservideowidget(area)
    , m_overlay(nullptr)
{
    setBordVideo(true);
    IxoMeeting* main = getMainWindow();
    // Without a main window or data area the tile is built with no board in it.
    dataareawidget* data = main ? main->getDataAreaWidget() : nullptr;
    if (data) {
        m_dataWidget = data->getCurrentWidget();
        if (WhiteBroad* board = data->getWhiteBroad())
            board->SetBkgColor(0, 0, 0);
    }
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Adding the widget to this layout also makes the tile its parent, so it leaves the data area.
    if (m_dataWidget)
        box->addWidget(m_dataWidget);
    m_overlay = new QWidget(this);
    m_overlay->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);"));
    m_overlay->setGeometry(0, 0, width(), height());
    // A newly created child lies on top, so without this the overlay would start out covering the
    // board.
    m_overlay->lower();
}

void WhiteBordShellWidget::setOverlayRaised(bool raised)
{
    if (raised)
        m_overlay->raise();
    else
        m_overlay->lower();
}

void WhiteBordShellWidget::resizeEvent(QResizeEvent* event)
{
    // The overlay is not in the layout, so it has to follow the tile's size here.
    m_overlay->setGeometry(0, 0, width(), height());
    uservideowidget::resizeEvent(event);
}

QMenu* WhiteBordShellWidget::buildContextMenu()
{
    if (!videoareawidget::hasRearrangeRight())
        return nullptr;
    deleteContextMenu();
    QMenu* menu = newContextMenu();
    menu->addAction(LngTexts::lng_videowidget_reduction, this, &uservideowidget::reductionBordVideo);
    return menu;
}
