#pragma once

#include "hxglobal.h"
// The meta-type of a list of node pointers needs the complete node class.
#include "hxnode.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QPointer>

typedef QList<HxNode *> HxNodeList;

// Java-style walk over a snapshot of nodes (all nodes of a scene, or its
// selection in the order of selection). Nodes deleted during the walk are
// skipped.
class HXCORE_EXPORT HxNodeListIterator
{
public:
    HxNodeListIterator() = default;
    explicit HxNodeListIterator(const HxNodeList &nodes);

    bool hasNext() const;
    HxNode *next();
    void toFront() { m_index = 0; }
    int count() const { return m_items.size(); }

private:
    QList<QPointer<HxNode>> m_items;
    int m_index = 0;
};

Q_DECLARE_METATYPE(HxNodeList)
