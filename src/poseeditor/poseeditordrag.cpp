// The posing page's drag engine: selection of the current point's
// properties, drags that move them, and restores to their defaults, each
// gesture one undo step.

#include "poseeditor/poseeditor.h"

#include "korrin.h"
#include "poseeditor/poseeditor_p.h"
#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodebasedata.h"

#include <hxapp.h>
#include <hxfloatproperty.h>
#include <hxintproperty.h>
#include <hxmainwindow.h>
#include <hxnode.h>
#include <hxpropertyhelper.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxundostackhold.h>
#include <hxviewportmgr.h>

#include <QtCore/QSet>

#include <cmath>

namespace {

// The spans stand in when a control gives a size below 1, the first for node and property points,
// the second for members of a node group. A larger span makes the same travel count for less: 30
// pixels over a range of 100 change the value by 10 at 300 and by 7.5 at 400.
constexpr int defaultPointSize = 300;
constexpr int defaultMemberSize = 400;
// Limits no further apart than this count as no range. The drag and the restore share the
// threshold, so they agree on which properties can move.
constexpr double emptyRange = 1e-12;

// The limits a drag moves a property within: a float's or an integer's own;
// other numeric properties have none.
bool dragLimits(HxNumericProperty *property, double &min, double &max)
{
    // Casting null gives null, so a null property ends at false like an unsupported type. min and
    // max are then left untouched, and callers must test the result before using them.
    if (auto *f = qobject_cast<HxFloatProperty *>(property)) {
        min = f->getDoubleMin();
        max = f->getDoubleMax();
        return true;
    }
    if (auto *i = qobject_cast<HxIntProperty *>(property)) {
        min = double(i->getMin());
        max = double(i->getMax());
        return true;
    }
    return false;
}

// Guards the restores in applyOffsets: a property that was moved but has no usable range by the
// time its offset returns to zero is not written.
bool isDragMovable(HxNumericProperty *property)
{
    double min = 0.0;
    double max = 0.0;
    return property && dragLimits(property, min, max) && std::fabs(max - min) > emptyRange;
}

QString dragCaption(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Korrin : Node Point Drag");
    case 2:
        return QStringLiteral("Korrin : Node Group Point Drag");
    case 3:
        return QStringLiteral("Korrin : Property Point Drag");
    default:
        return QStringLiteral("Korrin : Point Drag");
    }
}

// Null while there is no application or main window; startGesture then drags without starting a
// manipulation.
HxViewportMgr *viewportManager()
{
    HxMainWindow *window = hxApp ? hxApp->getInterface() : nullptr;
    return window ? window->getViewportMgr() : nullptr;
}

