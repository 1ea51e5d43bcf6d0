// The pen library's exports with their plain names. A thread of its own
// plays the trace named by TALVO_PEN_TRACE: it reports the device as
// connected, waits until it is switched to real-time mode, then sends one
// sample per line ("x y down" on the 16000 x 12000 grid), 15 ms apart.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#define PEN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using PenDataFn = void (*)(int x, int y, int down);
using ConnectedFn = void (*)(int, int);

struct Sample
{
    int x, y, down;
};

class Replay
{
public:
    ~Replay() { stop(); }

    bool load()
    {
        const char* path = std::getenv("TALVO_PEN_TRACE");
        if (!path || !*path)
            return false;
        std::FILE* file = std::fopen(path, "r");
        if (!file)
            return false;
        std::vector<Sample> samples;
        Sample s {};
        while (std::fscanf(file, "%d %d %d", &s.x, &s.y, &s.down) == 3)
            samples.push_back(s);
        std::fclose(file);
        std::lock_guard<std::mutex> lock(m_lock);
        m_samples = samples;
        return true;
    }

    void start()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_thread.joinable())
            return;
        m_stop = false;
        m_thread = std::thread([this] { run(); });
    }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<PenDataFn> penData {nullptr};
    std::atomic<ConnectedFn> connected {nullptr};
    std::atomic<bool> realTime {false};

private:
    void run()
    {
        if (ConnectedFn report = connected.load())
            report(0, 0);
        while (!m_stop && !realTime)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<Sample> samples;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            samples = m_samples;
        }
        for (const Sample& s : samples) {
            if (m_stop)
                return;
            if (PenDataFn report = penData.load())
                report(s.x, s.y, s.down);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    std::mutex m_lock;
    std::vector<Sample> m_samples;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
};

// Stopped (and its thread joined) when the library is unloaded.
Replay replay;

} // namespace

PEN_EXPORT void SetCallBackForRealTimePenDatas(PenDataFn callback)
{
    replay.penData = callback;
}

PEN_EXPORT void SetCallBackForConnectDeviceSuccess(ConnectedFn callback)
{
    replay.connected = callback;
}

PEN_EXPORT int openPort()
{
    return replay.load() ? 0 : 1;
}

PEN_EXPORT int connectDevice()
{
    replay.start();
    return 0;
}

PEN_EXPORT void switchToRealTimeMode()
{
    replay.realTime = true;
}

PEN_EXPORT void disconnectDevice(int, int)
{
}

PEN_EXPORT void getDeviceName(char* name)
{
    if (name)
        name[0] = '\0';
}

PEN_EXPORT void getDeviceSN(char* serial)
{
    if (serial)
        serial[0] = '\0';
}
