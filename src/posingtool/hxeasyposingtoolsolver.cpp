// The drag: chain activation at the press, the pull towards the mouse, the
// write-back of the solved pose and the undo step of one drag.

#include "hxeasyposingtool.h"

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

constexpr float MaxPull = 75.0f;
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
    constexpr dReal tolerance = 1e-6f;
    return std::fabs(q[0] - h.w) <= tolerance && std::fabs(q[1] + h.x) <= tolerance
        && std::fabs(q[2] + h.y) <= tolerance && std::fabs(q[3] + h.z) <= tolerance;
}

// The engine reports its failures through its message handlers, which abort
// by default; during a step they are turned into an exception that the drag
// catches.
struct EngineError
{
};

[[noreturn]] void throwEngineError(int, const char *, va_list)
{
    throw EngineError();
}

class EngineErrorGuard
{
public:
    EngineErrorGuard()
        : m_error(dGetErrorHandler()), m_debug(dGetDebugHandler())
    {
        dSetErrorHandler(throwEngineError);
        dSetDebugHandler(throwEngineError);
    }
    ~EngineErrorGuard()
    {
        dSetErrorHandler(m_error);
        dSetDebugHandler(m_debug);
    }

private:
    dMessageFunction *m_error;
    dMessageFunction *m_debug;
};

} // namespace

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

    activateChain(selection);
    for (int i = 0; i < bodies.size(); ++i)
        syncBody(i);
    rebuildJoints(false);

    m_axes[0] = HxVec3::xAxis();
    m_axes[1] = HxVec3::yAxis();
    m_axes[2] = HxVec3::zAxis();

    switch (dragPosition) {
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
    m_dragOrigin = m_dragPoint;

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

    timerViewport = nullptr;
    delete transTimer;
    transTimer = new QTimer(this);
    connect(transTimer, &QTimer::timeout, this, &HxEasyPosingTool::onTransTimer);
    inTimer = false;
    transTimer->start(10);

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
        const bool own = r->pinned && r->bone != picked;
        const bool par = parent && parent->pinned && parent->bone != picked;
        switch (pinPosition) {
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
        if (parentBone && parentBone->getFollowBone())
            r->pinHere = true;
        if (r->pinHere) {
            anyPin = true;
            for (int j = i; j >= 0; j = bodies[j]->parentIndex)
                bodies[j]->pinBelow = true;
        }
    }

    anchorParent = -1;
    bool found = false;
    bool first = true;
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
        if (!anyPin && r->parentIndex == 0)
            implicitAnchor = b;
    }

    for (int i = 0; i < bodies.size(); ++i) {
        EpBodyData *r = bodies[i];
        const EpBodyData *parent = r->parentIndex >= 0 ? bodies[r->parentIndex] : nullptr;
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

    if (anyPin) {
        dWorldSetERP(sharedPhysicsWorld, erp);
        dWorldSetCFM(sharedPhysicsWorld, cfm);
    } else {
        dWorldSetERP(sharedPhysicsWorld, 0.5);
        dWorldSetCFM(sharedPhysicsWorld, 0.0001);
    }
}

