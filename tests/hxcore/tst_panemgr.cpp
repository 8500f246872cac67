/*
 * Exercises a pane manager through a main window, its docks, menus and actions, using two small
 * pane classes as subjects. One class name, worked out once from a probe pane, keys the stored
 * settings, and that store is emptied before each test so that no result leaks into the next. Most
 * tests then build the window, build the manager on it, add a pane and look at what the pane or
 * its dock shows. The last test leaves out the window and checks what the manager does with a pane
 * that has no dock.
 */
#include "hxactionmenu.h"
#include "hxactionmgr.h"
#include "hxapp.h"
#include "hxmainwindow.h"
#include "hxpane.h"
#include "hxpaneaction.h"
#include "hxpanemgr.h"
#include "hxpanesettings.h"

#include "testsupport.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

// A pane with the four settings of the pose pane and a small options menu.
class SettingsPane : public HxPane
{
    Q_OBJECT
public:
    SettingsPane()
        : HxPane(QStringLiteral("Settings Pane"))
    {
    }

    // The fallbacks here (true, 250, 0, 0) differ from the member initialisers (false, 0, -1, -1).
    // A restore that finds nothing stored can therefore be told apart from a restore that never
    // ran.
    void restoreSettings(HxPaneSettings settings) override
    {
        ++restores;
        drawStyle = settings.getBoolValue(QStringLiteral("UseManipDrawStyle"), true);
        height = settings.getIntValue(QStringLiteral("InfoTabHeight"), 250);
        minimized = settings.getIntValue(QStringLiteral("InfoTabMinimized"), 0);
        tab = settings.getIntValue(QStringLiteral("InfoTabIndex"), 0);
    }
    // Sets just the pane's own four keys. The keys and types must match those in
    // restoreSettings(), or a saved value would not come back.
    void saveSettings(HxPaneSettings &settings) override
    {
        settings.setBoolValue(QStringLiteral("UseManipDrawStyle"), drawStyle);
        settings.setIntValue(QStringLiteral("InfoTabHeight"), height);
        settings.setIntValue(QStringLiteral("InfoTabMinimized"), minimized);
        settings.setIntValue(QStringLiteral("InfoTabIndex"), tab);
    }
    // Yields three top-level entries: a submenu, a separator and an action. The submenu holds two
    // more. optionsMenu() checks these counts and positions, so change both together.
    void buildOptionsMenu(HxActionMenu *menu) override
    {
        auto *sub = new HxActionMenu;
        sub->insertAction(QStringLiteral("HxLimitsOnAction"));
        sub->insertAction(QStringLiteral("HxLimitsOffAction"));
        menu->insertMenu(QStringLiteral("Limits"), sub);
        menu->insertSeparator();
        menu->insertAction(QStringLiteral("HxMoveToFloorAction"));
    }
    int getOptionsMenuVersion() override { return 4; }

    // Counts calls, so that tests can require exactly one restore for an added pane and none for a
    // refused one.
    int restores = 0;
    bool drawStyle = false;
    int height = 0;
    int minimized = -1;
    int tab = -1;
};

// A second class is needed wherever two panes must coexist, because the manager refuses a second
// pane of a class it already holds.
class OtherPane : public HxPane
{
    Q_OBJECT
public:
    OtherPane()
        : HxPane(QStringLiteral("Other"))
    {
    }
};

} // namespace

class TestPaneMgr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void restore_data();
    void restore();
    void saveKeepsOtherKeys();
    void findPane();
    void refusals();
    void optionsMenu();
    void paneAction();
    void withoutMainWindow();

private:
    // Key for the stored settings of SettingsPane and for looking the pane up. It comes from the
    // manager's own naming function, so the tests do not repeat that rule.
    QString m_class;
};

void TestPaneMgr::initTestCase()
{
    // Isolation and the two application names come before anything is saved. Qt picks the default
    // QSettings location by these names.
    KorrinTest::isolateSettings();
    QCoreApplication::setOrganizationName(QStringLiteral("KorrinTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_panemgr"));
    // The probe is never added to a manager; it lives just long enough to be asked for its class
    // name.
    SettingsPane probe;
    m_class = HxPaneMgr::paneClassName(&probe);
}

void TestPaneMgr::init()
{
    // Qt Test calls init() before each data row as well as each test function, so the values
    // stored by one row of restore() are overwritten with an empty set before the next.
    HxPaneSettings().save(m_class);
}

