#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class QPainter;

// A moving test picture painted over a render window: a colour bar, the
// name of whose video it stands for, a clock and a sweeping marker. It is a
// child of the window, so it goes when the window goes; it lets mouse events
// through to the window below.
class SyntheticVideoView : public QWidget
{
    Q_OBJECT
public:
    SyntheticVideoView(QWidget* target, const QString& label, int seed);

    // One frame of the picture, also used for snapshots.
    static QImage frame(const QSize& size, const QString& label, int seed, qint64 elapsedMs);
    static void draw(QPainter& painter, const QSize& size, const QString& label, int seed, qint64 elapsedMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QString m_label;
    int m_seed;
    QElapsedTimer m_clock;
};
