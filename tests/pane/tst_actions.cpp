// The pose pane's settings, tip page and options menu, and the plug-in's
// actions as the host makes and uses them.

#include "panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinactions.h"
#include "korrinpane.h"
#include "modalresponder.h"
#include "specialfiles.h"
#include "warningcollector.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodepntdata.h"
#include "posingtool/hxeasyposedata.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/templatekeys.h"

#include <hxactionmenu.h>
#include <hxactionmgr.h>
#include <hxclassfactory.h>
#include <hxinfodivider.h>
#include <hxinfotabs.h>
#include <hxmainwindow.h>
#include <hxpanemgr.h>
#include <hxpanesettings.h>
#include <hxplugin.h>
#include <hxselecttool.h>
#include <hxstyle.h>
#include <hxundostack.h>
#include <hxviewportmgr.h>

#include "posingtool/hxeasyposingtool.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QMenu>

#include <memory>

using namespace PaneTest;

namespace {

// A menu as text: action names, "-" for a separator, a submenu as
// "Title{entries}".
QStringList describe(const HxActionMenu *menu)
{
    // One string is produced per top-level entry, in menu order, so a list comparison also checks
    // the order and the place of each separator.
    QStringList out;
    for (int i = 0; i < menu->count(); ++i) {
        switch (menu->entryKind(i)) {
        case HxActionMenu::ActionEntry:
            out << menu->entryText(i);
            break;
        case HxActionMenu::SeparatorEntry:
            out << QStringLiteral("-");
            break;
        case HxActionMenu::MenuEntry:
            // The recursion folds a whole submenu into one element. Limits with its two actions
            // becomes "Limits{HxLimitsOnAction,HxLimitsOffAction}", so the size of the list stays
            // the number of top-level entries however deep the menu goes.
            out << menu->entryText(i) + QLatin1Char('{') + describe(menu->subMenu(i)).join(QLatin1Char(','))
                    + QLatin1Char('}');
            break;
        }
    }
    return out;
}

// Walks the menu depth first and flattens it to the action names alone. Separators and submenu
// titles are dropped, and a name that stood in the menu twice would be listed twice, which keeps
// the count in optionsMenu() honest.
QStringList actionNames(const HxActionMenu *menu)
{
    QStringList out;
    for (int i = 0; i < menu->count(); ++i) {
        if (menu->entryKind(i) == HxActionMenu::ActionEntry)
            out << menu->entryText(i);
        else if (menu->entryKind(i) == HxActionMenu::MenuEntry)
            out << actionNames(menu->subMenu(i));
    }
    return out;
}

// The layout describe() must give for one build of the menu: 14 top-level entries, made up of 7
// submenus, 4 separators and 3 plain actions. The counts in optionsMenu() depend on this list, so
// a new entry here changes them too.
QStringList expectedOptionsMenu()
{
    return {
        "Swayle{KorrinPinAction,KorrinUnPinAction}",
        "-",
        "Memorize{HxMemorizeFigureAction,HxMemorizeFigurePoseAction,HxMemorizeFigureShapeAction,-,"
        "HxMemorizeSelectedItemsAction,HxMemorizePoseAction,HxMemorizeShapeAction}",
        "Restore{HxRestoreFigureAction,HxRestoreFigurePoseAction,HxRestoreFigureShapeAction,-,"
        "HxRestoreSelectedItemsAction,HxRestorePoseAction,HxRestoreShapeAction}",
        "Zero{HxZeroFigureAction,HxZeroFigurePoseAction,HxZeroFigureShapeAction,-,"
        "HxZeroSelectedItemsAction,HxZeroPoseAction,HxZeroShapeAction}",
        "Clear Animation{HxClearKeysFigureAction,HxClearKeysFigurePoseAction,HxClearKeysFigureShapeAction,-,"
        "HxClearKeysSelectedItemsAction,HxClearKeysPoseAction,HxClearKeysShapeAction}",
        "-",
        "Limits{HxLimitsOnAction,HxLimitsOffAction}",
        "Lock{HxLockNodeAction,HxLockPoseAction,HxLockShapeAction,-,"
        "HxUnlockNodeAction,HxUnlockPoseAction,HxUnlockShapeAction}",
        "-",
        "HxSymmetryAction",
        "HxBakeToTransformsAction",
        "-",
        "HxMoveToFloorAction",
    };
}

// The pattern is anchored at both ends and leaves only the source line number open, so the wording
// and the method name must match exactly. Given to QTest::ignoreMessage() it is a demand as well
// as a filter: a test whose expected message does not come fails.
QRegularExpression paneWarning(const char *where)
{
    return QRegularExpression(QStringLiteral("^src/korrinactions\\.cpp\\(\\d+\\): No HxKorrinPane instance could "
                                             "be found in HxKorrinEditModeAction::%1\\(\\)$")
                                  .arg(QLatin1String(where)));
}

} // namespace

