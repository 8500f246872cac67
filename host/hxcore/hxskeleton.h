#pragma once

#include "hxglobal.h"
#include "hxnode.h"

#include <QtCore/QList>

class HxBone;

// The root node of a figure; its bones hang below it.
class HXCORE_EXPORT HxSkeleton : public HxNode
{
    Q_OBJECT
public:
    explicit HxSkeleton(const QString &name = QString(), const QString &label = QString());
    // Tells the scene (skeletonRemoved) while the bones still exist.
    ~HxSkeleton() override;

    HxSkeleton *getSkeleton() const override;

    // The bones below the skeleton, depth first, a parent before its children,
    // children in child order. The walk passes through nodes that are not
    // bones but does not enter another skeleton.
    QList<HxBone *> getAllBones() const;
    // The first bone of getAllBones() with exactly that label, or null.
    HxBone *findBoneByLabel(const QString &label) const;
};
