#include "dockfullwidget.h"

#include "AppAccessors.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "gui/PopUpStacking.h"
#include "meeting/BoardBarsPlacement.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MenuWidget.h"
#include "meeting/dataareawidget.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace {

TLButtonStyle scaledStyle(const char* name)
{
    return ::scaledButtonStyle(QString::fromLatin1(name));
}

const int kHideDelayMs = 3000;
const int kSlideMs = 1000;

} // namespace

dockfullwidget::dockfullwidget()
    : TLWidget(nullptr, TLWidgetStyle(QColor(47, 54, 67)))
    , m_layoutSwitch(new TLButton(this, scaledStyle("#general"), LngTexts::lng_toparea_layoutswitch))
    , m_exitButton(new TLButton(this, scaledStyle("#desk.share.stopbutton"), LngTexts::lng_toparea_exitfull))
    , m_barHolder(new TLWidget(this))
    , m_layoutHolder(new TLWidget(this))
    , m_holder(new MenuWidget())
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Shown over a full-screen window, the bar and its holder leave it the
    // keyboard; Esc in either of them, once clicked, counts as Esc in the
    // full screen.
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_holder)}) {
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        connect(escape, &QShortcut::activated, this, [] {
            if (IxoMeeting* main = getMainWindow())
                main->escapeInFullScreen();
        });
    }
    resize(scaledPixels(300), scaledPixels(50));
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &dockfullwidget::slideUpUnlessPointedAt);
    m_layoutSwitch->setCheckable(true);
    m_layoutSwitch->resize(scaledPixels(70), scaledPixels(30));
    m_layoutSwitch->hide();
    connect(m_layoutSwitch, &TLButton::clicked, this, &dockfullwidget::onShowVideoSwitch);
    m_exitButton->setCheckable(true);
    m_exitButton->resize(scaledPixels(70), scaledPixels(30));
    connect(m_exitButton, &TLButton::clicked, this, &dockfullwidget::exitFull);
    m_barHolder->setFixedSize(scaledPixels(100), scaledPixels(30));
    QPalette palette = m_barHolder->palette();
    palette.setColor(QPalette::Window, QColor(249, 249, 249));
    m_barHolder->setPalette(palette);
    m_barHolder->hide();
    m_layoutHolder->hide();
    m_holder->hide();
    layoutParts();
}

dockfullwidget::~dockfullwidget()
{
    delete m_holder;
}

void dockfullwidget::setBarWidget(QWidget* widget)
{
    if (m_barWidget)
        m_barWidget->removeEventFilter(this);
    m_barWidget = widget;
    if (!widget) {
        m_barHolder->hide();
        fitBarHolder();
        return;
    }
    widget->setParent(m_barHolder);
    widget->resize(m_barHolder->width(), m_barHolder->height());
    widget->move(0, (m_barHolder->height() - widget->height()) / 2);
    widget->show();
    // A tab strip sizes itself to its tabs, also when a share adds one.
    widget->installEventFilter(this);
    m_barHolder->show();
    fitBarHolder();
    layoutParts();
}

// The holder is as wide as what the widget it carries shows: a narrower one
// would cut off the tabs after the first.
void dockfullwidget::fitBarHolder()
{
    int needed = 0;
    if (m_barWidget) {
        const QRect shown = m_barWidget->childrenRect();
        needed = shown.isEmpty() ? m_barWidget->width() : shown.right() + 1;
    }
    const int width = std::max(scaledPixels(100), needed);
    if (width != m_barHolder->width())
        m_barHolder->setFixedSize(width, m_barHolder->height());
}

bool dockfullwidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_barWidget && event->type() == QEvent::Resize) {
        fitBarHolder();
        layoutParts();
    }
    // Shown again with the window or its view: once the window's full screen
    // is settled, which may also end it. Hidden only then too: a window
    // hidden and shown again at once may stay unmapped under a window
    // manager that withdraws it late.
    if (watched == m_board && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &dockfullwidget::updateHolder);
    return TLWidget::eventFilter(watched, event);
}