// One HxApp serves the whole run, while the scene, window and managers are made anew by init() and
// torn down by cleanup(). Qt Test calls that pair around each data row, not only around each test
// function, so no row may count on objects left by the one before.
class tst_Actions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void tipPage_data();
    void tipPage();
    void optionsMenu();
    void actionClasses_data();
    void actionClasses();
    void editModeFollowsPane();
    void editModeWithoutPane();
    void editModePaneGone();
    void editModeFollowsPaneFoundWhenRun();
    void pinActionsNeedPosingTool_data();
    void pinActionsNeedPosingTool();
    void pinActionsFollowActiveTool();
    void pinActionsTellThePosingPage();
    void pictureMenuInsidePane_data();
    void pictureMenuInsidePane();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    std::unique_ptr<Fixture> m_fixture;
    HxMainWindow *m_window = nullptr;
    HxPaneMgr *m_panes = nullptr;
    HxViewportMgr *m_viewports = nullptr;
    HxActionMgr *m_actions = nullptr;

    // The pane, docked and given its stored settings as the host does.
    HxKorrinPane *addPane()
    {
        // A pane the manager refuses is deleted here and null is returned, so callers check the
        // result before using it. An accepted pane stays docked until the test or cleanup()
        // deletes it.
        auto *pane = new HxKorrinPane;
        if (!m_panes->addPane(pane)) {
            delete pane;
            return nullptr;
        }
        settle();
        return pane;
    }
    // Asks the manager at each call instead of keeping a pointer, since several tests delete their
    // pane themselves. It gives null when none is docked, and it needs m_panes to be alive.
    HxKorrinPane *pane() const { return qobject_cast<HxKorrinPane *>(m_panes->findPane("HxKorrinPane")); }
    // One object of each action class the plug-in registers, registered
    // under its class name; init() is left to the test.
    void addPluginActions()
    {
        for (HxClassFactory *factory : korrinPluginDefinition()->getClassFactories()) {
            // The class is judged from its meta-object before an object is made, so a factory for
            // anything but an action is passed over without creating something nobody would own.
            const QMetaObject *meta = factory->getMetaObject();
            if (!meta || !meta->inherits(&HxAction::staticMetaObject))
                continue;
            auto *action = qobject_cast<HxAction *>(factory->createObject());
            QVERIFY(action);
            // The name given here is the key by which action() and findAction() look the object up
            // later, so it has to be the factory's class name and not the action's text.
            QVERIFY(m_actions->addAction(action, factory->className()));
        }
    }
    template <typename A>
    A *action(const char *className) const
    {
        // Null comes back both for a name that is not registered and for an object of another
        // type, so one QVERIFY on the result covers both cases.
        return qobject_cast<A *>(m_actions->findAction(QLatin1String(className)));
    }
};

