/*
 * Holds an element's properties and data items in two lists and keeps each object's back pointer
 * and QObject parent in step with them. Adding an object that sits in another element first takes
 * it out there, so it is never in two lists at once. Objects are detached before they are deleted
 * here, so that a data item's destructor does not call back into the element.
 */
#include "hxelement.h"

#include "hxelementdata.h"
#include "hxproperty.h"
#include "hxpropertygrouptree.h"

struct HxElement::Private
{
    QString label;
    QList<HxProperty *> properties;
    QList<HxElementData *> dataItems;
    HxPropertyGroupTree *groups = nullptr;
};

HxElement::HxElement(const QString &name, const QString &label) : d(new Private)
{
    setName(name);
    d->label = label;
    d->groups = new HxPropertyGroupTree(this);
}

HxElement::~HxElement()
{
    // The items are deleted from a copy with the member list already empty. This must happen
    // before d is deleted: QObject would delete remaining children only after this destructor, and
    // an item still attached would then reach dataItemDestroyed() with d gone.
    const QList<HxElementData *> items = d->dataItems;
    d->dataItems.clear();
    for (HxElementData *item : items) {
        item->m_element = nullptr;
        delete item;
    }
    const QList<HxProperty *> properties = d->properties;
    d->properties.clear();
    for (HxProperty *p : properties) {
        p->setOwner(nullptr);
        delete p;
    }
    delete d->groups;
    delete d;
}

QString HxElement::getLabel() const
{
    return d->label;
}

void HxElement::setLabel(const QString &label)
{
    // Setting the same label again emits nothing.
    if (d->label == label)
        return;
    d->label = label;
    emit labelChanged(label);
}

void HxElement::addProperty(HxProperty *property)
{
    if (!property || property->getOwner() == this)
        return;
    // The old element has to let go first, because takeProperty() clears the owner and parent that
    // are set below.
    if (HxElement *old = property->getOwner())
        old->takeProperty(property);
    d->properties.append(property);
    property->setOwner(this);
    property->setParent(this);
}

bool HxElement::takeProperty(HxProperty *property)
{
    if (!property || !d->properties.removeOne(property))
        return false;
    property->setOwner(nullptr);
    property->setParent(nullptr);
    return true;
}

int HxElement::getNumProperties() const
{
    return d->properties.size();
}

HxProperty *HxElement::getProperty(int index) const
{
    // An index out of range gives null.
    return d->properties.value(index, nullptr);
}

QList<HxProperty *> HxElement::getProperties() const
{
    return d->properties;
}

// Names are not checked for duplicates on adding; among equal names the property added first is
// found.
HxProperty *HxElement::findProperty(const QString &name) const
{
    for (HxProperty *p : d->properties) {
        if (p->getName() == name)
            return p;
    }
    return nullptr;
}

HxProperty *HxElement::findPropertyByLabel(const QString &label) const
{
    for (HxProperty *p : d->properties) {
        if (p->getLabel() == label)
            return p;
    }
    return nullptr;
}

HxPropertyListIterator HxElement::propertyListIterator() const
{
    return HxPropertyListIterator(d->properties);
}

HxPropertyGroupTree *HxElement::getPropertyGroups() const
{
    return d->groups;
}

void HxElement::appendGroupProperties(QList<HxProperty *> &list) const
{
    list += d->properties;
}

HxElementData *HxElement::findDataItem(const QString &name) const
{
    for (HxElementData *item : d->dataItems) {
        if (item->getName() == name)
            return item;
    }
    return nullptr;
}

void HxElement::addDataItem(HxElementData *item)
{
    if (!item)
        return;
    if (item->m_element == this)
        return;
    if (item->m_element)
        item->m_element->takeDataItem(item);
    // Names are unique among data items. The old item's element is cleared before the delete, so
    // its destructor does not try to remove it a second time.
    if (HxElementData *old = findDataItem(item->getName())) {
        d->dataItems.removeOne(old);
        old->m_element = nullptr;
        delete old;
    }
    d->dataItems.append(item);
    item->m_element = this;
    item->setParent(this);
    // Comes last, so that an override already sees getElement() and can find the item in the
    // element's list.
    item->elementChanged();
}

bool HxElement::takeDataItem(HxElementData *item)
{
    if (!item || !d->dataItems.removeOne(item))
        return false;
    item->m_element = nullptr;
    item->setParent(nullptr);
    return true;
}

bool HxElement::removeDataItem(const QString &name)
{
    HxElementData *item = findDataItem(name);
    if (!item)
        return false;
    // Taking the item out first clears its element, and its destructor then has nothing to report.
    takeDataItem(item);
    delete item;
    return true;
}

int HxElement::getNumDataItems() const
{
    return d->dataItems.size();
}

HxElementData *HxElement::getDataItem(int index) const
{
    return d->dataItems.value(index, nullptr);
}

QList<HxElementData *> HxElement::getDataItems() const
{
    // Returns a copy of the list, which stays as it is when items are added or removed later; the
    // pointers in it do not outlive their items.
    return d->dataItems;
}

void HxElement::propertyDestroyed(HxProperty *property)
{
    d->properties.removeOne(property);
}

void HxElement::dataItemDestroyed(HxElementData *item)
{
    d->dataItems.removeOne(item);
}
