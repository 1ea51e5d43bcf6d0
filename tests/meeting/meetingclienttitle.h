#pragma once

#include <QString>

class IxoMeeting;

// The meeting client's commands on the title bar and the floating bars, one a
// line, each answered with "title WHAT":
//
//   title cabinet      toggle the file cabinet
//   title invite       toggle the invitation pop-up
//   title live         the record button's slot: the live-stream dialog
//   title tip TEXT     a system tip
//   title dock         show the desktop-share bar
//   title courseware   toggle the tool bar's courseware pop-up
//   title upload PATH  upload PATH from the cabinet, as if picked there
//   title download ID  download the cabinet's file ID ("downloaded ID",
//                      "progress ID PERCENT" while it moves)
//   title delete ID    delete the cabinet's file ID, the question answered
//   title rows         the cabinet's file ids ("rows ID ...")
//   title announce ID NAME URL SIZE   tell every client of a file
//
// False for a line that is not one of them.
bool titleCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&));
