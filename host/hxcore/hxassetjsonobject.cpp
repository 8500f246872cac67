/*
 * Overrides the kind query alone; values and nesting keep the inherited behaviour.
 */
#include "hxassetjsonobject.h"

HxAssetJsonObject::HxAssetJsonObject(HxAssetFile *file) : HxAssetJsonItem(file) {}

HxAssetJsonObject::~HxAssetJsonObject() = default;

bool HxAssetJsonObject::isObject() const
{
    return true;
}
