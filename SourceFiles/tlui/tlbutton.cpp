/*
 * Draws a button from its style and turns mouse events into state changes and signals. Hover,
 * Checked and Disabled are bits in m_flags; the event handlers and setters change them and ask for
 * a repaint, and currentLook maps them to one face colour, text colour and picture. paintEvent
 * paints the frame in that face, then places picture and text according to which of them exist and
 * to the icon position. Clicks are reported on press, not on release.
 */
#include "tlbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TLButton::TLButton(QWidget* parent, const TLButtonStyle& style, const QString& text)
    : TLWidget(parent, style.frame), m_text(text), m_buttonStyle(style)
{
    // Clicking the button leaves the keyboard focus where it was, for example in a text field.
    setFocusPolicy(Qt::NoFocus);
}

bool TLButton::isChecked() const
{
    return m_flags & Checked;
}

bool TLButton::isEnabled() const
{
    return !(m_flags & Disabled);
}

void TLButton::setCheckable(bool checkable)
{
    m_checkable = checkable;
}

bool TLButton::isCheckable() const
{
    return m_checkable;
}

void TLButton::setIconPosition(int position)
{
    m_iconPosition = position;
    update();
}

void TLButton::setExclusive(bool exclusive)
{
    m_exclusive = exclusive;
}

bool TLButton::isExclusive() const
{
    return m_exclusive;
}

QString TLButton::text() const
{
    return m_text;
}

void TLButton::setButtonStyle(const TLButtonStyle& style)
{
    setWidgetStyle(style.frame);
    m_buttonStyle = style;
}

TLButtonStyle& TLButton::getButtonStyle()
{
    // This is the live style, not a copy: changed colours, pictures or font show at the next
    // paint, and the caller has to ask for that with update().
    return m_buttonStyle;
}

void TLButton::setEnabled(bool enabled)
{
    setDisabled(!enabled);
}

void TLButton::setDisabled(bool disabled)
{
    if (disabled)
        m_flags |= Disabled;
    else
        m_flags &= ~Disabled;
    update();
}

void TLButton::setText(const QString& text)
{
    m_text = text;
    update();
}

void TLButton::setChecked(bool checked)
{
    // Setting the state from code emits no signal, so TLButtonGroup can uncheck members from
    // within a toggled handler without starting another round.
    if (!m_checkable)
        return;
    if (checked)
        m_flags |= Checked;
    else
        m_flags &= ~Checked;
    update();
}

void TLButton::toggle()
{
    if (m_checkable) {
        m_flags |= Checked;
        update();
    }
    emit toggled(true);
}

void TLButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (m_flags & Disabled))
        return;
    if (m_checkable) {
        // The checked member of an exclusive group stays checked and silent.
        if (m_exclusive && isChecked())
            return;
        setChecked(!isChecked());
    }
    // The new state is set before the signals go out, so receivers already see it. A button
    // without the Checked flag sends false in both toggled and clicked. A receiver must not delete
    // the button directly in pressed or toggled, since the lines after still use it; deleteLater()
    // is the way there.
    emit pressed();
    emit toggled(isChecked());
    emit clicked(isChecked());
}

void TLButton::mouseReleaseEvent(QMouseEvent*)
{
    if (!(m_flags & Disabled))
        emit released();
}

void TLButton::enterEvent(QEvent*)
{
    if (m_flags & Hover)
        return;
    m_flags |= Hover;
    update();
}

void TLButton::leaveEvent(QEvent*)
{
    if (!(m_flags & Hover))
        return;
    m_flags &= ~Hover;
    update();
}

TLButton::StateLook TLButton::currentLook() const
{
    const TLStateColors& faces = m_buttonStyle.bgcolors;
    const TLStateColors& texts = m_buttonStyle.textcolors;
    const TLStatePixmaps& pictures = m_buttonStyle.images;
    // The order of the tests is the priority. Flags 3 (Hover and Checked) give checkedover, which
    // would never be reached after either single test; adding Disabled makes 7 and gives disable.
    if (m_flags & Disabled)
        return {faces.disable, texts.disable, pictures.disable};
    if ((m_flags & Checked) && (m_flags & Hover))
        return {faces.checkedover, texts.checkedover, pictures.checkedover};
    if (m_flags & Checked)
        return {faces.checked, texts.checked, pictures.checked};
    if (m_flags & Hover)
        return {faces.over, texts.over, pictures.over};
    return {faces.normal, texts.normal, pictures.normal};
}

QFont TLButton::styleFont() const
{
    return m_buttonStyle.font.appliedTo(font());
}

int TLButton::widthForWholeText() const
{
    const int tw = QFontMetrics(styleFont()).horizontalAdvance(m_text);
    const int pw = currentLook().picture.width();
    // The 18 is a 6 pixel margin at each end and a 6 pixel gap, as in paintSideBySide. A 16 pixel
    // picture and 40 pixel text need 74, the smallest width at which that method shows the text
    // whole. The picture is that of the current state, so the result can change with it.
    return pw > 0 ? pw + tw + 18 : tw + 12;
}

