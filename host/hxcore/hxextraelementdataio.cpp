/*
 * Supplies do-nothing defaults, so a subclass overrides only what it needs. shouldWriteInstance()
 * accepts every object while writeExtraInstance() answers ResultWrongObject, so a subclass has to
 * override the latter before any instance can be written successfully.
 */
#include "hxextraelementdataio.h"

HxExtraElementDataIO::HxExtraElementDataIO(QObject *parent) : HxAssetExtraObjectIO(parent) {}

HxExtraElementDataIO::~HxExtraElementDataIO() = default;

unsigned HxExtraElementDataIO::writeExtraDefinition(IHxJsonIO *, const HxFileIOSettings *)
{
    return ResultOk;
}

unsigned HxExtraElementDataIO::writeExtraInstance(QObject *, IHxJsonIO *, const HxFileIOSettings *)
{
    return ResultWrongObject;
}

HxAssetJsonObject *HxExtraElementDataIO::startDefinitionRead(HxAssetJsonItem *)
{
    return nullptr;
}

HxAssetJsonObject *HxExtraElementDataIO::startInstanceRead(HxAssetJsonItem *)
{
    return nullptr;
}

bool HxExtraElementDataIO::shouldWriteInstance(QObject *) const
{
    return true;
}

HxElementData *HxExtraElementDataIO::createDataItem()
{
    return nullptr;
}
