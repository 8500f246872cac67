/*
 * Supplies defaults that ignore the object and report success or an empty list, so subclasses can
 * override just some hooks.
 */
#include "hxassetextraobjectio.h"

HxAssetExtraObjectIO::HxAssetExtraObjectIO(QObject *parent) : QObject(parent) {}

HxAssetExtraObjectIO::~HxAssetExtraObjectIO() = default;

bool HxAssetExtraObjectIO::resolveInstance(QObject *)
{
    return true;
}

bool HxAssetExtraObjectIO::finalizeInstance(QObject *)
{
    return true;
}

QStringList HxAssetExtraObjectIO::getOwnedAssets(QObject *) const
{
    return QStringList();
}
