/*
 * Keeps a bone's pin and stiffness through saving and loading, and gives an item made for a bone
 * its starting stiffness from the shared table. save writes the two sections that loadSection
 * reads back; other sections go to the base class.
 */
#include "hxeasyposedata.h"

#include "stiffness/epdynamicsdata.h"

#include <hxelement.h>
#include <hxinfile.h>
#include <hxoutfile.h>

#include <cmath>

static_assert(HxEasyPoseData::MaxValue == EpDynamicsData::MaxStiffness,
              "the per-bone data keeps what the stiffness file gives");

QString HxEasyPoseData::dataName()
{
    return QStringLiteral("Swayle");
}

HxEasyPoseData::HxEasyPoseData() : HxElementData(dataName(), true) {}

HxEasyPoseData::HxEasyPoseData(HxElement *bone) : HxElementData(dataName(), true)
{
    stiffness = stiffnessFromFile(bone);
}

HxEasyPoseData::~HxEasyPoseData() = default;

void HxEasyPoseData::startLoad(HxInFile &) {}

bool HxEasyPoseData::loadSection(HxInFile &file, int section)
{
    switch (section) {
    case PinSection:
        pin = file.readBool();
        return true;
    case StiffnessSection: {
        // A value the physics engine cannot use keeps the default.
        const float value = file.readFloat();
        // A failed read or a refused value still counts as a handled section; the item just keeps
        // the stiffness it had.
        if (!file.hasError() && EpDynamicsData::isUsableStiffness(value))
            stiffness = value;
        return true;
    }
    default:
        return HxElementData::loadSection(file, section);
    }
}

void HxEasyPoseData::postLoadFile(HxInFile &) {}

void HxEasyPoseData::save(HxOutFile &file) const
{
    file.writeBoolSection(PinSection, pin);
    file.writeFloatSection(StiffnessSection, stiffness);
}

void HxEasyPoseData::elementChanged() {}

HxEasyPoseData *HxEasyPoseData::find(const HxElement *element)
{
    // The cast also gives null when the item under that name is of another type.
    return element ? qobject_cast<HxEasyPoseData *>(element->findDataItem(dataName())) : nullptr;
}

bool HxEasyPoseData::isUsableMass(float value)
{
    // MaxValue itself passes; NaN, the infinities and 0 do not.
    return std::isfinite(value) && value > 0.0f && value <= MaxValue;
}

float stiffnessFromFile(const HxElement *element)
{
    // The table is fetched even for a null element, because its default is the answer then.
    const EpDynamicsData *table = ensureSharedDynamicsData();
    return element ? table->stiffnessForLabel(element->getLabel()) : table->defaultStiffness;
}
