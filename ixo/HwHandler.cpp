/*
 * Turns samples from the pen library into mouse events on the canvas. Start() loads the library,
 * registers the two callbacks and opens the device. The callbacks reach the newest handler through
 * the shared target pointer under targetLock; OnPenData() then queues the sample to the handler's
 * thread, where applySample() compares it with the previous pen state and posts a press, move or
 * release.
 */
#include "HwHandler.h"

#include "QDrawView.h"
#include "WbTexts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLibrary>
#include <QMouseEvent>
#include <QRecursiveMutex>
#include <QMutexLocker>

namespace {

using PenDataFn = void (*)(int x, int y, int down);
using ConnectedFn = void (*)(int, int);
using SetPenDataFn = void (*)(PenDataFn);
using SetConnectedFn = void (*)(ConnectedFn);
using IntFn = int (*)();
using VoidFn = void (*)();

// Entry points resolved by Start(), shared by the process and replaced as a whole under
// targetLock.
struct PenLibrary
{
    IntFn openPort = nullptr;
    IntFn connectDevice = nullptr;
    VoidFn switchToRealTimeMode = nullptr;
    void* disconnectDevice = nullptr;
    void* getDeviceName = nullptr;
    void* getDeviceSN = nullptr;
};

// The handler the library's callbacks reach: the newest one. The lock keeps
// a handler from going away while a callback is inside it.
QRecursiveMutex targetLock;
// The lock is recursive, so a callback the library makes from inside switchToRealTimeMode on the
// same thread doesn't block itself.
IHwSdkCallback* target = nullptr;
PenLibrary functions;

void penData(int x, int y, int down)
{
    QMutexLocker locker(&targetLock);
    if (target)
        target->OnPenData(x, y, down);
}

void deviceConnected(int, int)
{
    QMutexLocker locker(&targetLock);
    if (target)
        target->OnDeviceConnected();
}

} // namespace

HwHandler::HwHandler(QDrawView* canvas)
    : m_canvas(canvas)
{
    QMutexLocker locker(&targetLock);
    target = this;
}

// The target is cleared under the lock before the library is unloaded, so a running callback
// finishes first and later ones find null. A newer handler that has taken over as target is left
// in place.
HwHandler::~HwHandler()
{
    {
        QMutexLocker locker(&targetLock);
        if (target == this)
            target = nullptr;
    }
    m_canvas = nullptr;
    if (m_library) {
        m_library->unload();
        delete m_library;
    }
}

QString HwHandler::libraryPath()
{
    const QString folder = wbBasePath.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : wbBasePath;
    return folder + QStringLiteral("libDigitNoteController.so");
}

int HwHandler::Start()
{
    auto* library = new QLibrary(libraryPath());
    if (!library->load()) {
        delete library;
        return -1;
    }
    // Kept from here on even if a later step fails, so the destructor unloads it.
    m_library = library;
    auto setPenData = reinterpret_cast<SetPenDataFn>(library->resolve("SetCallBackForRealTimePenDatas"));
    auto setConnected = reinterpret_cast<SetConnectedFn>(library->resolve("SetCallBackForConnectDeviceSuccess"));
    if (!setPenData || !setConnected)
        return -1;
    setPenData(penData);
    setConnected(deviceConnected);
    PenLibrary f;
    f.connectDevice = reinterpret_cast<IntFn>(library->resolve("connectDevice"));
    f.switchToRealTimeMode = reinterpret_cast<VoidFn>(library->resolve("switchToRealTimeMode"));
    f.disconnectDevice = reinterpret_cast<void*>(library->resolve("disconnectDevice"));
    f.getDeviceName = reinterpret_cast<void*>(library->resolve("getDeviceName"));
    f.getDeviceSN = reinterpret_cast<void*>(library->resolve("getDeviceSN"));
    f.openPort = reinterpret_cast<IntFn>(library->resolve("openPort"));
    if (!f.connectDevice || !f.switchToRealTimeMode || !f.disconnectDevice || !f.getDeviceName || !f.getDeviceSN
        || !f.openPort)
        return -1;
    {
        // Stored before the port is opened, because OnDeviceConnected() may run during opening or
        // connecting and needs switchToRealTimeMode.
        QMutexLocker locker(&targetLock);
        functions = f;
    }
    if (const int opened = f.openPort())
        return opened;
    return f.connectDevice();
}

// Scales the pen grid to canvas pixels and drops fractions: on a 1600 x 900 canvas, sample (8000,
// 3000) gives (800, 225). The products are formed in 64 bits so they can't overflow. Without a
// canvas the result is (0, 0).
QPointF HwHandler::MapToView(int x, int y) const
{
    if (!m_canvas)
        return QPointF();
    const qint64 px = static_cast<qint64>(x) * m_canvas->width() / kGridWidth;
    const qint64 py = static_cast<qint64>(y) * m_canvas->height() / kGridHeight;
    return QPointF(static_cast<double>(px), static_cast<double>(py));
}

// Touches neither the canvas nor m_penDown, since it runs on the library's thread. The call is
// made by name, so applySample must remain a slot with these argument types.
void HwHandler::OnPenData(int x, int y, int down)
{
    QMetaObject::invokeMethod(this, "applySample", Qt::QueuedConnection, Q_ARG(int, x), Q_ARG(int, y),
                              Q_ARG(bool, down != 0));
}

void HwHandler::OnDeviceConnected()
{
    // Atomic because it is written here and read through isConnected() from other threads.
    m_connected = true;
    // Called with the callback lock held, so the functions are current.
    if (functions.switchToRealTimeMode)
        functions.switchToRealTimeMode();
}

void HwHandler::applySample(int x, int y, bool down)
{
    // The state is updated even when the sample is then dropped, so the next sample is compared
    // with the right one. A pen that was up and stays up produces no event.
    const bool wasDown = m_penDown;
    m_penDown = down;
    if (!m_canvas || (!wasDown && !down))
        return;
    const QPointF at = MapToView(x, y);
    const QPoint global = m_canvas->mapToGlobal(at.toPoint());
    // Up then down is a press, down then down a move, and down then up a release. The samples 0,
    // 1, 1, 0 thus give nothing, press, move, release.
    QEvent::Type type = QEvent::MouseButtonPress;
    if (wasDown && down) {
        QCursor::setPos(global);
        type = QEvent::MouseMove;
    } else if (wasDown) {
        type = QEvent::MouseButtonRelease;
    }
    // The release, too, reports the left button held: the tools take its
    // position as the end of the shape.
    QCoreApplication::postEvent(m_canvas, new QMouseEvent(type, at, m_canvas->window()->mapFromGlobal(global), global,
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                                                          Qt::MouseEventSynthesizedByApplication));
}

bool HwHandler::isPenEvent(const QMouseEvent* event)
{
    return event->source() == Qt::MouseEventSynthesizedByApplication;
}
