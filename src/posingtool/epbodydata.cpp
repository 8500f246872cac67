/*
 * Destroys a bone record's engine objects by widening the flags first, then releasing pins, joints
 * and body in that order.
 */
#include "epbodydata.h"

void EpBodyData::release(int flags)
{
    // These two tests must run in this order: BodyFlag alone grows from 1 to 3, then to 7.
    if (flags & BodyFlag)
        flags |= JointFlags;
    if (flags & JointFlags)
        flags |= PinFlags;
    if (flags & PinFlags) {
        if (pinBall)
            dJointDestroy(pinBall);
        if (pinFixed)
            dJointDestroy(pinFixed);
        pinBall = nullptr;
        pinFixed = nullptr;
    }
    if (flags & JointFlags) {
        if (parentJoint)
            dJointDestroy(parentJoint);
        if (motor)
            dJointDestroy(motor);
        parentJoint = nullptr;
        motor = nullptr;
    }
    if (flags & BodyFlag) {
        if (body)
            dBodyDestroy(body);
        body = nullptr;
    }
}
