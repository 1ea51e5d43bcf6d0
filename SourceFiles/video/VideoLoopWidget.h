#pragma once

#include "gui/ShadowWindow.h"

class QSpinBox;
class TLButton;

// The dialog that starts the video rotation: how many videos show at a time
// and for how many seconds. Confirming starts the rotation through the main
// window; both buttons only hide the dialog, whose owner shows it again.
class VideoLoopWidget : public ShadowWindow
{
    Q_OBJECT

public:
    VideoLoopWidget();

    QSpinBox* countBox() const { return m_countBox; }
    QSpinBox* intervalBox() const { return m_intervalBox; }
    TLButton* confirmButton() const { return m_sureBtn; }
    TLButton* cancelButton() const { return m_cancelBtn; }

public slots:
    void slot_sureVideoLoop();
    void slot_cannelVideoLoop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLButton* m_sureBtn;
    TLButton* m_cancelBtn;
    QSpinBox* m_countBox;
    QSpinBox* m_intervalBox;
};
