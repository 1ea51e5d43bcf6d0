#pragma once

// The whiteboard of a meetingclient: the data area's board, driven by
// "draw" and "undo" commands and reporting on standard output what its
// canvas holds. It listens in front of the data area and passes every
// report on.
//
// Input:  "draw line X1 Y1 X2 Y2" (canvas percent), "undo", "boardshapes".
// Output: "drawn KEY" for a shape this client sent, "shape KEY shown" and
//         "shape KEY hidden" whenever a shape of the current page appears or
//         changes visibility (own and received alike); for "boardshapes",
//         "boardshapes COUNT DIGEST": how many shapes the current page shows
//         and the MD5 of their keys, to compare boards across clients.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QDrawFrame;
class WhiteBroad;
class wbListener;

class MeetingClientBoard : public QObject
{
public:
    using Say = std::function<void(const QString&)>;
    MeetingClientBoard(Say say, WhiteBroad* board, wbListener* next);
    ~MeetingClientBoard() override;

    // Handles a command line; false when it is none of the board's.
    bool command(const QString& line);

private:
    void draw(int tool, double x1, double y1, double x2, double y2);
    void report();

    Say m_say;
    WhiteBroad* m_board = nullptr;
    QDrawFrame* m_frame = nullptr;
    QHash<QString, bool> m_reported;
    struct Listener;
    std::unique_ptr<Listener> m_listener;
};
