#pragma once

#include <hxclassfactory.h>

#include <QtCore/QMetaType>
#include <QtScript/QScriptContext>
#include <QtScript/QScriptEngine>

// The factory every registered class of the library is made through. Scripts
// see the class as a constructor on the global object; objects they make are
// owned by the toolkit, never deleted by the script engine.
template <typename X>
class KorrinClassFactory : public HxTClassFactory<X>
{
public:
    KorrinClassFactory(const char *metaTypeName, const HxGuid &classId)
        : HxTClassFactory<X>(&X::staticMetaObject, classId)
    {
        this->m_scriptOwnership = QScriptEngine::QtOwnership;
        s_metaTypeId = registerPointerType(metaTypeName);
        s_factory = this;
    }

    ~KorrinClassFactory() override
    {
        if (s_factory == this)
            s_factory = nullptr;
    }

    QObject *create() override { return new X; }
    QObject *createObject() override { return create(); }

    void registerClass(QScriptEngine *engine) override
    {
        HxClassFactory::registerClass(engine);
        if (!engine)
            return;
        if (s_metaTypeId == QMetaType::UnknownType)
            s_metaTypeId = registerPointerType(pointerTypeName().constData());
        qScriptRegisterMetaType<X *>(engine, &toScriptValue, &fromScriptValue, QScriptValue());
        QScriptValue constructor = engine->newFunction(&scriptConstructor, 0);
        QScriptValue classObject = engine->newQMetaObject(&X::staticMetaObject, constructor);
        engine->globalObject().setProperty(this->className(), classObject, QScriptValue::KeepExistingFlags);
    }

    static KorrinClassFactory *instance() { return s_factory; }
    static int metaTypeId() { return s_metaTypeId; }

private:
    static QByteArray pointerTypeName() { return QByteArray(X::staticMetaObject.className()) + '*'; }

    static int registerPointerType(const char *name)
    {
        const int existing = QMetaType::type(name);
        if (existing != QMetaType::UnknownType)
            return existing;
        return qRegisterMetaType<X *>(name);
    }

    static QScriptValue toScriptValue(QScriptEngine *engine, X *const &object)
    {
        QScriptValue wrapper = engine->newQObject(object, QScriptEngine::QtOwnership);
        HxClassFactory::registerEnumsOnClass(engine, &X::staticMetaObject, wrapper);
        return wrapper;
    }

    static void fromScriptValue(const QScriptValue &value, X *&object)
    {
        object = qobject_cast<X *>(value.toQObject());
    }

    static QScriptValue scriptConstructor(QScriptContext *context, QScriptEngine *engine)
    {
        KorrinClassFactory *factory = s_factory;
        // Without a factory there is nothing to make. Handing an invalid
        // value back to a 'new' expression crashes the script engine, so the
        // script gets an error it can catch instead.
        if (!factory)
            return context->throwError(QStringLiteral("%1: the class is not available")
                                           .arg(QLatin1String(X::staticMetaObject.className())));
        QObject *object = factory->createInstance(context);
        QScriptValue wrapper = engine->newQObject(
            object, QScriptEngine::ValueOwnership(factory->m_scriptOwnership), QScriptEngine::QObjectWrapOptions());
        HxClassFactory::registerEnumsOnClass(engine, &X::staticMetaObject, wrapper);
        return wrapper;
    }

    static inline KorrinClassFactory *s_factory = nullptr;
    static inline int s_metaTypeId = QMetaType::UnknownType;
};