void TestPaneMgr::restore_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("drawStyle");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("minimized");
    QTest::addColumn<int>("tab");

    // With an empty map the expected numbers are the fallbacks passed in restoreSettings(), not
    // the member initialisers.
    QTest::newRow("nothing stored: the pane's defaults") << QVariantMap() << true << 250 << 0 << 0;
    // Each stored value differs from the fallback for its key, for example 120 against 250, so a
    // key that was not read would show.
    QTest::newRow("stored values")
        << QVariantMap{{"UseManipDrawStyle", false}, {"InfoTabHeight", 120}, {"InfoTabMinimized", 1}, {"InfoTabIndex", 2}}
        << false << 120 << 1 << 2;
}

// The manager hands a new pane what was stored for its class, once.
void TestPaneMgr::restore()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, drawStyle);
    QFETCH(int, height);
    QFETCH(int, minimized);
    QFETCH(int, tab);

    // Must be stored before addPane(), since the pane is given its settings during that call:
    // restores is already 1 when it returns.
    HxPaneSettings(stored).save(m_class);
    HxMainWindow window;
    HxPaneMgr mgr(&window);
    // Constructing the manager with a window is enough to register it there; no separate setter is
    // called.
    QCOMPARE(window.getPaneMgr(), &mgr);
    auto *pane = new SettingsPane;
    QSignalSpy added(&mgr, &HxPaneMgr::paneAdded);
    QVERIFY(mgr.addPane(pane));
    QCOMPARE(added.count(), 1);
    QCOMPARE(pane->restores, 1);
    QCOMPARE(pane->drawStyle, drawStyle);
    QCOMPARE(pane->height, height);
    QCOMPARE(pane->minimized, minimized);
    QCOMPARE(pane->tab, tab);
}

void TestPaneMgr::saveKeepsOtherKeys()
{
    // A key that SettingsPane knows nothing about. It must still read 7 after the save, so saving
    // has to merge into the stored map, not replace it.
    HxPaneSettings(QVariantMap{{"Foreign", 7}}).save(m_class);
    {
        // The block ends the first window and manager before the store is read back, so the second
        // half behaves like a fresh start.
        HxMainWindow window;
        HxPaneMgr mgr(&window);
        auto *pane = new SettingsPane;
        mgr.addPane(pane);
        pane->drawStyle = false;
        pane->height = 77;
        pane->minimized = 1;
        pane->tab = 3;
        mgr.saveAllSettings();
    }
    // The fallbacks in these reads differ from the expected values (true against false, 0 against
    // 77), so a missing key fails and cannot pass by accident.
    HxPaneSettings settings;
    settings.load(m_class);
    QCOMPARE(settings.getBoolValue(QStringLiteral("UseManipDrawStyle"), true), false);
    QCOMPARE(settings.getIntValue(QStringLiteral("InfoTabHeight"), 0), 77);
    QCOMPARE(settings.getIntValue(QStringLiteral("InfoTabMinimized"), 0), 1);
    QCOMPARE(settings.getIntValue(QStringLiteral("InfoTabIndex"), 0), 3);
    QCOMPARE(settings.getIntValue(QStringLiteral("Foreign"), 0), 7);

    // What was saved comes back on the next start.
    HxMainWindow window;
    // A new pane starts with height 0 and tab -1, so 77 and 3 can come only from the store.
    HxPaneMgr mgr(&window);
    auto *pane = new SettingsPane;
    mgr.addPane(pane);
    QCOMPARE(pane->height, 77);
    QCOMPARE(pane->tab, 3);
}

void TestPaneMgr::findPane()
{
    HxMainWindow window;
    HxPaneMgr mgr(&window);
    auto *pane = new SettingsPane;
    auto *other = new OtherPane;
    mgr.addPane(pane);
    mgr.addPane(other);
    QCOMPARE(mgr.findPane(m_class), pane);
    QCOMPARE(mgr.findPane(HxPaneMgr::paneClassName(other)), other);
    // A base class finds the first pane that inherits it.
    QCOMPARE(mgr.findPane(QStringLiteral("HxPane")), pane);
    QCOMPARE(mgr.findPane(QStringLiteral("HxNoSuchPane")), nullptr);
    QCOMPARE(mgr.findPane(QString()), nullptr);
    QCOMPARE(mgr.panes(), (QList<HxPane *>{pane, other}));

    // The dock's title is tied to the pane, not copied once: a later setTitle() has to reach the
    // window title as well.
    QDockWidget *dock = mgr.getPaneDock(pane);
    QVERIFY(dock);
    QCOMPARE(dock->widget(), pane);
    QCOMPARE(dock->windowTitle(), QStringLiteral("Settings Pane"));
    pane->setTitle(QStringLiteral("Renamed"));
    QCOMPARE(dock->windowTitle(), QStringLiteral("Renamed"));

    // Deleting a pane directly, without telling the manager, must remove it from panes(): the list
    // shrinks from two to one and lookups keep working.
    delete other;
    QCOMPARE(mgr.findPane(QStringLiteral("HxPane")), pane);
    QCOMPARE(mgr.panes().size(), 1);
}

