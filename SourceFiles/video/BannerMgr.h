#pragma once

#include <QMap>

#include "BannerInfo.h"

// The process-wide caption banner manager.
class BannerMgr
{
public:
    static BannerMgr* getInstance();

    void setBannerInfo(int index, const BannerInfo& info);
    void applyBanner(int index);
    void republishBanner(int userId, int index);
    bool hasBannerInfo(int index) const { return m_banners.contains(index); }

private:
    QMap<int, BannerInfo> m_banners;
};