void HxEasyPosingTool::dragStep(Hx3DViewport *viewport, QMouseEvent *event)
{
    HxBone *bone = qobject_cast<HxBone *>(m_manipNode.data());
    if (!bone || !leftDown || draggedIndex < 0 || draggedIndex >= bodies.size())
        return;

    if (firstMovePending) {
        firstMovePending = false;
        if (autoManipMode) {
            if (HxViewportMgr *mgr = viewportMgr()) {
                mgr->startManipulation();
                manipulationCount += 1;
            }
        }
        bone->beginEdit();
        if (m_undoHold) {
            qWarning("Undo Stack hold already started in HxEasyPosingTool::mousePress()!");
            delete m_undoHold;
        }
        m_undoHold = new HxUndoStackHold;
    }

    float u0 = 0.0f;
    float v0 = 0.0f;
    m_currentHit = getHitPoint(event->x(), event->y(), u0, v0);
    HxVec3 target = m_dragOrigin + (m_currentHit - m_startHit);

    EpBodyData *dragged = bodies[draggedIndex];
    if (gizmoMode == 2 && bone->getNodeParent() && dragged->parentIndex >= 0) {
        const EpBodyData *parent = bodies[dragged->parentIndex];
        const HxQuat h = bodyHostQuat(parent->body);
        const HxMatrix3 s = bone->getNodeParent()->getWSScale();
        target = h.multVec(s * target) + fromEngine(dBodyGetPosition(parent->body));
    }

    HxVec3 p0;
    switch (dragPosition) {
    case 1:
        p0 = bone->getWSPos();
        break;
    case 2:
        p0 = boneEndPoint(draggedIndex);
        break;
    default:
        p0 = boneBoxCentre(draggedIndex);
        break;
    }
    HxVec3 u = target - p0;
    const float length = u.normalize();
    // The reciprocal of the distance: a point right on its target gives an
    // infinite measure, which stops the damping from keeping old velocities.
    lastDistance = float(1.0 / double(length));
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
        const HxVec3 v = fromEngine(dBodyGetLinearVel(r->body));
        const float s = v.dot(u);
        if (s < 0.0f || lastDistance > bestDistance) {
            dBodySetLinearVel(r->body, 0, 0, 0);
            dBodySetForce(r->body, 0, 0, 0);
            dBodySetTorque(r->body, 0, 0, 0);
        } else {
            const HxVec3 along = u * s;
            dBodySetLinearVel(r->body, along.x, along.y, along.z);
        }
        dBodySetAngularVel(r->body, 0, 0, 0);
    }

    bool keepStepping = true;
    for (int step = 0; step < numSteps; ++step) {
        HxVec3 p;
        switch (dragPosition) {
        case 1:
            p = fromEngine(dBodyGetPosition(dragged->body));
            break;
        case 2:
            p = bodyTipPoint(draggedIndex);
            break;
        default:
            p = bodyCentrePoint(draggedIndex);
            break;
        }
        HxVec3 c = target - p;
        lastDistance = c.length();
        keepStepping = lastDistance > CloseEnough;
        if (lastDistance < bestDistance)
            bestDistance = lastDistance;
        if (c.length() > MaxPull)
            c = c.normalized() * MaxPull;

        bool failed = !isFinite(c) || !isFinite(p);
        if (!failed) {
            dBodyAddForceAtPos(dragged->body, c.x, c.y, c.z, p.x, p.y, p.z);
            try {
                EngineErrorGuard guard;
                failed = !dWorldStep(sharedPhysicsWorld, stepSize);
            } catch (...) {
                failed = true;
            }
        }
        if (failed) {
            if (hxApp)
                hxApp->statusLine(tr("Swayle has encountered an error. Too many bones may be active, or too "
                                     "many bones may be pinned."),
                                  true);
            return;
        }

        for (int i = 0; i < bodies.size(); ++i) {
            const EpBodyData *r = bodies[i];
            if (r->active && r->motor && r->parentIndex >= 0 && bodies[r->parentIndex]->active)
                applyJointParams(i, false);
        }
    }

    timerViewport = keepStepping ? viewport : nullptr;
    lastMousePos = event->pos();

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
        setBodyFromBone(r->body, r->bone);
        r->position = position;
        dBodySetPosition(r->body, r->position.x, r->position.y, r->position.z);
    }

    writeBackPose(true);
    if (viewport)
        viewport->update();
}

void HxEasyPosingTool::writeBackPose(bool updateScene)
{
    HxNode *selection = hxScene ? hxScene->getPrimarySelection() : nullptr;
    const HxSkeleton *k = selection ? selection->getSkeleton() : nullptr;
    for (int i = 0; i < bodies.size(); ++i) {
        const EpBodyData *r = bodies[i];
        if (!r->active || !r->bone || r->bone->getSkeleton() != k)
            continue;
        const HxBone *bone = qobject_cast<const HxBone *>(r->bone);
        if (bone && bone->getFollowBone())
            continue;
        if (i == 0 && r->bone != m_manipNode.data()) {
            const HxEasyPoseData *data = HxEasyPoseData::find(r->bone);
            if (!anyPin || (data && data->pin))
                continue;
        }
        const HxQuat h = bodyHostQuat(r->body);
        const HxQuat rotation = r->bone->getOrientation(false).inverse() * h;
        // A solver blow-up must not reach the figure.
        if (!isFinite(rotation))
            continue;
        r->bone->setWSRot(rotation.normalized());
        if (i == 0) {
            const HxVec3 position = fromEngine(dBodyGetPosition(r->body));
            if (isFinite(position))
                r->bone->setWSPos(position);
        }
    }
    if (updateScene && hxScene)
        hxScene->update();
}

void HxEasyPosingTool::onTransTimer()
{
    if (QCoreApplication::hasPendingEvents() || !timerViewport)
        return;
    Hx3DViewport *viewport = timerViewport.data();
    QMouseEvent *event = new QMouseEvent(QEvent::MouseMove, lastMousePos, leftDown ? Qt::LeftButton : Qt::NoButton,
                                         Qt::NoButton, Qt::NoModifier);
    inTimer = true;
    HxViewportMgr *mgr = viewportMgr();
    const HxViewportMgr::ViewMouseModifier modifier =
        mgr ? mgr->getMouseModifier(event->modifiers()) : HxViewportMgr::mouseModifierFor(event->modifiers());
    mouseMove(viewport, event, modifier);
    inTimer = false;
    delete event;
    if (timerViewport)
        timerViewport->update();
    else if (mgr && mgr->getActiveViewport() && mgr->getActiveViewport()->get3DViewport())
        mgr->getActiveViewport()->get3DViewport()->update();
}

void HxEasyPosingTool::endDrag(Hx3DViewport *viewport, QMouseEvent *event)
{
    Q_UNUSED(viewport);
    Q_UNUSED(event);
    leftDown = false;
    m_dragViewport = nullptr;
    if (dragging) {
        if (transTimer) {
            transTimer->stop();
            delete transTimer;
            transTimer = nullptr;
        }
        timerViewport = nullptr;
        inTimer = false;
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
}
