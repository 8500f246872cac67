#pragma once

#include "hxbase.h"
#include "hxglobal.h"

class HxElement;

// Extra data a plug-in attaches to a scene element, found by its name. The
// element owns the items added to it. Element data is never recorded for
// undo.
class HXCORE_EXPORT HxElementData : public HxBase
{
    Q_OBJECT
public:
    // persistent: whether scene files keep the item.
    explicit HxElementData(const QString &name = QString(), bool persistent = true);
    ~HxElementData() override;

    bool isPersistent() const { return m_persistent; }
    void setPersistent(bool persistent) { m_persistent = persistent; }

    // The element that carries the item; null until added.
    HxElement *getElement() const;

    // A copy of the item for another element (duplicating a node); the base
    // answers null: the item is not copied.
    virtual HxElementData *duplicate(HxElement *element) const;
    // Called after the item has been added to an element.
    virtual void elementChanged();

private:
    friend class HxElement;
    HxElement *m_element = nullptr;
    bool m_persistent;
};
