/*
 * Writes values through HxAppSettings and HxPaneSettings and reads them back through fresh
 * objects, checking types, defaults and the separation of groups and panes. The tests share one
 * store, which initTestCase() redirects into a temporary folder before anything is opened. QtTest
 * calls init() before each test and each data row, so every case starts from an empty store. Raw
 * QSettings objects from createStore() are used where a test has to get past the typed accessors.
 */
#include "hxappsettings.h"
#include "hxpanesettings.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QScopedPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void storeIsRedirected();
    void appRoundTrip_data();
    void appRoundTrip();
    void groupsAreSeparate();
    void storedTextReads_data();
    void storedTextReads();
    void paneRoundTrip();
    void paneSaveDropsOldKeys();
    void paneValueSemantics();

private:
    // Holds the redirected store for the whole run; the folder and its contents are deleted
    // together with the test object.
    QTemporaryDir m_dir;
};

void TestSettings::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    // setPath() does not affect QSettings objects that already exist, so it has to run before the
    // first createStore().
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    // Both names become part of the store's path, so they too must be set before a store is
    // opened.
    QCoreApplication::setOrganizationName(QStringLiteral("KorrinTest"));
    QCoreApplication::setApplicationName(QStringLiteral("settings"));
}

void TestSettings::init()
{
    // The caller owns the store that createStore() returns; deleting it also writes out the
    // pending clear().
    QScopedPointer<QSettings> store(HxAppSettings::createStore());
    // Without this, keys would leak between rows: "absent bool" expects its default for
    // AutoManipMode, which the row "true" has just written.
    store->clear();
}

void TestSettings::storeIsRedirected()
{
    {
        HxAppSettings settings(QStringLiteral("SwayleTool"));
        settings.setIntValue(QStringLiteral("PinPosition"), 1);
    }
    QScopedPointer<QSettings> store(HxAppSettings::createStore());
    // Fails if the redirection did not take hold, when the tests would be working on settings
    // outside the temporary folder.
    QVERIFY2(store->fileName().startsWith(m_dir.path()), qPrintable(store->fileName()));
    // Written when the settings object went, not only into the process's cache.
    QFile file(store->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The group name turns into an INI section and the key stands in it without a prefix. On
    // failure the whole file is printed.
    QVERIFY2(text.contains("[SwayleTool]") && text.contains("PinPosition=1"), text.constData());
}

void TestSettings::appRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("written"); // invalid: nothing written
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("int") << "PinPosition" << QVariant(2) << QVariant(0) << QVariant(2);
    // A stored 0 must not be taken for a missing key: 0 is written, the default is 1, and 0 has to
    // come back.
    QTest::newRow("int zero over default") << "DragPosition" << QVariant(0) << QVariant(1) << QVariant(0);
    QTest::newRow("negative int") << "SpeedOption" << QVariant(-3) << QVariant(1) << QVariant(-3);
    QTest::newRow("false over default true") << "AutoManipMode" << QVariant(false) << QVariant(true) << QVariant(false);
    QTest::newRow("true") << "AutoManipMode" << QVariant(true) << QVariant(false) << QVariant(true);
    // The invalid QVariant makes appRoundTrip() skip the write, so the default 1 is the only
    // possible source of the result.
    QTest::newRow("absent int") << "TransformGizmo" << QVariant() << QVariant(1) << QVariant(1);
    QTest::newRow("absent bool") << "AutoManipMode" << QVariant() << QVariant(true) << QVariant(true);
    QTest::newRow("double") << "Scale" << QVariant(0.25) << QVariant(1.0) << QVariant(0.25);
    QTest::newRow("text") << "LastFolder" << QVariant(QStringLiteral("/a b/ü")) << QVariant(QString())
                          << QVariant(QStringLiteral("/a b/ü"));
}

