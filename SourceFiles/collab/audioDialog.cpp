#include "audioDialog.h"

#include "AppAccessors.h"
#include "ScaleFactor.h"
#include "collab/audioplayer.h"
#include "meeting/IxoMeeting.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex creation;
audioDialog* dialog = nullptr;

} // namespace

audioDialog* audioDialog::instance()
{
    QMutexLocker locker(&creation);
    if (!dialog)
        dialog = new audioDialog(getMainWindow());
    return dialog;
}

// The main window is handed over but not made the parent: the dialog stays
// a window of its own, above everything.
audioDialog::audioDialog(QWidget*)
    : GeneralDialog(QString(), TLWidgetStyle(Qt::transparent), true, nullptr),
      m_player(new audioplayer(this))
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(scaledPixels(360), scaledPixels(160));
    m_player->show();
    connect(this, qOverload<bool>(&GeneralDialog::close), this, &audioDialog::closeClicked);
    connect(m_player, &audioplayer::titleChanged, this, &GeneralDialog::setTitle);
}

void audioDialog::play(const QPair<QString, QString>& document)
{
    m_player->play(document);
}

void audioDialog::closeClicked(bool)
{
    m_player->stop();
    hide();
}
