/*
 * Keeps a tree of transformable nodes and turns the channel properties of a node into its world
 * position, rotation and scale. A changed property or a setter of the rest geometry reaches
 * channelChanged, which drops the cached results and then signals; the getters compute them again
 * on demand, parents first. setWSPos and setWSRot run the same formulas backwards and write the
 * answer into the properties, so the change returns by the same route. Only the root of a tree
 * holds the scene pointer, so whatever must tell the scene runs before the link to the parent is
 * cut.
 */
#include "hxnode.h"

#include "hxfloatproperty.h"
#include "hxmodifier.h"
#include "hxscene.h"
#include "hxskeleton.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.295779513082320876798;
// Solved channel values closer than this to the current ones are not written:
// a round trip through single-precision rotations moves them by far less.
constexpr double kRotationTolerance = 1e-3; // degrees
constexpr double kPositionTolerance = 1e-4; // relative to the magnitude, at least 1e-4 units

// Indexes s_channels, Private::channels and Private::editValues alike, so the table must keep this
// order. X, Y and Z have to stay adjacent in each group because code computes XTrans + axis and
// XRot + axis.
enum Channel { XTrans, YTrans, ZTrans, XRot, YRot, ZRot, XScale, YScale, ZScale, Uniform, ChannelCount };

struct ChannelInfo
{
    const char *name;
    const char *label;
    // Serves as initial value, as property default, and as the stand-by that Private::value
    // returns once the property is gone.
    float value;
    float min;
    float max;
};

const ChannelInfo s_channels[ChannelCount] = {
    {"xTranslate", "X Translate", 0.0f, -1000.0f, 1000.0f},
    {"yTranslate", "Y Translate", 0.0f, -1000.0f, 1000.0f},
    {"zTranslate", "Z Translate", 0.0f, -1000.0f, 1000.0f},
    {"xRotate", "X Rotate", 0.0f, -180.0f, 180.0f},
    {"yRotate", "Y Rotate", 0.0f, -180.0f, 180.0f},
    {"zRotate", "Z Rotate", 0.0f, -180.0f, 180.0f},
    {"xScale", "X Scale", 1.0f, 0.0f, 2.0f},
    {"yScale", "Y Scale", 1.0f, 0.0f, 2.0f},
    {"zScale", "Z Scale", 1.0f, 0.0f, 2.0f},
    {"scale", "Scale", 1.0f, 0.0f, 2.0f},
};

} // namespace

struct HxNode::Private
{
    // What computing world transforms reads comes first, so that a node's
    // share of a pass over a figure touches few cache lines.
    HxNode *parent = nullptr;
    // World transforms, computed on demand. While a node's are valid so are
    // its parent's (computing them asks the parent first), so an invalid
    // node never has valid descendants.
    mutable bool worldValid = false;
    // The transform from the node's own channels, kept until one of them, the
    // orientation or the rotation order changes.
    mutable bool localValid = false;
    // The cached members are mutable because const getters fill them through updateLocal and
    // updateWorld.
    mutable HxQuat worldRot;
    mutable HxVec3 worldPos;
    HxVec3 restOrigin;
    mutable HxMatrix3 worldScale;
    mutable HxQuat localRot;
    mutable HxMatrix3 localScale;
    mutable HxVec3 localTranslation;
    HxQuat orientation;
    HxRotationOrder rotationOrder;

    HxScene *scene = nullptr; // set on top-level nodes only
    QList<HxNode *> children;
    QList<HxModifier *> modifiers;
    // Does not enter the world transform; it only shapes the bounding box and the world end point.
    HxVec3 restEnd;
    HxQuat defaultOrientation;
    // Guarded pointers, so a property deleted elsewhere reads as null here and its channel falls
    // back to the table value.
    QPointer<HxFloatProperty> channels[ChannelCount];
    QColor manipColor;
    bool hidden = false;
    bool editing = false;
    // Set once by leaveHierarchy and not reset: from then on addNodeChild refuses this node both
    // as parent and as child.
    bool leaving = false;
    double editValues[ChannelCount] = {};

