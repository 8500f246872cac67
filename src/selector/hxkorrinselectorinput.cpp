// Mouse and key input of the template picture: selecting points, pins, the
// reset clicks and the drag signals.

#include "selector/hxkorrinselectorwidget_p.h"

#include "templates/templatekeys.h"

#include <hxdynamictooltips.h>
#include <hxfloatproperty.h>
#include <hxnodeselectionhold.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

using namespace KorrinSelector;

namespace {

// Upcasts to the base type that nodeSelectionChanged is given. A property that was deleted, or was
// not found, comes out as null.
HxNumericProperty *numeric(const QPointer<HxFloatProperty> &p)
{
    return p.data();
}

QString propertyLabel(const HxProperty *p)
{
    return p ? p->getLabel() : QString();
}

} // namespace

// The tooltip helper sees each event first, whatever becomes of it below. Apart from the dropped
// mouse menu request, all events go on to QFrame, also those that ended a drag.
bool HxKorrinSelectorWidget::event(QEvent *e)
{
    if (d->toolTips)
        d->toolTips->event(e);
    switch (e->type()) {
    case QEvent::ContextMenu:
        // The host opens the context menu on the right button's release, and
        // right-button drags pose the figure: a menu request raised by the
        // press is dropped, the release raises its own (mouseReleaseEvent).
        if (static_cast<QContextMenuEvent *>(e)->reason() == QContextMenuEvent::Mouse) {
            e->accept();
            return true;
        }
        break;
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // These events carry no modifiers, so the keyboard state is queried. finishDrag needs it
        // to decide whether the Ctrl cursor stays.
        if (d->dragging)
            finishDrag(false, QGuiApplication::keyboardModifiers());
        break;
    case QEvent::EnabledChange:
        // The event is sent on enabling as well as on disabling; only the latter ends the drag.
        if (d->dragging && !isEnabled())
            finishDrag(false, QGuiApplication::keyboardModifiers());
        break;
    default:
        break;
    }
    return QFrame::event(e);
}

void HxKorrinSelectorWidget::focusOutEvent(QFocusEvent *e)
{
    if (d->dragging)
        finishDrag(false, QGuiApplication::keyboardModifiers());
    QFrame::focusOutEvent(e);
}

QPoint HxKorrinSelectorWidget::mousePos(const QMouseEvent *e) const
{
    return e->pos();
}

// pressPos must be set before this is called, as the anchor is copied from it. The flags describe
// the button just pressed, not all that are held: pressing the right button while the left is down
// leaves rightPressed alone set and measures from the new position. The signal goes last, so its
// receivers find the state complete.
void HxKorrinSelectorWidget::finishPress(const QMouseEvent *e)
{
    d->anchorPos = d->pressPos;
    d->leftPressed = e->button() == Qt::LeftButton;
    d->rightPressed = e->button() == Qt::RightButton;
    d->middlePressed = e->button() == Qt::MiddleButton;
    emit mouseBtnState(e->button());
}

