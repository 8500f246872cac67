/*
 * Ties a class's meta-object to its id and chains the creation entries: createInstance() calls
 * createObject(), which calls create(), so overriding create() alone serves all three.
 */
#include "hxclassfactory.h"

#include <QtCore/QMetaEnum>

HxClassFactory::HxClassFactory(const QMetaObject *metaObject, const HxGuid &classId)
    : m_metaObject(metaObject), m_classId(classId)
{
}

HxClassFactory::~HxClassFactory() = default;

QObject *HxClassFactory::createInstance(QScriptContext *)
{
    return createObject();
}

QObject *HxClassFactory::createObject()
{
    return create();
}

void HxClassFactory::registerClass(QScriptEngine *) {}

void HxClassFactory::registerEnumsOnClass(QScriptEngine *, const QMetaObject *metaObject,
                                          QScriptValue &wrapper)
{
    if (!metaObject || !wrapper.isObject())
        return;
    // Qt's count includes enumerators inherited from base classes, so their keys are published
    // too, all flat on the one wrapper.
    for (int i = 0; i < metaObject->enumeratorCount(); ++i) {
        const QMetaEnum e = metaObject->enumerator(i);
        // Scripts can neither overwrite nor delete these properties.
        for (int k = 0; k < e.keyCount(); ++k)
            wrapper.setProperty(QString::fromLatin1(e.key(k)), QScriptValue(e.value(k)),
                                QScriptValue::ReadOnly | QScriptValue::Undeletable);
    }
}

QString HxClassFactory::className() const
{
    // Without a meta-object the name is empty.
    return m_metaObject ? QString::fromLatin1(m_metaObject->className()) : QString();
}
