#include "BubbleWidget.h"

#include "MainWindowPanes.h"
#include "ScaleFactor.h"
#include "platform/WindowTranslucency.h"
#include "tlui/stylelookup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

BubbleWidget* s_instance = nullptr;

int trunc(double value)
{
    return static_cast<int>(value);
}

} // namespace

BubbleWidget::BubbleWidget(QWidget* parent, const QString& text, int msecs)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent)),
      m_label(this, labelStyle("#bubblewidget.label")),
      // Parented to the bubble so that it goes with it.
      m_fade(new QPropertyAnimation(this, "windowOpacity", this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    // Without a compositor the transparent corners would come out black; the
    // window is then cut to the bubble's outline instead (see fitShape).
    setAttribute(Qt::WA_TranslucentBackground, translucentWindowsSupported());

    TLLabelStyle style = labelStyle("#bubblewidget.label");
    style.font.fontsize = trunc(style.font.fontsize * scaleFactor);
    m_label.setLabelStyle(style);
    m_label.setAlignment(Qt::AlignLeft);
    m_label.setWordWrap(true);
    m_label.adjustSize();

    // Nearly opaque for most of the time, then a quick fade; hidden at the end.
    m_fade->setDuration(msecs);
    m_fade->setStartValue(1.0);
    m_fade->setKeyValueAt(0.8, 0.9);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::hide);

    setText(text);
}

BubbleWidget::~BubbleWidget()
{
    if (s_instance == this)
        s_instance = nullptr;
}

BubbleWidget* BubbleWidget::instance()
{
    if (!s_instance)
        s_instance = new BubbleWidget(mainWindowPanes().window, QString(), 3000);
    return s_instance;
}

void BubbleWidget::releaseInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void BubbleWidget::setText(const QString& text)
{
    const double s = scaleFactor;
    const int maxw = trunc(170 * s);
    m_label.setText(text);
    int tw = QFontMetrics(m_label.font()).horizontalAdvance(text);
    if (tw > maxw)
        tw = maxw;
    const int th = m_label.heightForWidth(tw);
    setFixedSize(trunc(tw + 20 * s), trunc(th + 20 * s));
    fitShape();
}

void BubbleWidget::showAt(const QPoint& pos, int side, int position, int size)
{
    hide();
    setArrow(side, position, size);
    move(pos);
    show();
}

void BubbleWidget::setArrow(int side, int position, int size)
{
    m_arrowSide = side;
    m_arrowPosition = position;
    m_arrowSize = size;
    update();
    layoutLabel();
    fitShape();
}

TLLabel& BubbleWidget::label()
{
    return m_label;
}

QPropertyAnimation* BubbleWidget::fadeAnimation() const
{
    return m_fade;
}

int BubbleWidget::cornerRadius() const
{
    return trunc(5 * scaleFactor);
}

void BubbleWidget::layoutLabel()
{
    const double s = scaleFactor;
    const int r = cornerRadius();
    const int top = m_arrowSide == 0 ? trunc(s * (r + 8)) : trunc(s * r);
    // Shifted by (r, top) and as wide as the bubble less a corner on either
    // side, so the text wraps inside the bubble rather than behind its edge;
    // the bubble clips only the label's empty bottom.
    m_label.setGeometry(r, top, width() - 2 * r, height());
}

void BubbleWidget::resizeEvent(QResizeEvent*)
{
    layoutLabel();
    fitShape();
}

void BubbleWidget::fitShape()
{
    if (testAttribute(Qt::WA_TranslucentBackground))
        return;
    setMask(QRegion(outlinePath().toFillPolygon().toPolygon(), Qt::WindingFill));
}

void BubbleWidget::showEvent(QShowEvent*)
{
    raise();
    // Every showing starts fully opaque again, also while a fade is running.
    m_fade->stop();
    m_fade->setStartValue(1.0);
    m_fade->start(QAbstractAnimation::KeepWhenStopped);
}

QPainterPath BubbleWidget::outlinePath() const
{
    const int w = width() - 1;
    const int h = height() - 1;
    const int r = cornerRadius();
    const int d = 2 * r;
    const int a = (m_arrowSize >= 6 && m_arrowSize <= 9) ? m_arrowSize : 8;
    const int p = (m_arrowPosition >= r && m_arrowPosition <= w - r) ? m_arrowPosition : w / 2;
    const int half = a / 2;
    // The arrow is a right-angled triangle whose upright side faces the
    // nearer end of the bubble.
    const bool leftOfCentre = p < w / 2;

    QPainterPath path;
    if (m_arrowSide == 0) {
        path.moveTo(r, a);
        if (leftOfCentre) {
            path.lineTo(p, a);
            path.lineTo(p, 0);
            path.lineTo(p + half, a);
        } else {
            path.lineTo(p - half, a);
            path.lineTo(p, 0);
            path.lineTo(p, a);
        }
        path.arcTo(w - d, a, d, d, 90, -90);
        path.lineTo(w, h - r);
        path.arcTo(w - d, h - d, d, d, 0, -90);
        path.lineTo(r, h);
        path.arcTo(0, h - d, d, d, 270, -90);
        path.lineTo(0, r + a);
        path.arcTo(0, a, d, d, 180, -90);
    } else {
        path.moveTo(r, 0);
        path.lineTo(w - r, 0);
        path.arcTo(w - d, 0, d, d, 90, -90);
        path.lineTo(w, h - r - a);
        path.arcTo(w - d, h - d - a, d, d, 0, -90);
        if (leftOfCentre) {
            path.lineTo(p + half, h - a);
            path.lineTo(p, h);
            path.lineTo(p, h - a);
        } else {
            path.lineTo(p, h - a);
            path.lineTo(p, h);
            path.lineTo(p - half, h - a);
        }
        path.lineTo(r, h - a);
        path.arcTo(0, h - d - a, d, d, 270, -90);
        path.lineTo(0, r);
        path.arcTo(0, 1, d, d, 180, -90);
    }
    return path;
}

void BubbleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outlinePath();
    painter.fillPath(path, QColor(47, 54, 57));
    painter.setPen(QPen(QColor(69, 100, 135), 1));
    painter.drawPath(path);
}