// The type of "written" picks the setter and the type of "def" picks the getter. The getter cannot
// depend on "written", because that has no type in the absent rows.
void TestSettings::appRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QVariant, written);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);

    if (written.isValid()) {
        // Lives only in this block, so the writing object is gone before the reading one is
        // created.
        HxAppSettings settings(QStringLiteral("SwayleTool"));
        switch (written.userType()) {
        case QMetaType::Int: settings.setIntValue(key, written.toInt()); break;
        case QMetaType::Bool: settings.setBoolValue(key, written.toBool()); break;
        case QMetaType::Double: settings.setDoubleValue(key, written.toDouble()); break;
        default: settings.setStringValue(key, written.toString()); break;
        }
    }
    const HxAppSettings settings(QStringLiteral("SwayleTool"));
    // The key must exist exactly when the row wrote it; a getter that fell back to its default
    // would otherwise look the same as a stored value.
    QCOMPARE(settings.contains(key), written.isValid());
    switch (def.userType()) {
    case QMetaType::Int: QCOMPARE(settings.getIntValue(key, def.toInt()), expected.toInt()); break;
    case QMetaType::Bool: QCOMPARE(settings.getBoolValue(key, def.toBool()), expected.toBool()); break;
    case QMetaType::Double: QCOMPARE(settings.getDoubleValue(key, def.toDouble()), expected.toDouble()); break;
    default: QCOMPARE(settings.getStringValue(key, def.toString()), expected.toString()); break;
    }
}

// Each temporary ends with its statement, so every read goes through a new object. The same key
// holds 2 and 1 in two groups, and a third group that was never written gives the default 0.
void TestSettings::groupsAreSeparate()
{
    HxAppSettings(QStringLiteral("SwayleTool")).setIntValue(QStringLiteral("PinPosition"), 2);
    HxAppSettings(QStringLiteral("Other")).setIntValue(QStringLiteral("PinPosition"), 1);
    QCOMPARE(HxAppSettings(QStringLiteral("SwayleTool")).getIntValue(QStringLiteral("PinPosition"), 0), 2);
    QCOMPARE(HxAppSettings(QStringLiteral("Other")).getIntValue(QStringLiteral("PinPosition"), 0), 1);
    QCOMPARE(HxAppSettings(QStringLiteral("Third")).getIntValue(QStringLiteral("PinPosition"), 0), 0);
    // keys() lists its own group only, and without the group's name in front.
    QCOMPARE(HxAppSettings(QStringLiteral("SwayleTool")).keys(), QStringList{QStringLiteral("PinPosition")});
}

// Values edited by hand in the settings file come back as text.
void TestSettings::storedTextReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asInt");   // default 7
    QTest::addColumn<int>("asBool");  // default: -1 means "the default came back"

    // As a boolean only 1 and 0 count among the numbers here, so "12" reads as the integer 12 but
    // leaves a boolean at its default.
    QTest::newRow("number") << "12" << 12 << -1;
    QTest::newRow("one") << "1" << 1 << 1;
    QTest::newRow("zero") << "0" << 0 << 0;
    // A boolean word is no number, so the integer read falls back to 7.
    QTest::newRow("false") << "false" << 7 << 0;
    QTest::newRow("True") << "True" << 7 << 1;
    QTest::newRow("word") << "fast" << 7 << -1;
    QTest::newRow("empty") << "" << 7 << -1;
}

void TestSettings::storedTextReads()
{
    QFETCH(QString, text);
    QFETCH(int, asInt);
    QFETCH(int, asBool);
    {
        QScopedPointer<QSettings> store(HxAppSettings::createStore());
        // Goes around the typed setters to store plain text; the part before the slash is the
        // group that HxAppSettings opens below.
        store->setValue(QStringLiteral("SwayleTool/Value"), text);
    }
    const HxAppSettings settings(QStringLiteral("SwayleTool"));
    QCOMPARE(settings.getIntValue(QStringLiteral("Value"), 7), asInt);
    // Asked with both defaults, a real boolean answers the same twice.
    const bool withFalse = settings.getBoolValue(QStringLiteral("Value"), false);
    const bool withTrue = settings.getBoolValue(QStringLiteral("Value"), true);
    // A value that is no boolean hands back whichever default was passed: false for false, true
    // for true.
    if (asBool < 0) {
        QVERIFY(!withFalse);
        QVERIFY(withTrue);
    } else {
        QCOMPARE(int(withFalse), asBool);
        QCOMPARE(int(withTrue), asBool);
    }
}

