/*
 * Couples a modifier to one float property by creating it, adding it to the modifier and passing
 * later name and label changes on to it.
 */
#include "hxmorph.h"

HxMorph::HxMorph(const QString &name, const QString &label)
    : HxModifier(name, label), m_value(new HxFloatProperty(name, label))
{
    m_value->setMinMax(0.0f, 1.0f);
    addProperty(m_value);
}

HxMorph::~HxMorph() = default;

HxFloatProperty *HxMorph::getValueControl() const
{
    return m_value.data();
}

void HxMorph::setName(const QString &name)
{
    HxModifier::setName(name);
    // The QPointer turns null if the property is deleted, and then only the modifier is renamed.
    if (m_value)
        m_value->setName(name);
}

void HxMorph::setLabel(const QString &label)
{
    HxModifier::setLabel(label);
    if (m_value)
        m_value->setLabel(label);
}
