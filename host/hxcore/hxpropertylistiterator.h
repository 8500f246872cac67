#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class HxProperty;

// Java-style walk over a snapshot of a property list. Properties deleted
// during the walk are skipped.
class HXCORE_EXPORT HxPropertyListIterator
{
public:
    HxPropertyListIterator() = default;
    explicit HxPropertyListIterator(const QList<HxProperty *> &properties);

    bool hasNext() const;
    HxProperty *next();
    void toFront() { m_index = 0; }

private:
    QList<QPointer<HxProperty>> m_items;
    int m_index = 0;
};
