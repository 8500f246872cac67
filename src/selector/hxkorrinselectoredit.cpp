// Edit mode of the template picture: creating, editing and deleting points,
// and the context menu.

#include "selector/hxkorrinselectorwidget_p.h"

#include "korrin.h"
#include "korrinpane.h"

#include <hxactionmenu.h>
#include <hxbone.h>
#include <hxscene.h>

#include <QtWidgets/QMenu>

#include <memory>

using namespace KorrinSelector;

namespace {

// A null node gives false, since qobject_cast passes null through, so callers can hand over the
// primary selection without testing it first.
bool isBoneOrSkeleton(const HxNode *node)
{
    return qobject_cast<const HxBone *>(node) || qobject_cast<const HxSkeleton *>(node);
}

// The node must not be null: only the skeleton test tolerates null, the label call does not. A
// skeleton goes by the fixed name "Figure" instead of its own label, the same rule the group
// members follow in createDataPnt.
QString nodeNameOf(const HxNode *node)
{
    return qobject_cast<const HxSkeleton *>(node) ? QStringLiteral("Figure") : node->getLabel();
}

// Compares addresses, so a point with equal contents does not count as the same one. The callback
// returns false on a match to end the walk; going on would overwrite found with the result for a
// later point.
bool templateHolds(const TemplateData *tpl, const BasePntData *point)
{
    bool found = false;
    forEachPoint(tpl, [&](BasePntData *p) {
        found = p == point;
        return !found;
    });
    return found;
}

} // namespace

// The dialogs run nested event loops in which the widget may be given another
// template, or be deleted: the template is held until the point is in it, and
// the widget is touched again only while it exists and still shows it.
void HxKorrinSelectorWidget::createDataPnt(const QPoint &pos, BasePntData::PointType pntType)
{
    const RefPtr<TemplateData> tpl = d->templateData;
    if (!tpl)
        return;
    const QPointer<HxKorrinSelectorWidget> self(this);
    // Guards the selection alone. If the dialog outlasted the template's display, the new point is
    // still added to tpl, but it is not made current in a widget that now shows something else.
    auto stillShown = [&] { return self && d->templateData == tpl; };
    fitImage();
    // Turns widget pixels into template coordinates: the picture's offset is taken off, then the
    // scale divided out. With offset 10 and scale 1.5, x = 130 gives 120 / 1.5 = 80. The int cast
    // cuts towards zero, so 81.9 becomes 81. mouseMoveEvent uses the same formula when it moves a
    // point.
    const QPoint tp(int(double(pos.x() - d->pictureOffset.x()) / d->scaleX),
                    int(double(pos.y() - d->pictureOffset.y()) / d->scaleY));
    const QSize limits = pointLimits();
    HxNode *primary = hxScene ? hxScene->getPrimarySelection() : nullptr;

    switch (pntType) {
    case BasePntData::TemplatePnt: {
        RefPtr<TemplatePntData> point(new TemplatePntData(tp));
        if (qobject_cast<HxSkeleton *>(primary))
            point->label = tr("Figure Controls");
        else if (primary)
            point->label = primary->getLabel() + tr(" Controls");
        else
            point->label = tr("New Template");
        // Unlike the other kinds, a new template point is not selected: selectDataPnt would
        // announce its target as the template to switch to.
        if (point->edit(limits, tp))
            tpl->addTemplatePoint(point.get());
        break;
    }
    case BasePntData::NodePnt: {
        if (!isBoneOrSkeleton(primary))
            break;
        // The point lives in the RefPtr alone until it is added, so a cancelled dialog frees it
        // when the case is left.
        RefPtr<NodePntData> point(new NodePntData(tp));
        point->label = nodeNameOf(primary);
        point->nodeName = point->label;
        point->node = primary;
        if (point->edit(limits, tp)) {
            if (stillShown())
                selectDataPnt(point.get());
            tpl->addNodePoint(point.get());
        }
        break;
    }
    case BasePntData::NodeGroupPnt: {
        if (!isBoneOrSkeleton(primary))
            break;
        HxSkeleton *skeleton = primary->getSkeleton();
        RefPtr<NodeGroupPntData> point(new NodeGroupPntData(tp));
        // Only bones and skeletons of the primary selection's own figure become members. With two
        // bones of figure A and one of figure B selected and a bone of A primary, the group gets
        // the two from A.
        HxNodeListIterator it = hxScene->selectedNodeListIterator();
        while (it.hasNext()) {
            HxNode *node = it.next();
            if (!isBoneOrSkeleton(node) || node->getSkeleton() != skeleton)
                continue;
            RefPtr<NodeBaseData> member(new NodeBaseData);
            member->nodeName = node == skeleton ? QStringLiteral("Figure") : node->getLabel();
            member->node = node;
            point->members.append(member);
        }
        if (point->edit(limits, tp)) {
            if (stillShown())
                selectDataPnt(point.get());
            tpl->addNodeGroupPoint(point.get());
        }
        break;
    }
    case BasePntData::PropertyPnt: {
        // Needs no bone or figure as primary selection; the property point starts without a
        // reference to any node.
        RefPtr<PropertyPntData> point(new PropertyPntData(tp));
        if (point->edit(limits, tp)) {
            if (stillShown())
                selectDataPnt(point.get());
            tpl->addPropertyPoint(point.get());
        }
        break;
    }
    default:
        break;
    }
    // Reached after a cancelled dialog as well, so this test has to come before any use of the
    // members below.
    if (!self)
        return;
    updateToolTips(false);
    updateToolTips(true);
    update();
}

