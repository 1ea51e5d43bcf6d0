/*
 * Shows the meeting's name, web address and id in a panel of fixed size and copies the join
 * address to the clipboard. onMeetingInfo() has to run first, as it fills the labels and builds
 * the address that copyMeetingInfo() copies. The copy button's look follows the clipboard rather
 * than the click: each clipboard change leads to onDataChanged(), which compares the text with the
 * join address.
 */
#include "inviteWidget.h"

#include "AppAccessors.h"
#include "CUser.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "platform/DebugOutput.h"
#include "tlui/stylelookup.h"
#include "UserProperties.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>

namespace {

TLLabelStyle scaledLabel(const char* name)
{
    return ::scaledLabelStyle(QLatin1String(name));
}

TLButtonStyle scaledButton(const char* name)
{
    return ::scaledButtonStyle(QLatin1String(name));
}

} // namespace

inviteWidget::inviteWidget(QWidget* parent)
    : AnomalyWidget(parent)
    , m_titleLabel(this, scaledLabel("#invitewidget.meetingname.label"))
    , m_addressLabel(this, scaledLabel("#general.label"))
    , m_numberLabel(this, scaledLabel("#general.label"))
    , m_copyButton(this, scaledButton("#copy.tip.button"), LngTexts::lng_ixomeeting_copymeetinginformation)
    , m_clipboard(QApplication::clipboard())
{
    stepMark(QStringLiteral("inviteWidget::inviteWidget"));
    // What the meeting information holds is shown as text, never as markup.
    for (TLLabel* label : {&m_titleLabel, &m_addressLabel, &m_numberLabel})
        label->setTextFormat(Qt::PlainText);
    setFixedSize(scaledPixels(360), scaledPixels(212));
    m_copyButton.setCheckable(true);
    connect(&m_copyButton, &TLButton::clicked, this, &inviteWidget::copyMeetingInfo);
    // Text copied elsewhere also arrives here, which turns the button back to its unchecked state.
    connect(m_clipboard, &QClipboard::dataChanged, this, &inviteWidget::onDataChanged);
}

void inviteWidget::onMeetingInfo()
{
    const QString name = getMeetingName();
    const QString base = getWebBaseUrl();
    const QString id = getMeetingId();
    const QString pwd = getConfUserPwd();

    QFont font = m_titleLabel.font();
    // The name is measured at the pixel size given by the label's style; Qt rejects a pixel size
    // of 0 or less, so 1 is the minimum.
    font.setPixelSize(std::max(1, m_titleLabel.getLabelStyle().font.fontsize));
    const QFontMetrics metrics(font);
    const int room = width() - 60;
    m_titleLabel.setText(metrics.horizontalAdvance(name) > room ? metrics.elidedText(name, Qt::ElideRight, room) : name);

    if (pwd.isEmpty()) {
        m_joinAddress = base + QLatin1Char('/') + id;
    } else {
        SharedRef<CUser> self = getSelfUser();
        const bool observer = self && self->GetRole() == UserRole::Observer;
        // With id 123 and password pw the result is base/123/pw; an observer gets the sideline
        // password in place of pw.
        m_joinAddress = base + QLatin1Char('/') + id + QLatin1Char('/') + (observer ? getSidelineUserPwd() : pwd);
    }
    // The visible address ends at the id; the password goes only into the copied one.
    m_addressLabel.setText(LngTexts::lng_ixomeeting_url + QStringLiteral(": ") + base + QLatin1Char('/') + id);
    m_numberLabel.setText(LngTexts::lng_ixomeeting_id + QStringLiteral(": ") + id);
    // The join address may have changed while the clipboard did not, so no signal would refresh
    // the button.
    onDataChanged();
}

void inviteWidget::copyMeetingInfo()
{
    m_clipboard->setText(m_joinAddress, QClipboard::Clipboard);
}

void inviteWidget::onDataChanged()
{
    const QString text = m_clipboard->text(QClipboard::Clipboard);
    // Until onMeetingInfo() has run the join address is empty, and an empty clipboard would
    // otherwise count as a match.
    const bool holdsAddress = !text.isEmpty() && text == m_joinAddress;
    // A click toggles the checkable button by itself, so the state is set here from the
    // comparison. setChecked() does not emit clicked, so this starts no further copy.
    m_copyButton.setChecked(holdsAddress);
    m_copyButton.setText(holdsAddress ? LngTexts::lng_ixomeeting_copymeetinginfobtn
                                      : LngTexts::lng_ixomeeting_copymeetinginformation);
}

void inviteWidget::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    const int w = width();
    // At scale 1 the rows start at y 30, 70, 100 and 150, and the button ends at 182 of the
    // panel's 212.
    const int addressY = scaledPixels(40) + scaledPixels(30);
    const int numberY = addressY + scaledPixels(30);
    const int buttonY = numberY + scaledPixels(50);
    m_titleLabel.setGeometry(scaledPixels(30), scaledPixels(30), w - scaledPixels(30), scaledPixels(30));
    m_addressLabel.setGeometry(scaledPixels(30), addressY, w - scaledPixels(30), scaledPixels(20));
    m_numberLabel.setGeometry(scaledPixels(30), numberY, w - scaledPixels(30), scaledPixels(20));
    m_copyButton.setGeometry((w - scaledPixels(190)) / 2, buttonY, scaledPixels(190), scaledPixels(32));
}
