#pragma once

#include <QRect>

#include "MeetingVocabulary.h"

// Where the meeting window puts its children: the pure part of its manual
// layout, from the window's size and what is shown to the rectangles.
namespace WindowLayout {

struct Input
{
    int width = 0;
    int height = 0;
    double scale = 1.0;
    bool sidePanelVisible = true;
    bool titleVisible = true;
    bool toggleVisible = true;
    int layout = MeetingLayout::VideoOnly;
    bool dataInWindow = true;   // not moved to the second screen or full screen
    bool videoInWindow = true;  // not on the second screen or popped out
    bool videoVisible = true;   // the video area shows (it has tiles in layout 1)
    bool fullScreenChecked = false;
    bool videoHasTiles = false;
};

struct Result
{
    QRect mask;
    QRect sidePanel;            // empty when hidden
    QRect title;                // empty when hidden
    QRect toggle;               // empty when hidden
    QRect data;                 // empty: the data area is not placed
    QRect video;                // empty: the video area is not placed
    bool placeData = false;
    bool placeVideo = false;
    bool fullScreenButtonVisible = false;
    QRect fullScreenButton;
    // The data area's own full-screen control: -1 leave alone, 0 hide, 1 show.
    int dataFullScreenControl = -1;
};

// The layout decision before the areas are shown: the layout that a request
// ends in. fixedProfileMember: a fixed-profile meeting whose creator is not
// the local user.
struct Choice
{
    int requested = MeetingLayout::VideoOnly;
    bool fixedProfileMember = false;
    int meetingType = 0;
    bool hasBroadcaster = false;
    bool documentSharing = false;   // feature switch 2
    bool otherAppShare = false;
    bool webShare = false;
    bool hasLink = false;
};
int chooseLayout(const Choice& choice);

Result compute(const Input& input);

} // namespace WindowLayout
