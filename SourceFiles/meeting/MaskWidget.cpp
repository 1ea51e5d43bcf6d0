/*
 * A translucent child of the meeting window shows one status text and, below it, at most one
 * laid-out extra row: password, retry or reconnect. Callers set the text with showStatus(), which
 * hides the extras, and then show the row they want. Links and the Enter key lead back to
 * JoinMeeting() on the parent. Visibility is the only record of the current state, and relayout()
 * derives the geometry from it, so it has to run after each change.
 */
#include "MaskWidget.h"

#include "AppAccessors.h"
#include "Application.h"
#include "LaunchParams.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/stylelookup.h"
#include "tlui/tllineedit.h"
#include "video/NetWorkSettingWidget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

namespace {

// The target is what QLabel passes to linkActivated, so linkClicked() compares against the same
// words.
QString link(const char* target, const QString& text)
{
    return QStringLiteral("<a style='color: green;' href =%1 >").arg(QLatin1String(target)) + text
           + QStringLiteral("</a>");
}

QLabel* linkLabel(QWidget* parent, const QString& text, Qt::Alignment alignment, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(text);
    // The mask's own style sheet has no selector and therefore reaches its children; without this
    // line each label would paint a second white layer.
    label->setStyleSheet(QStringLiteral("background-color: rgba(255,255,255,0);"));
    label->setAlignment(alignment);
    label->setFont(font);
    // An explicit hide keeps the label hidden when the mask itself is shown.
    label->hide();
    return label;
}

} // namespace

MaskWidget::MaskWidget(QWidget* parent)
    : QWidget(parent)
    , m_status(new QLabel(this))
    , m_password(nullptr)
{
    TLLineEditStyle editStyle = lineEditStyle(QStringLiteral("#general.lineedit"));
    // A small scale could round the size down to 0, which is no valid font size; 1 is the floor.
    editStyle.font.fontsize = std::max(1, scaledPixels(editStyle.font.fontsize));
    m_password = new TLLineEdit(this, editStyle);
    setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 60%);"));
    QFont font = m_status->font();
    font.setPixelSize(std::max(1, scaledPixels(18)));
    m_status->setStyleSheet(QStringLiteral("background-color: rgba(255,255,255,0);"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFont(font);

    m_password->setPlaceholderText(LngTexts::lng_ixomeeting_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->hide();
    m_password->installEventFilter(this);

    m_retry = linkLabel(this,
                        LngTexts::lng_mask_checknetorsetting + QLatin1Char(' ') + link("refresh", LngTexts::lng_mask_refresh)
                            + QLatin1Char(' ') + LngTexts::lng_mask_orsetting + QLatin1Char(' ')
                            + link("agent", LngTexts::lng_mask_agent) + QLatin1Char(' ') + LngTexts::lng_mask_server,
                        Qt::AlignCenter, font);
    m_reconnect = linkLabel(this, LngTexts::lng_mask_try + QLatin1Char(' ') + link("proxy", LngTexts::lng_mask_reconnect),
                            Qt::AlignCenter, font);
    m_join = linkLabel(this, link("proxy", LngTexts::lng_mask_join), Qt::AlignRight | Qt::AlignBottom, font);
    connect(m_retry, &QLabel::linkActivated, this, &MaskWidget::linkClicked);
    connect(m_reconnect, &QLabel::linkActivated, this, &MaskWidget::linkReconnectClick);
    connect(m_join, &QLabel::linkActivated, this, &MaskWidget::linkJoinClick);
}

void MaskWidget::hideOptional()
{
    m_password->hide();
    m_retry->hide();
    m_reconnect->hide();
    m_join->hide();
}

// Call this before showRetryLine(), showReconnectLine() or askPassword(); called afterwards it
// hides their row again.
void MaskWidget::showStatus(const QString& text)
{
    hideOptional();
    m_status->setText(text);
    relayout();
}

QString MaskWidget::statusText() const
{
    return m_status->text();
}

void MaskWidget::showRetryLine()
{
    m_retry->show();
    relayout();
}

void MaskWidget::showReconnectLine()
{
    m_reconnect->show();
    relayout();
}

void MaskWidget::askPassword()
{
    m_password->show();
    m_password->setFocus();
    m_join->show();
    relayout();
}

// Uses the values of getPassword() and getUserType(), not the text in the edit. If the parent is
// no IxoMeeting, only the status changes. The geometry is left to the caller.
void MaskWidget::rejoin()
{
    hideOptional();
    m_status->setText(LngTexts::lng_connect_getmeetinginfo);
    if (IxoMeeting* window = qobject_cast<IxoMeeting*>(parentWidget()))
        window->JoinMeeting(getPassword(), getUserType());
}

void MaskWidget::linkClicked(QString link)
{
    if (link == QLatin1String("refresh")) {
        rejoin();
    } else {
        // Any target other than "refresh" opens the network settings. A nonzero result joins
        // again; zero leaves the status text as it was.
        NetWorkSettingWidget dialog(this);
        if (dialog.exec() != 0)
            rejoin();
    }
    m_retry->hide();
    relayout();
}

void MaskWidget::linkReconnectClick(QString)
{
    rejoin();
    m_reconnect->hide();
    relayout();
}

// Also called by eventFilter() with an empty link, so the argument must stay unused. Unlike
// rejoin() it sends the typed password, with user type 0.
void MaskWidget::linkJoinClick(QString)
{
    const QString password = m_password->text();
    hideOptional();
    m_status->setText(LngTexts::lng_connect_getmeetinginfo);
    if (IxoMeeting* window = qobject_cast<IxoMeeting*>(parentWidget()))
        window->JoinMeeting(password, 0);
    relayout();
}

// Installed on the password edit alone, so watched needs no test. Return is the main key and Enter
// the one on the keypad; returning true keeps both from the edit.
bool MaskWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            linkJoinClick(QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The first visible row wins, in the order password, retry, reconnect. At scale 1 in 800 by 600,
// top is 260: the status takes 260 to 300 and the row starts at 300, with the edit at x 290 and
// the join link at 440. Status alone starts at 285.
void MaskWidget::relayout()
{
    const double s = scaleFactor;
    const int w = width();
    const int h = height();
    const int top = int((h - 80 * s) / 2);
    // isVisibleTo() asks whether the child would show along with the mask, so the layout also
    // comes out right while the mask is hidden; isVisible() would be false then.
    if (m_password->isVisibleTo(this)) {
        m_status->setGeometry(0, top, w, int(40 * s));
        const int x = int((w - 220 * s) / 2);
        m_password->setGeometry(x, int(top + 40 * s), int(150 * s), int(40 * s));
        m_join->setGeometry(x + int(150 * s), int(top + 40 * s), int(70 * s), int(40 * s));
    } else if (m_retry->isVisibleTo(this)) {
        m_status->setGeometry(0, top, w, int(40 * s));
        m_retry->setGeometry(0, int(top + 40 * s), w, int(40 * s));
    } else if (m_reconnect->isVisibleTo(this)) {
        m_status->setGeometry(0, top, w, int(40 * s));
        m_reconnect->setGeometry(0, int(top + 40 * s), w, int(40 * s));
    } else {
        m_status->setGeometry(0, int((h - 30 * s) / 2), w, int(30 * s));
    }
}

void MaskWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// A QWidget subclass does not paint its style sheet background by itself; without this drawing the
// cover would be missing.
void MaskWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The empty body leaves the event accepted, so a double click on the mask does not go on to the
// parent window.
void MaskWidget::mouseDoubleClickEvent(QMouseEvent*)
{
}
