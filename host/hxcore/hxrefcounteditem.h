#pragma once

#include "hxglobal.h"

// Intrusive reference count. Safe as a virtual base: a class that reaches it
// through several paths still carries one count. The count starts at zero;
// unref() deletes the object when it drops back to zero. Copies start with a
// count of their own.
class HXCORE_EXPORT HxRefCountedItem
{
public:
    HxRefCountedItem() = default;
    HxRefCountedItem(const HxRefCountedItem &) : m_refCount(0) {}
    HxRefCountedItem &operator=(const HxRefCountedItem &) { return *this; }
    virtual ~HxRefCountedItem();

    void ref() const;
    void unref() const;
    int getRefCount() const { return m_refCount; }

private:
    mutable int m_refCount = 0;
};