void tst_Actions::initTestCase()
{
    // Settings are isolated before the application object and the first pane exist, because panes
    // save and load stored settings during these tests.
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

void tst_Actions::init()
{
    // The fixture comes first because the resources path points below its root; tipPage() writes
    // its pages there. The window follows and becomes the application's interface before the two
    // managers are built on it.
    m_fixture = std::make_unique<Fixture>();
    m_fixture->install(m_app);
    m_app->setResourcesPath(m_fixture->root() + "/resources");
    m_scene = new HxScene;
    m_window = new HxMainWindow;
    m_app->setInterface(m_window);
    m_panes = new HxPaneMgr(m_window);
    m_viewports = new HxViewportMgr(m_window);
    m_actions = new HxActionMgr;
}

void tst_Actions::cleanup()
{
    // The order matters. The actions go while the pane and the pane manager they follow still
    // exist, and the pane goes while m_panes can still find it. Deleting the null pointer that
    // pane() returns when a test has removed its pane does nothing.
    delete m_actions;
    m_actions = nullptr;
    delete pane();
    delete m_panes;
    m_panes = nullptr;
    delete m_viewports;
    m_viewports = nullptr;
    // The application outlives the window, so its pointer is cleared before the window is deleted.
    m_app->setInterface(nullptr);
    delete m_window;
    m_window = nullptr;
    delete m_scene;
    m_scene = nullptr;
    // The undo stack and the shared dynamics data are reached through global functions and do not
    // go away with the scene, so they are emptied by hand to keep one test's steps out of the
    // next.
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    m_fixture.reset();
    // Writes an empty set of settings under the pane's class name. Otherwise the values stored by
    // settingsRoundTrip() would be handed to the first pane of the next test.
    HxPaneSettings().save("HxKorrinPane");
}

void tst_Actions::cleanupTestCase()
{
    delete m_app;
}

// What one pane saves, the next pane of the class is given back by the pane
// manager; tab indexes past the tabs there are yet are kept all the same.
void tst_Actions::settingsRoundTrip_data()
{
    QTest::addColumn<bool>("manipStyle");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("toggle");
    QTest::addColumn<int>("tab");
    QTest::newRow("defaults") << true << 250 << 0 << 0;
    QTest::newRow("changed") << false << 137 << 1 << 0;
    QTest::newRow("tab not there yet") << false << 300 << 2 << 3;
}

void tst_Actions::settingsRoundTrip()
{
    QFETCH(bool, manipStyle);
    QFETCH(int, extent);
    QFETCH(int, toggle);
    QFETCH(int, tab);

    // The first pane is changed and saved, the stored values are read directly, and a second pane
    // is docked to see them come back. Checking the store in between tells a fault in saving from
    // one in restoring.
    HxKorrinPane *first = addPane();
    QVERIFY(first);
    first->getEditorWidget()->setUseManipDrawStyle(manipStyle);
    first->getInfoDivider()->setPreferredWidgetExtent(HxInfoDivider::InfoWidget, extent);
    first->getInfoDivider()->setToggleState(toggle);
    first->getInfoDivider()->getInfoTabs()->setCurrentTab(tab);
    m_panes->savePaneSettings(first);

    HxPaneSettings stored;
    stored.load("HxKorrinPane");
    // The exact number of keys is part of the check, so a setting added to the pane must be added
    // to this test as well.
    QCOMPARE(stored.keys().size(), 4);
    // Each fallback is a value the row does not expect: the opposite boolean here, and -1 for the
    // numbers. A missing key therefore fails instead of passing by luck; with manipStyle true the
    // fallback is false.
    QCOMPARE(stored.getBoolValue("UseManipDrawStyle", !manipStyle), manipStyle);
    QCOMPARE(stored.getIntValue("InfoTabHeight", -1), extent);
    QCOMPARE(stored.getIntValue("InfoTabMinimized", -1), toggle);
    QCOMPARE(stored.getIntValue("InfoTabIndex", -1), tab);

    // The first pane is gone before the second is docked, so the second can have its values only
    // from what was stored.
    delete first;
    HxKorrinPane *second = addPane();
    QVERIFY(second);
    QCOMPARE(second->getEditorWidget()->getUseManipDrawStyle(), manipStyle);
    QCOMPARE(second->getInfoDivider()->getPreferredWidgetExtent(), extent);
    QCOMPARE(second->getInfoDivider()->toggleState(), toggle);
    QCOMPARE(second->getInfoDivider()->getInfoTabs()->currentTab(), tab);
}

// The tip page is the pane's default page below the resources folder; with
// none there the tabs keep the script they had. A default page that is there
// but no regular file reaches the tabs, which refuse it with a line naming it.
void tst_Actions::tipPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("special"); // the kind of special file; empty: a page of text
    QTest::newRow("default page") << "tip pages/HxKorrinPane/Default.js" << true << QString();
    QTest::newRow("other case") << "Tip Pages/hxkorrinpane/default.JS" << true << QString();
    QTest::newRow("other page") << "tip pages/HxKorrinPane/Other.js" << false << QString();
    QTest::newRow("other pane") << "tip pages/HxOtherPane/Default.js" << false << QString();
    QTest::newRow("no extension") << "tip pages/HxKorrinPane/Default" << false << QString();
    // Opening a FIFO for reading blocks while it has no writer, and an endless device never
    // reaches an end of file. Tabs that read the page without looking at its type would hang in
    // these two rows.
    QTest::newRow("FIFO") << "tip pages/HxKorrinPane/Default.js" << true << "fifo";
    QTest::newRow("link to a device") << "tip pages/HxKorrinPane/Default.js" << true << "link to an endless device";
}