void TestPaneMgr::refusals()
{
    HxMainWindow window;
    HxPaneMgr mgr(&window);
    auto *pane = new SettingsPane;
    QVERIFY(mgr.addPane(pane));
    QVERIFY(!mgr.addPane(pane));
    // Lives on the stack, so a refused pane has to stay with its caller. Had the manager given it
    // a parent, that parent could delete it a second time.
    SettingsPane second;
    // Must be set before the call that warns. Qt Test also fails the test if the expected message
    // never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exists already")));
    QVERIFY(!mgr.addPane(&second));
    QCOMPARE(second.restores, 0);
    QCOMPARE(second.parentWidget(), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("null pane")));
    QVERIFY(!mgr.addPane(nullptr));
}

void TestPaneMgr::optionsMenu()
{
    // The menu names its actions by string, and the last entry must be the very object
    // findAction() returns, so an action manager exists before any menu is filled.
    HxActionMgr actions;
    HxMainWindow window;
    HxPaneMgr mgr(&window);
    auto *pane = new SettingsPane;
    mgr.addPane(pane);

    QMenu menu;
    mgr.fillOptionsMenu(pane, &menu);
    mgr.fillOptionsMenu(pane, &menu); // refilled, not appended
    QCOMPARE(menu.actions().size(), 3);
    QVERIFY(menu.actions().at(0)->menu());
    QCOMPARE(menu.actions().at(0)->menu()->actions().size(), 2);
    QVERIFY(menu.actions().at(1)->isSeparator());
    QCOMPARE(menu.actions().at(2), actions.findAction(QStringLiteral("HxMoveToFloorAction")));

    // The dock's options button shows the same menu.
    QToolButton *button = mgr.getPaneDock(pane)->findChild<QToolButton *>(QStringLiteral("PaneOptionsBtn"));
    QVERIFY(button);
    QVERIFY(button->menu());
    // Invoking the signal by name emits it as opening the menu would, without showing a popup. The
    // entries are counted only after that.
    QMetaObject::invokeMethod(button->menu(), "aboutToShow");
    QCOMPARE(button->menu()->actions().size(), 3);
}

void TestPaneMgr::paneAction()
{
    HxApp app;
    HxMainWindow window;
    // The action below is given a class name and no manager, so the window is made known through
    // the application object first.
    app.setInterface(&window);
    HxPaneMgr mgr(&window);
    HxActionMgr actions;
    auto *pane = new SettingsPane;
    mgr.addPane(pane);
    auto *action = new HxPaneAction(m_class);
    QCOMPARE(action->getPaneClassName(), m_class);
    QVERIFY(actions.addAction(action, QStringLiteral("SettingsPaneAction")));
    actions.initAll();
    // After initAll() the text is the title of the pane, not the name under which the action was
    // added.
    QCOMPARE(action->text(), QStringLiteral("Settings Pane"));

    QDockWidget *dock = mgr.getPaneDock(pane);
    // Closing the dock only hides it; the pane stays registered, and triggering the action brings
    // the same dock back.
    dock->close();
    QVERIFY(dock->isHidden());
    action->trigger();
    QVERIFY(!dock->isHidden());

    auto *missing = new HxPaneAction(QStringLiteral("HxMissingPane"));
    actions.addAction(missing);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("HxMissingPane")));
    missing->trigger();
}

void TestPaneMgr::withoutMainWindow()
{
    QPointer<SettingsPane> pane = new SettingsPane;
    {
        // Without a window there is no dock, yet settings are still restored and showPane() shows
        // the pane itself.
        HxPaneMgr mgr;
        QVERIFY(mgr.addPane(pane));
        QCOMPARE(pane->restores, 1);
        QCOMPARE(mgr.getPaneDock(pane), nullptr);
        QVERIFY(mgr.showPane(m_class));
        QVERIFY(!pane->isHidden());
        QVERIFY(!mgr.showPane(QStringLiteral("HxMissingPane")));
    }
    // An undocked pane belongs to the manager.
    QVERIFY(!pane);
}

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestPaneMgr)
#include "tst_panemgr.moc"
