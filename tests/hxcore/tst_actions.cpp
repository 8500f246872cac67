/*
 * Checks how named actions are registered, looked up, put into menus and run. An HxActionMenu
 * holds action names, separators and submenus, and copyToMenu() resolves the names through the
 * current HxActionMgr and fills a QMenu with the registered actions. The tests therefore make a
 * manager before they copy a menu, and compare the result as one line of text from describe().
 * Other tests follow ownership: submenus pass to the menu they are inserted in, actions to the
 * manager. The last ones trigger host actions and look at the status line, the figure's controls
 * and the undo stack.
 */
#include "hxaction.h"
#include "hxactionmenu.h"
#include "hxactionmgr.h"
#include "hxapp.h"
#include "hxbone.h"
#include "hxfloatproperty.h"
#include "hxhostaction.h"
#include "hxscene.h"
#include "hxskeleton.h"
#include "hxundostack.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QMenu>

namespace {

// An action that counts what the host does with it.
class CountingAction : public HxAction
{
    Q_OBJECT
public:
    explicit CountingAction(const QString &text)
        : HxAction(text, text + QStringLiteral(" help"))
    {
    }
    // Counts the call first and then passes it on, so the base class still does its own part of
    // the initialization.
    void init() override
    {
        ++inits;
        HxAction::init();
    }
    // Only counts, so a trigger in a test has no other effect.
    void executeAction() override { ++executions; }
    int inits = 0;
    int executions = 0;
};

// "Entry|-|Sub>[A|B]" for a QMenu: texts, "-" for separators, submenus in
// brackets.
QString describe(const QMenu *menu)
{
    QStringList parts;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // Calls itself for each submenu, so nesting shows as nested brackets: a menu with
        // Symmetry, a separator and a submenu Lock holding Lock Shape gives "Symmetry|-|Lock>[Lock
        // Shape]". An empty submenu gives "Sub>[]".
        if (action->isSeparator())
            parts.append(QStringLiteral("-"));
        else if (action->menu())
            parts.append(action->text() + QStringLiteral(">[") + describe(action->menu()) + QStringLiteral("]"));
        else
            parts.append(action->text());
    }
    return parts.join(QLatin1Char('|'));
}

// Counts the QMenu objects the menu owns, listed as entries or not. A submenu left behind by an
// earlier copy would show here but not in describe(). Deeper submenus have another parent and are
// not counted.
int createdSubMenus(const QMenu *menu)
{
    return menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

class TestActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostActionsResolve();
    void readableNames_data();
    void readableNames();
    void menuToQMenu();
    void insertIndices_data();
    void insertIndices();
    void buildTwiceAppendsTwice();
    void clearingCopyReplaces();
    void submenuOwnership();
    void registration();
    void triggerAndInit();
    void stubReportsOnStatusLine();
    void limitsAndZero();
};

void TestActions::hostActionsResolve()
{
    HxActionMgr mgr;
    // Constructing a manager makes it the one instance() returns, which is how code without a
    // pointer to it finds the actions.
    QCOMPARE(HxActionMgr::instance(), &mgr);
    const QStringList names = HxHostAction::classNames();
    QCOMPARE(names.size(), 35);
    // The set drops duplicates, so the same size again means that no name is listed twice.
    QCOMPARE(names.toSet().size(), 35);
    for (const QString &name : names) {
        HxAction *action = mgr.findAction(name);
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->objectName(), name);
        QVERIFY(!action->text().isEmpty());
    }
    // An unknown or empty name gives null and no placeholder action, so callers have to test the
    // result.
    QCOMPARE(mgr.findAction(QStringLiteral("HxNoSuchAction")), nullptr);
    QCOMPARE(mgr.findAction(QString()), nullptr);
}

void TestActions::readableNames_data()
{
    // The readable name drops the leading "Hx" and the trailing "Action" and puts a space before
    // each further capital: HxLimitsOnAction becomes "Limits On".
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::newRow("memorize") << "HxMemorizeFigurePoseAction" << "Memorize Figure Pose";
    QTest::newRow("selected items") << "HxClearKeysSelectedItemsAction" << "Clear Keys Selected Items";
    QTest::newRow("limits") << "HxLimitsOnAction" << "Limits On";
    QTest::newRow("bake") << "HxBakeToTransformsAction" << "Bake To Transforms";
}

