#pragma once

#include "hxassetjsonitem.h"
#include "hxglobal.h"

// An item that stands for a JSON object: the host hands it the members of
// that object.
class HXCORE_EXPORT HxAssetJsonObject : public HxAssetJsonItem
{
public:
    explicit HxAssetJsonObject(HxAssetFile *file);
    ~HxAssetJsonObject() override;

    bool isObject() const override;
};