void tst_Actions::tipPage()
{
    QFETCH(QString, file);
    QFETCH(bool, found);
    QFETCH(QString, special);
    const QString resources = m_app->getResourcesPath();
    const QString page = resources + "/" + file;
    if (special.isEmpty()) {
        QVERIFY(writeFile(page, "// tips\n"));
    } else {
        // The folder has to exist before the special file is made in it. The result is compared
        // with page so that the later checks speak of the same path.
        QVERIFY(QDir().mkpath(QFileInfo(page).absolutePath()));
        QCOMPARE(KorrinTest::makeSpecialFile(QFileInfo(page).absolutePath(), QFileInfo(page).fileName(), special),
                 page);
    }
    const QString earlier = m_fixture->root() + "/earlier.js";
    QVERIFY(writeFile(earlier, "// earlier tips\n"));

    HxKorrinPane *p = addPane();
    QVERIFY(p);
    HxInfoTabs *tabs = p->getInfoDivider()->getInfoTabs();
    // Docking has already restored the settings once, so the earlier script is set only now; set
    // before, it could have been replaced by the page under test.
    tabs->setTipUIScript(earlier);
    // The collector starts after docking, which may already have warned about a special file. The
    // count of one below then covers just the restore that follows.
    KorrinTest::WarningCollector warnings;
    // Empty settings are enough, since the tip page is looked up below the resources folder and is
    // not one of the four stored values.
    p->restoreSettings(HxPaneSettings());
    if (!found) {
        QCOMPARE(tabs->getTipUIScript(), earlier);
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
    } else if (special.isEmpty()) {
        // Both paths are resolved to the file they name, so another spelling of the same path does
        // not count as a difference.
        QCOMPARE(QFileInfo(tabs->getTipUIScript()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
        QCOMPARE(tabs->tipText(), QStringLiteral("// tips\n"));
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
    } else {
        // The path is only tidied here, not resolved: canonicalFilePath() would follow the link
        // row to the device and lose the page's own name. The tabs keep this path although they
        // show no text.
        QCOMPARE(QDir::cleanPath(tabs->getTipUIScript()), QDir::cleanPath(page));
        QCOMPARE(tabs->tipText(), QString());
        QCOMPARE(warnings.warnings().size(), 1);
        QVERIFY2(warnings.warnings().constFirst().contains(tabs->getTipUIScript()), qPrintable(warnings.text()));
    }
}

// Every entry names an action the host has (the pin actions are the
// plug-in's own); building twice appends the structure twice.
void tst_Actions::optionsMenu()
{
    // The pin actions must be registered before the names are looked up. They need no init() for
    // this, because only their presence and identity are checked.
    addPluginActions();
    HxKorrinPane *p = addPane();
    QVERIFY(p);
    QCOMPARE(p->getOptionsMenuVersion(), 4);

    HxActionMenu menu;
    p->buildOptionsMenu(&menu);
    QCOMPARE(describe(&menu), expectedOptionsMenu());
    const QStringList names = actionNames(&menu);
    // The sum is 2 pin actions, 4 submenus of 6 actions, 2 for Limits, 6 for Lock and 3 outside
    // any submenu: 2 + 24 + 2 + 6 + 3 = 37.
    QCOMPARE(names.size(), 37);
    for (const QString &name : names)
        QVERIFY2(m_actions->findAction(name), qPrintable(name));

    // The copy counts every resolved action and every submenu (seven).
    QMenu shown;
    // With 37 actions and 7 submenus the copy must report 44. Separators are not counted, and an
    // action that could not be resolved would lower the number.
    QCOMPARE(menu.copyToMenu(&shown, true), names.size() + 7);
    QMenu *swayle = shown.actions().at(0)->menu();
    QVERIFY(swayle);
    QCOMPARE(shown.actions().at(0)->text(), QStringLiteral("Swayle"));
    QCOMPARE(swayle->actions().size(), 2);
    // These compare pointers, not texts: the shown menu must hold the registered action objects
    // themselves, so that their state and their triggering are shared.
    QCOMPARE(swayle->actions().at(0), m_actions->findAction("KorrinPinAction"));
    QCOMPARE(swayle->actions().at(1), m_actions->findAction("KorrinUnPinAction"));

    p->buildOptionsMenu(&menu);
    QCOMPARE(describe(&menu), expectedOptionsMenu() + expectedOptionsMenu());

    // The host's own way of showing it: the menu is cleared first, so it
    // does not grow from one showing to the next.
    QMenu options;
    m_panes->fillOptionsMenu(p, &options);
    m_panes->fillOptionsMenu(p, &options);
    // QMenu counts separators among its actions, so the size to expect is the full 14 and not just
    // the entries that can be chosen. Without the clearing, the second filling would give 28.
    QCOMPARE(options.actions().size(), expectedOptionsMenu().size());
}

void tst_Actions::actionClasses_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("menuPath");
    QTest::newRow("edit mode") << "HxKorrinEditModeAction" << "Edit Mode"
                               << "Toggles whether or not the Korrin pane is in edit mode."
                               << "HxKorrinEditModeAction" << true << "Korrin" << "";
    QTest::newRow("pin") << "KorrinPinAction" << "Toggle Pins" << "Toggle the pins of all selected figure nodes."
                         << "KorrinPinAction" << false << "Korrin" << "HxKorrinPane::Swayle";
    QTest::newRow("unpin") << "KorrinUnPinAction" << "Clear Pins" << "Remove all the pins of the selected figure."
                           << "KorrinUnPinAction" << false << "Korrin" << "HxKorrinPane::Swayle";
    // This row expects an empty object name and an empty group, unlike the other three, and a
    // place in the Window menu instead of the pane's own options.
    QTest::newRow("pane") << "KorrinPaneAction" << "Korrin" << "Shows the HxKorrinPane pane."
                          << "" << false << "" << "Window";
}

// Made through the plug-in's factories and initialised after the pane
// exists, as the host does.
void tst_Actions::actionClasses()
{
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(QString, objectName);
    QFETCH(bool, checkable);
    QFETCH(QString, group);
    QFETCH(QString, menuPath);

    QVERIFY(addPane());
    addPluginActions();
    m_actions->initAll();
    HxAction *a = m_actions->findAction(className);
    QVERIFY(a);
    // The exact class name is compared because a cast to HxAction would also accept a factory that
    // makes the wrong action.
    QCOMPARE(QString::fromLatin1(a->metaObject()->className()), className);
    QVERIFY(a->isInitialized());
    QCOMPARE(a->text(), text);
    QCOMPARE(a->getDescription(), description);
    QCOMPARE(a->objectName(), objectName);
    QCOMPARE(a->isCheckable(), checkable);
    QCOMPARE(a->getActionGroup(), group);
    QCOMPARE(a->getDefaultMenuPath(), menuPath);
    QCOMPARE(a->isChecked(), false);
}

// The checked state follows the pane's mode whoever switches it: the action
// itself, the pane's slots (as a script would), or the posing page.
void tst_Actions::editModeFollowsPane()
{
    HxKorrinPane *p = addPane();
    QVERIFY(p);
    // The mode is switched on before the action exists, so init() has to read the pane's present
    // state; waiting for the next change would leave the action unchecked.
    p->setEditMode(true);
    addPluginActions();
    auto *edit = action<HxKorrinEditModeAction>("HxKorrinEditModeAction");
    QVERIFY(edit);
    m_actions->initAll();
    QVERIFY(edit->isChecked());

    // QAction flips the mark of a checkable action by itself when triggered. Pane and action are
    // therefore both checked after each trigger, since a second flip in answer to the pane's
    // change would put them out of step.
    edit->trigger();
    QVERIFY(!p->getEditMode());
    QVERIFY(!edit->isChecked());
    edit->trigger();
    QVERIFY(p->getEditMode());
    QVERIFY(edit->isChecked());

    // Calling by name goes through the meta-object, so this also fails if the method stops being a
    // slot or an invokable one.
    QVERIFY(QMetaObject::invokeMethod(p, "toggleEditMode"));
    QVERIFY(!p->getEditMode());
    QVERIFY(!edit->isChecked());
    QVERIFY(QMetaObject::invokeMethod(p, "setEditMode", Q_ARG(bool, true)));
    QVERIFY(edit->isChecked());
    p->setEditMode(true);
    QVERIFY(edit->isChecked());

    // Executing directly (not through trigger) also ends in step.
    edit->executeAction();
    QVERIFY(!p->getEditMode());
    QVERIFY(!edit->isChecked());
}

// With no pane at init the action says so and stays initialised; a pane
// docked later is followed from the moment it is added, whoever switches
// its mode, and so is the pane docked after that one has gone.
void tst_Actions::editModeWithoutPane()
{
    addPluginActions();
    auto *edit = action<HxKorrinEditModeAction>("HxKorrinEditModeAction");
    QVERIFY(edit);
    // The expected message has to be announced before the call that prints it. Only this action is
    // initialised, not the whole manager, so that the one warning belongs to it.
    QTest::ignoreMessage(QtWarningMsg, paneWarning("init"));
    edit->init();
    QVERIFY(edit->isInitialized());
    QVERIFY(!edit->isChecked());

    QTest::ignoreMessage(QtWarningMsg, paneWarning("executeAction"));
    edit->executeAction();
    QVERIFY(!edit->isChecked());

    HxKorrinPane *p = addPane();
    QVERIFY(p);
    QVERIFY(QMetaObject::invokeMethod(p, "setEditMode", Q_ARG(bool, true)));
    QVERIFY(edit->isChecked());
    QVERIFY(QMetaObject::invokeMethod(p, "toggleEditMode"));
    QVERIFY(!edit->isChecked());
    QCOMPARE(findKorrinPane(), p);
    edit->executeAction();
    QVERIFY(p->getEditMode());
    QVERIFY(edit->isChecked());

    delete p;
    // The next pane enters edit mode before it is docked, so the action must take over its state
    // on being added. The mark was already on when p was deleted; the switch to false at the end
    // shows that the new pane is the one followed.
    HxKorrinPane *next = new HxKorrinPane;
    next->setEditMode(true);
    QVERIFY(m_panes->addPane(next));
    settle();
    QVERIFY(edit->isChecked());
    next->setEditMode(false);
    QVERIFY(!edit->isChecked());
}

// A pane deleted after init is neither followed nor reached.
void tst_Actions::editModePaneGone()
{
    HxKorrinPane *p = addPane();
    QVERIFY(p);
    addPluginActions();
    auto *edit = action<HxKorrinEditModeAction>("HxKorrinEditModeAction");
    QVERIFY(edit);
    m_actions->initAll();
    QCOMPARE(findKorrinPane(), p);
    delete p;
    // The lookup must give null, not the deleted pane. The call after it has nothing to switch, so
    // what is checked is that it warns and returns.
    QVERIFY(!findKorrinPane());
    QTest::ignoreMessage(QtWarningMsg, paneWarning("executeAction"));
    edit->executeAction();
}

// Initialised before the host had its main window (so no pane manager to
// watch): the pane the action finds when it runs is followed from then on.
void tst_Actions::editModeFollowsPaneFoundWhenRun()
{
    addPluginActions();
    auto *edit = action<HxKorrinEditModeAction>("HxKorrinEditModeAction");
    QVERIFY(edit);
    // Taking the interface away makes init() run without a window to reach the pane manager
    // through. It is put back before the pane is docked, so the pane is there to be found when the
    // action runs.
    m_app->setInterface(nullptr);
    QTest::ignoreMessage(QtWarningMsg, paneWarning("init"));
    edit->init();
    m_app->setInterface(m_window);

    HxKorrinPane *p = addPane();
    QVERIFY(p);
    QVERIFY(!edit->isChecked());
    edit->executeAction();
    QVERIFY(p->getEditMode());
    QVERIFY(edit->isChecked());
    QVERIFY(QMetaObject::invokeMethod(p, "toggleEditMode"));
    QVERIFY(!edit->isChecked());
}

// Without the posing tool, or with another viewport tool active, the pin
// actions change no pin.
void tst_Actions::pinActionsNeedPosingTool_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("otherToolActive");
    QTest::newRow("pin, no tool active") << "KorrinPinAction" << false;
    QTest::newRow("pin, select tool active") << "KorrinPinAction" << true;
    QTest::newRow("unpin, no tool active") << "KorrinUnPinAction" << false;
    QTest::newRow("unpin, select tool active") << "KorrinUnPinAction" << true;
}

