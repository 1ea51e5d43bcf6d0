#include "Frame.h"

Frame::Frame(int kind, QWidget* target, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_target(target)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Until the frame follows and paints its target's edge it stays off the
    // screen, so it never shows as an empty window.
    setAttribute(Qt::WA_DontShowOnScreen);
}

