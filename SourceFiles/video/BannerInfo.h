#pragma once

#include "TLVariant.h"

// The caption settings of one camera, as the room message "AddBanner" carries
// them.
struct BannerInfo
{
    int index = 0;

    static BannerInfo fromVariant(const TLVariant& body);
};
