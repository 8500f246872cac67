#pragma once

#include <hxelementdata.h>

class HxElement;
class HxInFile;
class HxOutFile;

// The posing data of one bone, kept as the bone's element data "Swayle":
// whether the bone is pinned, the mass of its rigid body and the stiffness of
// the motor of the joint to its parent. The bone owns the item once it is
// added; the posing rig makes items for bones that have none, the host when
// it reads a scene.
//
// In the older binary scene format the item keeps section 16 (the pin) and
// section 17 (the stiffness); the mass is not kept there.
class HxEasyPoseData : public HxElementData
{
    Q_OBJECT
public:
    // Element-data name of the item.
    static QString dataName();
    // Defaults of a new item; what the readers take instead of them:
    // isUsableMass, EpDynamicsData::isUsableStiffness.
    static constexpr float DefaultMass = 1.0f;
    static constexpr float DefaultStiffness = 25.0f;
    static constexpr float MaxValue = 1.0e6f;

    enum Section { PinSection = 16, StiffnessSection = 17 };

    // pin false, mass 1, stiffness 25 (the class factory and the readers).
    HxEasyPoseData();
    // As above, with the stiffness file's value for the bone's label, taken
    // as it comes (the rig).
    explicit HxEasyPoseData(HxElement *bone);
    ~HxEasyPoseData() override;

    void startLoad(HxInFile &file) override;
    bool loadSection(HxInFile &file, int section) override;
    void postLoadFile(HxInFile &file) override;
    void save(HxOutFile &file) const override;
    void elementChanged() override;

    // The item of that element, or null.
    static HxEasyPoseData *find(const HxElement *element);
    // A mass the rig's rigid body can have: finite and in (0, MaxValue]. A
    // stiffness follows the stiffness table's rule,
    // EpDynamicsData::isUsableStiffness, 0 included.
    static bool isUsableMass(float value);

    bool pin = false;
    float mass = DefaultMass;
    float stiffness = DefaultStiffness;
};

// The stiffness the shared stiffness table gives the element's label (the
// table is made on first need); the table's default for a null element.
float stiffnessFromFile(const HxElement *element);
