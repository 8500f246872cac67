/*
 * Sets up the library's shared state once, at load, and gives the host its plug-in definition. A
 * static loader calls module(), whose single KorrinModule starts the physics engine, registers the
 * event types, fills the definition with class factories and publishes the tip page names through
 * globals. The rest of the library reads those globals directly, so they hold usable values only
 * between the module's constructor and destructor. The functions at the end give access to the
 * definition, name the posing data type and format warnings.
 */
#include "korrin.h"

#include "korrinactions.h"
#include "korrinclassfactory.h"
#include "korrinpane.h"
#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"
#include "posingtool/hxeasyposingtoolaction.h"
#include "posingtool/enginestep.h"
#include "posingtool/hxextraeasyposedataio.h"
#include "posingtool/sharedphysicsworld.h"
#include "templates/templatekeys.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>

#include <ode/ode.h>

#include <memory>

HxKorrinPane *posePaneInstance = nullptr;
HxKorrinEditorWidget *editorWidgetInstance = nullptr;
HxKorrinSelectorWidget *selectorWidgetInstance = nullptr;
HxEasyPosingTool *posingToolInstance = nullptr;

// These globals start from constants, before any constructor runs, so what the module writes into
// them during load is not reset by a later initialiser.
int editorRefreshEventType = QEvent::None;
int paneRefreshEventType = QEvent::None;
const QString *tipPagesFolder = nullptr;
const QString *defaultTipPage = nullptr;
dWorldID sharedPhysicsWorld = nullptr;

namespace {

const char *const pluginDescription =
    "This plug-in provides a pane that allows you to pose figures within the scene using Forward Kinematics "
    "(FK) from an easy to use, streamlined, interface. It also provides a viewport tool that allows you to "
    "manipulate the pose of figures directly within the viewport using dynamic pinning and Inverse "
    "Kinematics (IK).";

// Every load-time object of the library, made in one constructor so their
// order is explicit and released in reverse by the destructor (C++ does not
// order globals across files).
class KorrinModule
{
public:
    KorrinModule()
    {
        TemplateKeys::ensureCreated();

        // ODE must be initialised before any other call to it, so the world comes after this; the
        // destructor destroys the world before closing ODE.
        dInitODE2(0);
        sharedPhysicsWorld = dWorldCreate();
        EngineStep::prepareWorld(sharedPhysicsWorld);

        editorRefreshEventType = QEvent::registerEventType();

        // Comes before addFactories() and registerEasyPoseDataIO(), since both go through this
        // pointer.
        definition = std::make_unique<HxPlugin>(QStringLiteral("Korrin Tools"), QString(), QString(),
                                                HxVersion(0, 0, 0, 0));
        definition->setAuthor(QStringLiteral(KORRIN_AUTHOR));
        definition->setVersion(2, 15, 0, 15);
        definition->setDescription(QString::fromLatin1(pluginDescription));
        addFactories();

        registerEasyPoseDataIO();

        // The hint -1 is also the default argument, so this asks Qt for a free number just as the
        // editor's type does, from 1000 to 65535.
        paneRefreshEventType = QEvent::registerEventType(-1);

        tipPages = std::make_unique<QString>(QStringLiteral("tip pages"));
        defaultPage = std::make_unique<QString>(QStringLiteral("Default"));
        // Published only once both strings exist; the pane builds its tip page path from them and
        // gives up while either pointer is null.
        tipPagesFolder = tipPages.get();
        defaultTipPage = defaultPage.get();
    }

    // The public pointers are cleared before the strings they point to are freed, so a late reader
    // finds null. The event types go back to None, a value the pane's event() refuses to match.
    ~KorrinModule()
    {
        tipPagesFolder = nullptr;
        defaultTipPage = nullptr;
        defaultPage.reset();
        tipPages.reset();
        paneRefreshEventType = QEvent::None;
        // The factories go while the definition they were added to still exists. Each clears its
        // class's static instance pointer, after which a script constructor throws an error.
        factories.clear();
        definition.reset();
        editorRefreshEventType = QEvent::None;
        dWorldDestroy(sharedPhysicsWorld);
        sharedPhysicsWorld = nullptr;
        dCloseODE();
    }

    std::unique_ptr<HxPlugin> definition;

private:
    template <typename X>
    void addFactory(const char *metaTypeName, const HxGuid &classId)
    {
        auto factory = std::make_unique<KorrinClassFactory<X>>(metaTypeName, classId);
        definition->addClassFactory(factory.get());
        // The definition got a bare pointer; ownership stays in this vector. Growing the vector
        // moves only the smart pointers, so the registered address stays valid.
        factories.push_back(std::move(factory));
    }

