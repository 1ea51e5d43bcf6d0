/*
 * Works out a meeting window's layout and child rectangles by pure arithmetic, without touching a
 * widget. chooseLayout settles which layout a request ends in, and compute turns the window's size
 * and visibility flags into rectangles. compute cuts the side panel, title strip and toggle off
 * first, with L and T holding the running left and top edges. What remains goes to data, video or
 * both, so the cuts must come before the split.
 */
#include "WindowLayout.h"

namespace WindowLayout {

namespace {

// Drops the fraction instead of rounding: 250 at scale 1.25 is 312.5 and gives 312.
int scaled(double value, double scale)
{
    return int(value * scale);
}

} // namespace

int chooseLayout(const Choice& c)
{
    int layout = c.requested;
    // For such a member the meeting type overrides the request; a type not listed keeps the
    // requested layout. The data check below still applies, so a desktop broadcast with nothing to
    // show ends as VideoOnly.
    if (c.fixedProfileMember) {
        if (!c.hasBroadcaster)
            layout = MeetingLayout::VideoOnly;
        else if (c.meetingType == MeetingType::VideoBroadcastWithData)
            layout = MeetingLayout::Integrated;
        else if (c.meetingType == MeetingType::VideoBroadcast)
            layout = MeetingLayout::VideoOnly;
        else if (c.meetingType == MeetingType::AudioBroadcast || c.meetingType == MeetingType::DesktopBroadcast)
            layout = MeetingLayout::DataOnly;
    }
    // The data area needs something to show.
    if ((layout == MeetingLayout::Integrated || layout == MeetingLayout::DataOnly) && !c.documentSharing
        && !c.otherAppShare && !c.webShare && !c.hasLink)
        layout = MeetingLayout::VideoOnly;
    return layout;
}

Result compute(const Input& in)
{
    Result r;
    const int W = in.width;
    const int H = in.height;
    const double s = in.scale;
    // Starts one row below the title strip and ends on the last row: at scale 1 and height 800,
    // top 51 and height 749.
    r.mask = QRect(0, int(50 * s + 1), W, int(H - 1 - 50 * s));

    int L = 0;
    if (in.sidePanelVisible) {
        r.sidePanel = QRect(0, 0, scaled(250, s), H);
        L = r.sidePanel.width();
    }
    int T = 0;
    if (in.titleVisible) {
        r.title = QRect(L, 0, W - L, scaled(50, s));
        T = r.title.height();
    }
    // A hidden toggle (full screen) leaves no gap: the two areas of layout 1
    // in full screen fill the whole width.
    if (in.toggleVisible) {
        r.toggle = QRect(L, T, scaled(16, s), H - T);
        L += scaled(16, s);
    }

    const bool bothInWindow = in.dataInWindow && in.videoInWindow;
    r.fullScreenButtonVisible = in.layout == MeetingLayout::Integrated;
    if (in.layout == MeetingLayout::Integrated && bothInWindow) {
        r.fullScreenButtonVisible = !in.fullScreenChecked;
        r.placeData = true;
        if (!in.videoVisible) {
            r.data = QRect(L, T, W - 1 - L, H - T);
        } else if (in.fullScreenChecked) {
            // With L at 0 and W at 1600, data takes 1199 columns and video the next 400.
            const int dataWidth = 3 * W / 4 - 1;
            r.data = QRect(L, T, dataWidth, H - T);
            r.video = QRect(L + dataWidth, T, W / 4, H - T);
            r.placeVideo = true;
        } else {
            const int videoWidth = scaled(288, s);
            r.video = QRect(W - videoWidth, T, videoWidth, H - T);
            // The 1 leaves a dividing column. With W 1280, scale 1 and L 266, video starts at 992
            // and data is 725 wide, ending at 990.
            r.data = QRect(L, T, W - videoWidth - L - 1, H - T);
            r.placeVideo = true;
        }
        if (in.videoHasTiles)
            r.dataFullScreenControl = 0;
        else
            r.dataFullScreenControl = in.fullScreenChecked ? 0 : 1;
    } else if ((in.layout == MeetingLayout::DataOnly && in.dataInWindow) || !in.videoInWindow) {
        // Also reached in the Integrated layout once the video has left the window: data then gets
        // the whole width.
        r.fullScreenButtonVisible = false;
        r.placeData = in.dataInWindow;
        if (r.placeData)
            r.data = QRect(L, T, W - 1 - L, H - T);
        r.dataFullScreenControl = 1;
    } else if ((in.layout == MeetingLayout::VideoOnly && in.videoInWindow) || !in.dataInWindow) {
        r.placeVideo = true;
        r.video = QRect(L, T, W - 1 - L, H - T);
    }

    if (r.fullScreenButtonVisible) {
        if (!in.videoHasTiles)
            r.fullScreenButtonVisible = false;
        else if (!in.titleVisible)
            r.fullScreenButton = QRect(W - 45, 10, 30, 30);
        else
            r.fullScreenButton = QRect(W - scaled(45, s), T + scaled(10, s), scaled(30, s), scaled(30, s));
    }
    return r;
}

} // namespace WindowLayout
