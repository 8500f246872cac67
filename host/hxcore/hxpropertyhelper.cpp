/*
 * Relates properties to names and nodes by testing the type of their owner.
 */
#include "hxpropertyhelper.h"

#include "hxmodifier.h"
#include "hxnode.h"
#include "hxproperty.h"
#include "hxpropertygrouptree.h"

QString HxPropertyHelper::getInternalName(const HxProperty *property)
{
    if (!property)
        return QString();
    if (const HxModifier *modifier = qobject_cast<const HxModifier *>(property->getOwner()))
        return modifier->getName();
    return property->getName();
}

HxNode *HxPropertyHelper::getDisplayNode(const HxProperty *property)
{
    if (!property)
        return nullptr;
    HxElement *owner = property->getOwner();
    // qobject_cast turns a null owner into null, so a property without an owner falls through both
    // casts.
    if (HxNode *node = qobject_cast<HxNode *>(owner))
        return node;
    if (HxModifier *modifier = qobject_cast<HxModifier *>(owner))
        return modifier->getNode();
    return nullptr;
}

HxProperty *HxPropertyHelper::findPropertyOnNodeByInternalName(const HxNode *node, const QString &name)
{
    if (!node)
        return nullptr;
    const QList<HxProperty *> all = node->getPropertyGroups()->collectAllProperties();
    for (HxProperty *p : all) {
        if (getInternalName(p) == name)
            return p;
    }
    // This is a separate pass so that an internal-name match late in the list beats an own-name
    // match earlier in it.
    for (HxProperty *p : all) {
        if (p->getName() == name)
            return p;
    }
    return nullptr;
}
