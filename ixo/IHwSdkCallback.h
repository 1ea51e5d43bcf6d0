#pragma once

// What the digital pen's library reports, in the order of its callbacks.
class IHwSdkCallback
{
public:
    // A sample on the pen's 16000 x 12000 grid; down is non-zero while the
    // pen touches the paper.
    virtual void OnPenData(int x, int y, int down) = 0;
    virtual void OnDeviceConnected() = 0;

protected:
    ~IHwSdkCallback() = default;
};
