// The posing tool's drawing in a real GL context: the gizmo's pick pass and
// the pins.
#include "gltestsupport.h"
#include "testsupport.h"

#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigurefile.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>

#include <QtCore/QDir>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

// Each test gets a fresh app, scene, mannequin and 400 by 300 pane from init(), with the posing
// tool active and the left hand selected. The tests set the tool's public options directly, then
// check either the part number that pickOnGizmo() returns or the pixels of a grabbed frame. World
// points reach the screen through pixelOf(), so the checks depend on the camera set in init().
// cleanup() takes everything down in reverse order; the raw pointers to tool, view and figure are
// only cleared there, not deleted.
class tst_GLPosingTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gizmoPartsArePicked_data();
    void gizmoPartsArePicked();
    void noGizmoWithoutIt();
    void pinsDraw_data();
    void pinsDraw();
    void outOfRangeOptionsDrawAsTheirBound();

private:
    QPoint pixelOf(const HxVec3 &world) const;

    std::unique_ptr<HxApp> m_app;
    std::unique_ptr<HxScene> m_scene;
    std::unique_ptr<HxViewportMgr> m_mgr;
    std::unique_ptr<HxViewport> m_pane;
    HxEasyPosingTool *m_tool = nullptr;
    Hx3DViewport *m_view = nullptr;
    HxSkeleton *m_figure = nullptr;
};