void TLButton::paintFrameIn(const QColor& face, QPaintEvent* event)
{
    m_widgetStyle.bgcolor = face;
    TLWidget::paintEvent(event);
}

void TLButton::paintEvent(QPaintEvent* event)
{
    const StateLook look = currentLook();
    paintFrameIn(look.face, event);

    // Opened only after the frame is painted, as a widget takes one active painter at a time.
    QPainter painter(this);
    painter.setPen(look.text);
    painter.setFont(styleFont());
    const QFontMetrics fm = painter.fontMetrics();
    const bool hasText = !m_text.isEmpty();
    const bool hasPicture = !look.picture.isNull();

    if (hasText && !hasPicture) {
        const QString shown = fm.horizontalAdvance(m_text) > width()
                                  ? fm.elidedText(m_text, Qt::ElideRight, width())
                                  : m_text;
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter, shown);
    } else if (hasPicture && !hasText) {
        painter.drawPixmap((width() - look.picture.width()) / 2,
                           (height() - look.picture.height()) / 2, look.picture);
    } else if (hasPicture && hasText) {
        // setIconPosition takes any int; a value outside 0 to 3 draws neither picture nor text.
        if (m_iconPosition == IconLeft || m_iconPosition == IconRight)
            paintSideBySide(painter, look.picture, fm);
        else if (m_iconPosition == IconAbove || m_iconPosition == IconBelow)
            paintStacked(painter, look.picture, fm);
    }
}

void TLButton::paintSideBySide(QPainter& painter, const QPixmap& picture, const QFontMetrics& fm)
{
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int w = width();
    const int pw = picture.width();
    const int tw = fm.horizontalAdvance(m_text);
    const int rh = std::max(picture.height(), m_buttonStyle.font.fontsize);
    const int y = (height() - rh) / 2;
    int x0 = (w - tw - pw - 6) / 2;
    int tx = tw;
    QString shown = m_text;
    // With picture 16 and text 40, a width of 100 centres the pair from x0 = 19. A width of 60 is
    // below the 74 needed, so x0 becomes 6 and the text is elided to 60 - 16 - 18 = 26 pixels.
    if (pw + tw + 18 > w) {
        x0 = 6;
        tx = w - pw - 18;
        shown = fm.elidedText(m_text, Qt::ElideRight, tx);
    }
    if (m_iconPosition == IconLeft) {
        painter.drawPixmap(x0, y, picture);
        painter.drawText(QRect(x0 + pw + 6, y, tx, rh), Qt::AlignCenter, shown);
    } else {
        painter.drawText(QRect(x0, y, tx, rh), Qt::AlignCenter, shown);
        painter.drawPixmap(x0 + tx + 6, y, picture);
    }
}

void TLButton::paintStacked(QPainter& painter, const QPixmap& picture, const QFontMetrics& fm)
{
    const int w = width();
    const int h = height();
    const int pw = picture.width();
    const int ph = picture.height();
    const int tw = fm.horizontalAdvance(m_text);
    int x = (w - tw) / 2;
    int tx = tw;
    QString shown = m_text;
    if (tw + 12 > w) {
        x = 6;
        tx = w - 12;
        shown = fm.elidedText(m_text, Qt::ElideRight, tx);
    }
    if (m_iconPosition == IconAbove) {
        // In a height of 60 a picture 24 high covers 6 to 30; the text starts at 36 and is 18
        // high, which leaves 6 pixels below it.
        painter.drawPixmap((w - pw) / 2, 6, picture);
        painter.drawText(QRect(x, ph + 12, tx, h - ph - 18), Qt::AlignCenter, shown);
    } else {
        painter.drawPixmap((w - pw) / 2, h - ph - 6, picture);
        painter.drawText(QRect(x, 6, tx, h - ph - 12), Qt::AlignCenter, shown);
    }
}

void TLButton::paintIndicator(QPaintEvent* event, int textMarginRight)
{
    const StateLook look = currentLook();
    paintFrameIn(look.face, event);

    QPainter painter(this);
    const int pw = look.picture.isNull() ? 0 : look.picture.width();
    if (!look.picture.isNull())
        painter.drawPixmap(2, (height() - look.picture.height()) / 2, look.picture);
    if (m_text.isEmpty())
        return;
    painter.setPen(look.text);
    painter.setFont(styleFont());
    const QFontMetrics fm = painter.fontMetrics();
    // At width 120 with a 16 pixel picture the text starts at 24 and has 96 pixels. The right
    // margin counts only once the text is wider than that: with a margin of 4 it is then elided to
    // 92.
    const int aw = width() - pw - 8;
    const int fh = fm.height();
    const QString shown = fm.horizontalAdvance(m_text) > aw
                              ? fm.elidedText(m_text, Qt::ElideRight, aw - textMarginRight)
                              : m_text;
    painter.drawText(QRect(pw + 8, (height() - fh) / 2, aw, fh), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
}
