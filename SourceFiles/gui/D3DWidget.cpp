#include "D3DWidget.h"

D3DWidget::D3DWidget(QWidget* parent, bool updatesEnabled)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    // The engine renders into winId(): without a native window of its own the
    // widget would share its top-level's surface and Qt would paint over it.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setUpdatesEnabled(updatesEnabled);
}

void D3DWidget::paintEvent(QPaintEvent*)
{
}
