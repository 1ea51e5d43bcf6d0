#pragma once

#include <QString>
#include <QWidget>

// A system tip in the chat history: a small translucent rounded box with
// the text centred in white.
class TextTipWidget : public QWidget
{
    Q_OBJECT

public:
    TextTipWidget(QWidget* parent, const QString& text);

    QString text() const { return m_text; }
    // The size of the tip for the text: one line of 18 more for every full
    // 215 pixels of it, at most 200 wide.
    static QSize sizeFor(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
