#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include "BannerInfo.h"

// Keeps the captions of this client's own cameras by video index and hands
// them to the engine, which draws them into the video it sends. Captions of
// other users' videos are edited here but applied only by their owners, when
// the RoomMsg::AddBanner room message addressed to them arrives. GUI thread only.
class BannerMgr : public QObject
{
    Q_OBJECT

public:
    static BannerMgr* getInstance();

    void setBannerInfo(int index, const BannerInfo& info);
    bool hasBannerInfo(int index) const { return m_banners.contains(index); }
    // The stored record; stores a default record first when there is none.
    BannerInfo getBannerInfo(int index);

    // Hands title and scrolling text of the index to the engine (an empty
    // text clears that part); without a stored record the camera shows the
    // local user's name.
    void applyBanner(int index);

    // Frame height the camera of that index sends.
    int videoHeight(int index);
    // The font size the engine draws a font of that point size with on that
    // video: the height / 480 x points + 1, truncated.
    int scaledFontSize(int index, int pointSize);

    // Settings key (group "banner") of the record stored for a user's video;
    // empty when the user is not known.
    static QString bannerKey(int userId, int index);

    // Sets one part of the local user's caption, as the remote control does,
    // publishes the record to userId and stores it.
    void addBanner(int userId, int index, bool scroll, int align, bool italic, bool bold, bool strikeOut,
                   bool underline, int pointSize, int fontColor, const QString& family, const QString& text,
                   bool transparent, int bkColor);

    // The remote control's form: part 0 is the title, any other part the
    // scrolling text; the last value is not read.
    void addBanner(int userId, int index, int part, int align, bool italic, bool bold, bool strikeOut,
                   bool underline, int pointSize, int fontColor, const QString& family, const QString& text,
                   bool transparent, int bkColor, int unused);

    // Publishes again the record this client stored for that user's video;
    // the video area calls it whenever it opens a video.
    void republishBanner(int userId, int index);

    // Publishes the record to its owner as RoomMsg::AddBanner and stores it under
    // the owner's key: what an edit of any caption ends in.
    static void publishAndStore(int userId, int index, const BannerInfo& info);

    // The record shown while none has arrived for a camera.
    static BannerInfo ownNameBanner();

public slots:
    // The camera of that index now sends frames of that height.
    void onResolutionChange(int index, int width, int height);

private:
    BannerMgr() = default;

    static void publish(int userId, int index, TLVariant body);

    QMap<int, BannerInfo> m_banners;
    QMap<int, int> m_videoHeights;
};