    // The nine classes in the order the host knows them. A class joins the
    // list when it is built; its identifier and place do not change.
    void addFactories()
    {
        // 1 HxKorrinPane            A88B36C5-EE72-4634-818B-B3CABF75308F
        // 2 KorrinPaneAction        A04487CA-560E-4FA7-94BC-E06A4CAEB722
        // 3 HxKorrinEditModeAction  D017945E-AF7A-4A2B-B2D0-FF377F48078E
        // 4 KorrinPinAction         3AF0CAEA-65B8-415E-80D3-736C632D4DC9
        // 5 KorrinUnPinAction       38E6FE50-E5BE-44CE-A440-9033C3A0BC9B
        // 6 HxEasyPosingTool        75EA195C-8BB1-4B3D-86C5-E9279E293717
        // 7 HxEasyPosingToolAction  05273A13-438E-4F0B-A270-80ABF6EFBA25
        // 8 HxEasyPoseData          legacy class id 2837
        // 9 HxExtraEasyPoseDataIO   17EFB5C3-E6E6-4E5E-9D99-D1138BB03354
        addFactory<HxKorrinPane>("HxKorrinPane*",
                                 HxGuid::fromString(QStringLiteral("A88B36C5-EE72-4634-818B-B3CABF75308F")));
        addFactory<KorrinPaneAction>("KorrinPaneAction*",
                                     HxGuid::fromString(QStringLiteral("A04487CA-560E-4FA7-94BC-E06A4CAEB722")));
        addFactory<HxKorrinEditModeAction>(
            "HxKorrinEditModeAction*", HxGuid::fromString(QStringLiteral("D017945E-AF7A-4A2B-B2D0-FF377F48078E")));
        addFactory<KorrinPinAction>("KorrinPinAction*",
                                    HxGuid::fromString(QStringLiteral("3AF0CAEA-65B8-415E-80D3-736C632D4DC9")));
        addFactory<KorrinUnPinAction>("KorrinUnPinAction*",
                                      HxGuid::fromString(QStringLiteral("38E6FE50-E5BE-44CE-A440-9033C3A0BC9B")));
        addFactory<HxEasyPosingTool>("HxEasyPosingTool*",
                                     HxGuid::fromString(QStringLiteral("75EA195C-8BB1-4B3D-86C5-E9279E293717")));
        addFactory<HxEasyPosingToolAction>(
            "HxEasyPosingToolAction*", HxGuid::fromString(QStringLiteral("05273A13-438E-4F0B-A270-80ABF6EFBA25")));
        addFactory<HxEasyPoseData>("HxEasyPoseData*", HxGuid::fromLegacyClassID(2837));
        addFactory<HxExtraEasyPoseDataIO>("HxExtraEasyPoseDataIO*",
                                          HxGuid::fromString(QStringLiteral("17EFB5C3-E6E6-4E5E-9D99-D1138BB03354")));
    }

    void registerEasyPoseDataIO()
    {
        definition->addIOClassRegistration(easyPoseDataType(), &HxExtraEasyPoseDataIO::staticMetaObject,
                                           &HxEasyPoseData::staticMetaObject);
    }

    std::vector<std::unique_ptr<HxClassFactory>> factories;
    std::unique_ptr<QString> tipPages;
    std::unique_ptr<QString> defaultPage;
};

// The local static is built on the first call, whoever makes it, and later calls return the same
// object.
KorrinModule &module()
{
    static KorrinModule m;
    return m;
}

// Builds the module while the library loads, before the host can call in.
const struct ModuleLoader {
    ModuleLoader() { module(); }
} moduleLoader;

} // namespace

HxVersion getSDKVersion()
{
    return HxVersion(4, 22, 0, 7);
}

// The module keeps ownership: the pointer lasts until the module is destroyed, and callers must
// not delete it.
HxPlugin *getPluginDefinition()
{
    return module().definition.get();
}

HxPlugin *korrinPluginDefinition()
{
    return module().definition.get();
}

QString easyPoseDataType()
{
    return QStringLiteral("vantor/element_data/") + QStringLiteral("easy_pose");
}

void korrinWarning(const char *file, int line, const QString &message)
{
    QString path = QString::fromLocal8Bit(file);
    // Cuts the build folder off the path: "/build/src/korrinpane.cpp" matches at 6 and leaves
    // "src/korrinpane.cpp". The last match counts, so a parent folder also called src does no
    // harm; without a match the path stays whole.
    const int src = path.lastIndexOf(QLatin1String("/src/"));
    if (src >= 0)
        path = path.mid(src + 1);
    // The message is inserted last, so a "%1" inside it is printed as it stands. noquote() keeps
    // Qt from quoting and escaping the text.
    qWarning().noquote() << QStringLiteral("%1(%2): %3").arg(path).arg(line).arg(message);
}
