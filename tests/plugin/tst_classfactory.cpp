// How the library's factories present its classes to the host's script engine.
#include "korrinclassfactory.h"

#include <QtCore/QPointer>
#include <QtScript/QScriptEngine>
#include <QtTest/QtTest>

// The class the factories wrap in these tests. It offers one thing of each kind a script can
// reach: an enumerator, a slot and a constructor whose calls are counted.
class ScriptThing : public QObject
{
    Q_OBJECT
public:
    // Busy is 7 and not the 1 it would get by position, so a script that reads 7 has the declared
    // value. Q_ENUM puts the names into the meta-object, where the script engine finds them.
    enum Mode { Idle = 0, Busy = 7 };
    Q_ENUM(Mode)

    static int made;
    // The count only grows and is shared by all tests, so a test compares it with a value taken
    // just before.
    ScriptThing() { ++made; }

public slots:
    int answer() const { return 42; }
};
int ScriptThing::made = 0;

class tst_ClassFactory : public QObject
{
    Q_OBJECT

private slots:
    void metaTypeIsRegisteredOnce();
    void scriptConstructorMakesToolkitOwnedObjects();
    void conversions();
    void withoutFactoryTheConstructorGivesNothing();
    void registeringKeepsTheGlobalsFlags();
};

static const HxGuid thingId = HxGuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));

void tst_ClassFactory::metaTypeIsRegisteredOnce()
{
    // The type name is given with its star, as the meta-type system knows it; className() drops
    // the star.
    KorrinClassFactory<ScriptThing> factory("ScriptThing*", thingId);
    const int id = KorrinClassFactory<ScriptThing>::metaTypeId();
    QVERIFY(id != QMetaType::UnknownType);
    QCOMPARE(QMetaType::type("ScriptThing*"), id);

    QScriptEngine first;
    factory.registerClass(&first);
    QScriptEngine second;
    factory.registerClass(&second);
    // Registering twice with one engine, or with several, must leave the meta-type id as it was.
    factory.registerClass(&second);
    QCOMPARE(KorrinClassFactory<ScriptThing>::metaTypeId(), id);
    // The engine's toScriptValue() and fromScriptValue() go by qMetaTypeId(), so the factory's id
    // has to be the same one for its conversions to be used.
    QCOMPARE(qMetaTypeId<ScriptThing *>(), id);
    QVERIFY(second.globalObject().property(QStringLiteral("ScriptThing")).isObject());
    QCOMPARE(factory.className(), QStringLiteral("ScriptThing"));
    QCOMPARE(factory.getClassID(), thingId);
}

void tst_ClassFactory::scriptConstructorMakesToolkitOwnedObjects()
{
    KorrinClassFactory<ScriptThing> factory("ScriptThing*", thingId);
    QCOMPARE(factory.m_scriptOwnership, int(QScriptEngine::QtOwnership));
    // A QPointer turns null when its object is deleted, which is how the test sees whether the
    // engine took the object with it.
    QPointer<QObject> made;
    {
        QScriptEngine engine;
        factory.registerClass(&engine);
        const int before = ScriptThing::made;
        // The trailing "t" makes the new object the result of the script, and the global variable
        // keeps it within reach of the evaluations below.
        const QScriptValue value = engine.evaluate(QStringLiteral("var t = new ScriptThing(); t"));
        QVERIFY2(!engine.hasUncaughtException(), qPrintable(value.toString()));
        QCOMPARE(ScriptThing::made, before + 1);
        made = value.toQObject();
        QVERIFY(made);
        QCOMPARE(engine.evaluate(QStringLiteral("t.answer()")).toInt32(), 42);
        QCOMPARE(engine.evaluate(QStringLiteral("t.Busy")).toInt32(), 7);
        // t still refers to the object here, so the end of the engine, at the close of this block,
        // is the harder trial of who owns it.
        engine.collectGarbage();
    }
    // The engine is gone; the object is the toolkit's to delete.
    QVERIFY(made);
    delete made.data();
}

void tst_ClassFactory::conversions()
{
    KorrinClassFactory<ScriptThing> factory("ScriptThing*", thingId);
    QScriptEngine engine;
    factory.registerClass(&engine);
    // An object on the stack can be wrapped only because the engine does not own it; an owning
    // engine would delete it.
    ScriptThing thing;
    const QScriptValue wrapped = engine.toScriptValue(&thing);
    QCOMPARE(wrapped.toQObject(), &thing);
    QCOMPARE(wrapped.property(QStringLiteral("Busy")).toInt32(), 7);
    QCOMPARE(engine.fromScriptValue<ScriptThing *>(wrapped), &thing);

    // A QObject of another class must convert to null, not to a pointer cast without a check.
    QObject other;
    QCOMPARE(engine.fromScriptValue<ScriptThing *>(engine.newQObject(&other)), static_cast<ScriptThing *>(nullptr));
}

void tst_ClassFactory::withoutFactoryTheConstructorGivesNothing()
{
    QScriptEngine engine;
    {
        // The block ends the factory's life while the engine keeps the global it registered, so
        // the constructor has to cope with a factory that is gone.
        KorrinClassFactory<ScriptThing> factory("ScriptThing*", thingId);
        factory.registerClass(&engine);
    }
    const int before = ScriptThing::made;
    const QScriptValue value = engine.evaluate(QStringLiteral("new ScriptThing()"));
    QCOMPARE(ScriptThing::made, before);
    QVERIFY(!value.toQObject());
    QVERIFY(engine.hasUncaughtException());
    // Cleared so that the check after the second script speaks of that script alone.
    engine.clearExceptions();

    // A script error the script can catch, naming the class.
    const QScriptValue caught = engine.evaluate(
        QStringLiteral("var m = ''; try { new ScriptThing(); m = 'made'; } catch (e) { m = e.message; } m"));
    QVERIFY(!engine.hasUncaughtException());
    QCOMPARE(ScriptThing::made, before);
    // m ends as 'made' if the constructor succeeds and as the error's message if it throws, so the
    // start of the text tells the two apart.
    QVERIFY2(caught.toString().startsWith(QLatin1String("ScriptThing")), qPrintable(caught.toString()));
}

// A global the host's engine already holds under the class's name is
// replaced by the class object, its property flags left as they were (here
// kept out of enumeration). The host gives the engine a global object of its
// own, on which flags hold.
void tst_ClassFactory::registeringKeepsTheGlobalsFlags()
{
    const QScriptValue::PropertyFlags flags = QScriptValue::SkipInEnumeration;
    QScriptEngine engine;
    engine.setGlobalObject(engine.newObject());
    // The old value is a plain number, so finding a class object there afterwards proves that it
    // was replaced.
    engine.globalObject().setProperty(QStringLiteral("ScriptThing"), 1, flags);
    // Checks the premise first: if the flags did not hold here, the last comparison would say
    // nothing about the factory.
    QCOMPARE(engine.globalObject().propertyFlags(QStringLiteral("ScriptThing")), flags);

    KorrinClassFactory<ScriptThing> factory("ScriptThing*", thingId);
    factory.registerClass(&engine);
    const QScriptValue classObject = engine.globalObject().property(QStringLiteral("ScriptThing"));
    QVERIFY(classObject.isQMetaObject());
    QCOMPARE(classObject.toQMetaObject(), &ScriptThing::staticMetaObject);
    QCOMPARE(engine.globalObject().propertyFlags(QStringLiteral("ScriptThing")), flags);
}

QTEST_GUILESS_MAIN(tst_ClassFactory)
#include "tst_classfactory.moc"
