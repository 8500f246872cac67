/*
 * Gathers a figure's bones by walking the node tree anew on each call, so no list has to follow
 * changes in the hierarchy.
 */
#include "hxskeleton.h"

#include "hxbone.h"

HxSkeleton::HxSkeleton(const QString &name, const QString &label) : HxNode(name, label) {}

HxSkeleton::~HxSkeleton()
{
    // Still a skeleton here, so the scene can announce it before any bone goes.
    leaveHierarchy();
}

HxSkeleton *HxSkeleton::getSkeleton() const
{
    return const_cast<HxSkeleton *>(this);
}

static void collectBones(const HxNode *node, QList<HxBone *> &bones)
{
    for (int i = 0; i < node->getNumNodeChildren(); ++i) {
        HxNode *child = node->getNodeChild(i);
        // A nested skeleton is skipped with its whole subtree, since its bones belong to that
        // figure.
        if (qobject_cast<HxSkeleton *>(child))
            continue;
        if (HxBone *bone = qobject_cast<HxBone *>(child))
            bones.append(bone);
        collectBones(child, bones);
    }
}

QList<HxBone *> HxSkeleton::getAllBones() const
{
    QList<HxBone *> bones;
    collectBones(this, bones);
    return bones;
}

HxBone *HxSkeleton::findBoneByLabel(const QString &label) const
{
    const QList<HxBone *> bones = getAllBones();
    for (HxBone *bone : bones) {
        // Labels may repeat; the bone met first in the walk wins.
        if (bone->getLabel() == label)
            return bone;
    }
    return nullptr;
}
