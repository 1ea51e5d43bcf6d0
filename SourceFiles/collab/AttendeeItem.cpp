/*
 * Paints the background and picture itself and leaves the name to a child label. The label's
 * position depends on the row's size and on whether there is a picture, so both resizeEvent() and
 * setAvatar() call placeLabel(). Entering and leaving switch the hover flag and the label style
 * together, so that text and background change as a pair.
 */
#include "AttendeeItem.h"

#include "ScaleFactor.h"
#include "tlui/stylelookup.h"
#include "tlui/tllabel.h"

#include <QPainter>

AttendeeItem::AttendeeItem(int userId, const QString& name, const QPixmap& picture, QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent)),
      m_userId(userId),
      m_label(new TLLabel(this))
{
    m_label->setTextFormat(Qt::PlainText);
    setLabelLook(QStringLiteral("#attendeeitem.label"));
    m_label->setText(name);
    // Only the constructor scales the picture; setAvatar() takes it as it is, so a later caller
    // has to pass one already scaled.
    setAvatar(picture.isNull() || scaleFactor == 1.0
                  ? picture
                  : picture.scaled(scaledPixels(picture.width()), scaledPixels(picture.height()),
                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void AttendeeItem::setLabelLook(const QString& styleName)
{
    // The style is looked up afresh each time, so the font is scaled from its original size.
    // Scaling the label's current style would compound the factor at every hover.
    TLLabelStyle style = labelStyle(styleName);
    style.font.fontsize = scaledPixels(style.font.fontsize);
    m_label->setLabelStyle(style);
}

void AttendeeItem::setName(const QString& name)
{
    m_label->setText(name);
}

QString AttendeeItem::name() const
{
    return m_label->text();
}

void AttendeeItem::setAvatar(const QPixmap& picture)
{
    m_picture = picture;
    m_label->setAlignment(m_picture.isNull() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    placeLabel();
    update();
}

void AttendeeItem::placeLabel()
{
    const int h = height();
    const int labelHeight = scaledPixels(20);
    // Without a picture the label keeps a margin of 20 on both sides; with one it starts at 64, to
    // the right of the picture, and runs to the edge.
    if (m_picture.isNull())
        m_label->setGeometry(scaledPixels(20), (h - labelHeight) / 2, width() - scaledPixels(40), labelHeight);
    else
        m_label->setGeometry(scaledPixels(64), (h - labelHeight) / 2, width() - scaledPixels(64), labelHeight);
}

void AttendeeItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_hovered ? QColor(43, 178, 242) : QColor(255, 255, 255));
    // Centres on a picture height of 30 before scaling: in a row 40 high at factor 1 the top is at
    // 5.
    if (!m_picture.isNull())
        painter.drawPixmap(scaledPixels(20), int((height() - 30 * scaleFactor) / 2), m_picture);
}

void AttendeeItem::resizeEvent(QResizeEvent*)
{
    placeLabel();
}

void AttendeeItem::enterEvent(QEvent*)
{
    m_hovered = true;
    setLabelLook(QStringLiteral("#bubblewidget.label"));
    update();
}

void AttendeeItem::leaveEvent(QEvent*)
{
    m_hovered = false;
    setLabelLook(QStringLiteral("#attendeeitem.label"));
    update();
}

void AttendeeItem::mousePressEvent(QMouseEvent*)
{
    // The button is not looked at, so any mouse button reports the attendee.
    emit signal_click(m_userId);
}
