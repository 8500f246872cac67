#pragma once

#include "hxelement.h"
#include "hxglobal.h"

class HxNode;

// Something that changes a node's geometry, shown with the node's
// properties. The node it is added to owns it.
class HXCORE_EXPORT HxModifier : public HxElement
{
    Q_OBJECT
public:
    explicit HxModifier(const QString &name = QString(), const QString &label = QString());
    ~HxModifier() override;

    // The node holding the modifier; null until added.
    HxNode *getNode() const;

private:
    friend class HxNode;
    HxNode *m_node = nullptr;
};
