/*
 * Paints a captioned dark panel and covers it with a native surface whose window id and size go to
 * the meeting session. The size is reported on each resize, and relayout() repeats the report on
 * demand. Pointer moves reach pointerAt() either from the view itself or through the event filter
 * on the surface, and decide whether the source size button shows.
 */
#include "hintsharewidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "ScaleFactor.h"
#include "gui/D3DWidget.h"
#include "gui/LngTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

hintsharewidget::hintsharewidget(QWidget* parent)
    : QWidget(parent)
    , m_surface(new D3DWidget(this, true))
    , m_sourceSizeButton(new QPushButton(LngTexts::lng_videowidget_src_size, this))
{
    m_sourceSizeButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;color:rgb(255, 255, 255);        background-color:rgb(0, 0, 0);}"));
    m_sourceSizeButton->hide();
    connect(m_sourceSizeButton, &QPushButton::clicked, this, &hintsharewidget::onSourceSizeClicked);
    // The surface covers the view, so the pointer moves over it.
    m_surface->installEventFilter(this);
}

void hintsharewidget::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

int hintsharewidget::surfaceWindow() const
{
    return int(m_surface->winId());
}

// Without tracking, Qt delivers moves only while a mouse button is held, so the source size button
// would not appear on a plain hover.
void hintsharewidget::setTracking(bool on)
{
    setMouseTracking(on);
    m_surface->setMouseTracking(on);
}

void hintsharewidget::relayout()
{
    // The null event is fine only as long as resizeEvent() leaves its parameter untouched.
    resizeEvent(nullptr);
}

void hintsharewidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(48, 48, 48));
    QFont font = painter.font();
    font.setPixelSize(25);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, height() / 2 - 20, width(), 40), Qt::AlignCenter, m_caption);
}

void hintsharewidget::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    CMeetingSession* session = getMeetingSession();
    // A share user of 0 means there is no sharer, and then the session is told nothing.
    if (m_shareUser != 0 && session)
        session->SetShareHintWindow(surfaceWindow(), w, h, 0, 5000);
    m_surface->setGeometry(0, 0, w, h);
    // QRect's corner points are inclusive, hence the -1: at scale 1 and a width of 800 the area
    // spans x 740 to 799 and y 0 to 19, which is 60 by 20.
    m_buttonArea = QRect(QPoint(w - scaledPixels(60), 0), QPoint(w - 1, scaledPixels(20) - 1));
    m_sourceSizeButton->setGeometry(m_buttonArea);
    m_sourceSizeButton->raise();
}

void hintsharewidget::mouseMoveEvent(QMouseEvent* event)
{
    pointerAt(event->pos());
    QWidget::mouseMoveEvent(event);
}

bool hintsharewidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::MouseMove)
        pointerAt(m_surface->mapToParent(static_cast<QMouseEvent*>(event)->pos()));
    // The move is only observed, not consumed, so the surface still receives it.
    return QWidget::eventFilter(watched, event);
}

void hintsharewidget::pointerAt(const QPoint& pos)
{
    m_sourceSizeButton->setVisible(m_buttonArea.contains(pos));
}

void hintsharewidget::onSourceSizeClicked()
{
    // The flag starts off, so the first click asks for 1920 and the next for 1280; flag and tick
    // change even when there is no session.
    m_sourceSizeOn = !m_sourceSizeOn;
    if (CMeetingSession* session = getMeetingSession())
        session->SetShareWidth(m_sourceSizeOn ? 1920 : 1280);
    m_sourceSizeButton->setText((m_sourceSizeOn ? QStringLiteral("√") : QString()) + LngTexts::lng_videowidget_src_size);
}
