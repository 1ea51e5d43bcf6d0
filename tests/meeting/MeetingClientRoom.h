#pragma once

#include <QString>

#include <functional>

class IxoMeeting;

// The meeting client's commands for the chairman's room controls, one a line:
//
//   mod lock|free|main|record|global|manual 0|1
//                          the moderator panel's setter, as a click
//   handsup 0|1            start or stop the hands-up poll
//   handsresult            "handsresult TEXT" of the poll's result bubble
//   rawhandsup             ask everybody's hands without the chair's panel
//   answer 0|1             answer the next question box ("answered")
//   modal                  "modal TEXT" of the open question box, or "modal none"
//   state                  "state sync MODE layout LAYOUT locked 0|1", layout
//                          -1 while the room does not set it
//   keypad [call]          press the keypad's call button, or answer
//                          "keypad STATUS|CALLED NUMBER"
//   show moderator|rotation|summary|none|keypad NUMBER|whiteboardtile|fullscreentile
//                          open the panel, the rotation dialog, the summary,
//                          dial NUMBER on the keypad, hide every window but
//                          the meeting window, swap the whiteboard with the
//                          last tile or show the first tile full screen
//                          ("shown WHAT")
//   summary edit|confirm|state|commit TEXT
//                          the summary's buttons; state answers
//                          "summary editing 0|1 other 0|1 confirmed 0|1 text TEXT"
class MeetingClientRoom
{
public:
    MeetingClientRoom(IxoMeeting* window, std::function<void(const QString&)> say);

    // False for a command it does not know.
    bool run(const QString& line);

private:
    void answerNextQuestion(bool accept);
    void summary(const QString& command, const QString& text);
    void show(const QString& what, const QString& argument);

    IxoMeeting* m_window;
    std::function<void(const QString&)> m_say;
};