    double value(int channel) const
    {
        const HxFloatProperty *p = channels[channel].data();
        return p ? p->getDoubleValue() : double(s_channels[channel].value);
    }
};

HxNode::HxNode(const QString &name, const QString &label) : HxElement(name, label), d(new Private)
{
    for (int i = 0; i < ChannelCount; ++i) {
        const ChannelInfo &channel = s_channels[i];
        auto *p = new HxFloatProperty(QString::fromLatin1(channel.name), QString::fromLatin1(channel.label));
        p->setIsTransformControl(true);
        p->setMinMax(channel.min, channel.max);
        p->setDefaultValue(channel.value);
        p->setValue(channel.value);
        addProperty(p);
        d->channels[i] = p;
        // Connected after the initial values are set, so building the node does not run
        // channelChanged.
        connect(p, &HxProperty::currentValueChanged, this, &HxNode::channelChanged);
    }
    connect(this, &HxElement::labelChanged, this, &HxNode::notifyDrawChanged);
}

HxNode::~HxNode()
{
    // Does nothing if the destructor of a derived class has called it already.
    leaveHierarchy();
    // The list is copied and emptied first, and each child loses its parent pointer before it is
    // deleted. The child's own leaveHierarchy then finds no parent and does not edit a list that
    // is being walked.
    const QList<HxNode *> children = d->children;
    d->children.clear();
    for (HxNode *child : children) {
        child->d->parent = nullptr;
        delete child;
    }
    const QList<HxModifier *> modifiers = d->modifiers;
    d->modifiers.clear();
    for (HxModifier *m : modifiers) {
        m->m_node = nullptr;
        delete m;
    }
    delete d;
}

void HxNode::leaveHierarchy()
{
    if (d->leaving)
        return;
    d->leaving = true;
    // Must come before the unlinking below: getScene climbs the parent links, and the scene gets
    // to see the subtree while it is still in place.
    if (HxScene *scene = getScene())
        scene->detachSubtree(this);
    if (d->parent) {
        d->parent->d->children.removeOne(this);
        d->parent = nullptr;
        // The cached world transform included the former parent; without it the node counts as a
        // root.
        invalidateWorld();
    } else if (d->scene) {
        d->scene->takeRoot(this);
        d->scene = nullptr;
    }
}

// Hierarchy

HxNode *HxNode::getNodeParent() const
{
    return d->parent;
}

int HxNode::getNumNodeChildren() const
{
    return d->children.size();
}

HxNode *HxNode::getNodeChild(int index) const
{
    return d->children.value(index, nullptr);
}

// Strict: a node is not its own ancestor, which is why addNodeChild tests child == this
// separately. Null gives false.
bool HxNode::isAncestorOf(const HxNode *node) const
{
    for (const HxNode *p = node ? node->d->parent : nullptr; p; p = p->d->parent) {
        if (p == this)
            return true;
    }
    return false;
}

bool HxNode::addNodeChild(HxNode *child)
{
    // Accepting an ancestor would close a loop, and the climbs in getScene and isAncestorOf would
    // not end.
    if (!child || child == this || child->isAncestorOf(this) || child->d->leaving || d->leaving)
        return false;
    // Already a child here: reports success, keeps its place in the order and emits nothing.
    if (child->d->parent == this)
        return true;
    // The former holder lets go first, so the child is never in two child lists.
    if (child->d->parent)
        child->d->parent->takeNodeChild(child);
    else if (child->d->scene)
        child->d->scene->removeNode(child);
    d->children.append(child);
    child->d->parent = this;
    child->setParent(this);
    if (HxScene *scene = getScene())
        emit scene->nodeAdded(child);
    // Runs after the new parent is set, so the world transform is computed against it and
    // listeners learn that the node moved.
    child->channelChanged();
    return true;
}

bool HxNode::takeNodeChild(HxNode *child)
{
    if (!child || child->d->parent != this)
        return false;
    // Told while child is still linked, as in leaveHierarchy.
    if (HxScene *scene = getScene())
        scene->detachSubtree(child);
    d->children.removeOne(child);
    child->d->parent = nullptr;
    // Clearing the QObject parent hands over ownership; otherwise this node's destruction would
    // still delete the child.
    child->setParent(nullptr);
    child->invalidateWorld();
    return true;
}

