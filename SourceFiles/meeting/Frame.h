#pragma once

#include <QWidget>

// A shadow frame along one edge of its target window (kinds 1 to 4).
class Frame : public QWidget
{
    Q_OBJECT

public:
    Frame(int kind, QWidget* target, QWidget* parent);

    int kind() const { return m_kind; }
    QWidget* target() const { return m_target; }

private:
    int m_kind;
    QWidget* m_target;
};
