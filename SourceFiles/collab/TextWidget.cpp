/*
 * Shows one chat message as a bubble with a small tail, on the right for own messages and on the
 * left for others. layoutText measures the text against the chat's width, breaks it where needed
 * and fixes the widget's size; placeLabel then puts the label inside and paintEvent draws the
 * outline around it. The result is remembered, so repeated calls cost little until the text, the
 * font or the chat's width changes.
 */
#include "TextWidget.h"

#include "ScaleFactor.h"
#include "collab/ChatLineBreaker.h"
#include "collab/ChatWidget.h"
#include "tlui/tllabel.h"

#include <QPainter>
#include <QPainterPath>

#include <climits>

TextWidget::TextWidget(QWidget* parent, const QString& text, int own)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent)),
      m_own(own),
      m_label(new TLLabel(this))
{
    m_font.setPixelSize(roundedScaledPixels(12));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The style goes first, because setText measures with the label's font.
    setColors(m_font, m_bubbleColor, m_textColor);
    setText(text);
}

void TextWidget::setOwn(int own)
{
    m_own = own;
    placeLabel();
    update();
}

// An empty text is ignored and the former one stays; measureText is the way to set an empty one.
void TextWidget::setText(const QString& text)
{
    if (!text.isEmpty())
        m_text = text;
    layoutText();
}

void TextWidget::measureText(const QString& text)
{
    m_text = text;
    layoutText();
}

void TextWidget::layoutText()
{
    const int messageWidth = ChatWidget::chatMessageWidth();
    const QFont font = m_label->font();
    if (messageWidth == m_laidOutMessageWidth && m_text == m_laidOutText && font == m_laidOutFont)
        return;
    m_laidOutMessageWidth = messageWidth;
    m_laidOutText = m_text;
    m_laidOutFont = font;
    // Measured line by line: a line break in the text (a translation below
    // its source) starts a new line rather than widening the bubble. Before
    // the panel has a width the bubble is laid out at its narrowest.
    const int widest = qMax(0, messageWidth - 100);
    // Measured as the label lays its lines out, so that a line measured to
    // fit is one the label keeps whole.
    int width = 0;
    // Without a limit every paragraph is one line, measured once.
    ChatLineBreaker::breakLines(m_text, INT_MAX, [&font, &width](const QString& line) {
        const int lineWidth = ChatLineBreaker::laidOutWidth(line, font);
        width = qMax(width, lineWidth);
        return lineWidth;
    });
    // With a chat width of 300 the widest line allowed is 200. A text of 150 stays as it is and
    // gives a bubble of 180; one of 250 is broken at 187 and the bubble is always 230 wide, even
    // if the broken lines are shorter.
    if (width > widest) {
        const QStringList lines = ChatLineBreaker::breakLines(m_text, qMax(1, messageWidth - 113), font);
        m_label->setText(lines.join(QLatin1Char('\r')));
        width = widest;
    } else {
        m_label->setText(m_text);
    }
    m_bubbleWidth = width + 30;
    m_bubbleHeight = m_label->heightForWidth(width + 5) + 18;
    setFixedSize(m_bubbleWidth, m_bubbleHeight);
    placeLabel();
}

int TextWidget::textHeight()
{
    // The chat may have changed its width since the last layout, so the height is brought up to
    // date before it is returned.
    layoutText();
    return m_bubbleHeight;
}

// Does not lay the text out again; a changed label font is noticed at the next layoutText.
void TextWidget::setColors(const QFont& font, const QString& bubbleColor, const QString& textColor)
{
    m_font = font;
    m_bubbleColor = bubbleColor;
    m_textColor = textColor;
    const QColor text(textColor);
    TLFontStyle fontStyle(font.pixelSize(), font.weight() > QFont::Normal, font.underline(), font.italic());
    m_label->setLabelStyle(TLLabelStyle(text, text, text, fontStyle, Qt::transparent));
    update();
}

void TextWidget::placeLabel()
{
    const int w = width();
    const int h = height();
    // Ten pixels are padding on each side and ten more belong to the tail, which is on the right
    // for own messages and on the left for others.
    m_label->setGeometry(m_own ? 10 : 20, 8, w - 30, h - 16);
}

void TextWidget::resizeEvent(QResizeEvent*)
{
    placeLabel();
}

void TextWidget::paintEvent(QPaintEvent*)
{
    const qreal w = width();
    const qreal h = height();
    QPainterPath path;
    // The body starts at x = 10 and the tail reaches out to (0, 13). Each arcTo adds a quarter
    // circle of radius 8 and joins it to the point before, which closes small gaps between the
    // steps.
    if (!m_own) {
        path.moveTo(10, 8);
        path.lineTo(10, 13);
        path.lineTo(0, 13);
        path.lineTo(10, 18);
        path.lineTo(10, h - 8);
        path.arcTo(10, h - 16, 16, 16, 180, 90);
        path.lineTo(w - 8, h);
        path.arcTo(w - 16, h - 16, 16, 16, 270, 90);
        path.lineTo(w, 8);
        path.arcTo(w - 16, 0, 16, 16, 0, 90);
        path.lineTo(18, 0);
        path.arcTo(10, 0, 16, 16, 90, 90);
    } else {
        // The mirror image: the body ends at w - 10 and the tail points to (w, 13).
        path.moveTo(0, 8);
        path.lineTo(0, h - 8);
        path.arcTo(0, h - 16, 16, 16, 180, 90);
        path.lineTo(w - 18, h);
        path.arcTo(w - 26, h - 16, 16, 16, 270, 90);
        path.lineTo(w - 10, 18);
        path.lineTo(w, 13);
        path.lineTo(w - 10, 13);
        path.lineTo(w - 10, 8);
        path.arcTo(w - 26, 0, 16, 16, 0, 90);
        path.lineTo(8, 0);
        path.arcTo(0, 0, 16, 16, 90, 90);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, QColor(m_bubbleColor));
}
