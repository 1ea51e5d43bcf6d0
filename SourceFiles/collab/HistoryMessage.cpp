/*
 * Builds one chat row from child widgets and draws the sender's picture beside them. HistoryWidget
 * creates the row, then calls setUserId before setInfo, because setInfo draws a letter picture
 * only if no avatar was found. Each resize runs layoutParts, which places the header, bubble and
 * button. A translation does not arrive here: HistoryWidget puts the new text into the bubble and
 * then calls setTranslated.
 */
#include "HistoryMessage.h"

#include "AppAccessors.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "collab/ChatWidget.h"
#include "collab/HistoryWidget.h"
#include "collab/TextWidget.h"
#include "gui/LngTexts.h"
#include "meeting/MeetingWebApi.h"
#include "network/WebApiClient.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"

#include <QPainter>

namespace {

constexpr int kAvatarSize = 30;

TLWidgetStyle rowStyle()
{
    // The same two colours as HistoryWidget's background, so rows blend into the list; change them
    // together.
    return TLWidgetStyle(isVersionType01() ? QColor(255, 255, 255) : QColor(245, 249, 252), 0, 0, Qt::transparent);
}

TLButtonStyle translateButtonStyle()
{
    const TLStateColors none(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
    const QPixmap up = themePixmap(QStringLiteral("#translate_up"));
    const QPixmap over = themePixmap(QStringLiteral("#translate_over"));
    return TLButtonStyle(TLStatePixmaps(up, over, up, over, up, up), none, none);
}

} // namespace

HistoryMessage::HistoryMessage(const QString& text, bool own, HistoryWidget* history)
    : TLWidget(history, rowStyle()),
      m_header(new TLLabel(this, labelStyle(QStringLiteral("#historymessage.label")))),
      m_own(own),
      m_text(text),
      m_bubble(new TextWidget(this, text, 0)),
      m_translateButton(new TLButton(this, translateButtonStyle()))
{
    // Names come from other attendees, so markup in them must show as typed.
    m_header->setTextFormat(Qt::PlainText);
    // A first size only, kept from going negative while the panel is narrower than 25;
    // HistoryWidget sets the final one when it places the row.
    resize(qMax(0, ChatWidget::chatMessageWidth() - 25), m_bubble->bubbleHeight() + roundedScaledPixels(20));
    m_translateButton->setFixedSize(20, 20);
    // Hidden explicitly, so that the show() at the end does not bring it up with the other
    // children.
    m_translateButton->hide();
    TLLabelStyle headerStyle = m_header->getLabelStyle();
    headerStyle.font.fontsize = roundedScaledPixels(12);
    m_header->setLabelStyle(headerStyle);
    if (m_own) {
        m_header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_bubble->setOwn(1);
    } else {
        m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_bubble->setOwn(0);
        if (isVersionType01())
            m_translateButton->show();
    }
    connect(m_translateButton, &TLButton::clicked, this, &HistoryMessage::onTransBtnClick);
    show();
}

void HistoryMessage::setUserId(int userId)
{
    m_userId = userId;
    // Replaces any picture already there, including a letter picture made by setInfo.
    m_picture = getUserAvatar(userId);
}

QColor HistoryMessage::avatarLetterColor(ushort code)
{
    static const QColor colours[] = {{95, 193, 238}, {77, 223, 125}, {179, 169, 239}, {243, 124, 174},
                                     {212, 188, 92},  {57, 208, 178}, {81, 168, 241}};
    // The divisor must match the number of colours. "A" is 65, and 65 % 7 = 2 picks the third.
    return colours[code % 7];
}

QPixmap HistoryMessage::makeLetterAvatar(const QString& name)
{
    QPixmap picture(kAvatarSize, kAvatarSize);
    picture.fill(Qt::transparent);
    // at(0) needs a character; the result here is transparent but not null.
    if (name.isEmpty())
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(avatarLetterColor(name.at(0).unicode()));
    const QRect square(0, 0, kAvatarSize, kAvatarSize);
    painter.drawEllipse(square);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, name.left(1));
    return picture;
}

void HistoryMessage::setInfo(const QString& time, const QString& name, const QString& label)
{
    const QString shown = m_own ? LngTexts::lng_chat_speaker : name;
    // A label counts as private only if it is not empty and lacks the lng_chat_all text.
    const bool isPrivate = !label.isEmpty() && !label.contains(LngTexts::lng_chat_all);
    QFont font;
    font.setPixelSize(roundedScaledPixels(12));
    QString header;
    // One pass of arg() with all values: a name holding "%2" stays as typed.
    if (isPrivate) {
        m_bubble->setColors(font, QStringLiteral("#2ab2f1"), QStringLiteral("#ffffff"));
        header = LngTexts::lng_chat_usertouser.arg(shown, label, time);
    } else {
        m_bubble->setColors(font, QStringLiteral("#e7eff4"), QStringLiteral("#333333"));
        header = LngTexts::lng_chat_usertoall.arg(shown, time);
    }
    // Uses the real name, not the shown one, so own rows get their sender's initial as well.
    if (m_picture.isNull() && !name.isEmpty())
        m_picture = makeLetterAvatar(name);
    m_header->setText(header);
}

int HistoryMessage::contentHeight() const
{
    int height = m_bubble->bubbleHeight();
    // The button is 20 high and starts 8 above the bubble's lower edge, so it reaches 12 below it.
    // HistoryWidget::measure adds the same 12 and has to stay in step.
    if (!m_own && !m_translateButton->isHidden())
        height += 12;
    return height + roundedScaledPixels(20);
}

void HistoryMessage::onTransBtnClick()
{
    const QString text = m_bubble->text();
    if (text.trimmed().isEmpty())
        return;
    // Sent untrimmed: HistoryWidget applies an answer only to rows whose text equals its source
    // exactly.
    emit MeetingWebApi::instance()->translate(text, QStringLiteral("en"), QStringLiteral("zh"));
}

void HistoryMessage::setTranslated()
{
    // A row widget made anew starts with the button again, so HistoryWidget repeats this call for
    // translated rows.
    m_translateButton->hide();
    layoutParts();
}

void HistoryMessage::layoutParts()
{
    // Comes first, since the positions below depend on the bubble's size.
    m_bubble->layoutText();
    const int w = width();
    const int top = roundedScaledPixels(20);
    const int headerHeight = roundedScaledPixels(18);
    if (m_own) {
        m_header->setGeometry(0, 0, w - 50, headerHeight);
        // With a width of 400 and a bubble of 100, the bubble spans 255 to 355 and the picture
        // starts at 360.
        m_bubble->move(w - m_bubble->bubbleWidth() - 45, top);
        return;
    }
    m_header->setGeometry(45, 0, w - 5, headerHeight);
    m_bubble->move(45, top);
    if (!m_translateButton->isHidden())
        m_translateButton->setGeometry(45 + m_bubble->bubbleWidth() - 8, top + m_bubble->bubbleHeight() - 8, 20, 20);
}

void HistoryMessage::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void HistoryMessage::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the picture lies on top of the background.
    TLWidget::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(m_own ? width() - 40 : 10, 5, m_picture);
}