HxSkeleton *HxNode::getSkeleton() const
{
    for (const HxNode *n = this; n; n = n->d->parent) {
        if (HxSkeleton *s = qobject_cast<HxSkeleton *>(const_cast<HxNode *>(n)))
            return s;
    }
    return nullptr;
}

HxScene *HxNode::getScene() const
{
    const HxNode *root = this;
    while (root->d->parent)
        root = root->d->parent;
    return root->d->scene;
}

// Only stores the pointer; it neither signals nor touches the scene's own lists.
void HxNode::setSceneOfRoot(HxScene *scene)
{
    d->scene = scene;
}

// Reads this node's own field without climbing, so it is null for a node below a parent, where
// getScene may still find a scene.
HxScene *HxNode::sceneOfRoot() const
{
    return d->scene;
}

// Modifiers

void HxNode::addModifier(HxModifier *modifier)
{
    if (!modifier || modifier->m_node == this)
        return;
    if (modifier->m_node)
        modifier->m_node->takeModifier(modifier);
    d->modifiers.append(modifier);
    modifier->m_node = this;
    modifier->setParent(this);
}

// False if the modifier is null or not held here. On success the caller owns it.
bool HxNode::takeModifier(HxModifier *modifier)
{
    if (!modifier || !d->modifiers.removeOne(modifier))
        return false;
    modifier->m_node = nullptr;
    modifier->setParent(nullptr);
    return true;
}

int HxNode::getNumModifiers() const
{
    return d->modifiers.size();
}

HxModifier *HxNode::getModifier(int index) const
{
    return d->modifiers.value(index, nullptr);
}

// Forgets the pointer and nothing else: unlike takeModifier it leaves the modifier's m_node and
// QObject parent alone.
void HxNode::modifierDestroyed(HxModifier *modifier)
{
    d->modifiers.removeOne(modifier);
}

void HxNode::appendGroupProperties(QList<HxProperty *> &list) const
{
    HxElement::appendGroupProperties(list);
    for (const HxModifier *m : d->modifiers)
        list += m->getProperties();
}

// Rest geometry

HxVec3 HxNode::getRestOrigin() const
{
    return d->restOrigin;
}

// Ignores equal and non-finite values. With no rotation or scale in play, moving a parent's rest
// origin leaves its children in place: for a child at 14, a parent origin of 10 gives 10 + 4, and
// one of 12 gives 12 + 2.
void HxNode::setRestOrigin(const HxVec3 &origin)
{
    if (d->restOrigin == origin || !origin.isFinite())
        return;
    d->restOrigin = origin;
    channelChanged();
}

HxVec3 HxNode::getRestEndPoint() const
{
    return d->restEnd;
}

void HxNode::setRestEndPoint(const HxVec3 &endPoint)
{
    if (d->restEnd == endPoint || !endPoint.isFinite())
        return;
    d->restEnd = endPoint;
    // No transform depends on the end point, but listeners that use the bounds or getWSEndPoint
    // have to hear of it.
    channelChanged();
}

HxQuat HxNode::getOrientation(bool defaultValue) const
{
    return defaultValue ? d->defaultOrientation : d->orientation;
}

// Normalized because updateLocal uses the quaternion together with its inverse as a pure change of
// frame. Unlike the other setters it notifies even if the value is the same.
void HxNode::setOrientation(const HxQuat &orientation)
{
    if (!orientation.isFinite())
        return;
    d->orientation = orientation.normalized();
    channelChanged();
}

// Sends no signal, since the default orientation takes no part in the transform.
void HxNode::setDefaultOrientation(const HxQuat &orientation)
{
    if (orientation.isFinite())
        d->defaultOrientation = orientation.normalized();
}

HxRotationOrder HxNode::getRotationOrder() const
{
    return d->rotationOrder;
}

void HxNode::setRotationOrder(const HxRotationOrder &order)
{
    if (d->rotationOrder == order)
        return;
    d->rotationOrder = order;
    channelChanged();
}

// Channels