void TestActions::readableNames()
{
    QFETCH(QString, className);
    QFETCH(QString, text);
    QCOMPARE(HxHostAction::readableName(className), text);
    HxHostAction action(className);
    QCOMPARE(action.text(), text);
    QCOMPARE(action.getActionClassName(), className);
}

// Submenus nest, separators stay where they were put, and names nobody
// registered are left out with a warning, also inside submenus.
void TestActions::menuToQMenu()
{
    HxActionMgr mgr;
    // Registered under the given name and not its class name; the submenu "Deep" below refers to
    // it by that name.
    QVERIFY(mgr.addAction(new CountingAction(QStringLiteral("Own")), QStringLiteral("TestOwnAction")));

    HxActionMenu menu;
    menu.insertAction(QStringLiteral("HxSymmetryAction"));
    menu.insertSeparator();
    auto *sub = new HxActionMenu;
    sub->insertAction(QStringLiteral("HxLimitsOnAction"));
    sub->insertAction(QStringLiteral("HxNoSuchAction"));
    auto *deep = new HxActionMenu;
    deep->insertAction(QStringLiteral("TestOwnAction"));
    sub->insertMenu(QStringLiteral("Deep"), deep);
    sub->insertSeparator();
    sub->insertAction(QStringLiteral("HxLimitsOffAction"));
    menu.insertMenu(QStringLiteral("Limits"), sub);
    menu.insertAction(QStringLiteral("HxUnknownAction"));
    menu.insertAction(QStringLiteral("HxMoveToFloorAction"));
    // Symmetry, the separator, Limits, the unknown name and Move To Floor. A name is not looked up
    // on insertion, so the unknown one counts here and drops out only in the copy. Entries inside
    // submenus are not counted.
    QCOMPARE(menu.count(), 5);
    QCOMPARE(menu.entryKind(2), HxActionMenu::MenuEntry);
    QCOMPARE(menu.subMenu(2), sub);
    QCOMPARE(sub->parentMenu(), &menu);

    QMenu qmenu;
    // Both warnings must be announced before the copy. Qt Test also fails the test if an announced
    // message never comes, so this checks that each missing name is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("HxNoSuchAction")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("HxUnknownAction")));
    const int resolved = menu.copyToMenu(&qmenu, false);
    QCOMPARE(describe(&qmenu),
             QStringLiteral("Symmetry|-|Limits>[Limits On|Deep>[Own]|-|Limits Off]|Move To Floor"));
    // The count reaches into the submenus: the QMenu itself shows only four entries.
    QCOMPARE(resolved, 7);
    // The entries are the registered actions themselves.
    QCOMPARE(qmenu.actions().first(), mgr.findAction(QStringLiteral("HxSymmetryAction")));
}

void TestActions::insertIndices_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("menu");

    // "a:N@I" inserts action N at index I, "s@I" a separator, "m:T@I" an
    // empty submenu titled T; no "@" appends.
    QTest::newRow("appends") << QStringList{"a:HxLockNodeAction", "a:HxLockPoseAction"} << "Lock Node|Lock Pose";
    QTest::newRow("front") << QStringList{"a:HxLockNodeAction", "a:HxLockPoseAction@0"} << "Lock Pose|Lock Node";
    QTest::newRow("middle") << QStringList{"a:HxLockNodeAction", "a:HxLockPoseAction", "s@1"}
                            << "Lock Node|-|Lock Pose";
    QTest::newRow("past the end appends") << QStringList{"a:HxLockNodeAction", "a:HxLockPoseAction@9"}
                                          << "Lock Node|Lock Pose";
    QTest::newRow("minus one appends") << QStringList{"a:HxLockNodeAction", "m:Sub@-1"} << "Lock Node|Sub>[]";
    QTest::newRow("submenu at front") << QStringList{"a:HxLockNodeAction", "m:Sub@0"} << "Sub>[]|Lock Node";
}

