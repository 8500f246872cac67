// The pose pane as the host meets it: made through the plug-in's class
// factory, docked by the pane manager beside the scene, driven from a script
// and with the mouse, undone from the Edit menu's action.

#include "panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/templatekeys.h"

#include <hxclassfactory.h>
#include <hxmainwindow.h>
#include <hxpanemgr.h>
#include <hxplugin.h>
#include <hxstyle.h>
#include <hxundostack.h>
#include <hxviewportmgr.h>

#include <QtGui/QMouseEvent>
#include <QtScript/QScriptEngine>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QDockWidget>

#include <memory>

using namespace PaneTest;

namespace {

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

HxClassFactory *paneFactory()
{
    for (HxClassFactory *factory : korrinPluginDefinition()->getClassFactories()) {
        if (factory->className() == QLatin1String("HxKorrinPane"))
            return factory;
    }
    return nullptr;
}

} // namespace

class tst_PaneIntegration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void factoryAndDock();
    void scriptSurface();
    void poseAndUndo();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxMainWindow *m_window = nullptr;
    HxPaneMgr *m_panes = nullptr;
    HxViewportMgr *m_viewports = nullptr;
    std::unique_ptr<Fixture> m_fixture;
    HxFigure *m_figure = nullptr;
    HxKorrinPane *m_pane = nullptr;
};

void tst_PaneIntegration::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
    m_fixture = std::make_unique<Fixture>();
    m_fixture->install(m_app);
    m_scene = new HxScene;
    m_figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(m_figure);
    m_window = new HxMainWindow;
    // The managers go before the window they serve.
    m_panes = new HxPaneMgr(m_window);
    m_viewports = new HxViewportMgr(m_window);
    m_app->setInterface(m_window);
    m_window->resize(1000, 900);
}

void tst_PaneIntegration::cleanupTestCase()
{
    m_app->setInterface(nullptr);
    delete m_viewports;
    delete m_panes;
    delete m_window;
    delete m_scene;
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    delete m_app;
    m_fixture.reset();
}

// What the host does: the factory makes the pane, the pane manager docks it
// and hands it its settings, and finds it again by class name.
void tst_PaneIntegration::factoryAndDock()
{
    HxClassFactory *factory = paneFactory();
    QVERIFY(factory);
    m_pane = qobject_cast<HxKorrinPane *>(factory->create());
    QVERIFY(m_pane);
    QCOMPARE(posePaneInstance, m_pane);
    m_pane->getEditorWidget()->setUseManipDrawStyle(false);
    QVERIFY(m_panes->addPane(m_pane));
    QVERIFY(m_pane->getEditorWidget()->getUseManipDrawStyle()); // restored from empty settings
    QCOMPARE(m_panes->findPane("HxKorrinPane"), static_cast<HxPane *>(m_pane));
    QDockWidget *dock = m_panes->getPaneDock(m_pane);
    QVERIFY(dock);
    QCOMPARE(dock->windowTitle(), QStringLiteral("Korrin"));
    m_window->show();
    settle();
    QVERIFY(m_pane->isVisible());
}

void tst_PaneIntegration::scriptSurface()
{
    QVERIFY(m_pane);
    QScriptEngine engine;
    paneFactory()->registerClass(&engine);
    engine.globalObject().setProperty("Pane", engine.newQObject(m_pane));
    const QScriptValue result = engine.evaluate(
        "Pane.selectTemplate('Hands');"
        "var label = Pane.getSelectedTemplateLabel();"
        "Pane.toggleEditMode();"
        "var edit = Pane.getEditMode();"
        "Pane.setEditMode(false);"
        "[label, edit, Pane.getEditMode(), Pane.getDefaultTemplateSetName(), Pane.getOptionsMenuVersion()].join(',')");
    QVERIFY2(!engine.hasUncaughtException(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), QStringLiteral("Hands,true,false,Default,4"));
    m_pane->selectDefaultTemplate();
}

// Selecting a bone shows the figure's template; a left drag on the Head
// point turns the head, and the Edit menu's undo puts it back.
void tst_PaneIntegration::poseAndUndo()
{
    QVERIFY(m_pane);
    m_scene->selectNode(m_figure->findBoneByLabel("Head"), true);
    settle();
    QCOMPARE(m_pane->getSelectedTemplateLabel(), QStringLiteral("Body"));
    HxKorrinSelectorWidget *picture = m_pane->getEditorWidget()->getSelectorWidget();
    QVERIFY(picture->isVisible());
    BasePntData *head = m_pane->getEditorWidget()->findPoint(BasePntData::NodePnt, "Head");
    QVERIFY(head);
    const QPoint press = picture->pointRect(head).center();
    hxUndoStack()->clear();
    sendMouse(picture, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseMove, press + QPoint(100, 0), Qt::NoButton, Qt::LeftButton);
    sendMouse(picture, QEvent::MouseButtonRelease, press + QPoint(100, 0), Qt::LeftButton, Qt::NoButton);
    HxFloatProperty *yRot = m_figure->findBoneByLabel("Head")->getYRotControl();
    QCOMPARE(yRot->getValue(), 60.0f);

    std::unique_ptr<QAction> undo(hxUndoStack()->createUndoAction(nullptr));
    QVERIFY(undo->isEnabled());
    QCOMPARE(hxUndoStack()->undoText(), QStringLiteral("Korrin : Node Point Drag"));
    undo->trigger();
    QCOMPARE(yRot->getValue(), 0.0f);

    // The host saves the pane's settings at shutdown and deletes the window
    // with the docked pane in it.
    m_panes->saveAllSettings();
    m_app->setInterface(nullptr);
    delete m_viewports;
    m_viewports = nullptr;
    delete m_panes;
    m_panes = nullptr;
    delete m_window;
    m_window = nullptr;
    QVERIFY(!posePaneInstance);
    m_pane = nullptr;
}

QTEST_MAIN(tst_PaneIntegration)
#include "tst_paneintegration.moc"