HxFloatProperty *HxNode::getXPosControl() const { return d->channels[XTrans].data(); }
HxFloatProperty *HxNode::getYPosControl() const { return d->channels[YTrans].data(); }
HxFloatProperty *HxNode::getZPosControl() const { return d->channels[ZTrans].data(); }
HxFloatProperty *HxNode::getXRotControl() const { return d->channels[XRot].data(); }
HxFloatProperty *HxNode::getYRotControl() const { return d->channels[YRot].data(); }
HxFloatProperty *HxNode::getZRotControl() const { return d->channels[ZRot].data(); }
HxFloatProperty *HxNode::getXScaleControl() const { return d->channels[XScale].data(); }
HxFloatProperty *HxNode::getYScaleControl() const { return d->channels[YScale].data(); }
HxFloatProperty *HxNode::getZScaleControl() const { return d->channels[ZScale].data(); }
HxFloatProperty *HxNode::getScaleControl() const { return d->channels[Uniform].data(); }

// Out-of-range axes are clamped, not refused: -1 gives the X channel and 7 the Z channel.
HxFloatProperty *HxNode::getRotControl(int axis) const
{
    return d->channels[XRot + std::min(std::max(axis, 0), 2)].data();
}

HxFloatProperty *HxNode::getToolXRotControl() const { return getXRotControl(); }
HxFloatProperty *HxNode::getToolYRotControl() const { return getYRotControl(); }
HxFloatProperty *HxNode::getToolZRotControl() const { return getZRotControl(); }
// The rotation order supplies an axis index: if it turns about Z first, firstAxis is 2 and this is
// the Z channel.
HxFloatProperty *HxNode::getToolFirstAxisRotControl() const { return getRotControl(d->rotationOrder.firstAxis()); }
HxFloatProperty *HxNode::getToolSecondAxisRotControl() const { return getRotControl(d->rotationOrder.secondAxis()); }
HxFloatProperty *HxNode::getToolThirdAxisRotControl() const { return getRotControl(d->rotationOrder.thirdAxis()); }

// Stopping at an invalid node is right only because its descendants are invalid too. It also makes
// a run of channel changes cheap: if nothing reads a world transform in between, only the first
// one walks the subtree.
void HxNode::invalidateWorld()
{
    if (!d->worldValid)
        return;
    d->worldValid = false;
    for (HxNode *child : qAsConst(d->children))
        child->invalidateWorld();
}

// Converts the channels to floats after the double arithmetic. It reads nothing from the parent,
// so moving an ancestor leaves this cache valid.
void HxNode::updateLocal() const
{
    if (d->localValid)
        return;
    const HxVec3 euler(float(d->value(XRot) / kDegreesPerRadian), float(d->value(YRot) / kDegreesPerRadian),
                       float(d->value(ZRot) / kDegreesPerRadian));
    // Conjugating by the orientation applies the channel angles about the node's own axes and
    // returns to the rest axes. With an identity orientation it is just the Euler rotation.
    d->localRot = d->orientation.inverse() * HxQuat::fromEuler(d->rotationOrder, euler) * d->orientation;
    // The uniform factor multiplies each axis: X scale 2 with uniform 0.5 gives 1.
    const double u = d->value(Uniform);
    d->localScale = HxMatrix3::diagonal(
        HxVec3(float(d->value(XScale) * u), float(d->value(YScale) * u), float(d->value(ZScale) * u)));
    d->localTranslation = HxVec3(float(d->value(XTrans)), float(d->value(YTrans)), float(d->value(ZTrans)));
    d->localValid = true;
}

