#pragma once

#include "hxglobal.h"
#include "hxguid.h"

#include <QtCore/QString>
#include <QtScript/QScriptEngine>
#include <QtScript/QScriptValue>

class QScriptContext;

// Makes the objects of one registered class for the host and its scripts.
// A plug-in derives from HxTClassFactory<X> and overrides create().
class HXCORE_EXPORT HxClassFactory
{
public:
    HxClassFactory(const QMetaObject *metaObject, const HxGuid &classId);
    virtual ~HxClassFactory();

    // The host's entry; the base forwards to createObject().
    virtual QObject *createInstance(QScriptContext *context);
    // The class's own constructor, owned by the caller.
    virtual QObject *create() = 0;
    // The second creation entry; the base forwards to create().
    virtual QObject *createObject();
    // Called once per script engine the host sets up; the base publishes the
    // enums of the class on nothing and does no more.
    virtual void registerClass(QScriptEngine *engine);

    // Sets every enum key of the meta-object as an integer property of the
    // script wrapper, so scripts can write obj.EnumKey.
    static void registerEnumsOnClass(QScriptEngine *engine, const QMetaObject *metaObject,
                                     QScriptValue &wrapper);

    const QMetaObject *getMetaObject() const { return m_metaObject; }
    QString className() const;
    HxGuid getClassID() const { return m_classId; }

private:
    Q_DISABLE_COPY(HxClassFactory)
    const QMetaObject *m_metaObject;
    HxGuid m_classId;
};

// Carries the ownership that script-made objects get from the engine.
template <typename T>
class HxTCustomClassFactory : public HxClassFactory
{
public:
    HxTCustomClassFactory(const QMetaObject *metaObject, const HxGuid &classId)
        : HxClassFactory(metaObject, classId)
    {
    }

    int m_scriptOwnership = QScriptEngine::ScriptOwnership;
};

template <typename T>
class HxTClassFactory : public HxTCustomClassFactory<T>
{
public:
    HxTClassFactory(const QMetaObject *metaObject, const HxGuid &classId)
        : HxTCustomClassFactory<T>(metaObject, classId)
    {
    }

    QObject *create() override { return new T; }
};
