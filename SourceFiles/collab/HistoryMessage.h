#pragma once

#include "tlui/tlwidget.h"

#include <QPixmap>

class HistoryWidget;
class TLButton;
class TLLabel;
class TextWidget;

// One message of the chat history: a header with sender, target and time,
// the sender's picture and the text bubble; a message of someone else can
// be translated into Chinese in the "01" edition (the history applies the
// answer to its rows).
class HistoryMessage : public TLWidget
{
    Q_OBJECT

public:
    HistoryMessage(const QString& text, bool own, HistoryWidget* history);

    // Takes the sender's avatar when one is cached.
    void setUserId(int userId);
    // Header text, bubble colours and, without an avatar, the letter picture.
    void setInfo(const QString& time, const QString& name, const QString& label);
    int contentHeight() const;

    bool isOwn() const { return m_own; }
    int userId() const { return m_userId; }
    QString text() const { return m_text; }
    QPixmap picture() const { return m_picture; }
    TLLabel* header() const { return m_header; }
    TextWidget* bubble() const { return m_bubble; }
    TLButton* translateButton() const { return m_translateButton; }

    // A 30 x 30 circle in the colour of the name's first character, with
    // that character in white.
    static QPixmap makeLetterAvatar(const QString& name);
    static QColor avatarLetterColor(ushort code);

    // The text holds its translation: the translate button goes for good.
    void setTranslated();

public slots:
    void onTransBtnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    TLLabel* m_header;
    bool m_own;
    QString m_text;
    TextWidget* m_bubble;
    int m_userId = 0;
    QPixmap m_picture;
    TLButton* m_translateButton;
};
