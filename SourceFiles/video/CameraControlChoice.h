#pragma once

// The serial pan/tilt control of the single camera as the user last chose
// it: protocol and port positions (0 = none chosen), kept in memory only.
// Applying a new choice opens or closes the control in the engine and tells
// the other attendees through "m_HasVideoControl", only when it changed.
class CameraControlChoice
{
public:
    // Returns the port position the port list shows afterwards (0 after a
    // close).
    int apply(int protocol, int port);

    int protocol() const { return m_protocol; }
    int port() const { return m_port; }

private:
    int m_protocol = 0;
    int m_port = 0;
};
