/*
 * Raises and lowers a plain, non-atomic count through const methods; the unref() that brings it to
 * zero destroys the object, so a counted object must come from new.
 */
#include "hxrefcounteditem.h"

#include <QtCore/QDebug>

HxRefCountedItem::~HxRefCountedItem() = default;

void HxRefCountedItem::ref() const
{
    ++m_refCount;
}

void HxRefCountedItem::unref() const
{
    if (m_refCount <= 0) {
        qWarning("HxRefCountedItem::unref: count already zero");
        return;
    }
    if (--m_refCount == 0)
        delete this;
}