void TestActions::insertIndices()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, menu);

    HxActionMgr mgr;
    HxActionMenu actionMenu;
    for (const QString &step : steps) {
        // For "a:HxLockPoseAction@0" the index is 0, the body "a:HxLockPoseAction" and the
        // argument "HxLockPoseAction". A step without "@" gets -1, which appends. For "s@1" the
        // argument is empty and unused.
        const int at = step.contains(QLatin1Char('@')) ? step.section(QLatin1Char('@'), 1).toInt() : -1;
        const QString body = step.section(QLatin1Char('@'), 0, 0);
        const QString arg = body.section(QLatin1Char(':'), 1);
        if (body.startsWith(QLatin1String("a:")))
            actionMenu.insertAction(arg, at);
        else if (body == QLatin1String("s"))
            actionMenu.insertSeparator(at);
        else if (body.startsWith(QLatin1String("m:")))
            actionMenu.insertMenu(arg, new HxActionMenu, at);
    }
    QMenu qmenu;
    actionMenu.copyToMenu(&qmenu, false);
    QCOMPARE(describe(&qmenu), menu);
}

void TestActions::buildTwiceAppendsTwice()
{
    HxActionMgr mgr;
    HxActionMenu menu;
    // Titles need not be unique: the second round adds another "Zero" submenu beside the first,
    // which makes four entries. The same registered action may sit in both, since each submenu is
    // a menu of its own.
    for (int round = 0; round < 2; ++round) {
        auto *sub = new HxActionMenu;
        sub->insertAction(QStringLiteral("HxZeroPoseAction"));
        menu.insertMenu(QStringLiteral("Zero"), sub);
        menu.insertSeparator();
    }
    QCOMPARE(menu.count(), 4);
    QMenu qmenu;
    menu.copyToMenu(&qmenu, false);
    QCOMPARE(describe(&qmenu), QStringLiteral("Zero>[Zero Pose]|-|Zero>[Zero Pose]|-"));
    // One action named twice at one level: a QMenu shows it once, last.
    HxActionMenu flat;
    // The action menu keeps all three entries, but a QMenu lists an action once. Adding it again
    // moves it behind the separator, which then comes first.
    flat.insertAction(QStringLiteral("HxSymmetryAction"));
    flat.insertSeparator();
    flat.insertAction(QStringLiteral("HxSymmetryAction"));
    QCOMPARE(flat.count(), 3);
    QMenu flatMenu;
    flat.copyToMenu(&flatMenu, false);
    QCOMPARE(describe(&flatMenu), QStringLiteral("-|Symmetry"));
    // Copying again without clearing appends again.
    menu.copyToMenu(&qmenu, false);
    // Four entries from each copy. Separators and submenus must be new objects in every copy; the
    // same objects added again would only move, and the size would stay 4.
    QCOMPARE(qmenu.actions().size(), 8);
}

// A clearing copy takes the submenus an earlier copy made with it, and leaves
// the registered actions alone.
void TestActions::clearingCopyReplaces()
{
    HxActionMgr mgr;
    HxActionMenu menu;
    auto *sub = new HxActionMenu;
    sub->insertAction(QStringLiteral("HxLockShapeAction"));
    menu.insertMenu(QStringLiteral("Lock"), sub);
    menu.insertAction(QStringLiteral("HxSymmetryAction"));

    QMenu qmenu;
    // An action made by addAction(text) belongs to the QMenu, unlike the registered ones, which
    // belong to the manager. The guard turns null when it is deleted.
    QAction *own = qmenu.addAction(QStringLiteral("Left over"));
    QPointer<QAction> ownGuard(own);
    menu.copyToMenu(&qmenu, true);
    QVERIFY(!ownGuard); // the menu's own entries go with a clear
    menu.copyToMenu(&qmenu, true);
    menu.copyToMenu(&qmenu, true);
    QCOMPARE(describe(&qmenu), QStringLiteral("Lock>[Lock Shape]|Symmetry"));
    // Three copies were made, but only the last one's submenu may remain as a child. The text
    // above would look the same if the earlier two had been left behind.
    QCOMPARE(createdSubMenus(&qmenu), 1);
    QVERIFY(mgr.findAction(QStringLiteral("HxSymmetryAction")));
    QVERIFY(mgr.findAction(QStringLiteral("HxLockShapeAction")));
}