// Recurses up to the nearest valid ancestor or the root and fills the caches on the way back.
void HxNode::updateWorld() const
{
    if (d->worldValid)
        return;
    updateLocal();
    const HxQuat &local = d->localRot;
    const HxMatrix3 &localScale = d->localScale;
    const HxVec3 &t = d->localTranslation;
    if (const HxNode *p = d->parent) {
        // Needed before the parent's fields are read directly, and it keeps the rule that a valid
        // node has a valid parent.
        p->updateWorld();
        d->worldRot = local * p->d->worldRot;
        d->worldScale = localScale * p->d->worldScale;
        // The offset between the rest origins is scaled and turned by the parent, not by this
        // node. Say the parent is unrotated at (5, 10, 0) with scale 2 and rest origin (0, 10, 0),
        // and this node has rest origin (0, 14, 0) and Y translate 1: the position is (5, 10, 0) +
        // 2 * (0, 5, 0) = (5, 20, 0).
        d->worldPos = p->d->worldPos + p->d->worldRot.multVec(p->d->worldScale * (d->restOrigin - p->d->restOrigin + t));
    } else {
        d->worldRot = local;
        d->worldScale = localScale;
        d->worldPos = d->restOrigin + t;
    }
    d->worldValid = true;
}

// Shared end of property changes and geometry setters. Both caches are dropped before the signals,
// so a listener that asks for a transform gets the new one. Descendants are invalidated but do not
// emit transformChanged themselves.
void HxNode::channelChanged()
{
    d->localValid = false;
    invalidateWorld();
    emit transformChanged();
    if (HxScene *scene = getScene())
        emit scene->nodeTransformChanged(this);
}

// Transforms

HxQuat HxNode::getLocalRot() const
{
    updateLocal();
    return d->localRot;
}

HxQuat HxNode::getWSRot() const
{
    updateWorld();
    return d->worldRot;
}

HxMatrix3 HxNode::getWSScale() const
{
    updateWorld();
    return d->worldScale;
}

HxVec3 HxNode::getWSPos() const
{
    updateWorld();
    return d->worldPos;
}

void HxNode::getWSTransform(HxVec3 &translation, HxQuat &rotation, HxMatrix3 &scale) const
{
    updateWorld();
    translation = d->worldPos;
    rotation = d->worldRot;
    scale = d->worldScale;
}

HxVec3 HxNode::localToWorld(const HxVec3 &localPoint) const
{
    updateWorld();
    return d->worldPos + d->worldRot.multVec(d->worldScale * localPoint);
}

HxVec3 HxNode::getWSEndPoint() const
{
    // Local space has its origin at the node's origin, hence the subtraction.
    return localToWorld(d->restEnd - d->restOrigin);
}

// Solves the position formula of updateWorld for the translation. In the example there, the target
// (5, 20, 0) gives (0, 10, 0) relative to the parent, (0, 5, 0) unscaled, and (0, 1, 0) once the
// rest offset (0, 4, 0) is taken off.
void HxNode::setWSPos(const HxVec3 &position)
{
    if (!position.isFinite())
        return;
    HxVec3 t;
    if (!d->parent) {
        t = position - d->restOrigin;
    } else {
        const HxNode *p = d->parent;
        bool invertible = false;
        const HxMatrix3 inverseScale = p->getWSScale().inverted(&invertible);
        // A parent scaled to zero along an axis has no inverse; the channels then stay as they
        // are.
        if (!invertible)
            return;
        const HxVec3 local = inverseScale * p->getWSRot().inverse().multVec(position - p->getWSPos());
        t = local - (d->restOrigin - p->d->restOrigin);
    }
    // The whole solution is ready before the first write, because each write can invalidate this
    // node and run listeners.
    for (int axis = 0; axis < 3; ++axis) {
        HxFloatProperty *channel = d->channels[XTrans + axis].data();
        if (!channel)
            continue;
        const double current = channel->getDoubleValue();
        // The margin grows with the distance because float precision shrinks with it: 1e-4 near
        // the origin, 0.2 at a distance of 2000.
        const double tolerance = kPositionTolerance * std::max({1.0, std::fabs(current), double(position.length())});
        if (std::fabs(double(t[axis]) - current) > tolerance)
            channel->setValue(t[axis]);
    }
}