void tst_Actions::pinActionsNeedPosingTool()
{
    QFETCH(QString, className);
    QFETCH(bool, otherToolActive);

    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    auto *headData = new HxEasyPoseData;
    // One selected bone is pinned and the other free, so a toggle that got through would show on
    // both and a clearing would show on the head.
    headData->pin = true;
    figure->findBoneByLabel("Head")->addDataItem(headData);
    auto *handData = new HxEasyPoseData;
    figure->findBoneByLabel("lHand")->addDataItem(handData);
    m_scene->selectNode(figure->findBoneByLabel("Head"));
    m_scene->selectNode(figure->findBoneByLabel("lHand"));

    QVERIFY(addPane());
    addPluginActions();
    m_actions->initAll();
    if (otherToolActive) {
        auto *select = new HxSelectTool;
        QVERIFY(m_viewports->addTool(select));
        m_viewports->setActiveTool(select);
        QCOMPARE(m_viewports->getActiveTool(), select);
    }
    // The select tool must not count as the posing tool: even with a tool active, the posing
    // tool's own instance pointer stays null.
    QVERIFY(!posingToolInstance);

    HxAction *a = m_actions->findAction(className);
    QVERIFY(a);
    a->trigger();
    a->executeAction();
    QVERIFY(headData->pin);
    QVERIFY(!handData->pin);
}

