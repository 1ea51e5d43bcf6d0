#pragma once

#include <QColor>
#include <QToolButton>

// A tool button that shows a colour square and lets the user pick another
// colour with Qt's colour dialog.
class ColorButtonEx : public QToolButton
{
    Q_OBJECT

public:
    ColorButtonEx(const QColor& color, QWidget* parent);

    void setColor(const QColor& color);
    QColor color() const;

signals:
    void selectColor(QColor& color);

public slots:
    void onClicked(bool checked);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_hover = false;
};
