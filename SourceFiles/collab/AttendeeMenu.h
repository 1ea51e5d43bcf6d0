#pragma once

#include <QList>
#include <QString>

// The entries of an attendee row's context menu, worked out from what the
// row knows about its user and the local user; the row turns them into
// menus and connects each entry to its action.
class AttendeeMenu
{
public:
    enum Action {
        Chat,
        Rename,
        SetFocus,
        Video4Sip,
        SetMainSpeaker,
        CancelMainSpeaker,
        HungUp,
        AllowSpeak,
        CancelSpeak,
        OpenVideo,
        ChangeChairman,
        Kick,
        VideoDevice,
        OpenSubmenu,
    };
    enum Menu { Main = 0, MainSpeakerMenu = 1, SpeakMenu = 2 };

    struct Entry
    {
        QString text;
        Action action;
        int menu;        // the menu the entry is in
        int submenu = 0; // for OpenSubmenu: the menu it opens
    };

    // What the menu depends on.
    struct Facts
    {
        int type = 1;
        int role = 0;
        int controlStatus = 0;
        int audioStatus = 0;
        bool hasVideo = false;
        bool watched = false;
        bool extraCamera = false;
        bool ownRow = false;
        bool localChairman = false;
        bool videoForSipFeature = false;
        bool attendeeType = false;
        bool multiStream = false;
        int ownAudioStatus = 0;
        bool ownHasVideo = false;
    };

    // Empty for invited persons and stream users.
    static QList<Entry> entries(const Facts& facts);
};
