/*
 * Draws the side panel's heading and lets the user move or maximise the main window by it.
 * Connecting fills in the title and, for fixed-profile meetings, reveals the online count.
 * showEvent measures the title, and resizeEvent uses that width to choose the row height, so both
 * run the layout again through resizeEvent(nullptr). A left press stores positions that later
 * mouse moves read until the release.
 */
#include "WindowTitleLogo.h"

#include "AppAccessors.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/PanelLook.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Used both for the label and for measuring the title in showEvent. The two must stay the same, or
// the choice between one and two rows goes wrong.
QFont titleFont()
{
    QFont font = QApplication::font();
    // Qt accepts only pixel sizes above zero, so a very small scale still gives 1.
    font.setPixelSize(std::max(1, scaledPixels(14)));
    font.setBold(true);
    return font;
}

} // namespace

// The pictures are compiled into the core library, whose resources register
// only when asked for (and outside any namespace).
static void initArtResources()
{
    Q_INIT_RESOURCE(talvo_art);
}

WindowTitleLogo::WindowTitleLogo(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(244, 252, 254), 0, 0, Qt::transparent)),
      m_title(this, PanelLook::scaledLabelStyle(QStringLiteral("#general.label"))),
      m_online(this, PanelLook::scaledLabelStyle(QStringLiteral("#general.label")))
{
    initArtResources();
    m_title.setFont(titleFont());
    m_title.setFocusPolicy(Qt::NoFocus);
    m_title.setWordWrap(true);
    m_title.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Meeting titles come from outside: never read as markup.
    m_title.setTextFormat(Qt::PlainText);
    QFont onlineFont = QApplication::font();
    onlineFont.setWeight(QFont::Normal);
    onlineFont.setPixelSize(std::max(1, scaledPixels(12)));
    m_online.setFont(onlineFont);
    m_online.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_online.setTextFormat(Qt::PlainText);
    m_online.hide();
}

QString WindowTitleLogo::titleText()
{
    return QString(LngTexts::lng_mainwidget_titleandmeetingid).replace(QLatin1String("%1"), getMeetingId());
}

void WindowTitleLogo::OnConnect(QString, int)
{
    // The count starts at 1 until OnGetOnlineNumACK brings another number. The label must be shown
    // before the layout runs, because resizeEvent skips a hidden one.
    if (isFixedProfileMeetingType()) {
        m_online.show();
        OnGetOnlineNumACK(1);
        resizeEvent(nullptr);
    }
    if (isInstantMeeting())
        m_title.setText(titleText());
}

void WindowTitleLogo::OnGetOnlineNumACK(int count)
{
    m_online.setText(QString(LngTexts::lng_mainwidget_onlinenum).replace(QLatin1String("%1"), QString::number(count)));
}

void WindowTitleLogo::showEvent(QShowEvent*)
{
    const QString title = titleText();
    m_titleWidth = QFontMetrics(titleFont()).horizontalAdvance(title);
    m_title.setText(title);
    resizeEvent(nullptr);
}

void WindowTitleLogo::resizeEvent(QResizeEvent*)
{
    const double s = scaleFactor;
    const int x = int(59 * s);
    const int labelWidth = int(width() - 59 * s);
    const int h = height();
    // A title that fits gets one row, a longer one two. At scale 1 and width 250 the label has 191
    // pixels: a title of 180 gets height 20, one of 200 gets 40. Before the first showing the
    // measured width is 0, which means one row.
    const int lineHeight = m_titleWidth < width() - 59 * s ? int(20 * s) : int(40 * s);
    if (m_online.isHidden()) {
        m_title.setGeometry(x, h / 2 - lineHeight / 2, labelWidth, lineHeight);
        return;
    }
    // The two labels meet at the middle: with height 80 and rows of 20, the title starts at 20 and
    // the count at 40.
    const int y = h / 2 - lineHeight;
    m_title.setGeometry(x, y, labelWidth, lineHeight);
    m_online.setGeometry(x, y + lineHeight, labelWidth, lineHeight);
}

void WindowTitleLogo::paintEvent(QPaintEvent* event)
{
    // The base class paints before the QPainter below is opened, as a widget can have one active
    // painter at a time.
    TLWidget::paintEvent(event);
    const QPixmap icon = QPixmap(QStringLiteral(":/IxoMeeting/art/icon.png"));
    if (icon.isNull())
        return;
    QPainter painter(this);
    const int side = scaledPixels(34);
    painter.drawPixmap(QRect(scaledPixels(15), height() / 2 - scaledPixels(17), side, side),
                       icon.scaledToWidth(side, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------
// Moving the frameless main window

void WindowTitleLogo::mousePressEvent(QMouseEvent* event)
{
    if (isHardware() || event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_stripPosition = pos();
    m_pressPosition = event->pos();
}

void WindowTitleLogo::mouseMoveEvent(QMouseEvent* event)
{
    IxoMeeting* window = getMainWindow();
    // Moves with another button held arrive here too; the flag is set by a left press alone.
    if (isHardware() || !m_dragging || !window)
        return;
    window->move(event->globalPos() - m_pressPosition + m_stripPosition);
}

void WindowTitleLogo::mouseReleaseEvent(QMouseEvent* event)
{
    if (isHardware() || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
}

// Qt sends the second press of a double click here and not to mousePressEvent, so maximising does
// not start a drag. A full-screen window is left as it is.
void WindowTitleLogo::mouseDoubleClickEvent(QMouseEvent* event)
{
    IxoMeeting* window = getMainWindow();
    if (isHardware() || event->button() != Qt::LeftButton || !window || window->isFullScreen())
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}
