#pragma once

#include "IHwSdkCallback.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <atomic>

class QDrawView;
class QLibrary;
class QMouseEvent;

// Bridge from a digital pen to the canvas. The pen library (loaded from the
// program folder) calls back on a thread of its own; the bridge only queues
// each sample to the GUI thread, where it is mapped onto the canvas, the
// cursor moved along and a mouse press, move or release posted, so every tool
// works with the pen as with a mouse. The events are marked as the pen's
// (isPenEvent), so the pen stroke can take every sample from its event
// rather than from the cursor, which a late GUI thread would sample too
// seldom and only at the last of a run of samples.
class HwHandler : public QObject, public IHwSdkCallback
{
    Q_OBJECT

public:
    explicit HwHandler(QDrawView* canvas);
    ~HwHandler() override;

    // Loads the library and opens the pen: -1 without the library or one of
    // its functions, else the first non-zero result of opening and
    // connecting, else 0.
    int Start();
    QPointF MapToView(int x, int y) const;
    // Whether the event is one the bridge posted for a pen sample.
    static bool isPenEvent(const QMouseEvent* event);

    // Called on the library's thread.
    void OnPenData(int x, int y, int down) override;
    void OnDeviceConnected() override;

    bool isConnected() const { return m_connected; }
    // The library's file in the program folder.
    static QString libraryPath();

    static constexpr int kGridWidth = 16000;
    static constexpr int kGridHeight = 12000;

private slots:
    void applySample(int x, int y, bool down);

private:
    QLibrary* m_library = nullptr;
    std::atomic<bool> m_connected {false};
    QPointer<QDrawView> m_canvas;
    bool m_penDown = false;
};
