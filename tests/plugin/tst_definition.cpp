// The built library as the host sees it: loaded through QLibrary, asked for
// its SDK version and its definition.
#include "testsupport.h"

#include <hxclassfactory.h>
#include <hxplugin.h>

#include <QtCore/QLibrary>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

// The library is loaded once and its definition shared by all the tests. If initTestCase() fails,
// Qt Test runs none of them, so they use m_plugin without checking it.
class tst_Definition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sdkVersion();
    void definition();
    void classIdentifiers_data();
    void classIdentifiers();
    void onlyTheEntryPointsAreExported();

private:
    // QLibrary keeps the library loaded until unload() is called. m_plugin comes from that
    // library, so it must stay loaded while the tests run.
    QLibrary m_library;
    HxPlugin *m_plugin = nullptr;
};

void tst_Definition::initTestCase()
{
    m_library.setFileName(KorrinTest::pluginLibraryPath());
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    // resolve() looks for the plain symbol name, so the entry point must be exported without C++
    // name mangling. The cast is unchecked: the function has to match the SDK's type for it.
    auto definition = reinterpret_cast<HxGetPluginDefinitionFunction>(m_library.resolve("getPluginDefinition"));
    QVERIFY(definition);
    m_plugin = definition();
    QVERIFY(m_plugin);
}

void tst_Definition::sdkVersion()
{
    auto sdkVersion = reinterpret_cast<HxGetSDKVersionFunction>(m_library.resolve("getSDKVersion"));
    QVERIFY(sdkVersion);
    // Compared as full text, so a change in any of the four parts fails the test.
    QCOMPARE(sdkVersion().toString(), QStringLiteral("4.22.0.7"));
}

void tst_Definition::definition()
{
    QCOMPARE(m_plugin->getName(), QStringLiteral("Korrin Tools"));
    QCOMPARE(m_plugin->getVersion().toString(), QStringLiteral("2.15.0.15"));
    const QString description = m_plugin->getDescription();
    QCOMPARE(description,
             QStringLiteral("This plug-in provides a pane that allows you to pose figures within the scene using "
                            "Forward Kinematics (FK) from an easy to use, streamlined, interface. It also provides "
                            "a viewport tool that allows you to manipulate the pose of figures directly within the "
                            "viewport using dynamic pinning and Inverse Kinematics (IK)."));
    // The length guards the expected text above too: editing the library's description and that
    // literal together still fails here.
    QCOMPARE(description.size(), 315);
    // The author only has to be present; its text is left open.
    QVERIFY(!m_plugin->getAuthor().isEmpty());

    // The nine classes, in the order the host knows them.
    const QStringList order{"HxKorrinPane", "KorrinPaneAction", "HxKorrinEditModeAction", "KorrinPinAction",
                            "KorrinUnPinAction", "HxEasyPosingTool", "HxEasyPosingToolAction", "HxEasyPoseData",
                            "HxExtraEasyPoseDataIO"};
    QStringList listed;
    for (HxClassFactory *factory : m_plugin->getClassFactories())
        listed << factory->className();
    // One comparison covers names, count and order. A class added to the library needs an entry in
    // this list, and a row in classIdentifiers_data() to have its identifier checked.
    QCOMPARE(listed, order);

    // One reader and writer, for the per-bone data.
    const QList<HxIOClassRegistration> io = m_plugin->getIOClassRegistrations();
    // A wrong count ends the test here, so first() is not called on an empty list.
    QCOMPARE(io.size(), 1);
    QCOMPARE(io.first().type, QStringLiteral("vantor/element_data/easy_pose"));
    QCOMPARE(QByteArray(io.first().ioClass->className()), QByteArray("HxExtraEasyPoseDataIO"));
    QCOMPARE(QByteArray(io.first().dataClass->className()), QByteArray("HxEasyPoseData"));
}

void tst_Definition::classIdentifiers_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("pane") << "HxKorrinPane" << "A88B36C5-EE72-4634-818B-B3CABF75308F";
    QTest::newRow("pane action") << "KorrinPaneAction" << "A04487CA-560E-4FA7-94BC-E06A4CAEB722";
    QTest::newRow("edit mode") << "HxKorrinEditModeAction" << "D017945E-AF7A-4A2B-B2D0-FF377F48078E";
    QTest::newRow("pin") << "KorrinPinAction" << "3AF0CAEA-65B8-415E-80D3-736C632D4DC9";
    QTest::newRow("unpin") << "KorrinUnPinAction" << "38E6FE50-E5BE-44CE-A440-9033C3A0BC9B";
    QTest::newRow("tool") << "HxEasyPosingTool" << "75EA195C-8BB1-4B3D-86C5-E9279E293717";
    QTest::newRow("tool action") << "HxEasyPosingToolAction" << "05273A13-438E-4F0B-A270-80ABF6EFBA25";
    // This identifier is derived from a numeric legacy class ID through the SDK, then turned into
    // text to fit the column; classIdentifiers() parses it back.
    QTest::newRow("pose data") << "HxEasyPoseData" << HxGuid::fromLegacyClassID(2837).toString();
    QTest::newRow("pose data io") << "HxExtraEasyPoseDataIO" << "17EFB5C3-E6E6-4E5E-9D99-D1138BB03354";
}

void tst_Definition::classIdentifiers()
{
    QFETCH(QString, className);
    QFETCH(QString, identifier);
    for (HxClassFactory *factory : m_plugin->getClassFactories()) {
        if (factory->className() == className) {
            // Both sides are HxGuid values, so the way the identifier is written in the row does
            // not decide the result.
            QCOMPARE(factory->getClassID(), HxGuid::fromString(identifier));
            return;
        }
    }
    // Reached only when no factory carries the row's class name, since a match returns from the
    // loop.
    QFAIL("class not in the definition");
}

void tst_Definition::onlyTheEntryPointsAreExported()
{
    QProcess nm;
    // -D lists the dynamic symbols, the ones other modules can link to, and --defined-only leaves
    // out those the library merely imports.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                     KorrinTest::pluginLibraryPath()});
    // A machine without nm skips the test instead of failing it.
    if (!nm.waitForStarted())
        QSKIP("nm is not available");
    QVERIFY(nm.waitForFinished());
    QStringList symbols;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // A defined symbol's line has an address, a type letter and a name, as in
        // "0000000000001230 T getSDKVersion", which gives three fields. The empty text after the
        // last line break gives none and is dropped by the size check.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Code and data the library defines; the section markers are the linker's.
        static const QStringList linkerSymbols{"__bss_start", "_edata", "_end"};
        // T stands for code, D and B for data, V and W for weak symbols. Weak ones count too, so
        // an inline function or template instance that is left visible fails the test.
        if (fields.size() == 3 && QRegularExpression(QStringLiteral("^[TDBVWiu]$")).match(fields[1]).hasMatch()
            && !linkerSymbols.contains(fields[2]))
            symbols << fields[2];
    }
    // Sorting makes the comparison independent of the order nm prints; the expected names are
    // therefore in alphabetical order.
    symbols.sort();
    QCOMPARE(symbols, QStringList({QStringLiteral("getPluginDefinition"), QStringLiteral("getSDKVersion")}));
}

// No widgets are created here, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(tst_Definition)
#include "tst_definition.moc"
