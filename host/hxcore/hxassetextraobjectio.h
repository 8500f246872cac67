#pragma once

#include "hxglobal.h"
#include "hxrefcounteditem.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

// Base of the classes that read and write a plug-in's extra objects in the
// host's JSON files. The host makes one through the plug-in's class factory,
// holds it by reference count (ref() on taking it, unref() when done) and
// calls it on its own thread only.
class HXCORE_EXPORT HxAssetExtraObjectIO : public QObject, public HxRefCountedItem
{
    Q_OBJECT
public:
    explicit HxAssetExtraObjectIO(QObject *parent = nullptr);
    ~HxAssetExtraObjectIO() override;

    // Called for an object made from the file once it sits in the scene and
    // once every object of the file does; the base does nothing (true).
    virtual bool resolveInstance(QObject *object);
    virtual bool finalizeInstance(QObject *object);
    // Further asset files the object's instance refers to; the base: none.
    virtual QStringList getOwnedAssets(QObject *object) const;
};
