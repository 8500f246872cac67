// The editing operations of the four point kinds. Editing a point runs the
// point dialog with the kind's options frame and writes back only what an
// accepted dialog returns. A node or property point's control is edited in
// the single-control dialog, a node group's in the multi-control dialog.

#include "pointediting.h"

#include "nodegrouppntdata.h"
#include "nodepntdata.h"
#include "propertypntdata.h"
#include "templatepntdata.h"

#include "korrin.h"
#include "poseeditor/hxkorrinmulticontroldlg.h"
#include "poseeditor/hxkorrinsinglecontroldlg.h"
#include "korrinpane.h"
#include "selector/hxkorrinnodegrouppointoptionsframe.h"
#include "selector/hxkorrinnodepointoptionsframe.h"
#include "selector/hxkorrinpointdlg.h"
#include "selector/hxkorrinpropertypointoptionsframe.h"
#include "selector/hxkorrintemplatepointoptionsframe.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfloatproperty.h>
#include <hxnumericproperty.h>
#include <hxpropertyhelper.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <algorithm>

HxNodeList getFigureNodes(HxNode *node)
{
    HxNodeList nodes;
    // Callers pass on paneSkeleton() unchecked, so no selected figure ends here as an empty list.
    if (!node)
        return nodes;
    nodes.append(node);
    // Only a skeleton expands: one with 3 bones gives 4 entries, itself first, while a bone passed
    // in stays the single entry.
    if (auto *skeleton = qobject_cast<HxSkeleton *>(node)) {
        const QList<HxBone *> bones = skeleton->getAllBones();
        for (HxBone *bone : bones)
            nodes.append(bone);
    }
    return nodes;
}

