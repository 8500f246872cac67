// The editing operations of the four point kinds. Editing a point runs the
// point dialog with the kind's options frame and writes back only what an
// accepted dialog returns. Editing a control needs the control dialogs, which
// are not part of the library yet: those edits change nothing and report so.

#include "pointediting.h"

#include "nodegrouppntdata.h"
#include "nodepntdata.h"
#include "propertypntdata.h"
#include "templatepntdata.h"

#include "korrin.h"
#include "korrinpane.h"
#include "selector/hxkorrinnodegrouppointoptionsframe.h"
#include "selector/hxkorrinnodepointoptionsframe.h"
#include "selector/hxkorrinpointdlg.h"
#include "selector/hxkorrinpropertypointoptionsframe.h"
#include "selector/hxkorrintemplatepointoptionsframe.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxskeleton.h>

HxNodeList getFigureNodes(HxNode *node)
{
    HxNodeList nodes;
    if (!node)
        return nodes;
    nodes.append(node);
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
    point->label = dialog.getPointLabel();
    point->position = QPoint(dialog.getXPosition(), dialog.getYPosition());
    readBack(frame);
    return true;
}

HxSkeleton *paneSkeleton()
{
    return posePaneInstance ? posePaneInstance->getSelectedSkeleton() : nullptr;
}

} // namespace

bool TemplatePntData::edit(const QSize &templateSize, const QPoint &pos)
{
    auto *frame = new HxKorrinTemplatePointOptionsFrame(this);
    frame->setTemplateLabel(targetLabel);
    return runPointDialog(this, frame, QStringLiteral("KorrinTemplatePointDlg"), templateSize, pos,
                          [this](HxKorrinTemplatePointOptionsFrame *f) { targetLabel = f->getTemplateLabel(); });
}

bool TemplatePntData::editControl(int, HxNode *)
{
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
        frame->setNodes(bone && bone->getSkeleton() ? getFigureNodes(bone->getSkeleton()) : HxNodeList{bound});
        frame->setSelectedNode(bound);
    }
    // The controls keep their property names; the picture widget resolves
    // them on the new node when it makes the point current again.
    return runPointDialog(this, frame, QStringLiteral("KorrinNodePointDlg"), templateSize, pos,
                          [this](HxKorrinNodePointOptionsFrame *f) {
                              HxNode *chosen = f->getSelectedNode();
                              node = chosen;
                              nodeName = getNodeLabel(chosen);
                          });
}

bool NodePntData::editControl(int, HxNode *)
{
    return false;
}

bool NodePntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
    NodeControl &c = control(m);
    if (c.propertyName.isEmpty())
        return false;
    c.propertyName.clear();
    c.size = -1;
    return true;
}

bool NodeGroupPntData::edit(const QSize &templateSize, const QPoint &pos)
{
    auto *frame = new HxKorrinNodeGroupPointOptionsFrame(this);
    frame->setNodes(getFigureNodes(paneSkeleton()));
    return runPointDialog(this, frame, QStringLiteral("KorrinNodeGroupPointDlg"), templateSize, pos,
                          [this](HxKorrinNodeGroupPointOptionsFrame *f) {
                              QStringList labels = f->getNodeLabels();
                              // Members still listed keep their controls and
                              // order; a name listed twice collapses to one.
                              const NodeBaseList current = members;
                              for (const RefPtr<NodeBaseData> &member : current) {
                                  if (labels.contains(member->nodeName, Qt::CaseSensitive))
                                      labels.removeAll(member->nodeName);
                                  else
                                      members.removeOne(member);
                              }
                              HxSkeleton *skeleton = paneSkeleton();
                              for (const QString &name : qAsConst(labels)) {
                                  RefPtr<NodeBaseData> member(new NodeBaseData);
                                  member->nodeName = name;
                                  if (skeleton) {
                                      if (name.compare(QLatin1String("Figure"), Qt::CaseInsensitive) == 0)
                                          member->node = skeleton;
                                      else
                                          member->node = skeleton->findBoneByLabel(name);
                                  }
                                  members.append(member);
                              }
                          });
}

bool NodeGroupPntData::editControl(int, HxNode *)
{
    return false;
}

bool NodeGroupPntData::clearControl(int m)
{
    if (!MouseControl::isValid(m))
        return false;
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
    return runPointDialog(this, frame, QStringLiteral("KorrinPropertyPointDlg"), templateSize, pos,
                          [](HxKorrinPropertyPointOptionsFrame *) {});
}

bool PropertyPntData::editControl(int, HxNode *)
{
    return false;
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
    c.property.clear();
    return true;
}
