#pragma once

#include "hxglobal.h"

#include <QtCore/QList>

class HxElement;
class HxProperty;

// The properties an element shows, grouped as the user sees them: the
// element's own properties, then (for a node) the value properties of its
// modifiers, each modifier a group of its own.
class HXCORE_EXPORT HxPropertyGroupTree
{
public:
    explicit HxPropertyGroupTree(const HxElement *element);

    const HxElement *getElement() const { return m_element; }
    // Every property of every group, in group order.
    QList<HxProperty *> collectAllProperties() const;

private:
    const HxElement *m_element;
};
