#pragma once

#include <hxvec3.h>

#include <QtCore/QtGlobal>

#include <ode/ode.h>

class HxNode;

// One bone of the posing rig: its rigid body in the shared physics world, the
// joint and motor that tie it to its parent bone's body, the pins that hold
// it during a drag, and what one drag decided about it. Every engine object
// is owned by the record; the bone is not.
class EpBodyData
{
public:
    EpBodyData() = default;
    EpBodyData(const EpBodyData &) = delete;
    EpBodyData &operator=(const EpBodyData &) = delete;

    // Releases what the flags name: BodyFlag the body (and implies the
    // others), JointFlags the parent joint and the motor (and implies
    // PinFlags), PinFlags the two pin joints. Released handles become null.
    enum ReleaseFlag { BodyFlag = 1, JointFlags = 2, PinFlags = 4 };
    void release(int flags);

    dBodyID body = nullptr;
    dJointID parentJoint = nullptr;
    dJointID motor = nullptr;
    dJointID pinBall = nullptr;
    dJointID pinFixed = nullptr;
    qint32 parentIndex = -1;
    qint32 childCount = 0;
    bool onChain = false;
    bool active = true;
    HxVec3 lowerLimits;
    HxVec3 upperLimits;
    HxVec3 angleReference;
    HxVec3 motorAngles;
    HxVec3 position;
    bool pinned = false;
    bool pinHere = false;
    bool pinBelow = false;
    bool chainActive = false;
    float mass = 1.0f;
    float centreOffset[3] = {0.0f, 0.0f, 0.0f};
    float tipOffset[3] = {0.0f, 0.0f, 0.0f};
    HxNode *bone = nullptr;

    // What the motor was last given, so that the refresh after every step
    // hands the engine only what has changed. Cleared whenever the joints
    // are attached anew.
    bool motorReattached = false;
    bool motorParamsSet = false;
    float motorFMax = 0.0f;
    float motorStopErp = 0.0f;
    float motorStopCfm = 0.0f;
};
