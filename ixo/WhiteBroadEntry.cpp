/*
 * Sets up the board's paths and language, then makes boards as children of the Qt widget found
 * behind a window id.
 */
#include "IWhiteBroad.h"
#include "QDrawFrame.h"
#include "WbTexts.h"

#include <QString>
#include <QWidget>

void InitWhiteBroad(const char* basePath, bool useDocuments)
{
    QDrawFrame::initPath(QString::fromUtf8(basePath), useDocuments);
    initWbLanguage();
}

WhiteBroad* CreateWhiteBroad(WId parentWindow, int, const char* userName)
{
    QWidget* parent = QWidget::find(parentWindow);
    if (!parent)
        return nullptr;
    auto* frame = new QDrawFrame(parent);
    frame->SetUserName(QString::fromUtf8(userName).remove(QLatin1Char('-')));
    // Asking for the id makes Qt create the native window now instead of when the frame is first
    // shown.
    frame->winId();
    return frame;
}
