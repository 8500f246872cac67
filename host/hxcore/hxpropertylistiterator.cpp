/*
 * Walks QPointer copies of a property list, which turn null when a property is deleted. hasNext()
 * looks ahead without moving the index, while next() moves it past null entries too.
 */
#include "hxpropertylistiterator.h"

#include "hxproperty.h"

HxPropertyListIterator::HxPropertyListIterator(const QList<HxProperty *> &properties)
{
    m_items.reserve(properties.size());
    for (HxProperty *p : properties)
        m_items.append(p);
}

bool HxPropertyListIterator::hasNext() const
{
    for (int i = m_index; i < m_items.size(); ++i) {
        if (m_items.at(i))
            return true;
    }
    return false;
}

HxProperty *HxPropertyListIterator::next()
{
    while (m_index < m_items.size()) {
        HxProperty *p = m_items.at(m_index++).data();
        if (p)
            return p;
    }
    return nullptr;
}