// Ownership passes once; anything that would be owned twice or contain
// itself is refused and stays with its owner (the sanitizers check the rest).
void TestActions::submenuOwnership()
{
    HxActionMenu root;
    auto *child = new HxActionMenu;
    root.insertMenu(QStringLiteral("Child"), child);
    // An announced message is used up by one warning, so each refused insertion needs its own line
    // before it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("null submenu")));
    root.insertMenu(QStringLiteral("Null"), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("belongs to a menu")));
    root.insertMenu(QStringLiteral("Again"), child);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("belongs to a menu")));
    // The root has no parent menu, yet it must be refused too: it would own itself, and it lives
    // on the stack, where no menu may delete it.
    root.insertMenu(QStringLiteral("Self"), &root);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("belongs to a menu")));
    // The child is already inside the root, so accepting this would close a loop that a recursive
    // copy or delete could not leave.
    child->insertMenu(QStringLiteral("Ancestor"), &root);
    QCOMPARE(root.count(), 1);
    QCOMPARE(child->count(), 0);

    // This frees the child, so the pointer to it must not be used from here on.
    root.clear();
    QCOMPARE(root.count(), 0);
    // A submenu freed by clear() is gone, a new one can be handed over.
    root.insertMenu(QStringLiteral("New"), new HxActionMenu);
    QCOMPARE(root.count(), 1);
}

void TestActions::registration()
{
    HxActionMgr mgr;
    QSignalSpy added(&mgr, &HxActionMgr::actionAdded);
    auto *first = new CountingAction(QStringLiteral("First"));
    // Taken from the meta object because addAction() without a name registers the action under its
    // class name.
    const QString className = QString::fromLatin1(first->metaObject()->className());
    QVERIFY(mgr.addAction(first));
    QCOMPARE(mgr.findAction(className), first);
    QCOMPARE(first->parent(), &mgr);
    QCOMPARE(added.count(), 1);

    // On the stack because a refused action stays with the caller. The missing parent checked
    // below shows that the manager did not take it.
    CountingAction second(QStringLiteral("Second"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("registered as")));
    QVERIFY(!mgr.addAction(&second)); // same class name
    // One action has one name: a second registration is refused even though the new name is free.
    QVERIFY(!mgr.addAction(first, QStringLiteral("OtherName"))); // registered already
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("null action")));
    QVERIFY(!mgr.addAction(nullptr));
    QCOMPARE(second.parent(), nullptr);

    // Only the difference is compared, so the test does not depend on how many host actions the
    // manager lists.
    const int before = mgr.actions().size();
    // Deleting a registered action directly is allowed. The manager must then drop it from its
    // list, its lookup and its names, or a later search would return a dangling pointer.
    delete first;
    QCOMPARE(mgr.actions().size(), before - 1);
    QCOMPARE(mgr.findAction(className), nullptr);
    QVERIFY(!mgr.actionClassNames().contains(className));
}

void TestActions::triggerAndInit()
{
    HxActionMgr mgr;
    auto *action = new CountingAction(QStringLiteral("Counted"));
    QCOMPARE(action->getDescription(), QStringLiteral("Counted help"));
    QCOMPARE(action->statusTip(), QStringLiteral("Counted help"));
    mgr.addAction(action, QStringLiteral("CountedAction"));
    // Triggering works before initAll() and does not initialize the action, as the check after it
    // shows.
    action->trigger();
    QCOMPARE(action->executions, 1);

    QVERIFY(!action->isInitialized());
    // The pass runs twice on purpose: an action that has had its init() is skipped, so the count
    // stays at 1.
    mgr.initAll();
    mgr.initAll();
    QCOMPARE(action->inits, 1);
    QVERIFY(action->isInitialized());
    // A late registration gets its init at the next pass, once.
    auto *late = new CountingAction(QStringLiteral("Late"));
    mgr.addAction(late, QStringLiteral("LateAction"));
    mgr.initAll();
    QCOMPARE(late->inits, 1);
    QCOMPARE(action->inits, 1);
    for (HxAction *each : mgr.actions())
        QVERIFY(each->isInitialized());
}