// The pin action flips the selected bones' pins and the unpin action frees
// every pin in the scene, only while the posing tool is the active tool.
void tst_Actions::pinActionsFollowActiveTool()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    HxFigure *other = makeFigure("Atlas_2", "Atlas");
    m_scene->addNode(figure);
    m_scene->addNode(other);
    auto give = [](HxNode *bone, bool pin) {
        auto *item = new HxEasyPoseData;
        item->pin = pin;
        bone->addDataItem(item);
        return item;
    };
    // The three pins cover the cases: the head is selected and pinned, the hand selected and free,
    // and the chest pinned on a second figure with nothing selected.
    HxEasyPoseData *head = give(figure->findBoneByLabel("Head"), true);
    HxEasyPoseData *hand = give(figure->findBoneByLabel("lHand"), false);
    HxEasyPoseData *otherChest = give(other->findBoneByLabel("Chest"), true);
    m_scene->selectNode(figure->findBoneByLabel("Head"));
    m_scene->selectNode(figure->findBoneByLabel("lHand"));

    QVERIFY(addPane());
    addPluginActions();
    m_actions->initAll();
    auto *tool = new HxEasyPosingTool;
    auto *select = new HxSelectTool;
    QVERIFY(m_viewports->addTool(tool));
    QVERIFY(m_viewports->addTool(select));
    QCOMPARE(posingToolInstance, tool);
    HxAction *pin = m_actions->findAction("KorrinPinAction");
    HxAction *unpin = m_actions->findAction("KorrinUnPinAction");
    QVERIFY(pin && unpin);

    m_viewports->setActiveTool(select);
    pin->trigger();
    unpin->trigger();
    QVERIFY(head->pin && !hand->pin && otherChest->pin);

    m_viewports->setActiveTool(tool);
    QCOMPARE(m_viewports->getActiveTool(), static_cast<HxViewTool *>(tool));
    // From head, hand and chest at on, off, on, the toggle gives off, on, on, leaving the
    // unselected chest alone. The clearing then gives off for all three, the other figure's chest
    // included.
    pin->trigger();
    QVERIFY(!head->pin && hand->pin && otherChest->pin);
    unpin->trigger();
    QVERIFY(!head->pin && !hand->pin && !otherChest->pin);

    // With both selected bones free by now, a toggle that ignored the active tool would pin them,
    // so they must still be free.
    m_viewports->setActiveTool(select);
    pin->trigger();
    QVERIFY(!head->pin && !hand->pin);
}

