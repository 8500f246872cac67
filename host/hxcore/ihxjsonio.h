#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

// The writing side of the host's JSON files: objects, arrays and values in
// document order. Every call answers whether it fitted where the writer
// stands: a member only inside an object (and under a name not used there
// yet), an item only inside an array, a finish only for what is open, one
// root. A call that does not fit writes nothing and answers false; so does a
// number JSON cannot hold (not finite).
class HXCORE_EXPORT IHxJsonIO
{
public:
    virtual ~IHxJsonIO();

    // An object or array as the document's root or as an item of the open
    // array. onNewLine is a layout hint for writers that produce text.
    virtual bool startObject(bool onNewLine) = 0;
    virtual bool startArray(bool onNewLine) = 0;
    virtual bool startMemberObject(const QString &name) = 0;
    virtual bool startMemberArray(const QString &name) = 0;
    virtual bool finishObject() = 0;
    virtual bool finishArray() = 0;

    virtual bool addMember(const QString &name, const QString &value) = 0;
    virtual bool addMember(const QString &name, bool value) = 0;
    virtual bool addMember(const QString &name, int value) = 0;
    virtual bool addMember(const QString &name, double value) = 0;
    // Written as the shortest decimal that reads back as the same float.
    virtual bool addMember(const QString &name, float value) = 0;
    virtual bool addMemberNull(const QString &name) = 0;
    // Without it a string literal would pick the bool overload.
    bool addMember(const QString &name, const char *value) { return addMember(name, QString::fromUtf8(value)); }

    virtual bool addItem(const QString &value) = 0;
    virtual bool addItem(bool value) = 0;
    virtual bool addItem(int value) = 0;
    virtual bool addItem(double value) = 0;
    virtual bool addItem(float value) = 0;
    virtual bool addItemNull() = 0;
    bool addItem(const char *value) { return addItem(QString::fromUtf8(value)); }

    // The double nearest to the shortest decimal text of a float: what a
    // float looks like once it has been through a JSON file.
    static double floatAsDecimal(float value);
};
