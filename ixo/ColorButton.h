#pragma once

#include <QColor>
#include <QToolButton>

// The properties bar's colour button: shows the current colour and opens the
// colour dialog when clicked.
class ColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget* parent = nullptr);

    void setColor(const QColor& colour);
    QColor color() const { return m_color; }

signals:
    void selectColor(QColor& colour);

public slots:
    void onClicked(bool);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_color = QColor(0, 0, 0, 255);
    bool m_hover = false;
};
