#include "LiveUpdate.h"

#include "AppAccessors.h"
#include "Application.h"

#include <QTimer>

LiveUpdate::LiveUpdate(const QString& launchParam, QWidget* parent)
    : QDialog(parent)
    , m_launchParam(launchParam)
{
    setFixedSize(460, 120);
}

void LiveUpdate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Until the client can ask the server for a newer version there is never
    // an update to install, so the meeting goes on at once.
    QTimer::singleShot(0, this, &LiveUpdate::continueWithoutUpdate);
}

void LiveUpdate::continueWithoutUpdate()
{
    hide();
    if (Application* app = getApplication())
        app->showMeeting();
}
