#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>

class SyntheticVideoView;

// The render windows the client handed the engine, by what is shown in them
// ("user:7:0", "share:7", "broadcast", "media"). GUI thread only.
class VideoRenderer : public QObject
{
    Q_OBJECT
public:
    // The size every synthetic stream reports.
    static QSize streamSize() { return QSize(640, 480); }

    // Paints into the widget of the native window; false when there is no
    // such widget (or no widgets at all in this process).
    bool show(const QString& key, int window, const QString& label, int seed);
    void close(const QString& key);
    void closeAll();
    bool isShowing(const QString& key) const;

private:
    QMap<QString, QPointer<SyntheticVideoView>> m_views;
};
