#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

class HxNode;
class HxProperty;

// Lookups that relate properties to the nodes that show them.
class HXCORE_EXPORT HxPropertyHelper
{
public:
    // The name bindings match a property by: the owning modifier's name for a
    // property owned by a modifier (a morph's value), else the property's own
    // name. Empty for null.
    static QString getInternalName(const HxProperty *property);
    // The node that shows the property: its owner when that is a node, the
    // modifier's node when a modifier owns it, else null.
    static HxNode *getDisplayNode(const HxProperty *property);
    // The first property of the node (own properties, then its modifiers')
    // whose internal name is name; failing that, the first whose own name is
    // name. Null when none matches.
    static HxProperty *findPropertyOnNodeByInternalName(const HxNode *node, const QString &name);
};
