#pragma once

#include "hxbox3.h"
#include "hxelement.h"
#include "hxglobal.h"
#include "hxmatrix3.h"
#include "hxorientedbox3.h"
#include "hxquat.h"
#include "hxrotationorder.h"
#include "hxvec3.h"

#include <QtGui/QColor>

class HxFloatProperty;
class HxModifier;
class HxScene;
class HxSkeleton;

// A node of the scene graph: a transformable element with a parent, ordered
// children and modifiers (morphs), all owned by the node.
//
// Transform model. Every node has a rest origin and a rest end point (world
// positions in the rest pose), an orientation O (the frame its rotation axes
// live in), a rotation order, and channel properties: X/Y/Z translate, X/Y/Z
// rotate (degrees; the range is the joint limit, clamped = limits on), X/Y/Z
// scale and a uniform scale (factors, 1 = rest).
// - local rotation L = inverse(O) * Q(order, rotate channels) * O;
// - world rotation W = L * W(parent) (L first, then the parent); a root's W is L;
// - world position P = P(parent) + W(parent).multVec(S(parent) * (restOrigin -
//   restOrigin(parent) + T)); a root's is restOrigin + T;
// - world scale S = diag(scale channels * uniform scale) * S(parent);
// - a point p of the node's local space (origin at the node's origin, rest
//   axes) lies at getWSPos() + getWSRot().multVec(getWSScale() * p).
// getWSRot() is thus the world rotation without the orientation.
// World transforms are computed once and kept until a channel, the rest
// geometry, the orientation, the rotation order or the parent of the node or
// of one of its ancestors changes.
class HXCORE_EXPORT HxNode : public HxElement
{
    Q_OBJECT
public:
    explicit HxNode(const QString &name = QString(), const QString &label = QString());
    // Children and modifiers go with the node; the node leaves its parent's
    // child list and its scene (and the scene's selection) first.
    ~HxNode() override;

    // Hierarchy
    HxNode *getNodeParent() const;
    int getNumNodeChildren() const;
    HxNode *getNodeChild(int index) const;
    // Appends child (taking ownership); a child held elsewhere (another parent
    // or the scene's top level) moves here. Refuses this node and its ancestors.
    bool addNodeChild(HxNode *child);
    // Takes child out of the child list; the caller owns it afterwards.
    bool takeNodeChild(HxNode *child);
    bool isAncestorOf(const HxNode *node) const;
    // The nearest skeleton at or above this node; null outside a figure. A
    // skeleton answers itself.
    virtual HxSkeleton *getSkeleton() const;
    // The scene holding this node's top-level ancestor, or null.
    HxScene *getScene() const;

    // Modifiers (owned), e.g. morphs whose values the node shows.
    void addModifier(HxModifier *modifier);
    bool takeModifier(HxModifier *modifier);
    int getNumModifiers() const;
    HxModifier *getModifier(int index) const;

    // Rest geometry
    HxVec3 getRestOrigin() const;
    void setRestOrigin(const HxVec3 &origin);
    HxVec3 getRestEndPoint() const;
    void setRestEndPoint(const HxVec3 &endPoint);
    // The frame of the rotation axes; defaultValue true asks for the rest
    // orientation the node was built with (setDefaultOrientation).
    virtual HxQuat getOrientation(bool defaultValue = false) const;
    void setOrientation(const HxQuat &orientation);
    void setDefaultOrientation(const HxQuat &orientation);
    HxRotationOrder getRotationOrder() const;
    void setRotationOrder(const HxRotationOrder &order);

    // Channel properties (owned by the node, in its property list).
    HxFloatProperty *getXPosControl() const;
    HxFloatProperty *getYPosControl() const;
    HxFloatProperty *getZPosControl() const;
    HxFloatProperty *getXRotControl() const;
    HxFloatProperty *getYRotControl() const;
    HxFloatProperty *getZRotControl() const;
    HxFloatProperty *getXScaleControl() const;
    HxFloatProperty *getYScaleControl() const;
    HxFloatProperty *getZScaleControl() const;
    HxFloatProperty *getScaleControl() const;
    // Rotation channel of axis 0, 1 or 2.
    HxFloatProperty *getRotControl(int axis) const;
    // The rotation channels as posing tools address them: X/Y/Z are the
    // channels above; first/second/third follow the rotation order.
    HxFloatProperty *getToolXRotControl() const;
    HxFloatProperty *getToolYRotControl() const;
    HxFloatProperty *getToolZRotControl() const;
    HxFloatProperty *getToolFirstAxisRotControl() const;
    HxFloatProperty *getToolSecondAxisRotControl() const;
    HxFloatProperty *getToolThirdAxisRotControl() const;

    // Transforms
    HxQuat getLocalRot() const;
    HxVec3 getWSPos() const;
    HxQuat getWSRot() const;
    HxMatrix3 getWSScale() const;
    void getWSTransform(HxVec3 &translation, HxQuat &rotation, HxMatrix3 &scale) const;
    // Maps a point of the node's local space to the world.
    HxVec3 localToWorld(const HxVec3 &localPoint) const;
    // The rest end point carried along by the current pose.
    HxVec3 getWSEndPoint() const;
    // Solve the translation / rotation channels (through the properties, so the
    // open undo hold records them) so that getWSPos() / getWSRot() become the
    // given value as far as clamped limits allow. Channels whose solved value
    // equals the current one are not written, so setWSRot(getWSRot()) changes
    // nothing.
    void setWSPos(const HxVec3 &position);
    void setWSRot(const HxQuat &rotation);

    // Bounds in the node's local space: a bone's box around the segment from
    // its origin to its end point, padded by 10 % of its length; a unit cube
    // for a zero-length segment.
    virtual HxBox3 getLocalBoundingBox() const;
    // The local box under the world transform.
    virtual HxOrientedBox3 getWSOrientedBox() const;

    // Interactive edit bracket: beginEdit captures the channel values,
    // cancelEdit puts them back, finishEdit keeps the changes. A second
    // beginEdit while editing restarts the capture.
    virtual void beginEdit();
    virtual void finishEdit();
    virtual void cancelEdit();
    bool isEditing() const;

    // Drawing colour while a tool manipulates the node.
    void setManipOverColor(const QColor &color);
    void clearManipOverColor();
    // Invalid when none is set.
    QColor getManipOverColor() const;
    bool hasManipOverColor() const;

    bool isHidden() const;
    void setHidden(bool hidden);

    // Selection in the node's scene; does nothing outside a scene.
    void select(bool selected = true);
    bool isSelected() const;

Q_SIGNALS:
    // A channel or the rest geometry of this node changed (its descendants
    // moved with it).
    void transformChanged();
    // Colour or visibility changed.
    void drawChanged();

protected:
    // Own properties, then each modifier's.
    void appendGroupProperties(QList<HxProperty *> &list) const override;
    // Takes the node out of its parent or scene, telling the scene first
    // (selection, highlight, skeletonRemoved). Every node class calls it first
    // in its destructor, so that while those signals run the object still has
    // its full type (guards and casts of the derived class stay valid).
    void leaveHierarchy();

private:
    friend class HxScene;
    friend class HxModifier;
    void channelChanged();
    // The cached world transforms of this node and everything below it.
    void invalidateWorld();
    void updateLocal() const;
    void updateWorld() const;
    void setSceneOfRoot(HxScene *scene);
    HxScene *sceneOfRoot() const;
    void notifyDrawChanged();
    void modifierDestroyed(HxModifier *modifier);

    struct Private;
    Private *d;
};
