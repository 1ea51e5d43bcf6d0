#include "BannerMgr.h"

BannerMgr* BannerMgr::getInstance()
{
    static BannerMgr instance;
    return &instance;
}

void BannerMgr::setBannerInfo(int index, const BannerInfo& info)
{
    m_banners[index] = info;
}

void BannerMgr::applyBanner(int)
{
}

void BannerMgr::republishBanner(int, int)
{
}
