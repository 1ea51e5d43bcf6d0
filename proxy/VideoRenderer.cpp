/*
 * Keeps one synthetic view per key, created as a child of the client's window and tracked by a
 * guarded pointer, since Qt deletes the view along with that window.
 */
#include "VideoRenderer.h"

#include <QApplication>
#include <QWidget>

#include "SyntheticVideoView.h"

bool VideoRenderer::show(const QString& key, int window, const QString& label, int seed)
{
    // Comes before the checks, so a show that fails still removes the view previously under this
    // key.
    close(key);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || window == 0)
        return false;
    // Going through unsigned int keeps a negative int from being sign-extended when WId has 64
    // bits.
    QWidget* target = QWidget::find(static_cast<WId>(static_cast<unsigned int>(window)));
    if (!target)
        return false;
    m_views.insert(key, new SyntheticVideoView(target, label, seed));
    return true;
}

void VideoRenderer::close(const QString& key)
{
    // The view may already be gone with its window; the guard then is null.
    QPointer<SyntheticVideoView> view = m_views.take(key);
    delete view.data();
}

void VideoRenderer::closeAll()
{
    // keys() returns a copy, so close can remove entries from the map during the loop.
    for (const QString& key : m_views.keys())
        close(key);
}

bool VideoRenderer::isShowing(const QString& key) const
{
    // False both for an unknown key and for a view that went with its window.
    return !m_views.value(key).isNull();
}