void dockfullwidget::setVideoWidget(QWidget* widget)
{
    if (!widget && m_layoutHolder->isVisible())
        onShowVideoSwitch(false);
    m_videoWidget = widget;
    if (widget) {
        widget->setParent(m_layoutHolder);
        m_layoutHolder->resize(widget->size());
        widget->setGeometry(QRect(QPoint(0, 0), m_layoutHolder->size()));
        widget->show();
        m_layoutSwitch->show();
    } else {
        m_layoutSwitch->hide();
    }
    layoutParts();
}

void dockfullwidget::setHolderWidget(QWidget* widget)
{
    m_holderWanted = widget != nullptr;
    if (widget) {
        m_holder->setSlot(2, widget);
        m_holder->relayout();
        IxoMeeting* main = getMainWindow();
        const int mainWidth = main ? main->width() : 0;
        m_holder->move(mainWidth - m_holder->width() - scaledPixels(10), scaledPixels(10));
    }
    updateHolder();
    layoutParts();
}

void dockfullwidget::setHolderWidgets(QWidget* first, QWidget* second)
{
    m_holderWanted = first && second;
    if (m_holderWanted) {
        m_holder->setSlot(0, first);
        m_holder->setSlot(1, second);
        m_holder->relayout();
        m_holder->move(x() + width(), height());
    }
    updateHolder();
    layoutParts();
}

void dockfullwidget::showHolder(bool show)
{
    m_holderWanted = isVisible() && show;
    updateHolder();
}

void dockfullwidget::followBoard(QWidget* board)
{
    if (m_board)
        m_board->removeEventFilter(this);
    m_board = board;
    if (board)
        board->installEventFilter(this);
    updateHolder();
}

// An empty holder is never shown: nothing ever sized it, and it would be a
// bare window at the window system's default size.
void dockfullwidget::updateHolder()
{
    const bool show = m_holderWanted && isVisible() && (!m_board || m_board->isVisible())
                      && m_holder->carriesWidgets();
    if (!show) {
        m_holder->hide();
        return;
    }
    if (m_holder->isHidden()) {
        m_holder->show();
        m_holder->raise();
    }
    m_holder->fitInto(m_holder->room());
}

void dockfullwidget::raiseOver()
{
    if (isVisible())
        raise();
    if (m_holder->isVisible())
        m_holder->raise();
}

// A window manager puts a window that covers the screen above those that
// only ask to stay on top, but keeps a window's transients above it. X
// learns of the tie when a window is shown, so a shown one is shown again.
// The tie stays after the full screen: the bar is then transient for a
// hidden window, which keeps it above the meeting's other windows.
void dockfullwidget::keepAbove(QWidget* window)
{
    window->winId();
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_holder)}) {
        if (part->windowHandle() && part->windowHandle()->transientParent() == window->windowHandle())
            continue;
        const bool shown = part->isVisible();
        part->hide();
        PopUpStacking::makeTransientFor(part, window);
        part->setVisible(shown);
    }
}

void dockfullwidget::placeHolder(const QRect& room)
{
    if (room.isEmpty())
        return;
    m_holder->fitInto(room);
    // Beside the bar when it carries the tools, else at the board's top
    // right corner; the bar is placed only when it shows.
    const QPoint at = m_holder->slotWidget(0) ? QPoint(x() + width(), height())
                                              : QPoint(room.right() + 1 - m_holder->width() - scaledPixels(10),
                                                       room.top() + scaledPixels(10));
    m_holder->move(BoardBarsPlacement::keepInside(m_holder->size(), at, room));
}

