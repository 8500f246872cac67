// The drag: chain activation at the press, the pull towards the mouse, the
// write-back of the solved pose and the undo step of one drag.

#include "hxeasyposingtool.h"

#include "enginestep.h"
#include "hxeasyposedata.h"
#include "sharedphysicsworld.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfloatproperty.h>
#include <hxmatrix3.h>
#include <hxnode.h>
#include <hxquat.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxundostackhold.h>
#include <hxviewport.h>
#include <hxmainwindow.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QMouseEvent>
#include <QtGui/QOpenGLContext>

#include <cmath>

namespace {

// Upper limit on the pulling force, which otherwise equals the offset from the dragged point to
// its target. An offset of 300 is scaled by 75/300 to a force of 75, while one of 40 is applied as
// it is.
constexpr float MaxPull = 75.0f;
// Replays go on only while the dragged point is strictly further than this from its target.
constexpr float CloseEnough = 2.0f;

HxVec3 fromEngine(const dReal *v)
{
    return HxVec3(float(v[0]), float(v[1]), float(v[2]));
}

bool isFinite(const HxQuat &q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool isFinite(const HxVec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether the engine quaternion (w, x, y, z) is the one a body is given for
// the host quaternion h (its conjugate), up to the engine's normalising.
bool bodyHolds(const dReal *q, const HxQuat &h)
{
    // The test goes component by component, so the same rotation with opposite signs, or a NaN,
    // counts as not held. The caller then simply gives the body its pose again.
    constexpr dReal tolerance = 1e-6f;
    return std::fabs(q[0] - h.w) <= tolerance && std::fabs(q[1] + h.x) <= tolerance
        && std::fabs(q[2] + h.y) <= tolerance && std::fabs(q[3] + h.z) <= tolerance;
}

// A target further than this from the dragged bone is no place a user can
// mean (a hit point from a ray that grazed its plane); beyond it the
// engine's single-precision figures would also lose the figure's scale.
constexpr double MaxReach = 1.0e6;

// What the drag hands the engine is worked out in double precision and
// checked there, so that an overflow or a NaN shows before it reaches a body.
struct Vec3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vec3d() = default;
    Vec3d(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}
    explicit Vec3d(const HxVec3 &v) : x(v.x), y(v.y), z(v.z) {}
    explicit Vec3d(const dReal *v) : x(double(v[0])), y(double(v[1])), z(double(v[2])) {}

    double dot(const Vec3d &o) const { return x * o.x + y * o.y + z * o.z; }
    // Squares of finite single-precision values still fit in a double, so a length taken from such
    // values cannot overflow here.
    double length() const { return std::sqrt(dot(*this)); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    friend Vec3d operator+(const Vec3d &a, const Vec3d &b) { return Vec3d(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend Vec3d operator-(const Vec3d &a, const Vec3d &b) { return Vec3d(a.x - b.x, a.y - b.y, a.z - b.z); }
    friend Vec3d operator*(const Vec3d &a, double s) { return Vec3d(a.x * s, a.y * s, a.z * s); }
};

bool isFinite(const dReal *v, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    return true;
}

// The body is in a state the engine can go on from.
bool bodyIsSound(dBodyID body)
{
    return isFinite(dBodyGetPosition(body), 3) && isFinite(dBodyGetQuaternion(body), 4)
        && isFinite(dBodyGetLinearVel(body), 3) && isFinite(dBodyGetAngularVel(body), 3);
}

} // namespace

// Prepares a drag but changes no pose and opens no undo step; both wait for the first accepted
// move. With the left button up it returns true after a repaint. It returns false when nothing is
// selected or the selection has no body.
bool HxEasyPosingTool::beginDrag(Hx3DViewport *viewport, QMouseEvent *event)
{
    m_dragViewport = viewport;
    if (!leftDown) {
        if (viewport)
            viewport->update();
        return true;
    }
    if (viewport && viewport->getCamera())
        m_cameraRot = viewport->getCamera()->getWSRot();

    HxNode *selection = hxScene ? hxScene->getPrimarySelection() : nullptr;
    m_manipNode = selection;
    pickedNode = selection;
    if (!selection)
        return false;
    draggedIndex = bodyIndexOf(selection);
    if (draggedIndex < 0)
        return false;
    dragging = true;

    // Bodies are put on their bones before the joints are rebuilt, because ODE stores a joint's
    // anchor relative to where its bodies stand at that moment.
    activateChain(selection);
    for (int i = 0; i < bodies.size(); ++i)
        syncBody(i);
    rebuildJoints(false);

    m_axes[0] = HxVec3::xAxis();
    m_axes[1] = HxVec3::yAxis();
    m_axes[2] = HxVec3::zAxis();

    // Option 1 drags the bone's origin, 2 its end point, anything else the centre of its box. The
    // move handler makes the same choice twice, once on the bone and once on the body, so all
    // three switches have to agree.
    switch (clampOption(dragPosition)) {
    case 1:
        m_dragPoint = selection->getWSPos();
        break;
    case 2:
        m_dragPoint = boneEndPoint(draggedIndex);
        break;
    default:
        m_dragPoint = boneBoxCentre(draggedIndex);
        break;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const HxFloatProperty *control = selection->getRotControl(axis);
        m_rotValues[axis] = control ? control->getValue() : 0.0f;
    }
    // Stays fixed for the whole drag: each target is this origin plus the mouse's travel since the
    // press, not plus the travel since the last move.
    m_dragOrigin = m_dragPoint;

    // The GL query needs a current context. Without one the widget's size stands in, and without a
    // viewport either, the previous values remain.
    if (QOpenGLContext::currentContext()) {
        glGetIntegerv(GL_VIEWPORT, m_glViewport);
    } else if (viewport) {
        m_glViewport[0] = 0;
        m_glViewport[1] = 0;
        m_glViewport[2] = viewport->width();
        m_glViewport[3] = viewport->height();
    }
    m_pressPos = event->pos();
    const HxVec3 hit = getHitPoint(event->x(), event->y(), m_hitU, m_hitV);
    m_currentHit = hit;
    m_startHit = hit;

    // With no replay viewport set, the new timer's ticks return at once. The first good move that
    // ends short of its target sets it.
    timerViewport = nullptr;
    delete transTimer;
    transTimer = new QTimer(this);
    connect(transTimer, &QTimer::timeout, this, &HxEasyPosingTool::onTransTimer);
    inTimer = false;
    transTimer->start(10);

    // The order of the tests sets the priority: a picked bone is green even if pinned, and a
    // pinned one red even if active.
    for (int i = 0; i < bodies.size(); ++i) {
        const EpBodyData *r = bodies[i];
        QColor colour = Qt::gray;
        if (r->bone == m_manipNode.data())
            colour = Qt::green;
        else if (r->pinned)
            colour = Qt::red;
        else if (r->active)
            colour = Qt::blue;
        r->bone->setManipOverColor(colour.lighter(150));
    }
    if (viewport)
        viewport->update();
    return true;
}

// Decides in three passes which bodies the solver may move. The first finds where pins hold and
// marks everything above them, the second climbs from the dragged bone to the nearest hold, and
// the third turns these marks into active flags. The last pass reads the parent's flag before the
// child's, so parents must stand before their children in bodies.
void HxEasyPosingTool::activateChain(HxNode *bone)
{
    anyPin = false;
    implicitAnchor = -1;
    readPins();

    const HxNode *picked = pickedNode.data();
    for (int i = 0; i < bodies.size(); ++i) {
        EpBodyData *r = bodies[i];
        const HxEasyPoseData *data = HxEasyPoseData::find(r->bone);
        r->onChain = false;
        r->mass = data ? data->mass : 1.0f;
        r->active = false;
        r->pinBelow = false;
        r->chainActive = false;

        const EpBodyData *parent = r->parentIndex >= 0 ? bodies[r->parentIndex] : nullptr;
        // The picked bone never counts as a pin, whether for itself or for its children, so a
        // pinned bone can still be dragged.
        const bool own = r->pinned && r->bone != picked;
        const bool par = parent && parent->pinned && parent->bone != picked;
        // Take A, B, C in a row with only B pinned and C picked or not. Option 0 holds B; option 1
        // holds C, as B has a child; any other option holds both.
        switch (clampOption(pinPosition)) {
        case 0:
            r->pinHere = own;
            break;
        case 1:
            r->pinHere = (own && r->childCount == 0) || par;
            break;
        default:
            r->pinHere = own || par;
            break;
        }
        const HxBone *parentBone = parent ? qobject_cast<const HxBone *>(parent->bone) : nullptr;
        // A child of a bone that follows another is held whatever the pin option says.
        if (parentBone && parentBone->getFollowBone())
            r->pinHere = true;
        if (r->pinHere) {
            anyPin = true;
            // The walk starts at the held body itself, so pinBelow means a hold here or further
            // down.
            for (int j = i; j >= 0; j = bodies[j]->parentIndex)
                bodies[j]->pinBelow = true;
        }
    }

    anchorParent = -1;
    bool found = false;
    bool first = true;
    // The chain runs up to and including the first held body; the one above becomes anchorParent,
    // and those higher lose pinBelow. With bodies 0 to 4 in a row, 4 dragged and 2 held, the chain
    // is 4, 3, 2 and anchorParent is 1. The third pass then activates 1 to 4 and leaves 0 at rest.
    for (int b = bodyIndexOf(bone); b >= 0; b = bodies[b]->parentIndex) {
        EpBodyData *r = bodies[b];
        if (found) {
            if (first) {
                anchorParent = b;
                first = false;
            } else {
                r->pinBelow = false;
            }
        } else {
            r->onChain = true;
            found = r->pinHere;
        }
        // Without any pin the chain reaches the top, and the ancestor directly under body 0 is
        // noted. Dragging body 0 itself leaves the value at -1.
        if (!anyPin && r->parentIndex == 0)
            implicitAnchor = b;
    }

    for (int i = 0; i < bodies.size(); ++i) {
        EpBodyData *r = bodies[i];
        const EpBodyData *parent = r->parentIndex >= 0 ? bodies[r->parentIndex] : nullptr;
        // An inactive parent stops everything below it, except where a hold further down still
        // needs the body.
        if (parent && !parent->active && !r->pinBelow) {
            r->active = false;
            continue;
        }
        if (r->onChain) {
            r->active = true;
            r->chainActive = true;
            continue;
        }
        if (r->pinBelow) {
            // If no body lies above the chain's hold, side branches that lead to a pin all take
            // part. Otherwise such a branch follows its nearest ancestor on the chain, and stays
            // inactive if it has none.
            if (anchorParent == -1 || anchorParent == i) {
                r->active = true;
            } else {
                r->active = false;
                for (int a = r->parentIndex; a >= 0; a = bodies[a]->parentIndex) {
                    if (bodies[a]->onChain) {
                        r->active = bodies[a]->chainActive;
                        break;
                    }
                }
            }
            continue;
        }
        r->active = false;
    }

    // ERP is the share of joint error corrected per step, and CFM softens the constraints. The
    // world is shared, so both are set at each press rather than left as the previous drag had
    // them.
    if (anyPin) {
        dWorldSetERP(sharedPhysicsWorld, erp);
        dWorldSetCFM(sharedPhysicsWorld, cfm);
    } else {
        dWorldSetERP(sharedPhysicsWorld, 0.5);
        dWorldSetCFM(sharedPhysicsWorld, 0.0001);
    }
}

// Carries out one mouse move or one timer replay: finds the target, trims old velocities, runs up
// to numSteps solver steps, and writes the result to the bones. Failure in any step leaves before
// the write-back, so the figure keeps its last good pose.
void HxEasyPosingTool::dragStep(Hx3DViewport *viewport, QMouseEvent *event)
{
    HxBone *bone = qobject_cast<HxBone *>(m_manipNode.data());
    if (!bone || !leftDown || draggedIndex < 0 || draggedIndex >= bodies.size())
        return;
    EpBodyData *dragged = bodies[draggedIndex];

    // Where the mouse asks the bone to go, checked before anything of this
    // move happens: a refused move opens no edit and changes nothing.
    float u0 = 0.0f;
    float v0 = 0.0f;
    const HxVec3 hit = getHitPoint(event->x(), event->y(), u0, v0);
    // With an origin of (0, 10, 0), a press hit at (2, 10, 0) and a hit now at (5, 12, 0), the
    // target is (3, 12, 0). The grab offset between mouse and bone is thereby kept.
    Vec3d target = Vec3d(m_dragOrigin) + (Vec3d(hit) - Vec3d(m_startHit));
    // In this mode the target is read as a point in the parent's space. It is scaled, turned and
    // moved into world space by the parent's body, which must therefore have an entry in bodies.
    if (clampOption(gizmoMode) == 2 && bone->getNodeParent() && dragged->parentIndex >= 0 && target.isFinite()) {
        const EpBodyData *parent = bodies[dragged->parentIndex];
        const HxQuat h = bodyHostQuat(parent->body);
        const HxMatrix3 s = bone->getNodeParent()->getWSScale();
        const HxVec3 local(float(target.x), float(target.y), float(target.z));
        target = Vec3d(h.multVec(s * local)) + Vec3d(dBodyGetPosition(parent->body));
    }

    HxVec3 p0f;
    switch (clampOption(dragPosition)) {
    case 1:
        p0f = bone->getWSPos();
        break;
    case 2:
        p0f = boneEndPoint(draggedIndex);
        break;
    default:
        p0f = boneBoxCentre(draggedIndex);
        break;
    }
    const Vec3d p0(p0f);
    Vec3d u = target - p0;
    const double length = u.length();
    // The finite checks are needed beside the reach limit, because a NaN length would compare
    // false against it and pass.
    if (!isFinite(hit) || !target.isFinite() || !p0.isFinite() || !std::isfinite(length) || length > MaxReach) {
        reportStepError();
        return;
    }
    m_currentHit = hit;

    // Opening the edit and the undo hold here, not at the press, means a click without an accepted
    // move leaves no undo step. The flag also tells the ending code whether there is an edit to
    // close.
    if (firstMovePending) {
        firstMovePending = false;
        if (autoManipMode) {
            if (HxViewportMgr *mgr = viewportMgr()) {
                mgr->startManipulation();
                manipulationCount += 1;
                // Kept so that the manipulation is later ended on the same manager that started
                // it.
                m_manipulationMgr = mgr;
            }
        }
        bone->beginEdit();
        if (m_undoHold) {
            qWarning("Undo Stack hold already started in HxEasyPosingTool::mousePress()!");
            delete m_undoHold;
        }
        m_undoHold = new HxUndoStackHold;
    }

    if (length > 0.0)
        u = u * (1.0 / length);
    // The reciprocal of the distance: a point right on its target gives an
    // infinite measure, which stops the damping from keeping old velocities.
    lastDistance = float(1.0 / length);
    // A mouse move restarts the measure; a replay compares with it. After a move at distance 100
    // the best is 0.01. A replay at 50 gives 0.02, which is greater, so the velocities are cleared
    // below. One at 200 gives 0.005, is raised to 0.01, and they are kept.
    if (inTimer) {
        if (bestDistance > lastDistance)
            lastDistance = bestDistance;
    } else {
        bestDistance = lastDistance;
    }

    for (int i = 0; i < bodies.size(); ++i) {
        const EpBodyData *r = bodies[i];
        if (!r->active)
            continue;
        // Only the part of the velocity that points at the target survives. With u = (1, 0, 0), a
        // velocity of (3, 4, 0) becomes (3, 0, 0), while (-3, 4, 0) is cleared together with any
        // pending force and torque.
        const double s = Vec3d(dBodyGetLinearVel(r->body)).dot(u);
        const Vec3d along = u * s;
        if (s < 0.0 || lastDistance > bestDistance || !along.isFinite()) {
            dBodySetLinearVel(r->body, 0, 0, 0);
            dBodySetForce(r->body, 0, 0, 0);
            dBodySetTorque(r->body, 0, 0, 0);
        } else {
            dBodySetLinearVel(r->body, along.x, along.y, along.z);
        }
        dBodySetAngularVel(r->body, 0, 0, 0);
    }

    bool keepStepping = true;
    for (int step = 0; step < numSteps; ++step) {
        // Read from the body, not the bone: the bones do not move until the write-back after the
        // loop, so they would give the same stale point at every step.
        Vec3d p;
        switch (clampOption(dragPosition)) {
        case 1:
            p = Vec3d(dBodyGetPosition(dragged->body));
            break;
        case 2:
            p = Vec3d(bodyTipPoint(draggedIndex));
            break;
        default:
            p = Vec3d(bodyCentrePoint(draggedIndex));
            break;
        }
        Vec3d c = target - p;
        const double distance = c.length();
        lastDistance = float(distance);
        // Measured before this turn's solver step, so the last turn's value, which decides about
        // replays, describes the point as that turn found it.
        keepStepping = lastDistance > CloseEnough;
        if (lastDistance < bestDistance)
            bestDistance = lastDistance;
        if (distance > MaxPull)
            c = c * (MaxPull / distance);

        bool failed = !p.isFinite() || !c.isFinite() || !std::isfinite(distance);
        if (!failed) {
            // The force acts at the dragged point in world coordinates, so when that lies off the
            // centre of mass it turns the body as well as pulling it. It is worked out afresh each
            // turn.
            dBodyAddForceAtPos(dragged->body, c.x, c.y, c.z, p.x, p.y, p.z);
            failed = !EngineStep::step(sharedPhysicsWorld, stepSize);
        }
        // Only active bodies are checked, since one bad value among them is enough to reject the
        // whole move.
        for (int i = 0; i < bodies.size() && !failed; ++i) {
            if (bodies[i]->active)
                failed = !bodyIsSound(bodies[i]->body);
        }
        if (failed) {
            recoverFromFailedStep();
            reportStepError();
            return;
        }

        for (int i = 0; i < bodies.size(); ++i) {
            const EpBodyData *r = bodies[i];
            if (r->active && r->motor && r->parentIndex >= 0 && bodies[r->parentIndex]->active)
                applyJointParams(i, false);
        }
    }

    // Close enough to the target, the viewport is cleared and the timer keeps ticking without
    // effect. Otherwise the replays repeat the move from the position stored next.
    timerViewport = keepStepping ? viewport : nullptr;
    lastMousePos = event->pos();
    // A failed step stopped the replays; a good one lets them run again.
    if (transTimer && !transTimer->isActive())
        transTimer->start(10);

    // Inactive bodies follow their bones. Only the bones below what the last
    // write-back turned have moved; the others still hold the pose their
    // bodies were given, which the host answers from its cache.
    for (int i = 0; i < bodies.size(); ++i) {
        EpBodyData *r = bodies[i];
        if (r->active)
            continue;
        const HxVec3 position = r->bone->getWSPos();
        const HxQuat h = r->bone->getOrientation(false) * r->bone->getWSRot();
        const dReal *q = dBodyGetQuaternion(r->body);
        if (position == r->position && bodyHolds(q, h))
            continue;
        // The engine holds the conjugate of the host's rotation, hence the negated x, y and z.
        const dQuaternion engineQuat = {h.w, -h.x, -h.y, -h.z};
        dBodySetQuaternion(r->body, engineQuat);
        r->position = position;
        dBodySetPosition(r->body, r->position.x, r->position.y, r->position.z);
    }

    writeBackPose(true);
    if (viewport)
        viewport->update();
}

void HxEasyPosingTool::reportStepError()
{
    if (hxApp)
        hxApp->statusLine(tr("Swayle has encountered an error. Too many bones may be active, or too many bones "
                             "may be pinned."),
                          true);
}

// Stops the timer without deleting it, so that the next good move can start it again.
void HxEasyPosingTool::recoverFromFailedStep()
{
    // Whatever the failed step left in the bodies goes: every body stands
    // still on its bone again (the pose the last good move wrote), and the
    // replays stop until a move gets through.
    for (int i = 0; i < bodies.size(); ++i) {
        EpBodyData *r = bodies[i];
        if (!r->body)
            continue;
        dBodySetLinearVel(r->body, 0, 0, 0);
        dBodySetAngularVel(r->body, 0, 0, 0);
        dBodySetForce(r->body, 0, 0, 0);
        dBodySetTorque(r->body, 0, 0, 0);
        syncBody(i);
    }
    timerViewport = nullptr;
    if (transTimer)
        transTimer->stop();
}

// Copies the active bodies' poses to their bones. Turning a parent carries its children along, so
// this too relies on parents coming first in bodies: a child's world rotation is set after its
// parent's.
void HxEasyPosingTool::writeBackPose(bool updateScene)
{
    // The rig's own figure: the selection may have moved elsewhere (or been
    // cleared) while the drag runs.
    const HxSkeleton *k = skeleton.data();
    for (int i = 0; i < bodies.size(); ++i) {
        const EpBodyData *r = bodies[i];
        if (!r->active || !r->bone || r->bone->getSkeleton() != k)
            continue;
        const HxBone *bone = qobject_cast<const HxBone *>(r->bone);
        if (bone && bone->getFollowBone())
            continue;
        // Body 0 is written freely when it is the one dragged. Otherwise it moves only if some pin
        // holds the figure and it is not pinned itself.
        if (i == 0 && r->bone != m_manipNode.data()) {
            const HxEasyPoseData *data = HxEasyPoseData::find(r->bone);
            if (!anyPin || (data && data->pin))
                continue;
        }
        const HxQuat h = bodyHostQuat(r->body);
        // Undoes the product used to place a body, orientation times world rotation, which leaves
        // the world rotation alone.
        const HxQuat rotation = r->bone->getOrientation(false).inverse() * h;
        // A solver blow-up must not reach the figure.
        if (!isFinite(rotation))
            continue;
        r->bone->setWSRot(rotation.normalized());
        // Other bones get a rotation only, so small gaps the solver leaves at the joints never
        // shift them away from their parents.
        if (i == 0) {
            const HxVec3 position = fromEngine(dBodyGetPosition(r->body));
            if (isFinite(position))
                r->bone->setWSPos(position);
        }
    }
    if (updateScene && hxScene)
        hxScene->update();
}

// Repeats the last mouse move while the mouse rests, so the pose goes on settling towards the
// target. Waiting events go first, which keeps replays from delaying real input.
void HxEasyPosingTool::onTransTimer()
{
    if (QCoreApplication::hasPendingEvents() || !timerViewport)
        return;
    Hx3DViewport *viewport = timerViewport.data();
    QMouseEvent *event = new QMouseEvent(QEvent::MouseMove, lastMousePos, leftDown ? Qt::LeftButton : Qt::NoButton,
                                         Qt::NoButton, Qt::NoModifier);
    // Has to surround the call, because the velocity damping treats a replay differently from a
    // real move.
    inTimer = true;
    HxViewportMgr *mgr = viewportMgr();
    const HxViewportMgr::ViewMouseModifier modifier =
        mgr ? mgr->getMouseModifier(event->modifiers()) : HxViewportMgr::mouseModifierFor(event->modifiers());
    mouseMove(viewport, event, modifier);
    inTimer = false;
    delete event;
    // The replayed move may have cleared the viewport, on arrival or after a failure; the active
    // one is then repainted instead.
    if (timerViewport)
        timerViewport->update();
    else if (mgr && mgr->getActiveViewport() && mgr->getActiveViewport()->get3DViewport())
        mgr->getActiveViewport()->get3DViewport()->update();
}

// Keeps the result of the drag: the edit is finished first and the undo hold accepted after it, as
// one step named Swayle. The edit is closed only if a move had opened it.
void HxEasyPosingTool::endDrag(Hx3DViewport *viewport, QMouseEvent *event)
{
    Q_UNUSED(viewport);
    Q_UNUSED(event);
    leftDown = false;
    m_dragViewport = nullptr;
    if (dragging) {
        stopReplayTimer();
        if (HxNode *node = m_manipNode.data()) {
            if (!firstMovePending)
                node->finishEdit();
            if (m_undoHold) {
                m_undoHold->accept(QStringLiteral("Swayle"));
                delete m_undoHold;
                m_undoHold = nullptr;
            }
            m_pickedPart = 0;
            m_manipNode = nullptr;
        }
        dragging = false;
        for (int i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->bone)
                bodies[i]->bone->clearManipOverColor();
        }
    }
    firstMovePending = true;
    // A selection change put off until now is applied last, once the drag's own state has been
    // cleared.
    if (m_selectionPending) {
        m_selectionPending = false;
        updateSelection(hxScene ? hxScene->getPrimarySelection() : nullptr);
    }
}

// Unlike the recovery after a failed step, this removes the timer altogether; a new press creates
// another. Calling it without a timer only resets the replay state.
void HxEasyPosingTool::stopReplayTimer()
{
    if (transTimer) {
        transTimer->stop();
        delete transTimer;
        transTimer = nullptr;
    }
    timerViewport = nullptr;
    inTimer = false;
}

// Ends the drag by reverting it: the edit and the undo hold are cancelled rather than kept, and a
// selection change still waiting is dropped.
void HxEasyPosingTool::cancelDrag()
{
    stopReplayTimer();
    if (HxNode *node = m_manipNode.data()) {
        if (!firstMovePending)
            node->cancelEdit();
    }
    if (m_undoHold) {
        m_undoHold->cancel();
        delete m_undoHold;
        m_undoHold = nullptr;
    }
    closeManipulations();
    m_pickedPart = 0;
    m_manipNode = nullptr;
    // The bones are still there unless the figure has gone already.
    if (dragging && skeleton) {
        for (int i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->bone)
                bodies[i]->bone->clearManipOverColor();
        }
    }
    dragging = false;
    leftDown = false;
    firstMovePending = true;
    m_dragViewport = nullptr;
    m_selectionPending = false;
}

void HxEasyPosingTool::closeManipulations()
{
    // If the manager is already gone the loop just counts down to zero, leaving nothing open for
    // the next drag to end.
    HxViewportMgr *mgr = m_manipulationMgr.data();
    for (; manipulationCount > 0; --manipulationCount) {
        if (mgr)
            mgr->endManipulation();
    }
    manipulationCount = 0;
    m_manipulationMgr = nullptr;
}
