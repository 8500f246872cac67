// The pane's "UseManipDrawStyle" option as a user sees it: while a pane drag
// runs with the option on, the 3D viewport draws with the manipulation
// style (bones as lines, the tool told so); with it off nothing changes.
#include "../pane/panefixture.h"
#include "gltestsupport.h"
#include "testsupport.h"

#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/templatekeys.h"

#include <hx3dviewport.h>
#include <hxcamera.h>
#include <hxdrawstyle.h>
#include <hxmainwindow.h>
#include <hxstyle.h>
#include <hxundostack.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>
#include <hxviewtool.h>

#include <QtTest/QtTest>

#include <memory>

using namespace PaneTest;

namespace {

// Records the style the viewport hands its active tool.
class StyleProbe : public HxViewTool
{
public:
    StyleProbe() : HxViewTool(QStringLiteral("Probe")) {}
    void draw(const HxDrawStyle &style, Hx3DViewport *) override
    {
        // Pick passes are left out, because a draw made for hit testing would overwrite the style
        // of the visible frame that the test compares.
        if (!style.isPickPass())
            lastStyle = style.shadeStyle();
    }
    // Keeps the last visible draw's style between paints and stays at -1 until the first one.
    int lastStyle = -1;
};

} // namespace

class tst_GLManipDrawStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paneDragDrawStyle_data();
    void paneDragDrawStyle();

private:
    QImage paint();

    HxApp *m_app = nullptr;
    HxViewport *m_pane3d = nullptr;
    StyleProbe *m_probe = nullptr;
};

void tst_GLManipDrawStyle::initTestCase()
{
    KorrinTest::isolateSettings();
    if (!Hx3DViewport::isOpenGLAvailable())
        QSKIP("no OpenGL on this display");
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

void tst_GLManipDrawStyle::cleanupTestCase()
{
    deleteSharedDynamicsData();
    // Still null when initTestCase skipped for want of OpenGL; deleting a null pointer does
    // nothing.
    delete m_app;
}

QImage tst_GLManipDrawStyle::paint()
{
    // One call yields two results for the test: the image returned, and the style the probe
    // recorded while the viewport drew.
    m_pane3d->get3DViewport()->repaint();
    return m_pane3d->get3DViewport()->grabFrameBuffer();
}

void tst_GLManipDrawStyle::paneDragDrawStyle_data()
{
    QTest::addColumn<bool>("useManipDrawStyle");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_GLManipDrawStyle::paneDragDrawStyle()
{
    QFETCH(bool, useManipDrawStyle);
    Fixture fixture;
    fixture.install(m_app);
    HxScene scene;
    HxMainWindow window;
    HxViewportMgr mgr(&window);
    m_app->setInterface(&window);
    m_pane3d = new HxViewport;
    m_pane3d->resize(320, 320);
    mgr.addViewport(m_pane3d);
    m_probe = new StyleProbe;
    mgr.addTool(m_probe);
    mgr.setActiveTool(m_probe);

    HxFigure *figure = makeFigure("Atlas_1", "Atlas");
    // Bones with some length, so that their shapes show.
    const char *labels[] = {"Hip", "Chest", "Head", "lHand", "rHand"};
    // Each row is a bone's origin followed by its end point. Row 3, for lHand, runs from (0, 90,
    // 0) to (-50, 60, 0), so both hands branch off where Chest ends.
    const float ends[][6] = {{0, 0, 0, 0, 40, 0},    {0, 40, 0, 0, 90, 0},    {0, 90, 0, 0, 120, 0},
                             {0, 90, 0, -50, 60, 0}, {0, 90, 0, 50, 60, 0}};
    for (int i = 0; i < 5; ++i) {
        HxBone *b = figure->findBoneByLabel(QLatin1String(labels[i]));
        b->setRestOrigin(HxVec3(ends[i][0], ends[i][1], ends[i][2]));
        b->setRestEndPoint(HxVec3(ends[i][3], ends[i][4], ends[i][5]));
    }
    scene.addNode(figure);
    m_pane3d->get3DViewport()->frameScene();
    m_pane3d->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pane3d));
    KorrinTest::keepGLDriversLoaded();

    auto *pane = new HxKorrinPane;
    pane->resize(400, 800);
    pane->show();
    scene.selectNode(figure->findBoneByLabel(QStringLiteral("Head")), true);
    settle();
    HxKorrinEditorWidget *page = pane->getEditorWidget();
    page->setUseManipDrawStyle(useManipDrawStyle);
    HxKorrinSelectorWidget *selector = page->getSelectorWidget();
    HxBone *head = figure->findBoneByLabel(QStringLiteral("Head"));
    // Emitted by hand in place of a click on the picture: Head becomes the node to pose, with its
    // Y rotation in the first of four control slots.
    Q_EMIT selector->nodeSelectionChanged(head, head->getYRotControl(), nullptr, nullptr, nullptr);

    const QImage idle = paint();
    QCOMPARE(m_probe->lastStyle, int(HxDrawStyle::SmoothShaded));

    Q_EMIT selector->mouseDragStarted();
    const QImage dragging = paint();
    QCOMPARE(m_probe->lastStyle, int(useManipDrawStyle ? HxDrawStyle::WireFrame : HxDrawStyle::SmoothShaded));
    // Bones as lines look different from their shapes.
    QCOMPARE(dragging != idle, useManipDrawStyle);

    Q_EMIT selector->mouseDragFinished(0, 0, 0, 0);
    // lastStyle changes only when the viewport draws. Without this paint it would still hold the
    // style of the dragging frame.
    paint();
    QCOMPARE(m_probe->lastStyle, int(HxDrawStyle::SmoothShaded));
    QCOMPARE(mgr.getManipulationDepth(), 0);

    // The pane and the viewport go while the manager, window and scene, locals of this function,
    // still exist. The app lets go of the window before it is destroyed on return.
    delete pane;
    delete m_pane3d;
    m_pane3d = nullptr;
    m_app->setInterface(nullptr);
    scene.clear();
    // The undo stack is shared and outlasts the row, so steps left by the drag would otherwise
    // carry over into the next one.
    hxUndoStack()->clear();
}

QTEST_MAIN(tst_GLManipDrawStyle)
#include "tst_gl_manipdrawstyle.moc"
