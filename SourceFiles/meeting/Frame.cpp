#include "Frame.h"

Frame::Frame(int kind, QWidget* target, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_target(target)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

