/*
 * Stores the item's name, persistence flag and element pointer; an item deleted while still
 * attached removes itself from its element's list.
 */
#include "hxelementdata.h"

#include "hxelement.h"

HxElementData::HxElementData(const QString &name, bool persistent) : m_persistent(persistent)
{
    setName(name);
}

HxElementData::~HxElementData()
{
    if (m_element)
        m_element->dataItemDestroyed(this);
}

HxElement *HxElementData::getElement() const
{
    return m_element;
}

HxElementData *HxElementData::duplicate(HxElement *) const
{
    return nullptr;
}

void HxElementData::elementChanged() {}