void TestSettings::paneRoundTrip()
{
    HxPaneSettings saved;
    saved.setBoolValue(QStringLiteral("UseManipDrawStyle"), false);
    saved.setIntValue(QStringLiteral("InfoTabHeight"), 312);
    saved.setIntValue(QStringLiteral("InfoTabMinimized"), 1);
    saved.setIntValue(QStringLiteral("InfoTabIndex"), 0);
    saved.save(QStringLiteral("HxKorrinPane"));

    // A second pane with the same key and another height shows that panes do not overwrite each
    // other.
    HxPaneSettings other;
    other.setIntValue(QStringLiteral("InfoTabHeight"), 99);
    other.save(QStringLiteral("HxOtherPane"));

    HxPaneSettings loaded;
    // load() replaces what the object held instead of merging into it, so this key must vanish and
    // only the four saved ones remain.
    loaded.setIntValue(QStringLiteral("Stale"), 1);
    loaded.load(QStringLiteral("HxKorrinPane"));
    QCOMPARE(loaded.keys().size(), 4);
    QVERIFY(!loaded.contains(QStringLiteral("Stale")));
    // The defaults here differ from the saved values, so a lost key shows up: a missing height
    // would read 250, not 312.
    QCOMPARE(loaded.getBoolValue(QStringLiteral("UseManipDrawStyle"), true), false);
    QCOMPARE(loaded.getIntValue(QStringLiteral("InfoTabHeight"), 250), 312);
    QCOMPARE(loaded.getIntValue(QStringLiteral("InfoTabMinimized"), 0), 1);
    QCOMPARE(loaded.getIntValue(QStringLiteral("InfoTabIndex"), 5), 0);

    HxPaneSettings never;
    // Loading a pane that was never saved gives an empty object, and its getters then return their
    // defaults.
    never.load(QStringLiteral("HxNeverSavedPane"));
    QVERIFY(never.isEmpty());
    QCOMPARE(never.getIntValue(QStringLiteral("InfoTabHeight"), 250), 250);
}

// save() replaces all that was stored for the pane. The first save leaves Old=1 and Kept=2; the
// second holds only Kept=3, so Old must be gone afterwards.
void TestSettings::paneSaveDropsOldKeys()
{
    HxPaneSettings first;
    first.setIntValue(QStringLiteral("Old"), 1);
    first.setIntValue(QStringLiteral("Kept"), 2);
    first.save(QStringLiteral("HxKorrinPane"));

    HxPaneSettings second;
    second.setIntValue(QStringLiteral("Kept"), 3);
    second.save(QStringLiteral("HxKorrinPane"));

    HxPaneSettings loaded;
    loaded.load(QStringLiteral("HxKorrinPane"));
    QCOMPARE(loaded.keys(), QStringList{QStringLiteral("Kept")});
    QCOMPARE(loaded.getIntValue(QStringLiteral("Kept"), 0), 3);
}

// Panes get their settings by value on restore and by reference on save.
void TestSettings::paneValueSemantics()
{
    HxPaneSettings original;
    original.setIntValue(QStringLiteral("InfoTabIndex"), 1);
    HxPaneSettings copy = original;
    copy.setIntValue(QStringLiteral("InfoTabIndex"), 2);
    QCOMPARE(original.getIntValue(QStringLiteral("InfoTabIndex"), 0), 1);
    QCOMPARE(copy.getIntValue(QStringLiteral("InfoTabIndex"), 0), 2);
    QVERIFY(copy != original);
    copy = original;
    QVERIFY(copy == original);

    // A write through the base class reference must land in the pane object itself; the default
    // true below would reveal a lost write.
    HxSettings &base = copy;
    base.setBoolValue(QStringLiteral("UseManipDrawStyle"), false);
    QCOMPARE(copy.getBoolValue(QStringLiteral("UseManipDrawStyle"), true), false);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