void TestActions::stubReportsOnStatusLine()
{
    // Made before the action is triggered, since the message is read back from this object.
    HxApp app;
    HxActionMgr mgr;
    HxAction *action = mgr.findAction(QStringLiteral("HxMemorizeFigureAction"));
    QVERIFY(action);
    // The cast relies on this name resolving to an HxHostAction. The check makes sure the test
    // looks at an action with no implementation; once this one gets one, another name is needed
    // here.
    QVERIFY(!static_cast<HxHostAction *>(action)->isImplemented());
    action->trigger();
    QVERIFY(app.lastStatusMessage().contains(QStringLiteral("Memorize Figure")));
}

// Limits on/off and zeroing act on the selected figure, one undo step each.
void TestActions::limitsAndZero()
{
    HxApp app;
    HxScene scene;
    HxActionMgr mgr;
    // Two figures, so that the test can tell the selected figure's changes from changes to the
    // whole scene.
    auto *skeleton = new HxSkeleton(QStringLiteral("Fig_1"), QStringLiteral("Fig"));
    auto *bone = new HxBone(QStringLiteral("arm"), QStringLiteral("Arm"));
    skeleton->addNodeChild(bone);
    scene.addNode(skeleton);
    auto *other = new HxSkeleton(QStringLiteral("Other_1"), QStringLiteral("Other"));
    scene.addNode(other);
    bone->getXRotControl()->setMinMax(-10.0f, 10.0f);
    // Outside the limits of -10 to 10 on purpose. Switching limits on must pull the value from 45
    // to the nearer end, 10.
    bone->getXRotControl()->setValue(45.0f);
    other->getXRotControl()->setValue(5.0f);
    // Only the bone is selected, not its skeleton. The figure actions must find the figure from
    // the bone, so the skeleton's controls are clamped as well while the other figure's stay free.
    bone->select(true);

    // The undo stack is shared, so steps are counted from here and not from zero.
    const int steps = HxUndoStack::instance()->count();
    mgr.findAction(QStringLiteral("HxLimitsOnAction"))->trigger();
    QVERIFY(bone->getXRotControl()->isClamped());
    QVERIFY(skeleton->getZRotControl()->isClamped());
    QVERIFY(!other->getXRotControl()->isClamped());
    QCOMPARE(bone->getXRotControl()->getValue(), 10.0f);
    mgr.findAction(QStringLiteral("HxLimitsOffAction"))->trigger();
    QVERIFY(!bone->getXRotControl()->isClamped());

    // Set after limits are off again, so the values stand as given. One is on the selected bone
    // and one on its skeleton, to tell the two zeroing actions apart.
    bone->getYRotControl()->setValue(30.0f);
    skeleton->getXRotControl()->setValue(20.0f);
    mgr.findAction(QStringLiteral("HxZeroPoseAction"))->trigger();
    QCOMPARE(bone->getYRotControl()->getValue(), 0.0f);
    QCOMPARE(skeleton->getXRotControl()->getValue(), 20.0f); // not selected
    // Zeroing the figure takes the whole selected figure: the skeleton goes from 20 to 0, while
    // the other figure keeps its 5.
    mgr.findAction(QStringLiteral("HxZeroFigurePoseAction"))->trigger();
    QCOMPARE(skeleton->getXRotControl()->getValue(), 0.0f);
    QCOMPARE(other->getXRotControl()->getValue(), 5.0f);
    // Four triggers, four steps: limits on, limits off, zero pose and zero figure pose. The direct
    // setValue() calls in between add none, and an action that changes several controls still adds
    // just one.
    QCOMPARE(HxUndoStack::instance()->count(), steps + 4);
}

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
