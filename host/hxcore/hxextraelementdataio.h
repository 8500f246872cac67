#pragma once

#include "hxassetextraobjectio.h"
#include "hxglobal.h"

class HxAssetJsonItem;
class HxAssetJsonObject;
class HxElementData;
class HxFileIOSettings;
class IHxJsonIO;

// Reads and writes one class of element data in the host's JSON scene files.
// A plug-in registers its subclass for an element-data type
// (HxPlugin::addIOClassRegistration); the host then writes, for each item of
// the registered data class that shouldWriteInstance() accepts, one instance
// of that type whose members writeExtraInstance() adds, and reads such an
// instance back by startInstanceRead(), the instance's members to the item it
// answered, then createDataItem().
class HXCORE_EXPORT HxExtraElementDataIO : public HxAssetExtraObjectIO
{
    Q_OBJECT
public:
    // Result codes of the write calls.
    static constexpr unsigned ResultOk = 0;
    // The object is not of the class the IO writes.
    static constexpr unsigned ResultWrongObject = 96;

    explicit HxExtraElementDataIO(QObject *parent = nullptr);
    ~HxExtraElementDataIO() override;

    // Members of the type's definition, written once per file; the base
    // writes none (ResultOk).
    virtual unsigned writeExtraDefinition(IHxJsonIO *io, const HxFileIOSettings *settings);
    // The members of one instance, into the object the host has opened.
    // The base writes nothing and answers ResultWrongObject.
    virtual unsigned writeExtraInstance(QObject *object, IHxJsonIO *io, const HxFileIOSettings *settings);
    // The item that receives the definition's members; the host owns and
    // deletes it. The base: null (the definition is skipped).
    virtual HxAssetJsonObject *startDefinitionRead(HxAssetJsonItem *item);
    // The item that receives one instance's members; the host owns and
    // deletes it. The base: null (the instance is skipped).
    virtual HxAssetJsonObject *startInstanceRead(HxAssetJsonItem *item);
    // Whether the object gets an instance in the file; the base: yes.
    virtual bool shouldWriteInstance(QObject *object) const;
    // A new item made from the instance just read, owned by the caller; the
    // base: null (nothing is added).
    virtual HxElementData *createDataItem();
};