// The press is tested against the points and then handled in one of three ways: template point,
// other point, or empty space. A press changes the selection at most; values are dragged from
// mouseMoveEvent on, which works on the current point and not on the one under the mouse.
void HxKorrinSelectorWidget::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (!d->boundSkeleton)
        return;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (!ctrl)
        unsetCursor();
    fitImage();
    d->pressPos = mousePos(e);
    // finishDrag reports this offset, so travel left from an earlier drag must not survive into a
    // new one.
    d->lastDelta = QPoint();
    // A real press lifts the block that finishDrag sets when a release was lost.
    d->waitForPress = false;

    // Hover marks are cleared on the points tested, up to and including the
    // hit; the hit is held so a template switch it causes cannot free it.
    RefPtr<BasePntData> hit;
    // The first point in walking order whose rectangle holds the position wins where points
    // overlap; those after it are not tested and keep their hover mark.
    forEachPoint(d->templateData.get(), [&](BasePntData *p) {
        p->hovered = false;
        if (pointRect(p).contains(d->pressPos))
            hit.reset(p);
        return !hit;
    });

    BasePntData *point = hit.get();
    const bool isCurrent = point && point == d->currentPoint.get();
    const QRect rect = pointRect(point);

    if (TemplatePntData *tp = asTemplatePntData(point)) {
        // A left press follows the target, unless the point has none. A right press changes no
        // selection and just records the button.
        if (e->button() == Qt::LeftButton && tp->targetLabel != tkey(TemplateKeys::NoneTarget)) {
            selectDataPnt(tp);
            updateLayout();
        } else if (e->button() == Qt::MiddleButton) {
            clearNodeSelection();
            clearNodeGroupSelection();
            clearPropertySelection();
            // Set directly because selectDataPnt leaves no current point for a template point.
            // With it current, the middle button can move the point in edit mode.
            d->currentPoint = hit;
        }
        finishPress(e);
        return;
    }

    if (point) {
        NodePntData *np = asNodePntData(point);
        // Ctrl is tested before Alt, so Ctrl+Alt on a node point toggles the pin. The point is not
        // selected by this: a drag that follows still works on the current point. On other kinds
        // of point Ctrl has no effect of its own.
        if (np && ctrl) {
            togglePinState(np->node.data());
        } else if (alt) {
            if (!isCurrent) {
                // Ignored: nothing is selected or reset. A drag that follows
                // is measured from this press, never from an earlier one.
                d->anchorPos = d->pressPos;
                d->leftPressed = e->button() == Qt::LeftButton;
                d->rightPressed = e->button() == Qt::RightButton;
                d->middlePressed = e->button() == Qt::MiddleButton;
                return;
            }
            // Alt on the current point asks for a reset of its values, with one signal for each
            // kind of point.
            if (np)
                emit resetNodeValues();
            else if (asNodeGroupPntData(point))
                emit resetNodeGroupValues();
            else
                emit resetPropertyValues();
        } else if (!isCurrent) {
            selectDataPnt(point);
        }
        finishPress(e);
        update(rect);
        return;
    }

    // Empty space (or no template).
    emit propertyLabelsChanged(QString(), QString(), QString(), QString());
    // buttons() already includes the button just pressed. A right press on empty space therefore
    // keeps the current point, and a right drag begun there still drives it, while a left or
    // middle press alone clears it.
    if (!(e->buttons() & Qt::RightButton))
        clearCurrentPoint();
    finishPress(e);
    update();
}