// The pane's node points show the pins the commands change: toggling flips
// the selected bones' marks, clearing frees every mark.
void tst_Actions::pinActionsTellThePosingPage()
{
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    auto *headData = new HxEasyPoseData;
    figure->findBoneByLabel("Head")->addDataItem(headData);
    figure->findBoneByLabel("lHand")->addDataItem(new HxEasyPoseData);

    HxKorrinPane *p = addPane();
    QVERIFY(p);
    m_window->show();
    m_scene->selectNode(figure->findBoneByLabel("Head"));
    m_scene->selectNode(figure->findBoneByLabel("lHand"));
    settle();
    QCOMPARE(p->getSelectedSkeleton(), static_cast<HxSkeleton *>(figure));
    auto *selector = p->findChild<HxKorrinSelectorWidget *>();
    QVERIFY(selector);
    // The cast relies on the kind asked for: NodePnt is the kind of NodePntData. The pointer is
    // kept across the commands below, so the marks are read from the same point each time.
    auto *head = static_cast<NodePntData *>(selector->findDataPnt(BasePntData::NodePnt, "Head"));
    QVERIFY(head);
    QCOMPARE(head->node.data(), static_cast<HxNode *>(figure->findBoneByLabel("Head")));
    QVERIFY(!head->pinned);

    addPluginActions();
    m_actions->initAll();
    auto *tool = new HxEasyPosingTool;
    QVERIFY(m_viewports->addTool(tool));
    m_viewports->setActiveTool(tool);
    HxAction *pin = m_actions->findAction("KorrinPinAction");
    HxAction *unpin = m_actions->findAction("KorrinUnPinAction");
    QVERIFY(pin && unpin);

    pin->trigger();
    QVERIFY(headData->pin);
    QVERIFY(head->pinned);
    pin->trigger();
    QVERIFY(!headData->pin);
    QVERIFY(!head->pinned);
    // Pinned once more so that the clearing has a mark to remove; after the second toggle there
    // was none.
    pin->trigger();
    QVERIFY(head->pinned);
    unpin->trigger();
    QVERIFY(!headData->pin);
    QVERIFY(!head->pinned);
}

