// The host's viewport set-up on the offscreen platform, where no GL context
// can be made: the 2D view stays, the tools and their menu still work.

#include "sceneview.h"
#include "viewportsetup.h"

#include <hx3dviewport.h>
#include <hxactionmgr.h>
#include <hxclassfactory.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxselecttool.h>
#include <hxtransformtool.h>
#include <hxviewportmgr.h>
#include <hxviewtoolaction.h>

#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A plug-in style tool with an options pane made on first activation.
class PaneTool : public HxTransformTool
{
    Q_OBJECT
public:
    PaneTool() : HxTransformTool(QStringLiteral("Pane Tool")) {}
    ~PaneTool() override = default;
    void activate() override
    {
        // The pointer is null until the first activation. Without this check a second activation
        // would make another label, and the settings stack would grow past the two pages the test
        // expects.
        if (!m_pane)
            m_pane = new QLabel(QStringLiteral("options"));
        HxTransformTool::activate();
    }
    QWidget *getPane() override { return m_pane; }
    // The tool never deletes the label. A QPointer turns null if whoever holds the widget destroys
    // it, so getPane() then returns null and not a dangling pointer.
    QPointer<QLabel> m_pane;
};

class PaneToolAction : public HxViewToolAction
{
    Q_OBJECT
public:
    // This is the name findTool() answers to in pluginTools(), not the display text "Pane Tool".
    PaneToolAction() : HxViewToolAction(QStringLiteral("PaneTool")) {}
    QKeySequence getDefaultAccel() const override { return QKeySequence(0x0A000050); }
};

// Keeps the menu's order and skips separators and plain entries, so the tests compare only what
// the tools put there.
QList<QAction *> toolActions(HxMainWindow *window)
{
    QList<QAction *> result;
    for (QAction *action : window->getToolsMenu()->actions()) {
        if (qobject_cast<HxViewToolAction *>(action))
            result.append(action);
    }
    return result;
}

} // namespace

class TestViewportSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fallsBackWithoutGL();
    void toolsAndMenu();
    void toolSettingsFollowTheActiveTool();
    void pluginTools();

private:
    std::unique_ptr<HxScene> m_scene;
    HxMainWindow *m_window = nullptr;
    HxViewportMgr *m_mgr = nullptr;
    HxActionMgr *m_actions = nullptr;
};

// Qt Test runs this before each test function and cleanup() after it, so no tool, action or active
// tool carries over from one test to the next.
void TestViewportSetup::init()
{
    m_scene.reset(new HxScene);
    m_window = new HxMainWindow;
    m_mgr = new HxViewportMgr(m_window);
    m_actions = new HxActionMgr;
    m_window->setCentralWidget(new SceneView);
}

void TestViewportSetup::cleanup()
{
    // In the host's order: actions and tools before the window.
    delete m_actions;
    // The manager was built on the window, so it goes while the window still exists. The scene,
    // made first, goes last.
    delete m_mgr;
    delete m_window;
    m_scene.reset();
}

void TestViewportSetup::fallsBackWithoutGL()
{
    QVERIFY(!Hx3DViewport::isOpenGLAvailable());
    // A null result means no 3D viewport was made. The SceneView set in init() must still be the
    // central widget, and the manager must list no viewport.
    QCOMPARE(installViewport(m_window, m_mgr, m_actions), nullptr);
    QVERIFY(qobject_cast<SceneView *>(m_window->centralWidget()));
    QVERIFY(m_mgr->getViewports().isEmpty());
    QCOMPARE(m_mgr->getActiveViewport(), nullptr);
    // Still a picture to take.
    m_window->resize(800, 600);
    m_window->show();
    QVERIFY(!m_window->grab().isNull());
}