// Without a button this tracks hovering; with one it drags the current point's values or, with the
// middle button in edit mode, the point itself.
void HxKorrinSelectorWidget::mouseMoveEvent(QMouseEvent *e)
{
    if (!d->boundSkeleton) {
        unsetCursor();
        e->ignore();
        return;
    }
    fitImage();
    const QPoint pos = mousePos(e);
    const bool ctrl = e->modifiers() & Qt::ControlModifier;

    if (e->buttons() == Qt::NoButton) {
        // The flag makes the cursor change once when Ctrl goes down or up, not on each move, which
        // would also override the hover cursor.
        if (ctrl && !d->ctrlCursorOn) {
            d->ctrlCursorOn = true;
            setCursor(Qt::CrossCursor);
        } else if (!ctrl && d->ctrlCursorOn) {
            d->ctrlCursorOn = false;
            unsetCursor();
        }
        // A release that never arrived still ends the drag, so the posing
        // page closes its undo step.
        if (d->dragging)
            finishDrag(false, e->modifiers());
        // Must follow finishDrag(false), which sets the flag. With no button held the lost release
        // is over, and nothing is left to wait for.
        d->waitForPress = false;

        // Acts on changes alone, so resting inside a point causes no repaints. The walk returns
        // true throughout because a point the mouse has left must be unmarked even when another is
        // entered in the same move.
        forEachPoint(d->templateData.get(), [&](BasePntData *p) {
            const QRect rect = pointRect(p);
            const bool inside = rect.contains(pos);
            const int type = p->getType();
            if (inside && !p->hovered) {
                if (type == BasePntData::TemplatePnt) {
                    p->hovered = true;
                    if (!ctrl)
                        setCursor(Qt::PointingHandCursor);
                    d->dragCursorShape = Qt::ForbiddenCursor;
                    update(rect);
                } else if (p != d->currentPoint.get()) {
                    p->hovered = true;
                    // While Ctrl is down the cross cursor stays over node and group points, but
                    // property points show the hand regardless. Leaving a point below follows the
                    // same condition, so the cursor is reset just where it was set.
                    if (!ctrl || type == BasePntData::PropertyPnt)
                        setCursor(Qt::PointingHandCursor);
                    d->dragCursorShape = p->cursorShape;
                    update(rect);
                }
            } else if (!inside && p->hovered) {
                p->hovered = false;
                if (!ctrl || type == BasePntData::PropertyPnt)
                    unsetCursor();
                update(rect);
            }
            return true;
        });
        e->accept();
        return;
    }

    // The block after a lost release also holds while a button is still down, so the ended drag
    // cannot start again by itself.
    if (!d->currentPoint || d->waitForPress) {
        e->ignore();
        return;
    }
    const bool pointMove = d->middlePressed && d->editMode;
    // The first move with a button down starts the drag; there is no minimum distance here. The
    // flag is set before the signal, so receivers see the drag under way, and the signal comes
    // once per drag.
    if (!d->dragging) {
        if (pointMove)
            d->dragCursorShape = Qt::CrossCursor;
        if (!d->ctrlCursorOn)
            setCursor(Qt::CursorShape(d->dragCursorShape));
        d->dragging = true;
        emit mouseDragStarted();
        update();
    }

    // Moving a point sends no mouseDragChanged and leaves lastDelta alone, so no property values
    // change with it.
    if (pointMove) {
        BasePntData *p = d->currentPoint.get();
        p->position = QPoint(int(double(pos.x() - d->pictureOffset.x()) / d->scaleX),
                             int(double(pos.y() - d->pictureOffset.y()) / d->scaleY));
        e->accept();
        update();
        return;
    }

    // The offset is the total travel since the press, not the step since the last move. Lost or
    // merged moves therefore cause no drift.
    const QPoint delta = pos - d->anchorPos;
    d->lastDelta = delta;
    int v[MouseControl::Count] = {0, 0, 0, 0};
    // The left button fills the first two slots and the right the last two. A left drag from (100,
    // 50) to (110, 45) gives 10, -5, 0, 0; if the second control is not positive, 10, 5, 0, 0 is
    // sent. With both buttons held the left one counts.
    if (e->buttons() & Qt::LeftButton) {
        v[0] = delta.x();
        v[1] = delta.y();
    } else if (e->buttons() & Qt::RightButton) {
        v[2] = delta.x();
        v[3] = delta.y();
    }
    BasePntData *current = d->currentPoint.get();
    if (NodePntData *np = asNodePntData(current)) {
        for (int i = 0; i < MouseControl::Count; ++i)
            if (!np->controls[i].positive)
                v[i] = -v[i];
    } else if (PropertyPntData *pp = asPropertyPntData(current)) {
        for (int i = 0; i < MouseControl::Count; ++i)
            if (!pp->controls[i].positive)
                v[i] = -v[i];
    } else if (!asNodeGroupPntData(current)) {
        // A current template point has no controls to drive, so all offsets are zero.
        v[0] = v[1] = v[2] = v[3] = 0;
    }
    // Every move is announced, also one back at the press position, so the
    // page always writes the value for the total travel.
    emit mouseDragChanged(v[0], v[1], v[2], v[3]);
    e->accept();
}

void HxKorrinSelectorWidget::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (d->dragging) {
        // Only a drag the right button took part in ends in a right release
        // whose menu request must be dropped.
        const bool rightDrag = d->rightPressed || e->button() == Qt::RightButton
                               || (e->buttons() & Qt::RightButton);
        // finishDrag reads the pressed flags to pick the offsets it reports, so they are cleared
        // only after it.
        finishDrag(true, e->modifiers());
        if (rightDrag)
            d->swallowContextMenu = true;
        if (e->button() == Qt::LeftButton)
            d->leftPressed = false;
        else if (e->button() == Qt::RightButton)
            d->rightPressed = false;
        else if (e->button() == Qt::MiddleButton)
            d->middlePressed = false;
    }
    // Comes after the drag has been closed and swallowContextMenu set: the handler would otherwise
    // open the menu at the end of a right drag.
    if (e->button() == Qt::RightButton && contextMenuPolicy() == Qt::CustomContextMenu)
        emit customContextMenuRequested(e->pos());
}

