/*
 * Gathers properties by passing an empty list to the element's appendGroupProperties(); a null
 * element yields an empty list.
 */
#include "hxpropertygrouptree.h"

#include "hxelement.h"

HxPropertyGroupTree::HxPropertyGroupTree(const HxElement *element) : m_element(element) {}

QList<HxProperty *> HxPropertyGroupTree::collectAllProperties() const
{
    QList<HxProperty *> list;
    if (m_element)
        m_element->appendGroupProperties(list);
    return list;
}
