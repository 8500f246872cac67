/*
 * Keeps a back pointer to the holding node and tells that node when the modifier is destroyed.
 */
#include "hxmodifier.h"

#include "hxnode.h"

HxModifier::HxModifier(const QString &name, const QString &label) : HxElement(name, label) {}

HxModifier::~HxModifier()
{
    if (m_node)
        m_node->modifierDestroyed(this);
}

HxNode *HxModifier::getNode() const
{
    return m_node;
}