void TestViewportSetup::toolsAndMenu()
{
    installViewport(m_window, m_mgr, m_actions);
    HxViewTool *select = m_mgr->findTool(QStringLiteral("HxSelectTool"));
    QVERIFY(qobject_cast<HxSelectTool *>(select));
    QCOMPARE(m_mgr->getActiveTool(), select);

    auto *selectAction = qobject_cast<HxViewToolAction *>(m_actions->findAction(QStringLiteral("HxSelectToolAction")));
    QVERIFY(selectAction);
    // The action's text and check mark are compared only after this pass.
    m_actions->initAll();
    QCOMPARE(selectAction->text(), select->getName());
    QVERIFY(selectAction->isChecked());

    // A tool action registered later (as plug-ins do) joins the Tools menu
    // once, with its default shortcut.
    auto *tool = new PaneTool;
    m_mgr->addTool(tool);
    auto *action = new PaneToolAction;
    QVERIFY(m_actions->addAction(action, QStringLiteral("PaneToolAction")));
    m_window->getToolsMenu()->addAction(action); // what the host's own listing does
    // The action is added to the menu a second time above. QWidget::addAction() moves an action
    // that is already there, so it is listed once, after the select action.
    QCOMPARE(toolActions(m_window), (QList<QAction *>{selectAction, action}));
    QCOMPARE(action->shortcut(), QKeySequence(0x0A000050));

    action->trigger();
    QCOMPARE(m_mgr->getActiveTool(), tool);
    QVERIFY(action->isChecked());
    QVERIFY(!selectAction->isChecked());
    selectAction->trigger();
    QCOMPARE(m_mgr->getActiveTool(), select);

    // Set up twice, nothing doubles.
    installViewport(m_window, m_mgr, m_actions);
    // The select tool and the pane tool: the second set-up adds neither another select tool nor
    // another menu entry.
    QCOMPARE(m_mgr->getTools().size(), 2);
    QCOMPARE(toolActions(m_window).size(), 2);
}

void TestViewportSetup::toolSettingsFollowTheActiveTool()
{
    installViewport(m_window, m_mgr, m_actions);
    auto *stack = m_window->findChild<QStackedWidget *>(QStringLiteral("ToolSettings"));
    QVERIFY(stack);
    QVERIFY(qobject_cast<QDockWidget *>(stack->parentWidget()));
    // The page shown while the select tool is active. It is kept to check that the stack returns
    // to it when a tool without a pane takes over.
    QWidget *none = stack->currentWidget();

    auto *tool = new PaneTool;
    m_mgr->addTool(tool);
    m_mgr->setActiveTool(tool);
    QVERIFY(tool->m_pane);
    QCOMPARE(stack->currentWidget(), tool->m_pane.data());

    m_mgr->setActiveTool(QStringLiteral("HxSelectTool"));
    QCOMPARE(stack->currentWidget(), none);
    // The pane stays in the window for the next activation.
    QVERIFY(tool->m_pane);
    m_mgr->setActiveTool(tool);
    QCOMPARE(stack->currentWidget(), tool->m_pane.data());
    // The empty page and the one pane: activating the tool again reuses its page.
    QCOMPARE(stack->count(), 2);
}

void TestViewportSetup::pluginTools()
{
    HxTClassFactory<PaneTool> toolFactory(&PaneTool::staticMetaObject, HxGuid::fromLegacyClassID(9001));
    HxTClassFactory<PaneToolAction> actionFactory(&PaneToolAction::staticMetaObject, HxGuid::fromLegacyClassID(9002));
    // The action factory and the null entry must be skipped, so of three entries only the tool
    // factory counts and the result is 1.
    const QList<HxClassFactory *> factories{&actionFactory, &toolFactory, nullptr};
    QCOMPARE(installPluginTools(m_mgr, factories), 1);
    HxViewTool *tool = m_mgr->findTool(QStringLiteral("PaneTool"));
    QVERIFY(tool);
    // As a child of the manager, the tool is deleted with it in cleanup().
    QCOMPARE(tool->parent(), m_mgr);
    QCOMPARE(installPluginTools(nullptr, factories), 0);
}

QTEST_MAIN(TestViewportSetup)
#include "tst_viewportsetup.moc"