QPoint tst_GLPosingTool::pixelOf(const HxVec3 &world) const
{
    QPointF p;
    m_view->getCamera()->project(world, m_view->size(), p);
    // Rounding down gives the pixel that contains the point on both sides of zero: -0.5 becomes
    // -1, where a plain int cast would give 0.
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

void tst_GLPosingTool::initTestCase()
{
    KorrinTest::isolateSettings();
    // A skip in initTestCase() skips all the tests of the class, so none of them has to ask for
    // OpenGL again.
    if (!Hx3DViewport::isOpenGLAvailable())
        QSKIP("no OpenGL on this display");
}

void tst_GLPosingTool::init()
{
    m_app.reset(new HxApp);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene.reset(new HxScene);
    QString error;
    m_figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    QVERIFY2(m_figure, qPrintable(error));
    m_scene->addNode(m_figure);
    m_mgr.reset(new HxViewportMgr);
    m_pane.reset(new HxViewport);
    m_pane->resize(400, 300);
    m_mgr->addViewport(m_pane.get());
    m_view = m_pane->get3DViewport();
    // The camera looks level along -Z from 400 units away. The pixel offsets in the pick table
    // hold only for this direction.
    m_view->getCamera()->lookAt(HxVec3(0, 130, 400), HxVec3(0, 130, 0));
    m_tool = new HxEasyPosingTool;
    m_mgr->addTool(m_tool);
    m_mgr->setActiveTool(m_tool);
    HxBone *hand = m_figure->findBoneByLabel(QStringLiteral("Left Hand"));
    m_tool->selectSkeleton(hand);
    m_scene->setSelection({hand});
    m_pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
    QVERIFY(m_view->isValid());
    KorrinTest::keepGLDriversLoaded();
}

void tst_GLPosingTool::cleanup()
{
    // The pane goes before the manager it was added to, and both go before the scene whose figure
    // they show.
    m_pane.reset();
    m_mgr.reset();
    m_tool = nullptr;
    m_view = nullptr;
    m_scene->clear();
    m_figure = nullptr;
    m_scene.reset();
    m_app.reset();
}

void tst_GLPosingTool::gizmoPartsArePicked_data()
{
    // Offsets are in pixels from the centre of the hand's box. Screen y grows downwards, so (0,
    // -74) lies above the centre.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("part");
    // The gizmo spans 80 pixels; world X points right, Y up on this camera.
    // The Z arrow points at the camera and covers the cube's middle.
    QTest::newRow("centre cube") << QPoint(8, 8) << 12;
    QTest::newRow("Z arrow") << QPoint(0, 0) << 8;
    QTest::newRow("X arrow") << QPoint(74, 0) << 6;
    QTest::newRow("Y arrow") << QPoint(0, -74) << 7;
    QTest::newRow("XY handle") << QPoint(30, -30) << 9;
    // Outside the gizmo's 80 pixels, so nothing is hit and the pick gives 0.
    QTest::newRow("beyond") << QPoint(120, -120) << 0;
}

void tst_GLPosingTool::gizmoPartsArePicked()
{
    QFETCH(QPoint, offset);
    QFETCH(int, part);
    m_tool->gizmoMode = 1;
    const int index = m_tool->bodyIndexOf(m_figure->findBoneByLabel(QStringLiteral("Left Hand")));
    // The gizmo is looked for at the centre of the bone's box, not at the bone's origin.
    const QPoint centre = pixelOf(m_tool->boneBoxCentre(index));
    QCOMPARE(m_view->pickOnGizmo(centre + offset), part);
}

void tst_GLPosingTool::noGizmoWithoutIt()
{
    // Same hand and same pixel as the "Z arrow" row, which expects 8. Here gizmoMode keeps the
    // tool's initial value, and the pick must give 0.
    const int index = m_tool->bodyIndexOf(m_figure->findBoneByLabel(QStringLiteral("Left Hand")));
    QCOMPARE(m_view->pickOnGizmo(pixelOf(m_tool->boneBoxCentre(index))), 0);
}

void tst_GLPosingTool::pinsDraw_data()
{
    QTest::addColumn<int>("pinPosition");
    QTest::addColumn<bool>("paneDragging");
    QTest::newRow("origin") << 0 << false;
    QTest::newRow("end, pane drag") << 1 << true;
    QTest::newRow("both") << 2 << false;
}

void tst_GLPosingTool::pinsDraw()
{
    QFETCH(int, pinPosition);
    QFETCH(bool, paneDragging);
    for (const QString &label : {QStringLiteral("Left Forearm"), QStringLiteral("Left Index 3")})
        HxEasyPoseData::find(m_figure->findBoneByLabel(label))->pin = true;
    // The pins were set on the bones' data directly, so the tool has to read them again before it
    // draws.
    m_tool->readPins();
    m_tool->pinPosition = pinPosition;
    m_tool->paneDragging = paneDragging;
    m_view->update();
    m_view->repaint();
    QVERIFY(m_view->hasMouseTracking());
    // The fingertip's pin (a pinned bone without children shows its pin at
    // every pin position) sits at its origin, in red or, during a pane drag,
    // blue.
    const QImage image = m_view->grabFrameBuffer();
    const QPoint at = pixelOf(m_figure->findBoneByLabel(QStringLiteral("Left Index 3"))->getWSPos());
    bool found = false;
    // Searches a square of 41 by 41 pixels and stops at the first match. The fingertip must
    // therefore lie at least 20 pixels inside the image, since pixelColor() gives an invalid
    // colour beyond its edge.
    for (int dy = -20; dy <= 20 && !found; ++dy) {
        for (int dx = -20; dx <= 20 && !found; ++dx) {
            const QColor c = image.pixelColor(at + QPoint(dx, dy));
            found = paneDragging ? (c.blue() > 150 && c.red() < 80) : (c.red() > 150 && c.green() < 80);
        }
    }
    QVERIFY(found);
}

// An option outside 0..2 (a script, an old settings file) draws as its
// nearest bound, which is also how the drag reads it.
void tst_GLPosingTool::outOfRangeOptionsDrawAsTheirBound()
{
    for (const QString &label : {QStringLiteral("Left Forearm"), QStringLiteral("Left Index 3")})
        HxEasyPoseData::find(m_figure->findBoneByLabel(label))->pin = true;
    m_tool->readPins();
    auto drawn = [&](int pinPosition, int dragPosition, int gizmoMode) {
        m_tool->pinPosition = pinPosition;
        m_tool->dragPosition = dragPosition;
        m_tool->gizmoMode = gizmoMode;
        m_view->update();
        m_view->repaint();
        return m_view->grabFrameBuffer();
    };
    const QImage upper = drawn(2, 2, 2);
    const QImage lower = drawn(0, 0, 0);
    // Without this check, a drawing that ignored the options would pass both comparisons below.
    QVERIFY(upper != lower);
    // 5, 9 and 7 must all draw as 2; below, -3, -1 and -4 must all draw as 0.
    QVERIFY(drawn(5, 9, 7) == upper);
    QVERIFY(drawn(-3, -1, -4) == lower);
}

QTEST_MAIN(tst_GLPosingTool)
#include "tst_gl_posingtool.moc"
