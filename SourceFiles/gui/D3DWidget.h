#pragma once

#include <QWidget>

// An empty surface whose pixels belong to the video engine: it paints
// nothing itself and owns a native window whose handle the engine draws into.
class D3DWidget : public QWidget
{
    Q_OBJECT

public:
    D3DWidget(QWidget* parent, bool updatesEnabled);

protected:
    void paintEvent(QPaintEvent* event) override;
};
