/*
 * Shows the start page and keeps its texts in step with the meeting, the broadcast and the
 * clipboard. onMeetingInfo builds the join address and picks the visible parts by role and feature
 * switch; later updates only rewrite the state line. The copy button puts the stored address on
 * the clipboard, and the clipboard's own change signal then decides how the button looks.
 * resizeEvent computes the height of the centred block, which paintEvent uses to place the hint
 * line.
 */
#include "StartWidget.h"

#include "AppAccessors.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/PanelLook.h"
#include "UserProperties.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>

namespace {

bool isListener()
{
    return getUserType() == UserRole::Observer;
}

bool isBroadcastAudience()
{
    return isFixedProfileMeetingType() && isNotMeetingCreator();
}

} // namespace

StartWidget::StartWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(47, 54, 67), 0, 0, Qt::transparent)),
      m_address(this, PanelLook::scaledLabelStyle(QStringLiteral("#startwidget.url.label"))),
      m_state(this, PanelLook::scaledLabelStyle(QStringLiteral("#startwidget.label"))),
      m_copy(this, PanelLook::scaledButtonStyle(QStringLiteral("#copy.tip.button")),
             LngTexts::lng_ixomeeting_copymeetinginformation),
      m_clipboard(QApplication::clipboard()),
      m_waiting(LngTexts::lng_ixomeeting_waitsynchronization, this,
                PanelLook::scaledLabelStyle(QStringLiteral("#startwidget.label")))
{
    // Titles and addresses come from outside: never read as markup.
    for (TLLabel* label : {&m_address, &m_state, &m_waiting})
        label->setTextFormat(Qt::PlainText);
    m_address.setWordWrap(true);
    m_address.adjustSize();
    m_address.setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
    // Visible from the start; onMeetingInfo later hides it for listeners or when the feature
    // switch is off.
    m_address.show();
    for (TLLabel* label : {&m_state, &m_waiting}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color:rgb(169,175,177)"));
    }
    m_copy.setCheckable(true);
    connect(&m_copy, &TLButton::clicked, this, &StartWidget::onCopyMeetingInfo);
    connect(m_clipboard, &QClipboard::dataChanged, this, &StartWidget::onDataChanged);
}

QString StartWidget::joinAddress(const QString& base, const QString& meetingId, const QString& password)
{
    QString address = base + QLatin1Char('/') + meetingId;
    if (!password.isEmpty())
        address += QLatin1Char('/') + password;
    return address;
}

bool StartWidget::paintsClickHint()
{
    return !isListener() && !isFixedProfileMeetingType();
}

void StartWidget::onMeetingInfo()
{
    const QString base = getWebBaseUrl();
    const QString id = getMeetingId();
    // Kept with the password for the copy button and for the comparison in onDataChanged.
    m_joinAddress = joinAddress(base, id, getConfUserPwd());
    // The page shows the address without the password.
    m_address.setText(QString(LngTexts::lng_ixomeeting_shareurl).replace(QLatin1String("%1"), base + '/' + id));
    const bool listener = isListener();
    m_waiting.setVisible(listener);
    m_address.setVisible(isFeatureSwitch04() && !listener);
    m_copy.setVisible(isFeatureSwitch04() && !listener);
    m_state.setVisible(!listener);
    if (isBroadcastAudience())
        m_state.setText(LngTexts::lng_ixomeeting_broadcastnostart);
    update();
}

void StartWidget::onUpdateMeetingInfo(int)
{
    // In a fixed-profile meeting the state line carries the broadcast messages, which an attendee
    // count would overwrite.
    if (isFixedProfileMeetingType())
        return;
    // Without its language text the line stays empty rather than filled
    // from nothing.
    if (LngTexts::lng_ixomeeting_statetip.isEmpty()) {
        m_state.clear();
        return;
    }
    // One pass, so a placeholder inside the meeting id stays text.
    m_state.setText(QString(LngTexts::lng_ixomeeting_statetip).arg(getMeetingId(), QString::number(getOnlineUserCount())));
}

void StartWidget::onBroadCast(bool started)
{
    if (!started && isBroadcastAudience())
        m_state.setText(LngTexts::lng_ixomeeting_broadcastend);
}

void StartWidget::onCopyMeetingInfo()
{
    m_clipboard->setText(m_joinAddress, QClipboard::Clipboard);
}

void StartWidget::onDataChanged()
{
    const QString text = m_clipboard->text(QClipboard::Clipboard);
    // Before onMeetingInfo has run the stored address is empty, so without the first test an empty
    // clipboard would count as a copied address. Copying anything else later, in this program or
    // another, turns the button back.
    const bool copied = !text.isEmpty() && text == m_joinAddress;
    m_copy.setChecked(copied);
    m_copy.setText(copied ? LngTexts::lng_ixomeeting_copymeetinginfobtn
                          : LngTexts::lng_ixomeeting_copymeetinginformation);
}

void StartWidget::onBtnChangeLayoutClicked()
{
    if (IxoMeeting* window = getMainWindow())
        window->slotOnLayoutChange(MeetingLayout::Integrated);
}

void StartWidget::resizeEvent(QResizeEvent*)
{
    const double s = scaleFactor;
    const int w = width();
    const int h = height();
    const int t = int(25 * s);
    const int a = int(14 * s);
    const int g = int(30 * s);
    // A hidden button takes no height. isHidden reports the button's own state, so this also works
    // while the page itself is not yet on screen.
    const int b = m_copy.isHidden() ? 0 : int(32 * s);
    const int c = 4 * g + b + a + t + int(20 * s);
    // Example at scale 1 with the button shown: c is 120 + 32 + 14 + 25 + 20 = 211. In a page 611
    // high, top is 200, the state line starts at 200, the address at 255 and the button at 329.
    const int top = (h - c) / 2;
    m_state.setGeometry(0, top, w, t);
    m_address.setGeometry(0, top + t + g, w, a);
    m_copy.setGeometry(w / 2 - int(95 * s), m_address.y() + a + 2 * g, int(190 * s), b);
    m_waiting.setGeometry(0, h / 2 - int(50 * s), w, int(25 * s));
    m_contentHeight = c;
}

void StartWidget::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that its background does not cover the hint.
    TLWidget::paintEvent(event);
    if (!paintsClickHint())
        return;
    const double s = scaleFactor;
    QPainter painter(this);
    QFont font = QApplication::font();
    font.setBold(true);
    // A font's pixel size must be above zero, which a very small scale would otherwise break.
    font.setPixelSize(std::max(1, int(12 * s)));
    painter.setFont(font);
    painter.setPen(QColor(161, 161, 161));
    // The hint fills the last 20 scaled pixels of the block. With a height of 611 and a block of
    // 211 it runs from 391 to 411, 30 below the button.
    const QRect line(0, (height() + m_contentHeight) / 2 - int(20 * s), width(), int(20 * s));
    painter.drawText(line, Qt::AlignCenter, LngTexts::lng_ixomeeting_clickandwatch);
}
