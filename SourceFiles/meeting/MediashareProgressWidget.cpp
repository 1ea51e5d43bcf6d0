/*
 * A timer polls the session for length and played fraction and writes both to a slider and a time
 * label. The slider counts in thousandths of the medium. While the user holds the handle,
 * m_dragging keeps the poll from moving it; on release the handle position goes to the session as
 * a fraction. Only the owner of the media share can seek.
 */
#include "MediashareProgressWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "meeting/DataAreaRules.h"
#include "meeting/IxoMeeting.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimerEvent>

namespace {

bool ownsMediaShare()
{
    IxoMeeting* window = getMainWindow();
    return window && window->isOwnMediaShare();
}

// The handle is drawn as a white disc: the button picture the bar was
// designed with is not part of this program's theme.
const char kSliderStyle[] =
    "QSlider::groove:horizontal{border:0px;height:5px;}"
    "                                 QSlider::sub-page:horizontal{background:rgb(43,178,242);}"
    "                                  QSlider::add-page:horizontal{background:rgb(220,222,226);}"
    "                                  QSlider::handle:horizontal{width:15px;height:30;border-radius:7px;"
    "margin:-5px 0px -5px 0px;background:rgb(255,255,255);}";

} // namespace

MediashareProgressWidget::MediashareProgressWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(47, 54, 67)))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_timeLabel(new QLabel(QStringLiteral("00:00:00/00:00:00"), this))
{
    m_slider->setRange(0, 1000);
    m_slider->setStyleSheet(QString::fromLatin1(kSliderStyle));
    // Decided once, at construction; seek() asks again, since ownership can differ by then.
    m_slider->setEnabled(ownsMediaShare());
    m_timeLabel->setStyleSheet(QStringLiteral("QLabel { color : white; }"));
    connect(m_slider, &QSlider::sliderPressed, this, &MediashareProgressWidget::onSliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &MediashareProgressWidget::onSliderReleased);
    m_timerId = startTimer(500);
}

void MediashareProgressWidget::poll()
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    int duration = 0;
    double fraction = 0;
    session->GetMediaPosition(&duration, &fraction);
    // With duration 200 and fraction 0.25 the slider goes to 250 and the elapsed part is 50. The
    // blocker stops valueChanged, so a listener cannot mistake a poll for a move by the user.
    if (!m_dragging) {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(fraction * 1000));
    }
    m_timeLabel->setText(DataAreaRules::clockText(int(duration * fraction)) + QLatin1Char('/')
                         + DataAreaRules::clockText(duration));
    // The label's width follows its text, so both children are placed again after each change.
    resizeEvent(nullptr);
}

void MediashareProgressWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        poll();
    else
        TLWidget::timerEvent(event);
}

void MediashareProgressWidget::onSliderPressed()
{
    m_dragging = true;
}

void MediashareProgressWidget::onSliderReleased()
{
    // The flag is cleared only after seek() has read the handle, so no poll can replace the user's
    // value first.
    seek();
    m_dragging = false;
}

void MediashareProgressWidget::setpos()
{
    seek();
}

void MediashareProgressWidget::seek()
{
    if (!ownsMediaShare())
        return;
    // Dividing by 1000.0 keeps the fraction: 250 gives 0.25, where integer division would give 0.
    if (CMeetingSession* session = getMeetingSession())
        session->SeekMedia(m_slider->value() / 1000.0);
}

void MediashareProgressWidget::resizeEvent(QResizeEvent*)
{
    // A QRect made from two points includes both corners, hence the minus 1. With width 500 and a
    // label of 120, the slider covers x 0 to 369 and the label 380 to 499, which leaves a gap of
    // 10.
    const int W = width() - 1;
    const int H = height() - 1;
    const int labelWidth = QFontMetrics(QFont()).horizontalAdvance(m_timeLabel->text());
    m_slider->setGeometry(QRect(QPoint(0, 5), QPoint(W - 10 - labelWidth, H)));
    m_timeLabel->setGeometry(QRect(QPoint(W - labelWidth + 1, 5), QPoint(W, H)));
}
