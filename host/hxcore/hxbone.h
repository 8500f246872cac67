#pragma once

#include "hxglobal.h"
#include "hxnode.h"

// A bone of a figure's skeleton.
class HXCORE_EXPORT HxBone : public HxNode
{
    Q_OBJECT
public:
    explicit HxBone(const QString &name = QString(), const QString &label = QString());
    ~HxBone() override;

    // A bone whose rotation this bone copies (set by the figure's rig);
    // null for an independent bone.
    HxBone *getFollowBone() const;
    void setFollowBone(HxBone *bone);

private:
    struct Private;
    Private *d;
};
