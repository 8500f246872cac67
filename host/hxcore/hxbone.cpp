/*
 * Adds to a node a weak link to another bone, which reads as null once that bone is deleted.
 */
#include "hxbone.h"

#include <QtCore/QPointer>

struct HxBone::Private
{
    QPointer<HxBone> followBone;
};

HxBone::HxBone(const QString &name, const QString &label) : HxNode(name, label), d(new Private) {}

HxBone::~HxBone()
{
    leaveHierarchy();
    delete d;
}

HxBone *HxBone::getFollowBone() const
{
    return d->followBone.data();
}

void HxBone::setFollowBone(HxBone *bone)
{
    // Following itself counts as following none.
    d->followBone = bone == this ? nullptr : bone;
}