namespace {

QWidget *dialogParent()
{
    return hxApp ? hxApp->getDialogParent() : nullptr;
}

// Runs the point dialog over frame, which it takes; on acceptance stores the
// label and position and lets readBack take the frame's values before the
// dialog and its frame go.
template<typename Frame, typename ReadBack>
bool runPointDialog(BasePntData *point, Frame *frame, const QString &objectName, const QSize &templateSize,
                    const QPoint &pos, ReadBack readBack)
{
    HxKorrinPointDlg dialog(point, frame, templateSize, pos, dialogParent());
    dialog.setObjectName(objectName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Nothing in the point has been touched before this step, so a cancelled dialog needs no
    // undoing.
    point->label = dialog.getPointLabel();
    point->position = QPoint(dialog.getXPosition(), dialog.getYPosition());
    readBack(frame);
    return true;
}

// A size below -1 from a control dialog stands for its magnitude; -1 means
// not set.
int sizeRule(int size)
{
    // For example -40 becomes 40, while -1, 0 and 25 pass through unchanged.
    return size < -1 ? std::max(-size, 1) : size;
}

HxSkeleton *paneSkeleton()
{
    // Null without a pane as well as without a selection; callers must handle both as no figure.
    return posePaneInstance ? posePaneInstance->getSelectedSkeleton() : nullptr;
}

} // namespace

bool TemplatePntData::edit(const QSize &templateSize, const QPoint &pos)
{
    // The frame is filled before the dialog runs and read back through the lambda only on
    // acceptance, the pattern that the edit() methods here share.
    auto *frame = new HxKorrinTemplatePointOptionsFrame(this);
    frame->setTemplateLabel(targetLabel);
    return runPointDialog(this, frame, QStringLiteral("KorrinTemplatePointDlg"), templateSize, pos,
                          [this](HxKorrinTemplatePointOptionsFrame *f) { targetLabel = f->getTemplateLabel(); });
}

bool TemplatePntData::editControl(int, HxNode *)
{
    // Both arguments are ignored, and the result is the same as for a cancelled dialog: nothing
    // was changed.
    return false;
}

bool TemplatePntData::clearControl(int)
{
    return false;
}

bool NodePntData::edit(const QSize &templateSize, const QPoint &pos)
{
    auto *frame = new HxKorrinNodePointOptionsFrame(this);
    if (HxNode *bound = node.data()) {
        auto *bone = qobject_cast<HxBone *>(bound);
        // A bone widens the choice to its whole figure, so the point can move to another bone of
        // it. Any other node, or a bone without a skeleton, is offered alone.
        frame->setNodes(bone && bone->getSkeleton() ? getFigureNodes(bone->getSkeleton()) : HxNodeList{bound});
        frame->setSelectedNode(bound);
    }
    // The controls keep their property names; the picture widget resolves
    // them on the new node when it makes the point current again.
    return runPointDialog(this, frame, QStringLiteral("KorrinNodePointDlg"), templateSize, pos,
                          [this](HxKorrinNodePointOptionsFrame *f) {
                              HxNode *chosen = f->getSelectedNode();
                              // The pointer and the name change together, since nodeName is what
                              // writeData stores and what getLabel falls back to when the node is
                              // gone.
                              node = chosen;
                              nodeName = getNodeLabel(chosen);
                          });
}

bool NodePntData::editControl(int m, HxNode *)
{
    // The point's own node is the only choice: its controls are its channels.
    HxKorrinSingleControlDlg dialog(this, m, dialogParent());
    HxNode *bound = node.data();
    dialog.setNodes(HxNodeList{bound});
    dialog.setSelectedNode(bound);
    // Tested once and used on both sides of the dialog, because control(m) indexes the array with
    // m - 1 unchecked. For an invalid number the dialog still runs, but nothing is filled in or
    // stored.
    const bool valid = MouseControl::isValid(m);
    if (valid) {
        const NodeControl &c = control(m);
        // findProperty returns null for an empty key, so a control that is not set starts without
        // a selected property.
        dialog.setSelectedProperty(findProperty(c.propertyName));
        dialog.setLabel(c.propertyName);
        dialog.setPositive(c.positive);
        dialog.setSize(c.size);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (valid) {
        NodeControl &c = control(m);
        // The dialog's label is the control's key, the counterpart of setLabel above. Only the key
        // is stored here; turning it into a property of the bound node is the work of
        // updateProperties().
        c.propertyName = dialog.getLabel();
        c.positive = dialog.isPositive();
        c.size = sizeRule(dialog.getSize());
    }
    return true;
}

bool NodePntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    NodeControl &c = control(m);
    // A control without a key counts as already clear, so clearing it a second time reports no
    // change.
    if (c.propertyName.isEmpty())
        return false;
    c.propertyName.clear();
    c.size = -1;
    return true;
}

bool NodeGroupPntData::edit(const QSize &templateSize, const QPoint &pos)
{
    auto *frame = new HxKorrinNodeGroupPointOptionsFrame(this);
    // The choice comes from the figure selected in the pose pane, not from the nodes of the
    // present members.
    frame->setNodes(getFigureNodes(paneSkeleton()));
    return runPointDialog(this, frame, QStringLiteral("KorrinNodeGroupPointDlg"), templateSize, pos,
                          [this](HxKorrinNodeGroupPointOptionsFrame *f) {
                              QStringList labels = f->getNodeLabels();
                              // Members still listed keep their controls and
                              // order; a name listed twice collapses to one.
                              const NodeBaseList current = members;
                              // The loop walks a copy because removeOne changes members, and the
                              // copy's references keep a removed member alive until the loop is
                              // done. With members Hip, Chest, Head and labels Head, Neck, Hip,
                              // the members Hip and Head stay, Chest goes, and labels is left with
                              // Neck. Appending that below gives Hip, Head, Neck.
                              for (const RefPtr<NodeBaseData> &member : current) {
                                  if (labels.contains(member->nodeName, Qt::CaseSensitive))
                                      labels.removeAll(member->nodeName);
                                  else
                                      members.removeOne(member);
                              }
                              // Fetched after the dialog has closed, and possibly null. New
                              // members then get only their name and stay unbound.
                              HxSkeleton *skeleton = paneSkeleton();
                              for (const QString &name : qAsConst(labels)) {
                                  // The RefPtr takes the first count on the new object, and the
                                  // list's copy keeps it alive after this scope ends.
                                  RefPtr<NodeBaseData> member(new NodeBaseData);
                                  member->nodeName = name;
                                  if (skeleton) {
                                      // This one name means the skeleton itself, in upper or lower
                                      // case; any other name is looked up among the bones.
                                      if (name.compare(QLatin1String("Figure"), Qt::CaseInsensitive) == 0)
                                          member->node = skeleton;
                                      else
                                          member->node = skeleton->findBoneByLabel(name);
                                  }
                                  members.append(member);
                              }
                          });
}

bool NodeGroupPntData::editControl(int m, HxNode *node)
{
    const bool valid = MouseControl::isValid(m);
    HxKorrinMultiControlDlg dialog(this, m, dialogParent());
    if (valid)
        dialog.setGroupLabel(controlLabels[m - 1]);
    dialog.setNodes(getFigureNodes(node));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An accepted dialog for an invalid control number still returns true, but must stop here,
    // before m - 1 is used as an index.
    if (!valid)
        return true;
    controlLabels[m - 1] = dialog.getGroupLabel();
    for (int i = 0; i < dialog.getItemCount(); ++i) {
        QString nodeLabel;
        QString key;
        // Declared inside the loop so that each row starts from the defaults and cannot inherit
        // values from the row before.
        bool positive = true;
        int size = -1;
        // A row that cannot be read names no member.
        if (!dialog.getItem(i, nodeLabel, key, positive, size))
            continue;
        size = sizeRule(size);
        // Rows are tied to members by node name, ignoring case, unlike the exact match in edit().
        // A row for a node outside the group finds no member and is dropped, and a member without
        // a row keeps its control as it was. With two members of the same name the first one takes
        // the row.
        for (const RefPtr<NodeBaseData> &member : qAsConst(members)) {
            if (member->nodeName.compare(nodeLabel, Qt::CaseInsensitive) != 0)
                continue;
            NodeControl &c = member->control(m);
            c.propertyName = key;
            c.positive = positive;
            c.size = size;
            break;
        }
    }
    return true;
}

bool NodeGroupPntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    // Becomes true once a member that had a key for this control loses it; members without a key
    // are passed over.
    bool cleared = false;
    for (const RefPtr<NodeBaseData> &member : qAsConst(members)) {
        NodeControl &c = member->control(m);
        if (c.propertyName.isEmpty())
            continue;
        c.propertyName.clear();
        c.size = -1;
        cleared = true;
    }
    controlLabels[m - 1].clear();
    return cleared;
}