// Inside the docked pane the picture's menu starts with the host's
// edit-mode action, which switches the pane's mode from there, and ends with
// the pane's options; in edit mode the point items stand between them.
void tst_Actions::pictureMenuInsidePane_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::newRow("posing") << false;
    QTest::newRow("editing") << true;
}

void tst_Actions::pictureMenuInsidePane()
{
    QFETCH(bool, editMode);
    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(figure);
    HxKorrinPane *p = addPane();
    QVERIFY(p);
    addPluginActions();
    m_actions->initAll();
    m_window->show();
    m_scene->selectNode(figure->findBoneByLabel("Head"));
    settle();
    p->setEditMode(editMode);
    auto *selector = p->findChild<HxKorrinSelectorWidget *>();
    QVERIFY(selector);
    QVERIFY(selector->getTemplate());
    QCOMPARE(selector->getFigure(), static_cast<HxSkeleton *>(figure));
    // A spot near the picture's corner. The check that no point lies there matters, because the
    // menu expected below is the one for empty ground.
    const QPoint empty(2, 2);
    QVERIFY(!selector->findDataPntAt(empty));

    HxAction *editAction = m_actions->findAction("HxKorrinEditModeAction");
    QVERIFY(editAction);
    QCOMPARE(editAction->isChecked(), editMode);
    // Read while the menu is open: its own items go with it.
    bool startsWithAction = false;
    QStringList middle;
    QStringList swayle;
    QStringList titles;
    KorrinTest::ModalResponder responder;
    // The answer is set up before the click, because the click does not return until the menu it
    // opens has closed.
    responder.answerNext([&](QWidget *menu) {
        const QList<QAction *> top = menu->actions();
        startsWithAction = top.size() > 2 && top.at(0) == editAction && top.at(1)->isSeparator();
        // Starts after the edit-mode action and its separator and stops at the first submenu,
        // which is where the pane's options begin. What is left are the point items, or nothing
        // when posing.
        for (int i = 2; i < top.size() && !top.at(i)->menu(); ++i)
            if (!top.at(i)->isSeparator())
                middle << top.at(i)->text();
        for (QAction *a : top) {
            if (QMenu *sub = a->menu()) {
                titles << sub->title();
                if (sub->title() == QLatin1String("Swayle"))
                    for (QAction *entry : sub->actions())
                        swayle << entry->objectName();
            }
        }
        // Choosing the entry is the last step, since it closes the menu; everything to be compared
        // has been copied into the lists outside by then.
        responder.activateMenuPath(menu, {QStringLiteral("Edit Mode")});
    });
    QTest::mouseClick(selector, Qt::RightButton, Qt::NoModifier, empty);
    // Without this a menu that did not open would show up only as empty lists, and in the posing
    // row an empty middle list is the right result.
    QCOMPARE(responder.answered(), 1);
    QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));

    QVERIFY(startsWithAction);
    const QStringList createItems{"Create Template Point...", "Create Node Point...", "Create Node Group Point...",
                                  "Create Property Point..."};
    QCOMPARE(middle, editMode ? createItems : QStringList());
    QCOMPARE(titles, (QStringList{"Swayle", "Memorize", "Restore", "Zero", "Clear Animation", "Limits", "Lock"}));
    QCOMPARE(swayle, (QStringList{"KorrinPinAction", "KorrinUnPinAction"}));

    // Chosen from the picture's menu, the action switched the pane.
    QCOMPARE(p->getEditMode(), !editMode);
    QCOMPARE(editAction->isChecked(), !editMode);
}

// Supplies main() and makes the QApplication before initTestCase() runs. The moc output is
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_Actions)
#include "tst_actions.moc"
