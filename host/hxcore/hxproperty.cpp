/*
 * Keeps a property's label, owner, alias link and flags in a private struct. The owner is a plain
 * pointer set by HxElement, and the destructor reports back through it.
 */
#include "hxproperty.h"

#include "hxelement.h"

#include <QtCore/QPointer>

struct HxProperty::Private
{
    QString label;
    HxElement *owner = nullptr;
    QPointer<HxProperty> aliasTarget;
    // Kept apart from aliasTarget, which clears itself when the target dies: the property then
    // still counts as an alias, with a null target.
    bool alias = false;
    bool hidden = false;
    bool transformControl = false;
};

HxProperty::HxProperty(const QString &name, const QString &label) : d(new Private)
{
    setName(name);
    d->label = label;
}

HxProperty::~HxProperty()
{
    // The owner is told before d is freed, so this class's getters still work during the call.
    if (d->owner)
        d->owner->propertyDestroyed(this);
    delete d;
}

QString HxProperty::getLabel() const
{
    return d->label;
}

void HxProperty::setLabel(const QString &label)
{
    if (d->label == label)
        return;
    d->label = label;
    emit labelChanged(label);
}

HxElement *HxProperty::getOwner() const
{
    return d->owner;
}

void HxProperty::setOwner(HxElement *owner)
{
    d->owner = owner;
}

bool HxProperty::isAlias() const
{
    return d->alias;
}

HxProperty *HxProperty::getAliasTarget() const
{
    return d->aliasTarget.data();
}

void HxProperty::setAliasTarget(HxProperty *target)
{
    // An alias of itself, or of something that leads back to it, would
    // forward forever.
    for (HxProperty *p = target; p; p = p->getAliasTarget()) {
        // If B is already an alias of A, making A an alias of B walks B, then A, and returns with
        // A's former target unchanged.
        if (p == this)
            return;
    }
    d->aliasTarget = target;
    d->alias = target != nullptr;
}

bool HxProperty::isHidden() const
{
    return d->hidden;
}

void HxProperty::setHidden(bool hidden)
{
    d->hidden = hidden;
}

bool HxProperty::isTransformControl() const
{
    return d->transformControl;
}

void HxProperty::setIsTransformControl(bool transformControl)
{
    d->transformControl = transformControl;
}
