#include "SyntheticVideoView.h"

#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QTime>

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

namespace {

// The local time of day, with the offset from UTC taken once: asking for the
// local time reads the time zone again on every call, ten times a second per
// picture here.
QString clockText()
{
    static const qint64 offsetMs = QDateTime::currentDateTime().offsetFromUtc() * qint64(1000);
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    const qint64 local = ((QDateTime::currentMSecsSinceEpoch() + offsetMs) % kDayMs + kDayMs) % kDayMs;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(local)).toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

void SyntheticVideoView::draw(QPainter& p, const QSize& size, const QString& label, int seed, qint64 elapsedMs)
{
    const int w = size.width();
    const int h = size.height();
    p.fillRect(QRect(QPoint(0, 0), size), QColor::fromHsv((seed * 47) % 360, 90, 70));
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
    p.drawText(textArea, Qt::AlignCenter, label + QLatin1Char('\n') + clockText());
}

QImage SyntheticVideoView::frame(const QSize& size, const QString& label, int seed, qint64 elapsedMs)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    draw(p, image.size(), label, seed, elapsedMs);
    return image;
}

void SyntheticVideoView::paintEvent(QPaintEvent*)
{
    // Straight onto the window: a frame image of its own would be one more
    // full copy per frame.
    QPainter p(this);
    draw(p, size().expandedTo(QSize(1, 1)), m_label, m_seed, m_clock.elapsed());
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