void dockfullwidget::exitFull(bool)
{
    if (IxoMeeting* main = getMainWindow()) {
        // A tile full screen over the others goes too: the bar leaves them all.
        if (uservideowidget* tile = main->getVideoAreaWidget() ? main->getVideoAreaWidget()->fullScreenVideo() : nullptr)
            tile->fullScreen();
        switch (main->getLayout()) {
        case MeetingLayout::Integrated:
            main->onIxoFullScreen(false);
            break;
        case MeetingLayout::DataOnly:
            if (main->getDataAreaWidget() && main->getDataAreaWidget()->isFullScreen())
                main->getDataAreaWidget()->fullScreenClicked(false);
            main->attachDataControlsToFullScreenBar(false);
            break;
        case MeetingLayout::VideoOnly:
            if (main->getVideoAreaWidget() && main->getVideoAreaWidget()->isFullScreen())
                main->getVideoAreaWidget()->fullScreenClicked(false);
            main->setVideoFullScreenBar(false);
            break;
        default:
            break;
        }
    }
    hide();
}

void dockfullwidget::onShowVideoSwitch(bool checked)
{
    m_layoutHolder->setVisible(m_videoWidget && checked);
    QSize size(width(), height());
    if (m_layoutHolder->isHidden()) {
        size.setHeight(height() - m_layoutHolder->height());
    } else {
        m_layoutHolder->move((width() - m_layoutHolder->width()) / 2, height());
        size.setHeight(height() + m_layoutHolder->height());
    }
    resize(size);
    m_layoutSwitch->setChecked(checked);
}

void dockfullwidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    layoutParts();
}

void dockfullwidget::layoutParts()
{
    // The buttons' widths suit the Chinese captions; a longer caption widens
    // its button and the bar by what it needs beyond that.
    int wider = 0;
    for (TLButton* button : {m_layoutSwitch, m_exitButton}) {
        const int w = std::max(scaledPixels(70), button->widthForWholeText());
        button->resize(w, button->height());
        if (button == m_exitButton || m_videoWidget)
            wider += w - scaledPixels(70);
    }
    const int n = 1 + (m_barWidget ? 1 : 0) + (m_videoWidget ? 1 : 0);
    const int partWidth = scaledPixels(100);
    if (m_barWidget)
        wider += m_barHolder->width() - partWidth;
    if (width() != n * partWidth + wider)
        resize(n * partWidth + wider, height());
    const int gap = int((10 * n - 10) * scaleFactor);
    const int y = scaledPixels(10);
    int x = gap;
    if (!m_layoutSwitch->isHidden()) {
        m_layoutSwitch->move(x, y);
        x += m_layoutSwitch->width() + gap;
    }
    if (!m_barHolder->isHidden()) {
        m_barHolder->move(x, y);
        x += m_barHolder->width() + gap;
    }
    m_exitButton->move(x, y);
}

void dockfullwidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y());
    m_hideTimer.start(kHideDelayMs);
    updateHolder();
}

void dockfullwidget::hideEvent(QHideEvent* event)
{
    TLWidget::hideEvent(event);
    updateHolder();
}

// One slide at a time: a slide down that starts while the bar still slides
// up takes over from there.
void dockfullwidget::slideTo(const QPoint& target)
{
    if (m_slide)
        m_slide->stop();
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(pos());
    m_slide->setEndValue(target);
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void dockfullwidget::slideUp()
{
    slideTo(QPoint(x(), -height() + 5));
}

// The bar stays while the pointer is on it: sliding away under the pointer,
// it would take the button from under the user's click, and leave the
// pointer in the strip, where no entering brings it back.
void dockfullwidget::slideUpUnlessPointedAt()
{
    if (frameGeometry().contains(QCursor::pos()))
        m_hideTimer.start(kHideDelayMs);
    else
        slideUp();
}

void dockfullwidget::enterEvent(QEvent* event)
{
    TLWidget::enterEvent(event);
    m_hideTimer.stop();
    if (y() != 0)
        slideTo(QPoint(x(), 0));
}

void dockfullwidget::leaveEvent(QEvent* event)
{
    TLWidget::leaveEvent(event);
    m_hideTimer.start(kHideDelayMs);
}

void dockfullwidget::mousePressEvent(QMouseEvent*)
{
}

void dockfullwidget::mouseMoveEvent(QMouseEvent*)
{
}

void dockfullwidget::mouseReleaseEvent(QMouseEvent*)
{
}
