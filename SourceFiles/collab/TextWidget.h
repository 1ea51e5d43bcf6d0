#pragma once

#include "tlui/tlwidget.h"

#include <QFont>
#include <QString>

class TLLabel;

// The speech bubble of one chat message: a rounded box with a tail towards
// the sender's picture (left for others, right for the own messages),
// holding the wrapped text as plain text.
class TextWidget : public TLWidget
{
    Q_OBJECT

public:
    TextWidget(QWidget* parent, const QString& text, int own = 0);

    // An empty text keeps the one shown; either way the bubble is laid out.
    void setText(const QString& text);
    // Wraps the text to the chat message width and fixes the bubble's size.
    void layoutText();
    // Lays out the given text, an empty one too, as this bubble's: for
    // measuring rows that have no bubble of their own.
    void measureText(const QString& text);
    int textHeight();
    void setColors(const QFont& font, const QString& bubbleColor, const QString& textColor);
    void setOwn(int own);

    QString text() const { return m_text; }
    int bubbleWidth() const { return m_bubbleWidth; }
    int bubbleHeight() const { return m_bubbleHeight; }
    QString bubbleColor() const { return m_bubbleColor; }
    QString textColor() const { return m_textColor; }
    TLLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLabel();

    int m_own;
    TLLabel* m_label;
    QFont m_font;
    QString m_bubbleColor = QStringLiteral("#2bb2f2");
    QString m_textColor = QStringLiteral("#ffffff");
    QString m_text;
    int m_bubbleHeight = 0;
    int m_bubbleWidth = 0;
    // What the present layout was made for: a row placed or resized again
    // keeps it.
    QString m_laidOutText;
    QFont m_laidOutFont;
    int m_laidOutMessageWidth = -1;
};
