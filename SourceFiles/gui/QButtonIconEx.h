#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// Small flat button with a picture and a text in one of four arrangements;
// emits click(true) on a left press.
class QButtonIconEx : public QWidget
{
    Q_OBJECT

public:
    // Layout modes: 0 text then picture at the right, 1 picture then text,
    // 2 picture only, 3 text over the picture's corner.
    QButtonIconEx(QWidget* parent, QString text);

    void setIcon(const QPixmap& picture);
    void setText(const QString& text);
    QString text() const;
    // The first colour is the background; the other two are kept for callers.
    void setColors(QColor background, QColor second, QColor third);
    void setLayoutMode(int mode);

signals:
    void click(bool);

public slots:
    void onClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_picture;
    QString m_text;
    QColor m_background{47, 54, 67};
    QColor m_second{47, 54, 67};
    QColor m_third{47, 54, 67};
    int m_layoutMode = 0;
    int m_marginX = 1;
    int m_marginY = 1;
};