void HxNode::setWSRot(const HxQuat &rotation)
{
    if (!rotation.isFinite() || rotation.length() == 0.0f)
        return;
    // Undoes W = L * W(parent), then the conjugation of updateLocal, which leaves the pure channel
    // rotation q.
    const HxQuat local = d->parent ? rotation * d->parent->getWSRot().inverse() : rotation;
    const HxQuat q = d->orientation * local * d->orientation.inverse();
    // Many angle triples describe one rotation. The current channels serve as reference, so that
    // the solution stays close to them and does not jump by a turn.
    HxVec3 reference;
    for (int axis = 0; axis < 3; ++axis)
        reference[axis] = float(d->value(XRot + axis) / kDegreesPerRadian);
    const HxVec3 euler = q.getEulerNear(d->rotationOrder, reference);
    for (int axis = 0; axis < 3; ++axis) {
        HxFloatProperty *channel = d->channels[XRot + axis].data();
        if (!channel)
            continue;
        double degrees = double(euler[axis]) * kDegreesPerRadian;
        if (channel->isClamped()) {
            // The nearest turn may lie outside the limits while an equal angle
            // one turn away lies inside them.
            const double low = std::min(channel->getDoubleMin(), channel->getDoubleMax());
            const double high = std::max(channel->getDoubleMin(), channel->getDoubleMax());
            // With limits of -90 and 300, a solved -100 becomes 260. If a full turn does not bring
            // the angle inside either, it is passed on as it is.
            if (degrees > high && degrees - 360.0 >= low)
                degrees -= 360.0;
            else if (degrees < low && degrees + 360.0 <= high)
                degrees += 360.0;
        }
        if (std::fabs(degrees - channel->getDoubleValue()) > kRotationTolerance)
            channel->setValue(float(degrees));
    }
}

HxBox3 HxNode::getLocalBoundingBox() const
{
    const HxVec3 segment = d->restEnd - d->restOrigin;
    const float length = segment.length();
    // Written as a negation so that a NaN length also ends up with the unit cube.
    if (!(length > 0.0f))
        return HxBox3(HxVec3(-0.5f, -0.5f, -0.5f), HxVec3(0.5f, 0.5f, 0.5f));
    HxBox3 box(HxVec3(), segment);
    // Without padding, a segment along one axis would give a box with no thickness. A length of 10
    // pads by 1.
    box.pad(0.1f * length);
    return box;
}

HxOrientedBox3 HxNode::getWSOrientedBox() const
{
    return HxOrientedBox3::fromBox(getLocalBoundingBox(), getWSPos(), getWSRot(), getWSScale());
}

// Interactive edit

void HxNode::beginEdit()
{
    for (int i = 0; i < ChannelCount; ++i)
        d->editValues[i] = d->value(i);
    d->editing = true;
}

void HxNode::finishEdit()
{
    d->editing = false;
}

void HxNode::cancelEdit()
{
    // Without a capture editValues may still hold its initial zeros, and writing those would
    // collapse the scale channels.
    if (!d->editing)
        return;
    // Cleared before the values go back, so listeners run by these writes see the edit as over.
    d->editing = false;
    for (int i = 0; i < ChannelCount; ++i) {
        if (HxFloatProperty *p = d->channels[i].data())
            p->setDoubleValue(d->editValues[i]);
    }
}

bool HxNode::isEditing() const
{
    return d->editing;
}

// Drawing

void HxNode::setManipOverColor(const QColor &color)
{
    if (d->manipColor == color)
        return;
    d->manipColor = color;
    notifyDrawChanged();
}

void HxNode::clearManipOverColor()
{
    // A default-constructed QColor is invalid, which is what hasManipOverColor tests.
    setManipOverColor(QColor());
}

QColor HxNode::getManipOverColor() const
{
    return d->manipColor;
}

bool HxNode::hasManipOverColor() const
{
    return d->manipColor.isValid();
}

bool HxNode::isHidden() const
{
    return d->hidden;
}

void HxNode::setHidden(bool hidden)
{
    if (d->hidden == hidden)
        return;
    d->hidden = hidden;
    notifyDrawChanged();
}

// Also runs when the label changes, by the connection made in the constructor.
void HxNode::notifyDrawChanged()
{
    emit drawChanged();
    if (HxScene *scene = getScene())
        emit scene->nodeDrawChanged(this);
}

// Selection

void HxNode::select(bool selected)
{
    if (HxScene *scene = getScene())
        scene->selectNode(this, selected);
}

bool HxNode::isSelected() const
{
    HxScene *scene = getScene();
    return scene && scene->isNodeSelected(this);
}
