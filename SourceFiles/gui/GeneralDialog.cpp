#include "GeneralDialog.h"

#include "gui/ModalHideGuard.h"
#include "gui/UiUtilities.h"
#include "tlui/tlbutton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

const char kPlaceKeeperName[] = "placeKeeper";

// A window manager may place a window its own way as it maps it, and Qt may
// then hear a place the dialog does not have: its drop-down lists would open
// as if it sat there. Told to move to its place again, the manager moves it
// and reports where it is. Kept from the showing until the user drags the
// dialog or it hides, and given up after a few tries.
class PlaceKeeper : public QObject
{
public:
    PlaceKeeper(QWidget* dialog, const QPoint& place) : QObject(dialog), m_dialog(dialog), m_place(place)
    {
        setObjectName(QString::fromLatin1(kPlaceKeeperName));
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
            if (m_dialog->pos() != m_place && m_tries > 0) {
                --m_tries;
                QTimer::singleShot(0, m_dialog, [dialog = m_dialog, place = m_place] {
                    if (dialog->isVisible())
                        dialog->move(place);
                });
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            m_dialog->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_dialog;
    QPoint m_place;
    int m_tries = 3;
};

} // namespace

GeneralDialog::GeneralDialog(const QString& title, TLWidgetStyle, bool shadow, QWidget* parent)
    : ShadowWindow(shadow, parent), m_eventLoop(this), m_title(title)
{
    createCloseButton(QStringLiteral("#title_close-1"), QStringLiteral("#title_close-2"));
}

GeneralDialog::~GeneralDialog()
{
    delete m_closeButton;
}

int GeneralDialog::exec()
{
    // Qt ignores a modality change on a visible window, so the dialog is made
    // modal first and only then shown.
    if (isVisible() && !testAttribute(Qt::WA_ShowModal))
        hide();
    setModal(true);
    show();
    return m_eventLoop.exec(QEventLoop::DialogExec);
}

void GeneralDialog::setModal(bool on)
{
    setAttribute(Qt::WA_ShowModal, on);
    // A window manager keeps a window above the one it blocks only when the
    // window says it is a dialog (and so names the window it belongs to); a
    // plain window goes under the blocked one at a click there.
    if (on && isWindow() && windowType() == Qt::Window && !isVisible())
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void GeneralDialog::setVisible(bool visible)
{
    ModalHideGuard guard(ModalHideGuard::hidingModal(this, visible));
    ShadowWindow::setVisible(visible);
}

int GeneralDialog::titleHeight() const
{
    return m_titleHeight + 1;
}

bool GeneralDialog::isTitleBarHidden() const
{
    return m_closeButton->isHidden() && !m_titleTextVisible;
}

void GeneralDialog::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void GeneralDialog::setTitleFontSize(int pixels)
{
    m_titleFontSize = pixels;
    update();
}

void GeneralDialog::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    update();
}

void GeneralDialog::setTitleBackground(const QColor& color)
{
    m_titleBackground = color;
    update();
}

void GeneralDialog::setTitleLineVisible(bool visible)
{
    m_titleLineVisible = visible;
    update();
}

void GeneralDialog::setTitleIndent(int pixels)
{
    m_titleIndent = pixels;
    update();
}

void GeneralDialog::setTitleHeight(int pixels)
{
    m_titleHeight = pixels;
    update();
}

void GeneralDialog::setTitleBarHidden(bool hidden)
{
    m_titleLineVisible = !hidden;
    m_titleTextVisible = !hidden;
    m_closeButton->setVisible(!hidden);
    update();
}

QPoint GeneralDialog::centredPosition(const QRect& screen, const QSize& size)
{
    const QPoint centre((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
    return QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}

void GeneralDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_windowPositionAtPress = pos();
    m_pressPosition = event->globalPos();
    m_dragging = true;
}

void GeneralDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void GeneralDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragTarget = m_windowPositionAtPress + (event->globalPos() - m_pressPosition);
    move(m_dragTarget);
}

void GeneralDialog::paintEvent(QPaintEvent* event)
{
    ShadowWindow::paintEvent(event);
    const int m = shadowMargin();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(QRect(m, m, w - 2 * m, h - 2 * m), Qt::white);
    painter.fillRect(QRect(m, m, w - 2 * m, m_titleHeight + 1), m_titleBackground);
    if (m_titleLineVisible) {
        painter.setPen(QPen(QBrush(QColor(217, 223, 218)), 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(m, m + m_titleHeight, w - m, m + m_titleHeight);
    }
    if (m_titleTextVisible) {
        QFont f;
        f.setPixelSize(m_titleFontSize);
        painter.setFont(f);
        painter.setPen(m_titleColor);
        painter.drawText(QRect(m + m_titleIndent, m, w - 2 * m - m_titleHeight, m_titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }
}

void GeneralDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int m = shadowMargin();
    m_closeButton->setGeometry(width() - m_titleHeight - m, m, m_titleHeight, m_titleHeight);
}

void GeneralDialog::showEvent(QShowEvent*)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && m_centredOnShow)
        move(centredPosition(screen->geometry(), size()));
    delete findChild<QObject*>(QString::fromLatin1(kPlaceKeeperName), Qt::FindDirectChildrenOnly);
    new PlaceKeeper(this, pos());
    // Shown again, a window is mapped where it was in the stacking order;
    // without a window manager to raise it, that is under every window
    // raised since it was hidden.
    if (isWindow())
        raise();
}

void GeneralDialog::createCloseButton(const QString& normalPicture, const QString& overPicture)
{
    delete m_closeButton;
    TLStatePixmaps pictures;
    pictures.normal = Utilities::ScaledPixmap(normalPicture);
    pictures.over = Utilities::ScaledPixmap(overPicture);
    const TLStateColors clear(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                              Qt::transparent);
    const TLButtonStyle style(pictures, clear, clear, TLFontStyle(12), Qt::transparent, 2, 0,
                              Qt::transparent);
    m_closeButton = new TLButton(this, style, QString());
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_closeButton, &TLButton::clicked, this, qOverload<bool>(&GeneralDialog::close));
}

void GeneralDialog::exitLoop(int code)
{
    m_eventLoop.exit(code);
}