// Ends the drag under way: announces the last offsets of the pressed button,
// unsigned. released is false when the release was lost (focus or grab
// went elsewhere, the widget was hidden or disabled): the drag ends all the
// same and further moves wait for a new press.
void HxKorrinSelectorWidget::finishDrag(bool released, Qt::KeyboardModifiers modifiers)
{
    // One interruption can bring several events, such as a lost focus and a lost grab. Once the
    // drag has been closed, later calls do nothing.
    if (!d->dragging)
        return;
    // The raw offsets are reported, without the sign change that mouseMoveEvent applies for
    // controls that are not positive. After a left drag by (10, -5) this sends 10, -5, 0, 0
    // whatever the controls say.
    const int lmbH = d->leftPressed ? d->lastDelta.x() : 0;
    const int lmbV = d->leftPressed ? d->lastDelta.y() : 0;
    const int rmbH = d->rightPressed ? d->lastDelta.x() : 0;
    const int rmbV = d->rightPressed ? d->lastDelta.y() : 0;
    // A middle drag in edit mode has moved the point, so the tooltips are brought up to date with
    // its new position.
    if (d->middlePressed && d->currentPoint && d->editMode) {
        updateToolTips(false);
        updateToolTips(true);
    }
    // Announced while the drag still counts as under way, so that what the
    // page does on it sees the drag it ends.
    emit mouseDragFinished(lmbH, lmbV, rmbH, rmbV);
    d->dragging = false;
    if (!released)
        d->waitForPress = true;
    if (!(modifiers & Qt::ControlModifier))
        unsetCursor();
    update();
}

// Space is accepted even if there is no pin to toggle. Other keys are ignored, which lets Qt offer
// them to the parent widget.
void HxKorrinSelectorWidget::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        toggleSelectedPinState();
        e->accept();
        return;
    }
    e->ignore();
}

// Selection

void HxKorrinSelectorWidget::clearNodeSelection()
{
    emit nodeSelectionChanged(nullptr, nullptr, nullptr, nullptr, nullptr);
    emit propertyLabelsChanged(QString(), QString(), QString(), QString());
    emit propertySizesChanged(-1, -1, -1, -1);
    update();
}

void HxKorrinSelectorWidget::clearNodeGroupSelection()
{
    emit nodeGroupSelectionChanged(QString(), QString(), QString(), QString(), QString());
    update();
}

void HxKorrinSelectorWidget::clearPropertySelection()
{
    emit propertySelectionChanged(nullptr, nullptr, nullptr, nullptr);
    emit propertyLabelsChanged(QString(), QString(), QString(), QString());
    emit propertySizesChanged(-1, -1, -1, -1);
    update();
}

void HxKorrinSelectorWidget::clearCurrentPoint()
{
    // The clears make the posing page select nodes; the scene's node
    // selection is put back afterwards.
    HxNodeSelectionHold hold;
    hold.captureSelection();
    clearNodeSelection();
    clearNodeGroupSelection();
    clearPropertySelection();
    hold.restoreSelection();
    // Reset last, so receivers of the signals above can still query the point being cleared.
    d->currentPoint.reset();
}

