#pragma once

#include <hxassetjsonobject.h>
#include <hxextraelementdataio.h>

// Reads and writes HxEasyPoseData as element-data instances of the host's
// JSON scene files: the members "pin" (boolean), "mass" and "stiffness"
// (numbers), in this order. Only items that differ from what a new item
// would hold are written.
class HxExtraEasyPoseDataIO : public HxExtraElementDataIO
{
    Q_OBJECT
public:
    HxExtraEasyPoseDataIO();
    ~HxExtraEasyPoseDataIO() override;

    unsigned writeExtraInstance(QObject *object, IHxJsonIO *io, const HxFileIOSettings *settings) override;
    HxAssetJsonObject *startInstanceRead(HxAssetJsonItem *item) override;
    bool shouldWriteInstance(QObject *object) const override;
    // A new item from the values read; mass and stiffness only when the item
    // takes them (HxEasyPoseData::isUsableMass, 0 excluded;
    // EpDynamicsData::isUsableStiffness, 0 included), else the defaults 1
    // and 25.
    HxElementData *createDataItem() override;

    // The values of the instance being read; each instance starts from
    // false, 1 and 25.
    bool readPin = false;
    float readMass = 1.0f;
    float readStiffness = 25.0f;
};

// Receives the members of one instance for the IO that made it. The host
// owns it.
class HxAssetExtraEasyPoseDataIO : public HxAssetJsonObject
{
public:
    HxAssetExtraEasyPoseDataIO(HxAssetFile *file, HxExtraEasyPoseDataIO *dataIO);
    ~HxAssetExtraEasyPoseDataIO() override;

    using HxAssetJsonObject::addMember;
    bool addMember(const QString &name, bool value) override;
    bool addMember(const QString &name, double value) override;

    // Not owned.
    HxExtraEasyPoseDataIO *dataIO;
};