// Sets a flag for the duration of a scope and puts back what it was.
class SuppressRefresh
{
public:
    // The old value is read before the body raises the flag, so guards nest: an inner one finds
    // true and puts true back, and only the outermost returns the flag to false.
    explicit SuppressRefresh(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~SuppressRefresh() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

HxNode *getVisibleDisplayNode(HxProperty *property)
{
    HxNode *display = HxPropertyHelper::getDisplayNode(property);
    for (HxNode *node = display; node; node = node->getNodeParent()) {
        if (!node->isHidden())
            return node;
    }
    return display;
}

float dragOffsetToValueDelta(HxNumericProperty *property, int offset, int sizePx)
{
    if (!property || offset == 0 || sizePx <= 0)
        return 0.0f;
    double min = 0.0;
    double max = 0.0;
    if (!dragLimits(property, min, max))
        return 0.0f;
    // The absolute difference keeps the direction of a drag tied to the sign of the offset alone,
    // even if the limits come in reverse order.
    const double range = std::fabs(max - min);
    if (range <= emptyRange)
        return 0.0f;
    // Pixels per unit first, then units for the travel. With limits -100 to 100 and 400 pixels
    // there are 2 pixels per unit, so an offset of 50 gives 25 and one of -50 gives -25.
    return float(double(offset) / (double(sizePx) / range));
}

float clampToPropertyRange(HxNumericProperty *property, double value)
{
    double min = 0.0;
    double max = 0.0;
    if (property && property->isClamped() && dragLimits(property, min, max)) {
        if (value > max)
            value = max;
        else if (value < min)
            value = min;
    }
    // A scene file keeps no value beyond HxSceneFile::MaxValueMagnitude
    // either way: a drag past it, of a property without limits or with
    // wider ones, would pose the figure in a way its save loses.
    const double storable = HxSceneFile::MaxValueMagnitude;
    if (value > storable)
        value = storable;
    else if (value < -storable)
        value = -storable;
    return float(value);
}

// Selection

void HxKorrinEditorWidget::handleNodeSelectionChanged(HxNode *node, HxNumericProperty *lmbPropH,
                                                      HxNumericProperty *lmbPropV, HxNumericProperty *rmbPropH,
                                                      HxNumericProperty *rmbPropV)
{
    // The flags belong to the controls of the previous point. Kept, they would let a zero offset
    // write a start value to a control this drag has not moved.
    d->gesture.moved = {};
    // A node without a property on one of its four controls counts as no selection. Kind 0 then
    // makes applyOffsets return without writing.
    if (!node || (!lmbPropH && !lmbPropV && !rmbPropH && !rmbPropV)) {
        d->node = nullptr;
        d->controlProperties = {};
        d->activeKind = 0;
        return;
    }
    d->controlProperties = {{lmbPropH, lmbPropV, rmbPropH, rmbPropV}};
    d->node = node;
    d->activeKind = 1;
    // While the flag is already up, the scene's selection stays as it is, but the point still
    // becomes current and its start values are still read.
    if (!d->refreshSuppressed && hxScene) {
        SuppressRefresh suppress(d->refreshSuppressed);
        hxScene->selectAllNodes(false);
        node->select(true);
    }
    // A control without a property keeps its old start value, which is harmless because
    // applyOffsets skips that control.
    for (int i = 0; i < 4; ++i) {
        if (HxNumericProperty *p = d->controlProperties[i])
            d->startValues[i] = p->getDoubleValue();
    }
}

void HxKorrinEditorWidget::handlePropertySelectionChanged(HxNumericProperty *lmbPropH, HxNumericProperty *lmbPropV,
                                                          HxNumericProperty *rmbPropH, HxNumericProperty *rmbPropV)
{
    d->gesture.moved = {};
    // Stored before the test for an empty selection, so that four nulls also clear the properties
    // of the previous point.
    d->controlProperties = {{lmbPropH, lmbPropV, rmbPropH, rmbPropV}};
    if (!lmbPropH && !lmbPropV && !rmbPropH && !rmbPropV) {
        d->activeKind = 0;
        return;
    }
    d->activeKind = 3;
    if (!d->refreshSuppressed && hxScene) {
        SuppressRefresh suppress(d->refreshSuppressed);
        hxScene->selectAllNodes(false);
    }
    for (int i = 0; i < 4; ++i) {
        HxNumericProperty *p = d->controlProperties[i];
        if (!p)
            continue;
        d->startValues[i] = p->getDoubleValue();
        HxNode *display = getVisibleDisplayNode(p);
        // The guard above ended with its block, so the flag reads here as it did on entry. Were
        // that guard still alive, no display node would be selected. Each pass adds to the
        // selection, as the clearing was done once before the loop.
        if (display && !d->refreshSuppressed) {
            SuppressRefresh suppress(d->refreshSuppressed);
            display->select(true);
        }
    }
}

void HxKorrinEditorWidget::handleGroupSelectionChanged(const QString &label, const QString &, const QString &,
                                                       const QString &, const QString &)
{
    // Start values of the members are not read here, unlike in the other two selection handlers;
    // startGesture reads them when a drag begins.
    d->gesture.movedMembers.clear();
    if (label.isEmpty()) {
        d->activeKind = 0;
        return;
    }
    d->activeKind = 2;
    if (!hxScene)
        return;
    // The flag is put back as it was, not cleared: a figure change that is
    // under way keeps its guard.
    SuppressRefresh suppress(d->refreshSuppressed);
    // This runs even when the flag was already up, whereas the node and property handlers leave
    // the scene's selection alone in that case.
    hxScene->selectAllNodes(false);
    for (const RefPtr<NodeBaseData> &member : d->selector->getNodeGroupControls()) {
        if (member->node)
            member->node->select(true);
    }
}

// Drags

void HxKorrinEditorWidget::handleMouseDragStarted()
{
    startGesture();
}

void HxKorrinEditorWidget::handleMouseDragChanged(int lmbHorizVal, int lmbVertVal, int rmbHorizVal, int rmbVertVal)
{
    // Values are written only inside the drag's undo step.
    if (!d->gesture.open)
        startGesture();
    // The order must match the one in which the selection handlers fill controlProperties, because
    // applyOffsets pairs offsets and properties by index alone.
    const int offsets[4] = {lmbHorizVal, lmbVertVal, rmbHorizVal, rmbVertVal};
    applyOffsets(offsets);
}

// The final offsets are ignored: the values written by the last handleMouseDragChanged stand, and
// finishing only closes the undo step.
void HxKorrinEditorWidget::handleMouseDragFinished(int, int, int, int)
{
    finishGesture();
}

void HxKorrinEditorWidget::startGesture()
{
    // A drag whose release never arrived is finished as if it had.
    finishGesture();
    // finishGesture clears this pointer before it runs anything else, so a hold found here was
    // opened by something that call set off.
    delete d->undoHold;
    d->undoHold = new HxUndoStackHold;
    Private::Gesture &g = d->gesture;
    g = Private::Gesture();
    g.open = true;
    // Kept apart from activeKind, which a selection change during the drag may alter; the undo
    // caption then still names the kind of point the drag began on.
    g.kind = d->activeKind;

    switch (d->activeKind) {
    case 1:
    case 3:
        for (int i = 0; i < 4; ++i) {
            HxNumericProperty *p = d->controlProperties[i];
            d->startValues[i] = p ? p->getDoubleValue() : 0.0;
        }
        break;
    case 2:
        for (const RefPtr<NodeBaseData> &member : d->selector->getNodeGroupControls()) {
            for (int i = 0; i < 4; ++i) {
                HxFloatProperty *p = member->controls[i].property;
                member->startValues[i] = p ? p->getDoubleValue() : 0.0;
            }
        }
        break;
    // Without a current point the gesture stays open with its undo hold, but neither the viewport
    // manipulation nor the posing tool's drag state is started, so finishGesture has neither to
    // end.
    default:
        return;
    }

    if (d->useManipDrawStyle) {
        if (HxViewportMgr *manager = viewportManager()) {
            manager->startManipulation();
            // The finish looks at this pointer and not at useManipDrawStyle, so switching the
            // setting during a drag cannot leave a started manipulation without its end. If the
            // manager is destroyed first, the pointer becomes null and the end is skipped.
            g.manipulation = manager;
        }
    }
    if (posingToolInstance) {
        setPosingToolPaneDragging(true);
        g.paneDragging = true;
    }
}

void HxKorrinEditorWidget::applyOffsets(const int offsets[4])
{
    // Every move is measured from the start values, so the result depends
    // only on the travel since the press. A control whose offset came back
    // to zero gets its start value again, unless another control of this
    // move drives the same property.
    QSet<HxNumericProperty *> written;
    struct Pending
    {
        HxNumericProperty *property;
        double value;
        bool *moved;
    };
    // Restores wait until the offsets of all controls are handled, since a later control may write
    // the same property. If controls 0 and 2 share one and their offsets are 0 and 40, the value
    // from control 2 stands and the restore is dropped.
    QVector<Pending> restores;

    Private::Gesture &g = d->gesture;
    switch (d->activeKind) {
    case 1:
    case 3:
        for (int i = 0; i < 4; ++i) {
            HxNumericProperty *p = d->controlProperties[i];
            if (!p)
                continue;
            if (offsets[i] != 0) {
                const int size = d->controlSizes[i] < 1 ? defaultPointSize : d->controlSizes[i];
                const float delta = dragOffsetToValueDelta(p, offsets[i], size);
                // Zero for a nonzero offset means the property has no usable range or is of an
                // unsupported type. It is neither written nor marked as moved.
                if (delta != 0.0f) {
                    // With limits 0 to 90, 300 pixels and a start of 10, an offset of 30 gives 19
                    // and a following 60 gives 28, not 37, because the start value stays fixed.
                    // When two controls with nonzero offsets share a property, the later index
                    // wins; their changes do not add up.
                    p->setDoubleValue(clampToPropertyRange(p, d->startValues[i] + delta));
                    written.insert(p);
                    g.moved[i] = true;
                }
            } else if (g.moved[i]) {
                restores.append({p, d->startValues[i], &g.moved[i]});
            }
        }
        break;
    case 2:
        for (const RefPtr<NodeBaseData> &member : d->selector->getNodeGroupControls()) {
            // The first access for a member inserts four false flags, so a member that joins the
            // group during a drag counts as not yet moved.
            std::array<bool, 4> &moved = g.movedMembers[member.get()];
            for (int i = 0; i < 4; ++i) {
                const NodeControl &control = member->controls[i];
                HxNumericProperty *p = control.property;
                if (!p)
                    continue;
                if (offsets[i] != 0) {
                    const int size = control.size < 1 ? defaultMemberSize : control.size;
                    const float delta = dragOffsetToValueDelta(p, offsets[i], size);
                    if (delta != 0.0f) {
                        const double start = member->startValues[i];
                        // A control that is not positive runs against the drag: from a start of 5,
                        // a change of 2 gives 3 instead of 7.
                        const double value = control.positive ? start + delta : start - delta;
                        p->setDoubleValue(clampToPropertyRange(p, value));
                        written.insert(p);
                        moved[i] = true;
                    }
                } else if (moved[i]) {
                    restores.append({p, member->startValues[i], &moved[i]});
                }
            }
        }
        break;
    default:
        return;
    }

    for (const Pending &r : qAsConst(restores)) {
        *r.moved = false;
        // The flag is dropped even when the write is skipped, so a restore is tried once per
        // return to zero. The start value goes through the same limits as a dragged one.
        if (!written.contains(r.property) && isDragMovable(r.property))
            r.property->setDoubleValue(clampToPropertyRange(r.property, r.value));
    }
}

// Goes by the current point, not the kind the drag began on. Reading the properties back picks up
// what they really hold, which may differ from what was written.
void HxKorrinEditorWidget::rereadStartValues()
{
    switch (d->activeKind) {
    case 1:
    case 3:
        for (int i = 0; i < 4; ++i) {
            if (HxNumericProperty *p = d->controlProperties[i])
                d->startValues[i] = p->getDoubleValue();
        }
        break;
    case 2:
        for (const RefPtr<NodeBaseData> &member : d->selector->getNodeGroupControls()) {
            for (int i = 0; i < 4; ++i) {
                if (HxFloatProperty *p = member->controls[i].property)
                    member->startValues[i] = p->getDoubleValue();
            }
        }
        break;
    default:
        break;
    }
}

void HxKorrinEditorWidget::finishGesture()
{
    // Taken out first: what runs below may start another gesture.
    const Private::Gesture g = d->gesture;
    d->gesture = Private::Gesture();
    if (HxUndoStackHold *hold = d->undoHold) {
        d->undoHold = nullptr;
        // A hold can remain without an open gesture; its caption then comes from the current
        // point.
        hold->accept(dragCaption(g.open ? g.kind : d->activeKind));
        delete hold;
    }
    if (!g.open)
        return;
    if (g.paneDragging)
        setPosingToolPaneDragging(false);
    rereadStartValues();
    if (g.manipulation)
        g.manipulation->endManipulation();
}

// Restores

void HxKorrinEditorWidget::handleResetNodeValues()
{
    // An open drag is closed first, so that the drag and the restore become two separate undo
    // steps.
    finishGesture();
    HxUndoStackHold hold;
    for (int i = 0; i < 4; ++i) {
        if (HxNumericProperty *p = d->controlProperties[i]) {
            p->setDoubleValue(p->getDoubleDefaultValue());
            d->startValues[i] = p->getDoubleValue();
        }
    }
    hold.accept(QStringLiteral("Korrin : Restore Node Point"));
}

void HxKorrinEditorWidget::handleResetNodeGroupValues()
{
    finishGesture();
    HxUndoStackHold hold;
    for (const RefPtr<NodeBaseData> &member : d->selector->getNodeGroupControls()) {
        for (int i = 0; i < 4; ++i) {
            // The property is looked up by name on the member instead of through the control's
            // property pointer that drags use. A name that finds nothing is skipped.
            if (HxFloatProperty *p = member->findProperty(member->controls[i].propertyName)) {
                p->setValue(p->getDefaultValue());
                member->startValues[i] = p->getValue();
            }
        }
    }
    hold.accept(QStringLiteral("Korrin : Restore Node Group Point"));
}

void HxKorrinEditorWidget::handleResetPropertyValues()
{
    // The pointers become null when their properties are destroyed, so a property point can have
    // nothing left to restore. Leaving before the hold is made avoids an undo step that changes
    // nothing.
    bool any = false;
    for (const QPointer<HxNumericProperty> &p : d->controlProperties)
        any = any || p;
    if (!any)
        return;
    finishGesture();
    HxUndoStackHold hold;
    for (int i = 0; i < 4; ++i) {
        if (HxNumericProperty *p = d->controlProperties[i]) {
            p->setDoubleValue(p->getDoubleDefaultValue());
            d->startValues[i] = p->getDoubleValue();
        }
    }
    hold.accept(QStringLiteral("Korrin : Restore Property Point"));
}
