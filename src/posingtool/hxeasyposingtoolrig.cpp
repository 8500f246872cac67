// The posing rig: bodies, joints, motors and pins over one figure's bones.

#include "hxeasyposingtool.h"

#include "hxeasyposedata.h"
#include "sharedphysicsworld.h"

#include <hxbone.h>
#include <hxbox3.h>
#include <hxfloatproperty.h>
#include <hxmatrix3.h>
#include <hxnode.h>
#include <hxquat.h>
#include <hxskeleton.h>

#include <cmath>

namespace {

// -pi / 180 in single precision: degrees to radians with the sense reversed,
// since the engine measures a child's right-handed turn about a joint axis as
// a negative angle.
constexpr float DegreesToEngine = -0.0174532924f;
constexpr float LimitShrink = 0.9f;
// Used for a bone that carries no posing data.
constexpr float StiffnessWithoutData = 50.0f;

HxVec3 fromEngine(const dReal *v)
{
    return HxVec3(float(v[0]), float(v[1]), float(v[2]));
}

HxVec3 worldPointOf(const HxNode *bone, const HxVec3 &local)
{
    HxVec3 t;
    HxQuat r;
    HxMatrix3 s;
    bone->getWSTransform(t, r, s);
    // Scale acts first, in the bone's own axes, then rotation, then translation; another order
    // would skew points on a scaled bone.
    return t + r.multVec(s * local);
}

// Counts every child node, bone or not: children at x = 2 and x = 4 give x = 3. Without children
// the sum is a zero vector that is no position, so callers must look at the flag first.
HxVec3 meanChildPosition(const HxNode *bone, bool *any)
{
    const int n = bone->getNumNodeChildren();
    HxVec3 sum;
    for (int i = 0; i < n; ++i)
        sum += bone->getNodeChild(i)->getWSPos();
    *any = n > 0;
    return n > 0 ? sum * (1.0f / float(n)) : sum;
}

float boneStiffness(const HxNode *bone)
{
    const HxEasyPoseData *data = HxEasyPoseData::find(bone);
    return data ? data->stiffness : StiffnessWithoutData;
}

} // namespace

HxQuat HxEasyPosingTool::bodyHostQuat(dBodyID body)
{
    const dReal *q = dBodyGetQuaternion(body);
    HxQuat h;
    h.setValue(float(-q[1]), float(-q[2]), float(-q[3]), float(q[0]), true);
    return h;
}

void HxEasyPosingTool::setBodyFromBone(dBodyID body, const HxNode *bone)
{
    const HxQuat h = bone->getOrientation(false) * bone->getWSRot();
    const dQuaternion q = {h.w, -h.x, -h.y, -h.z};
    dBodySetQuaternion(body, q);
}

