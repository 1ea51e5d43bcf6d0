#include "SyntheticVideoView.h"

#include <QDateTime>
#include <QEvent>
#include <QPainter>

SyntheticVideoView::SyntheticVideoView(QWidget* target, const QString& label, int seed)
    : QWidget(target), m_label(label), m_seed(seed)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(target->rect());
    target->installEventFilter(this);
    m_clock.start();
    startTimer(100);
    show();
}

QImage SyntheticVideoView::frame(const QSize& size, const QString& label, int seed, qint64 elapsedMs)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    const int w = image.width();
    const int h = image.height();
    p.fillRect(image.rect(), QColor::fromHsv((seed * 47) % 360, 90, 70));
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    const int barHeight = qMax(4, h / 6);
    for (int i = 0; i < 7; ++i)
        p.fillRect(i * w / 7, h - barHeight, w / 7 + 1, barHeight, bars[i]);
    const int x = static_cast<int>((elapsedMs / 10) % qMax(1, w));
    p.fillRect(x, 0, qMax(2, w / 40), h - barHeight, QColor(255, 255, 255, 120));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(qMax(8, h / 10));
    p.setFont(font);
    QRect textArea(0, 0, w, h - barHeight);
    p.drawText(textArea, Qt::AlignCenter, label + QLatin1Char('\n')
                                              + QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    return image;
}

void SyntheticVideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, frame(size(), m_label, m_seed, m_clock.elapsed()));
}

bool SyntheticVideoView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SyntheticVideoView::timerEvent(QTimerEvent*)
{
    update();
}
