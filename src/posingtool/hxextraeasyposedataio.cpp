/*
 * Carries the pin, mass and stiffness of an HxEasyPoseData through the host's JSON scene reader
 * and writer. On reading, startInstanceRead resets the three read fields and hands out a receiver,
 * the receiver's addMember overloads fill those fields, and createDataItem builds a new item from
 * them. The fields are shared by all instances read through one IO object, so these calls must
 * come in that order for each instance. On writing, shouldWriteInstance decides whether an item is
 * worth storing and writeExtraInstance puts out its members.
 */
#include "hxextraeasyposedataio.h"

#include "hxeasyposedata.h"
#include "stiffness/epdynamicsdata.h"

#include <hxassetjsonitem.h>
#include <hxnode.h>
#include <ihxjsonio.h>

#include <cfloat>
#include <cmath>

namespace {

// Whether two values differ by more than the scene writer's tolerance; a
// value that is not a number always differs.
bool differs(float a, float b)
{
    const float difference = std::fabs(a - b);
    // Comparisons with NaN are false, so the negated test reports NaN as different; a plain
    // "difference > 0.00001f" would report it as equal.
    return !(difference <= 0.00001f);
}

// double -> float without undefined behaviour for values out of float's range.
float narrowed(double value)
{
    if (std::isnan(value))
        return float(value);
    // A stored 1e39 becomes infinity here, and createDataItem leaves it to the usability checks
    // whether the item takes it.
    if (value > double(FLT_MAX))
        return INFINITY;
    if (value < -double(FLT_MAX))
        return -INFINITY;
    return float(value);
}

} // namespace

HxExtraEasyPoseDataIO::HxExtraEasyPoseDataIO() = default;

HxExtraEasyPoseDataIO::~HxExtraEasyPoseDataIO() = default;

unsigned HxExtraEasyPoseDataIO::writeExtraInstance(QObject *object, IHxJsonIO *io, const HxFileIOSettings *)
{
    const auto *data = qobject_cast<HxEasyPoseData *>(object);
    if (!data || !io)
        return ResultWrongObject;
    io->addMember(QStringLiteral("pin"), data->pin);
    io->addMember(QStringLiteral("mass"), data->mass);
    io->addMember(QStringLiteral("stiffness"), data->stiffness);
    return ResultOk;
}

HxAssetJsonObject *HxExtraEasyPoseDataIO::startInstanceRead(HxAssetJsonItem *item)
{
    readPin = false;
    readMass = HxEasyPoseData::DefaultMass;
    readStiffness = HxEasyPoseData::DefaultStiffness;
    return new HxAssetExtraEasyPoseDataIO(item ? item->getFile() : nullptr, this);
}

bool HxExtraEasyPoseDataIO::shouldWriteInstance(QObject *object) const
{
    const auto *data = qobject_cast<HxEasyPoseData *>(object);
    if (!data)
        return false;
    HxElement *element = data->getElement();
    if (!qobject_cast<HxNode *>(element))
        return false;
    if (data->pin)
        return true;
    if (differs(data->mass, HxEasyPoseData::DefaultMass))
        return true;
    // Stiffness is compared with what stiffnessFromFile gives for this element, not with the
    // constant default, so an item at 25 is still written when that call returns another value.
    return differs(data->stiffness, stiffnessFromFile(element));
}

HxElementData *HxExtraEasyPoseDataIO::createDataItem()
{
    auto *data = new HxEasyPoseData;
    data->pin = readPin;
    if (HxEasyPoseData::isUsableMass(readMass))
        data->mass = readMass;
    if (EpDynamicsData::isUsableStiffness(readStiffness))
        data->stiffness = readStiffness;
    return data;
}

HxAssetExtraEasyPoseDataIO::HxAssetExtraEasyPoseDataIO(HxAssetFile *file, HxExtraEasyPoseDataIO *io)
    : HxAssetJsonObject(file), dataIO(io)
{
}

HxAssetExtraEasyPoseDataIO::~HxAssetExtraEasyPoseDataIO() = default;

bool HxAssetExtraEasyPoseDataIO::addMember(const QString &name, bool value)
{
    if (dataIO && name == QLatin1String("pin")) {
        dataIO->readPin = value;
        return true;
    }
    return HxAssetJsonObject::addMember(name, value);
}

bool HxAssetExtraEasyPoseDataIO::addMember(const QString &name, double value)
{
    if (dataIO && name == QLatin1String("mass")) {
        dataIO->readMass = narrowed(value);
        return true;
    }
    if (dataIO && name == QLatin1String("stiffness")) {
        dataIO->readStiffness = narrowed(value);
        return true;
    }
    return HxAssetJsonObject::addMember(name, value);
}