// Motor axes, angles and stops all go through this mapping; using another one for any of them
// would put a stop on the wrong axis. An order outside 0 to 5 counts as 0 and k is clamped to 0 to
// 2.
int HxEasyPosingTool::motorAxis(int rotationOrder, int k)
{
    static const int table[6][3] = {{2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
    if (rotationOrder < 0 || rotationOrder > 5)
        rotationOrder = 0;
    return table[rotationOrder][qBound(0, k, 2)];
}

void HxEasyPosingTool::axisLimits(const HxNode *bone, int axis, float &lower, float &upper)
{
    float minimum = -360.0f;
    float maximum = 360.0f;
    const HxFloatProperty *control = bone->getRotControl(axis);
    if (control && control->isClamped()) {
        minimum = control->getMin();
        maximum = control->getMax();
    }
    // Reversing the sense swaps the ends, so the maximum gives the lower stop. A channel clamped
    // to -30 and 90 degrees becomes -90 and 30, then shrinks about its middle to -84 and 24, or
    // about -1.466 and 0.419 radians. An unclamped channel ends at 324 degrees either way.
    lower = DegreesToEngine * maximum;
    upper = DegreesToEngine * minimum;
    const float middle = (lower + upper) / 2.0f;
    // A channel whose minimum equals its maximum has a half width of zero, so both stops come out
    // equal; createJoints recognises a locked axis by that.
    const float half = (upper - lower) / 2.0f;
    lower = middle - LimitShrink * half;
    upper = middle + LimitShrink * half;
}

int HxEasyPosingTool::bodyIndexOf(const HxNode *node) const
{
    if (!node)
        return -1;
    for (int i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->bone == node)
            return i;
    }
    return -1;
}

void HxEasyPosingTool::selectSkeleton(HxNode *bone)
{
    if (!bone)
        return;
    HxSkeleton *target = bone->getSkeleton();
    if (target == skeleton.data())
        return;
    // A drag on the old rig cannot go on over the new one.
    cancelDrag();
    // Set before the null test, so choosing a bone without a skeleton leaves an empty rig that
    // matches the null pointer.
    skeleton = target;
    destroyAllBodies();
    if (!target)
        return;
    // Each step builds on the one before: the records fix the indices, the bodies are made per
    // record, and the joints connect the bodies.
    buildBoneList(target, -1);
    readPins();
    createAllBodies(true);
    rebuildJoints(true);
}

// The three indices point into the list and go back to -1 with it. The skeleton pointer is left as
// it is, so a caller that wants the same figure rebuilt later has to clear it, as sceneCleared
// does.
void HxEasyPosingTool::destroyAllBodies()
{
    for (int i = 0; i < bodies.size(); ++i) {
        bodies[i]->release(EpBodyData::BodyFlag);
        delete bodies[i];
    }
    bodies.clear();
    draggedIndex = -1;
    anchorParent = -1;
    implicitAnchor = -1;
}

void HxEasyPosingTool::buildBoneList(HxNode *parent, int parentIndex)
{
    const int n = parent->getNumNodeChildren();
    for (int i = 0; i < n; ++i) {
        HxBone *child = qobject_cast<HxBone *>(parent->getNodeChild(i));
        // Anything that is not a bone is passed over together with all that hangs below it.
        if (!child)
            continue;
        addBodyRecord(child, parentIndex);
        // The child was just appended, so its index is the last one, and a parent's index is lower
        // than its children's. A hip with a left thigh, left shin and right thigh gets indices 0
        // to 3 with parents -1, 0, 1, 0.
        buildBoneList(child, bodies.size() - 1);
    }
}

void HxEasyPosingTool::addBodyRecord(HxNode *bone, int parentIndex)
{
    auto *record = new EpBodyData;
    record->bone = bone;
    record->parentIndex = parentIndex;
    // Counts child bones in the rig, which can be fewer than the node's children. The parent's
    // record has to be in the list already.
    if (parentIndex >= 0)
        bodies[parentIndex]->childCount += 1;
    bodies.append(record);
}

void HxEasyPosingTool::readPins()
{
    for (int i = 0; i < bodies.size(); ++i) {
        const HxEasyPoseData *data = HxEasyPoseData::find(bodies[i]->bone);
        // A bone without posing data counts as unpinned. Only this copy changes; pinHere, which
        // attachJointsAndPins acts on, is not touched.
        bodies[i]->pinned = data && data->pin;
    }
}

void HxEasyPosingTool::createAllBodies(bool create)
{
    for (int i = 0; i < bodies.size(); ++i) {
        // Without the create flag existing bodies are only moved to the current pose, and a body
        // is made just where one is absent.
        if (create || !bodies[i]->body)
            createBody(i);
        else
            syncBody(i);
    }
}

// Position, rotation and the offsets of the bone's centre and tip, all from
// the bone's current pose.
static void placeBody(EpBodyData *r)
{
    HxVec3 t;
    HxQuat rot;
    HxMatrix3 s;
    r->bone->getWSTransform(t, rot, s);
    // The body sits at the bone's origin, the point it turns about, and not at the middle of its
    // box. The joints rely on this when they take the body's position as their anchor.
    dBodySetPosition(r->body, t.x, t.y, t.z);
    r->position = t;
    HxEasyPosingTool::setBodyFromBone(r->body, r->bone);

    // The offsets are stored in the body's own axes, so bodyCentrePoint and bodyTipPoint can find
    // the points again after the solver has turned the body. The conversion uses the body's
    // rotation, which therefore has to be set first.
    const HxVec3 origin = r->bone->getWSPos();
    const HxVec3 centre = worldPointOf(r->bone, r->bone->getLocalBoundingBox().getCenter()) - origin;
    dVector3 local;
    dBodyVectorFromWorld(r->body, centre.x, centre.y, centre.z, local);
    for (int k = 0; k < 3; ++k)
        r->centreOffset[k] = float(local[k]);
    bool anyChild = false;
    const HxVec3 tip = meanChildPosition(r->bone, &anyChild) - origin;
    // A bone without children takes its box centre as its tip, the same choice boneEndPoint makes.
    if (anyChild) {
        dBodyVectorFromWorld(r->body, tip.x, tip.y, tip.z, local);
        for (int k = 0; k < 3; ++k)
            r->tipOffset[k] = float(local[k]);
    } else {
        for (int k = 0; k < 3; ++k)
            r->tipOffset[k] = r->centreOffset[k];
    }
}

void HxEasyPosingTool::createBody(int index)
{
    EpBodyData *r = bodies[index];
    r->release(EpBodyData::BodyFlag);
    r->body = dBodyCreate(sharedPhysicsWorld);

    const HxBox3 box = r->bone->getLocalBoundingBox();
    float radius = (box.getMax() - box.getMin()).length();
    // Written as a negation so that a NaN radius is caught as well as an empty box. Otherwise the
    // radius is the box's full diagonal: sides 3, 4 and 0 give 5.
    if (!(radius > 0.0f))
        radius = 1.0f;

    placeBody(r);

    dMass m;
    dMassSetZero(&m);
    // The sphere call treats its second argument as a density, so the total it yields depends on
    // the radius. The adjustment then scales mass and inertia together to the record's mass.
    dMassSetSphere(&m, r->mass, radius);
    dMassAdjust(&m, r->mass);
    dBodySetMass(r->body, &m);
    // The body carries its index in the list, so records must not be reordered while bodies exist.
    dBodySetData(r->body, reinterpret_cast<void *>(qintptr(index)));

    // From here on the bone has posing data, so a pin or stiffness has somewhere to be kept.
    if (!HxEasyPoseData::find(r->bone))
        r->bone->addDataItem(new HxEasyPoseData(r->bone));
}

// Keeps the body itself, and with it the joints attached to it; only pose, offsets and mass are
// renewed.
void HxEasyPosingTool::syncBody(int index)
{
    EpBodyData *r = bodies[index];
    if (!r->body)
        return;
    placeBody(r);
    dMass m;
    dMassSetZero(&m);
    dBodyGetMass(r->body, &m);
    dMassAdjust(&m, r->mass);
    dBodySetMass(r->body, &m);
}

void HxEasyPosingTool::createJoints(int index)
{
    EpBodyData *r = bodies[index];
    // A bone at the top of the rig has no parent body, hence no joint and no motor.
    if (r->parentIndex < 0)
        return;
    int freeAxes = 0;
    for (int axis = 0; axis < 3; ++axis) {
        axisLimits(r->bone, axis, r->lowerLimits[axis], r->upperLimits[axis]);
        if (!(r->lowerLimits[axis] == r->upperLimits[axis]))
            ++freeAxes;
    }
    // A joint with two or three free axes becomes a ball with a motor that carries its stops. A
    // knee free on one axis and locked on the others has one free axis and becomes a hinge, as
    // does a bone locked on all three. The joints stay unattached until attachJointsAndPins.
    if (freeAxes >= 2) {
        r->parentJoint = dJointCreateBall(sharedPhysicsWorld, nullptr);
        r->motor = dJointCreateAMotor(sharedPhysicsWorld, nullptr);
        // In user mode the engine does not work out the angles itself, so updateMotorAngles has to
        // supply them for the stops to act.
        dJointSetAMotorMode(r->motor, dAMotorUser);
        dJointSetAMotorNumAxes(r->motor, 3);
    } else {
        r->parentJoint = dJointCreateHinge(sharedPhysicsWorld, nullptr);
    }
}

void HxEasyPosingTool::attachJointsAndPins(int index)
{
    EpBodyData *r = bodies[index];
    // Attaching below changes the joint lists and the limits are read anew, so the next refresh
    // has to attach the motor and write its parameters again.
    r->motorReattached = false;
    r->motorParamsSet = false;
    for (int axis = 0; axis < 3; ++axis)
        axisLimits(r->bone, axis, r->lowerLimits[axis], r->upperLimits[axis]);
    // With no pin set, the implicit anchor stands in for one so that the figure has a hold, but
    // only while a bone other than record 0 is dragged.
    const bool pinnedForDrag = r->pinHere || (!anyPin && index == implicitAnchor && draggedIndex > 0);
    const dReal *p = dBodyGetPosition(r->body);
    r->position = fromEngine(p);

    EpBodyData *parent = r->parentIndex >= 0 ? bodies[r->parentIndex] : nullptr;
    if (parent) {
        if (!r->active && !pinnedForDrag) {
            // A joint attached to no body stays in the world without effect, so the bone leaves
            // the simulation and its joint can be reused later.
            if (r->parentJoint)
                dJointAttach(r->parentJoint, nullptr, nullptr);
            if (r->motor)
                dJointAttach(r->motor, nullptr, nullptr);
            return;
        }
        if (r->active && parent->active && r->parentJoint) {
            // Parent first, child second: the sign of the joint angles depends on this order. The
            // anchor comes after the attachment because the engine stores it relative to the
            // attached bodies.
            dJointAttach(r->parentJoint, parent->body, r->body);
            if (dJointGetType(r->parentJoint) == dJointTypeBall)
                dJointSetBallAnchor(r->parentJoint, r->position.x, r->position.y, r->position.z);
            else
                dJointSetHingeAnchor(r->parentJoint, r->position.x, r->position.y, r->position.z);
            applyJointParams(index, true);
        } else {
            if (r->parentJoint)
                dJointAttach(r->parentJoint, nullptr, nullptr);
            if (r->motor)
                dJointAttach(r->motor, nullptr, nullptr);
        }
    }
    if (!pinnedForDrag)
        return;
    // A null second body stands for the static world, so this ball holds the bone's origin in
    // place but still lets the bone turn.
    r->pinBall = dJointCreateBall(sharedPhysicsWorld, nullptr);
    dJointAttach(r->pinBall, r->body, nullptr);
    dJointSetBallAnchor(r->pinBall, r->position.x, r->position.y, r->position.z);
    r->pinFixed = dJointCreateFixed(sharedPhysicsWorld, nullptr);
    // In these two cases the parent is frozen instead, and the bone can still turn about its ball.
    // In the other cases the fixed joint locks the bone's own position and rotation.
    const bool holdParent = parent && (r->parentIndex == anchorParent || index == implicitAnchor);
    dJointAttach(r->pinFixed, holdParent ? parent->body : r->body, nullptr);
    // Records the present pose as the one to hold, so it has to follow the attachment.
    dJointSetFixed(r->pinFixed);
}

void HxEasyPosingTool::rebuildJoints(bool recreate)
{
    // Needed when limits may have changed the number of free axes, since that decides the joint's
    // type. Otherwise the joints are kept and only attached anew.
    if (recreate) {
        for (int i = 0; i < bodies.size(); ++i) {
            bodies[i]->release(EpBodyData::JointFlags);
            createJoints(i);
        }
    }
    // Attaching creates pin joints without looking for old ones, so the old ones have to be gone
    // first.
    for (int i = 0; i < bodies.size(); ++i)
        bodies[i]->release(EpBodyData::PinFlags);
    for (int i = 0; i < bodies.size(); ++i)
        attachJointsAndPins(i);
}

// Called with initial set when the joint has just been attached, and without it to refresh a joint
// already in use. It needs both bodies in place.
void HxEasyPosingTool::applyJointParams(int index, bool initial)
{
    EpBodyData *r = bodies[index];
    if (r->parentIndex < 0 || !r->parentJoint)
        return;
    EpBodyData *parent = bodies[r->parentIndex];
    const float stiffness = boneStiffness(r->bone);
    // Comes first because the hinge stops below are computed from the reference angle it may set.
    updateMotorAngles(index, initial);

    // The bone's axes in the world. A positive channel turns the bone
    // right-handed about them, which the engine reads as a negative joint
    // angle: hence the reversed stops and motor angles.
    const HxQuat frame = r->bone->getOrientation(false) * r->bone->getWSRot();
    HxVec3 axes[3];
    for (int axis = 0; axis < 3; ++axis)
        axes[axis] = frame.multVec(HxVec3::axis(axis));

    if (r->motor) {
        // Attaching puts the motor at the head of both bodies' joint lists,
        // which orders the solver's rows. The refreshes of one drag go in the
        // same order every step, so once every refreshed motor has been
        // attached again the lists stay as they are: a further attach would
        // change nothing.
        if (initial || !r->motorReattached)
            dJointAttach(r->motor, parent->body, r->body);
        if (!initial)
            r->motorReattached = true;
        const int order = r->bone->getRotationOrder().order();
        static const int lo[3] = {dParamLoStop, dParamLoStop2, dParamLoStop3};
        static const int hi[3] = {dParamHiStop, dParamHiStop2, dParamHiStop3};
        static const int group[3] = {0, dParamGroup, 2 * dParamGroup};
        for (int k = 0; k < 3; ++k) {
            const HxVec3 &a = axes[motorAxis(order, k)];
            // The value 2 ties the axis to the second body, the child, so the engine turns it
            // along with that body.
            dJointSetAMotorAxis(r->motor, k, 2, a.x, a.y, a.z);
        }
        // The engine only stores these; the same values again would be
        // the same motor.
        if (!initial && r->motorParamsSet && r->motorFMax == stiffness && r->motorStopErp == erp
            && r->motorStopCfm == cfm)
            return;
        // The limits need no comparison above, because attachJointsAndPins, which reads them,
        // clears this flag.
        r->motorParamsSet = true;
        r->motorFMax = stiffness;
        r->motorStopErp = erp;
        r->motorStopCfm = cfm;
        for (int k = 0; k < 3; ++k) {
            const int axis = motorAxis(order, k);
            dJointSetAMotorParam(r->motor, lo[k], r->lowerLimits[axis]);
            dJointSetAMotorParam(r->motor, hi[k], r->upperLimits[axis]);
        }
        // A target speed of zero with a limited force acts as friction: the joint resists turning
        // up to the bone's stiffness and gives way beyond it. The group offset selects which of
        // the three axes a parameter belongs to.
        for (int k = 0; k < 3; ++k) {
            dJointSetAMotorParam(r->motor, dParamFudgeFactor + group[k], 1.0);
            dJointSetAMotorParam(r->motor, dParamVel + group[k], 0.0);
            dJointSetAMotorParam(r->motor, dParamFMax + group[k], stiffness);
            dJointSetAMotorParam(r->motor, dParamStopERP + group[k], erp);
            dJointSetAMotorParam(r->motor, dParamStopCFM + group[k], cfm);
        }
        return;
    }

    if (dJointGetType(r->parentJoint) != dJointTypeHinge)
        return;
    // The first axis whose stops differ is the one the hinge turns about; with all three locked it
    // is axis 2, with equal stops.
    int hingeAxis = 2;
    for (int axis = 0; axis < 3; ++axis) {
        if (r->lowerLimits[axis] != r->upperLimits[axis]) {
            hingeAxis = axis;
            break;
        }
    }
    const HxVec3 &a = axes[hingeAxis];
    dJointSetHingeAxis(r->parentJoint, a.x, a.y, a.z);
    // The high stop first when it moves below the old low one, and the other
    // way round, so the engine takes both.
    const dReal low = r->lowerLimits[hingeAxis] - r->angleReference[hingeAxis];
    // Both stops are shifted by the angle taken at the last initial call: stops of -1.4 and 0.4
    // with a reference of 0.3 become -1.7 and 0.1.
    const dReal high = r->upperLimits[hingeAxis] - r->angleReference[hingeAxis];
    dJointSetHingeParam(r->parentJoint, dParamLoStop, -dInfinity);
    dJointSetHingeParam(r->parentJoint, dParamHiStop, dInfinity);
    dJointSetHingeParam(r->parentJoint, dParamLoStop, low);
    dJointSetHingeParam(r->parentJoint, dParamHiStop, high);
    dJointSetHingeParam(r->parentJoint, dParamFudgeFactor, 1.0);
    dJointSetHingeParam(r->parentJoint, dParamVel, 0.0);
    dJointSetHingeParam(r->parentJoint, dParamFMax, stiffness);
    dJointSetHingeParam(r->parentJoint, dParamStopERP, erp);
    dJointSetHingeParam(r->parentJoint, dParamStopCFM, cfm);
}

// Reads the bodies' present rotations as Euler angles in the bone's own order and reverses them to
// match the stops. Nothing is updated for a top bone or below an inactive parent. For a hinge the
// values are only stored.
void HxEasyPosingTool::updateMotorAngles(int index, bool initial)
{
    EpBodyData *r = bodies[index];
    if (r->parentIndex < 0 || !bodies[r->parentIndex]->active)
        return;
    const HxQuat q = relativeRotation(index);
    HxVec3 euler;
    q.getValue(r->bone->getRotationOrder(), euler);
    // One value that is not finite would spread through the solver to the other bodies, so all
    // three angles fall back to zero.
    if (!std::isfinite(euler.x) || !std::isfinite(euler.y) || !std::isfinite(euler.z))
        euler = HxVec3();
    if (initial)
        r->angleReference = -euler;
    r->motorAngles = -euler;
    if (r->motor) {
        const int order = r->bone->getRotationOrder().order();
        for (int k = 0; k < 3; ++k)
            dJointSetAMotorAngle(r->motor, k, r->motorAngles[motorAxis(order, k)]);
    }
}

// The parent index must be valid and both bodies must exist. Taking the orientations out leaves
// two world rotations, and their quotient is the child's turn against its parent. Its axis is then
// expressed in the bone's own axes, so the Euler angles correspond to the rotation channels.
// Bodies with equal world rotations give no turn and zero angles.
HxQuat HxEasyPosingTool::relativeRotation(int index) const
{
    const EpBodyData *r = bodies[index];
    const EpBodyData *parent = bodies[r->parentIndex];
    const HxQuat inverseOrientation = r->bone->getOrientation(false).inverse();
    const HxQuat wb = inverseOrientation * bodyHostQuat(r->body);
    const HxQuat wp = parent->bone->getOrientation(false).inverse() * bodyHostQuat(parent->body);
    const HxQuat rel = wb * wp.inverse();
    HxVec3 axis;
    float angle = 0.0f;
    rel.getValue(axis, angle);
    return HxQuat(inverseOrientation.multVec(axis), angle);
}

void HxEasyPosingTool::releaseBodyData(int index, int flags)
{
    bodies[index]->release(flags);
}

// This and boneEndPoint read the figure, while bodyCentrePoint and bodyTipPoint read the simulated
// body. The two pairs can differ once the solver has moved the body.
HxVec3 HxEasyPosingTool::boneBoxCentre(int index) const
{
    const HxNode *bone = bodies[index]->bone;
    return worldPointOf(bone, bone->getLocalBoundingBox().getCenter());
}

HxVec3 HxEasyPosingTool::boneEndPoint(int index) const
{
    bool anyChild = false;
    const HxVec3 mean = meanChildPosition(bodies[index]->bone, &anyChild);
    return anyChild ? mean : boneBoxCentre(index);
}

HxVec3 HxEasyPosingTool::bodyCentrePoint(int index) const
{
    const EpBodyData *r = bodies[index];
    dVector3 w;
    // Only the direction is turned by the body here, which is why the position is added
    // afterwards.
    dBodyVectorToWorld(r->body, r->centreOffset[0], r->centreOffset[1], r->centreOffset[2], w);
    return fromEngine(dBodyGetPosition(r->body)) + fromEngine(w);
}

// For a bone without children this is the same point as bodyCentrePoint, since placeBody copied
// the offset.
HxVec3 HxEasyPosingTool::bodyTipPoint(int index) const
{
    const EpBodyData *r = bodies[index];
    dVector3 w;
    dBodyVectorToWorld(r->body, r->tipOffset[0], r->tipOffset[1], r->tipOffset[2], w);
    return fromEngine(dBodyGetPosition(r->body)) + fromEngine(w);
}
