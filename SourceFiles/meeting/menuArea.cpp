#include "menuArea.h"

#include "collab/moderatorCtlWidget.h"

menuArea::menuArea(QWidget* parent)
    : QWidget(parent)
{
}

moderatorCtlWidget* menuArea::getModeratorCtlWidget()
{
    if (!m_moderatorCtl) {
        m_moderatorCtl = new moderatorCtlWidget(this);
        m_moderatorCtl->hide();
    }
    return m_moderatorCtl;
}
