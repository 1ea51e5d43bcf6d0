#pragma once

#include "video/uservideowidget.h"

#include <QPointer>

class videoareawidget;

// The whiteboard as a tile of the video grid, while a video takes the
// whiteboard's place in the data area: it holds the data area's widget and
// offers only the action that gives the video back. A transparent overlay
// above the board takes the mouse where the board must not.
class WhiteBordShellWidget : public uservideowidget
{
    Q_OBJECT

public:
    explicit WhiteBordShellWidget(videoareawidget* area);

    QWidget* dataWidget() const { return m_dataWidget; }
    QWidget* overlay() const { return m_overlay; }
    // Above the board on the second screen, below it elsewhere.
    void setOverlayRaised(bool raised);

    // Only "give the video back", and only with the rearrange right.
    QMenu* buildContextMenu() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_dataWidget;
    QWidget* m_overlay;
};