void HxKorrinSelectorWidget::editDataPnt(BasePntData *basePntData)
{
    const RefPtr<TemplateData> tpl = d->templateData;
    if (!basePntData || !tpl)
        return;
    // Keeps the point alive through its own dialog, during which the template may drop it.
    const RefPtr<BasePntData> keep(basePntData);
    const QPointer<HxKorrinSelectorWidget> self(this);
    if (!basePntData->edit(pointLimits(), basePntData->position))
        return;
    // Made current only while the widget still shows the point's template.
    if (!self || d->templateData != tpl)
        return;
    // Selecting again, even if the point was already current, sends out the labels, properties and
    // sizes as they are after the edit.
    selectDataPnt(basePntData);
    updateToolTips(false);
    updateToolTips(true);
    update();
}

void HxKorrinSelectorWidget::deleteDataPnt(BasePntData *basePntData)
{
    TemplateData *tpl = d->templateData.get();
    if (!basePntData || !tpl)
        return;
    // removePoint may release the template's reference, and the address is still compared with the
    // current point afterwards.
    const RefPtr<BasePntData> keep(basePntData);
    if (tpl->removePoint(basePntData)) {
        // A deleted point must not stay current: drags would go on moving
        // the properties of a point that is no longer on the template.
        if (d->currentPoint.get() == basePntData)
            clearCurrentPoint();
        updateToolTips(false);
        updateToolTips(true);
        update();
    }
}

void HxKorrinSelectorWidget::handleCustomContextMenuRequested(const QPoint &pos)
{
    // A one-shot flag set by mouseReleaseEvent after a right-button drag. That release also raises
    // a menu request, which is used up here; the next right click opens the menu as usual.
    if (d->swallowContextMenu) {
        d->swallowContextMenu = false;
        return;
    }
    const QPoint p = pos;
    QMenu menu;
    // Filled twice: first with the edit mode entry, which is copied to the menu and cleared, then
    // with the posing pane's options. Without the clear, the first entries would be copied a
    // second time.
    std::unique_ptr<HxActionMenu> actionMenu(new HxActionMenu);
    // Held across the menu's event loop, like the point under the mouse.
    const RefPtr<TemplateData> tpl = d->templateData;

    if (d->boundSkeleton && tpl) {
        actionMenu->insertAction(QStringLiteral("HxKorrinEditModeAction"), -1);
        actionMenu->insertSeparator(-1);
        actionMenu->copyToMenu(&menu, false);
        actionMenu->clear();
    }

    QAction *editItem = nullptr;
    QAction *deleteItem = nullptr;
    QList<QAction *> createItems;
    RefPtr<BasePntData> point;
    if (d->editMode && tpl) {
        // Over a point the menu offers to edit or delete it; the create items appear over free
        // space, and only while some node is selected.
        point.reset(findDataPntAt(p));
        if (point) {
            editItem = menu.addAction(tr("Edit Point : \"%1\"").arg(point->getLabel()));
            menu.addSeparator();
            deleteItem = menu.addAction(tr("Delete Point : \"%1\"").arg(point->getLabel()));
            menu.addSeparator();
        } else if (hxScene && hxScene->getNumSelectedNodes() != 0) {
            const char *texts[] = {QT_TR_NOOP("Create Template Point..."), QT_TR_NOOP("Create Node Point..."),
                                   QT_TR_NOOP("Create Node Group Point..."), QT_TR_NOOP("Create Property Point...")};
            // The index type - 1 relies on TemplatePnt being 1 and on the four types following one
            // another in the order of texts. The type is stored in the item and read back once the
            // menu has closed.
            for (int type = BasePntData::TemplatePnt; type <= BasePntData::PropertyPnt; ++type) {
                QAction *item = menu.addAction(tr(texts[type - 1]));
                item->setData(type);
                createItems.append(item);
            }
            menu.addSeparator();
        }
    }

    if (posePaneInstance) {
        posePaneInstance->buildOptionsMenu(actionMenu.get());
        actionMenu->copyToMenu(&menu, false);
    }

    // Without edit mode, bound figure or posing pane nothing was added, and no event loop is
    // started for an empty menu.
    if (menu.isEmpty())
        return;
    const QPointer<HxKorrinSelectorWidget> self(this);
    QAction *chosen = menu.exec(mapToGlobal(pos));
    actionMenu.reset();
    // While the menu was open the widget may have gone or been given another
    // template, and the point may have left it: the items offered then no
    // longer apply.
    if (!chosen || !self || d->templateData != tpl)
        return;
    if (chosen == editItem) {
        // Editing needs this test because editDataPnt does not look whether the point is still in
        // the template. deleteDataPnt does without it, as it acts only when removePoint reports
        // success.
        if (templateHolds(tpl.get(), point.get()))
            editDataPnt(point.get());
    } else if (chosen == deleteItem) {
        // An entry copied from actionMenu matches none of these three tests, so nothing more is
        // done for it here.
        deleteDataPnt(point.get());
    } else if (createItems.contains(chosen)) {
        bool isInt = false;
        const int type = chosen->data().toInt(&isInt);
        if (isInt)
            createDataPnt(p, BasePntData::PointType(type));
    }
}