// All three kinds of selection are cleared first and then the one that fits the point is
// announced, so nothing from the previous kind remains with the receivers. For points with
// controls, d->currentPoint is set before the announcement and can be queried through
// getSelectedDataPnt in response to it.
void HxKorrinSelectorWidget::selectDataPnt(BasePntData *point)
{
    if (!point)
        return;
    // Held: the announcements below may change the shown template.
    const RefPtr<BasePntData> keep(point);
    clearNodeSelection();
    clearNodeGroupSelection();
    clearPropertySelection();

    if (TemplatePntData *tp = asTemplatePntData(point)) {
        // A template point is a link to another template and does not become current; its target
        // label is sent instead.
        d->currentPoint.reset();
        emit templateSelectionChanged(tp->targetLabel);
    } else if (NodePntData *np = asNodePntData(point)) {
        d->currentPoint = keep;
        // Must run before the controls are read, so that the signals carry the updated properties.
        np->updateProperties();
        const auto &c = np->controls;
        emit nodeSelectionChanged(np->node.data(), numeric(c[0].property), numeric(c[1].property),
                                  numeric(c[2].property), numeric(c[3].property));
        emit propertyLabelsChanged(propertyLabel(c[0].property), propertyLabel(c[1].property),
                                   propertyLabel(c[2].property), propertyLabel(c[3].property));
        emit propertySizesChanged(c[0].size, c[1].size, c[2].size, c[3].size);
    } else if (NodeGroupPntData *gp = asNodeGroupPntData(point)) {
        d->currentPoint = keep;
        // Works on d->currentPoint, so the assignment has to come first. The signal follows, so
        // that a receiver calling getNodeGroupControls gets the members of this group. No sizes
        // are sent for a group: the -1 values from the clears stand.
        collectNodeGroupControls();
        const auto &l = gp->controlLabels;
        emit nodeGroupSelectionChanged(gp->getLabel(), l[0], l[1], l[2], l[3]);
        emit propertyLabelsChanged(l[0], l[1], l[2], l[3]);
    } else if (PropertyPntData *pp = asPropertyPntData(point)) {
        d->currentPoint = keep;
        const auto &c = pp->controls;
        emit propertySelectionChanged(c[0].property.data(), c[1].property.data(), c[2].property.data(),
                                      c[3].property.data());
        QString labels[MouseControl::Count];
        for (int i = 0; i < MouseControl::Count; ++i) {
            // A label set on the point goes before the property's own. A slot without a property
            // stays empty even if the point has a label for it.
            if (c[i].property)
                labels[i] = pp->controlLabels[i].isEmpty() ? c[i].property->getLabel() : pp->controlLabels[i];
        }
        emit propertyLabelsChanged(labels[0], labels[1], labels[2], labels[3]);
        emit propertySizesChanged(c[0].size, c[1].size, c[2].size, c[3].size);
    }
    update();
}

BasePntData *HxKorrinSelectorWidget::getSelectedDataPnt() const
{
    return d->currentPoint.get();
}

// The quiet counterpart of clearCurrentPoint: the point is dropped without any signal, and the
// scene's selection is not involved.
void HxKorrinSelectorWidget::clearSelectedDataPnt()
{
    if (!d->currentPoint)
        return;
    d->currentPoint.reset();
    update();
}

NodeBaseRefList HxKorrinSelectorWidget::getNodeGroupControls() const
{
    return d->nodeGroupControls;
}

// The list is emptied first, so a current point that is no group, or a group without a label,
// leaves it empty. Properties are looked up by name again on each call, and their present values
// are stored as start values; a name that is not found gives a null property and 0.0.
void HxKorrinSelectorWidget::collectNodeGroupControls()
{
    d->nodeGroupControls.clear();
    NodeGroupPntData *gp = asNodeGroupPntData(d->currentPoint.get());
    if (!gp || gp->getLabel().isEmpty())
        return;
    for (const auto &member : gp->members) {
        d->nodeGroupControls.append(member);
        for (int i = 0; i < MouseControl::Count; ++i) {
            NodeControl &c = member->controls[i];
            c.property = member->findProperty(c.propertyName);
            member->startValues[i] = c.property ? c.property->getDoubleValue() : 0.0;
        }
    }
}

// Pins

void HxKorrinSelectorWidget::setPinState(HxNode *node, bool state)
{
    const TemplateData *tpl = d->templateData.get();
    // Null is turned away because a point whose node is gone also holds null and would match it.
    if (!tpl || !node)
        return;
    for (const auto &p : tpl->nodePoints) {
        if (p->node.data() == node) {
            p->pinned = state;
            update();
            return;
        }
    }
}

void HxKorrinSelectorWidget::togglePinState(HxNode *node)
{
    const TemplateData *tpl = d->templateData.get();
    if (!tpl || !node)
        return;
    for (const auto &p : tpl->nodePoints) {
        if (p->node.data() == node) {
            // The state is flipped before the signal, which thus carries the new value.
            p->pinned = !p->pinned;
            emit changePinState(node, p->pinned);
            update();
            return;
        }
    }
}

// Goes by the current point instead of searching for a node, so the right point is toggled even if
// two share one node. If the point's node is gone, the pin still changes and null is announced.
void HxKorrinSelectorWidget::toggleSelectedPinState()
{
    if (!d->templateData || !d->currentPoint)
        return;
    if (NodePntData *np = asNodePntData(d->currentPoint.get())) {
        np->pinned = !np->pinned;
        emit changePinState(np->node.data(), np->pinned);
        update();
    }
}
