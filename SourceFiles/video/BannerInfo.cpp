#include "BannerInfo.h"

#include "Utilities.h"

BannerInfo BannerInfo::fromVariant(const TLVariant& body)
{
    TLVariant copy(body);
    BannerInfo info;
    if (copy == TLVariantType_Object && copy.HasKey("index"))
        info.index = Utilities::VariantToInt(copy["index"]);
    return info;
}
