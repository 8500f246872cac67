#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

class HxAssetFile;

// Receives the values of one JSON value of an asset file as the host reads
// it (an object's members in the order of their names, an array's items in
// order). The host dispatches every value by its JSON type: a boolean goes to
// the bool overload, a number to the double one, a string to the text one,
// null to the Null call.
//
// A nested object or array first goes to the matching start call; answering
// false declines it: the host then skips its content and calls skipObject() /
// skipArray() instead. Content that was accepted ends with finishObject() /
// finishArray(). The base accepts and ignores every value and declines every
// nested object and array.
class HXCORE_EXPORT HxAssetJsonItem
{
public:
    explicit HxAssetJsonItem(HxAssetFile *file);
    virtual ~HxAssetJsonItem();
    HxAssetJsonItem(const HxAssetJsonItem &) = delete;
    HxAssetJsonItem &operator=(const HxAssetJsonItem &) = delete;

    HxAssetFile *getFile() const { return m_file; }

    virtual bool startMemberObject(const QString &name);
    virtual bool startMemberArray(const QString &name);
    // An object or array that is an item of an accepted array.
    virtual bool startObject();
    virtual bool startArray();
    virtual bool finishObject();
    virtual bool finishArray();

    virtual bool addMember(const QString &name, bool value);
    virtual bool addMember(const QString &name, double value);
    virtual bool addMember(const QString &name, const QString &value);
    virtual bool addMemberNull(const QString &name);
    virtual bool addItem(bool value);
    virtual bool addItem(double value);
    virtual bool addItem(const QString &value);
    virtual bool addItemNull();

    // What kind of value the item stands for; the host hands an item only
    // the content of a value of that kind.
    virtual bool isObject() const;
    virtual bool isArray() const;

    // A nested object or array the item declined has been skipped.
    virtual void skipObject();
    virtual void skipArray();

private:
    HxAssetFile *m_file;
};