bool PropertyPntData::edit(const QSize &templateSize, const QPoint &pos)
{
    auto *frame = new HxKorrinPropertyPointOptionsFrame(this);
    // The callback is empty because this frame has nothing to read back: the edit changes only
    // label and position, and the controls are set one by one through editControl.
    return runPointDialog(this, frame, QStringLiteral("KorrinPropertyPointDlg"), templateSize, pos,
                          [](HxKorrinPropertyPointOptionsFrame *) {});
}

bool PropertyPntData::editControl(int m, HxNode *node)
{
    HxKorrinSingleControlDlg dialog(this, m, dialogParent());
    dialog.setNodes(getFigureNodes(node));
    const bool valid = MouseControl::isValid(m);
    if (valid) {
        const PropertyControl &c = control(m);
        // The dialog opens on the node that shows the control's present property. When there is no
        // property, or no such node, it opens on the scene's primary selection, and without a
        // scene on no node.
        HxNode *shown = c.property ? HxPropertyHelper::getDisplayNode(c.property.data()) : nullptr;
        if (!shown && hxScene)
            shown = hxScene->getPrimarySelection();
        dialog.setSelectedNode(shown);
        dialog.setSelectedProperty(c.property.data());
        dialog.setLabel(controlLabels[m - 1]);
        dialog.setPositive(c.positive);
        dialog.setSize(c.size);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (valid) {
        HxNumericProperty *property = dialog.getSelectedProperty();
        PropertyControl &c = control(m);
        controlLabels[m - 1] = dialog.getLabel();
        // The node label and internal name are what writeData stores, and the pointer further down
        // is the live form of the same choice. All are taken from one dialog result so that they
        // agree.
        c.nodeLabel = getNodeLabel(dialog.getSelectedNode());
        c.propertyName = HxPropertyHelper::getInternalName(property);
        c.positive = dialog.isPositive();
        c.size = sizeRule(dialog.getSize());
        c.property = property;
    }
    return true;
}

bool PropertyPntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    PropertyControl &c = control(m);
    controlLabels[m - 1].clear();
    c.nodeLabel.clear();
    c.propertyName.clear();
    c.size = -1;
    // The live pointer goes together with the names, so the control refers to a property in
    // neither form. The result is true for each valid control, even one that was already empty.
    c.property.clear();
    return true;
}
