// The 3D view with a real GL context (runs under xvfb): the pick pass, the
// matrices tools find inside draw(), and hit points measured against what
// GL projects.

#include "gltestsupport.h"

#include <hx3dviewport.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxdrawstyle.h>
#include <hxfigure.h>
#include <hxscene.h>
#include <hxtransformtool.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>

#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// Doubles, because glGetDoublev fills them and gluProject reads them. The matrices are stored
// column by column, as GL returns them.
struct GLState
{
    std::array<GLdouble, 16> projection{};
    std::array<GLdouble, 16> modelView{};
    std::array<GLint, 4> viewport{};
    GLint matrixMode = 0;
};

// Draws a world rectangle on the z = 0 plane: green in normal passes, in its
// identifying colour in the pick pass; records the GL state it finds.
class ProbeTool : public HxTransformTool
{
    Q_OBJECT
public:
    ProbeTool() : HxTransformTool(QStringLiteral("Probe")) {}
    using HxTransformTool::m_dragPoint;
    using HxTransformTool::m_dragViewport;
    using HxTransformTool::m_pickedPart;

    // Red carries the part number, so this default stands for part 7; pickOnGizmo_data() shows
    // which colours count as a part.
    GLubyte pickColour[3] = {7, 0, 128};
    float halfWidth = 20.0f;
    float halfHeight = 10.0f;
    // The counters tell the two passes apart and let a test wait for a repaint by watching for a
    // rise. A lastStyle of -1 means nothing was drawn yet.
    int normalDraws = 0;
    int pickDraws = 0;
    int lastStyle = -1;
    GLState state;

    // The state is read before anything is drawn, so it is exactly what the viewport set up for a
    // tool.
    void draw(const HxDrawStyle &style, Hx3DViewport *) override
    {
        lastStyle = style.shadeStyle();
        glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
        glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
        glGetDoublev(GL_MODELVIEW_MATRIX, state.modelView.data());
        glGetIntegerv(GL_VIEWPORT, state.viewport.data());
        if (style.isPickPass()) {
            ++pickDraws;
            glColor3ubv(pickColour);
        } else {
            ++normalDraws;
            glColor3f(0.0f, 1.0f, 0.0f);
        }
        // GL_ENABLE_BIT saves the depth test switch, so glPopAttrib() puts it back for whatever is
        // drawn next. With the test off, nothing drawn earlier can hide the rectangle.
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glVertex3f(-halfWidth, -halfHeight, 0.0f);
        glVertex3f(halfWidth, -halfHeight, 0.0f);
        glVertex3f(halfWidth, halfHeight, 0.0f);
        glVertex3f(-halfWidth, halfHeight, 0.0f);
        glEnd();
        glPopAttrib();
    }
};

// Uses floor instead of a plain cast, which would round -0.5 up to pixel 0 and into the window.
// The point must lie in front of the camera, as the result of project() is not looked at.
QPoint pixelOf(const Hx3DViewport *view, const HxVec3 &world)
{
    QPointF p;
    view->getCamera()->project(world, view->size(), p);
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

// Gives window coordinates as GL counts them: y grows upwards from the bottom, unlike mouse
// positions, and z is the depth. Returns false if GLU cannot project the point.
bool project(const GLState &s, const HxVec3 &p, double &x, double &y, double &z)
{
    return gluProject(p.x, p.y, p.z, s.modelView.data(), s.projection.data(), s.viewport.data(), &x, &y, &z)
           == GL_TRUE;
}

} // namespace

class TestGLViewport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pickOnGizmo_data();
    void pickOnGizmo();
    void pickPassNeverShows();
    void matricesMatchCamera_data();
    void matricesMatchCamera();
    void freeDragFollowsTheMouse_data();
    void freeDragFollowsTheMouse();
    void bonesAreDrawn();

private:
    void paintOnce();

    // The fixture owns the scene, the manager and the pane. The tool and view below are plain
    // pointers into them that the test never deletes itself.
    std::unique_ptr<HxScene> m_scene;
    std::unique_ptr<HxViewportMgr> m_mgr;
    std::unique_ptr<HxViewport> m_pane;
    ProbeTool *m_tool = nullptr;
    Hx3DViewport *m_view = nullptr;
};

// A skip here skips all the tests of the class, since none can run without GL.
void TestGLViewport::initTestCase()
{
    if (!Hx3DViewport::isOpenGLAvailable())
        QSKIP("no OpenGL on this display");
}

void TestGLViewport::init()
{
    m_scene.reset(new HxScene);
    m_mgr.reset(new HxViewportMgr);
    m_pane.reset(new HxViewport);
    // At 400 by 300 the world origin lands at pixel (200, 150), which the first free drag row
    // relies on.
    m_pane->resize(400, 300);
    m_mgr->addViewport(m_pane.get());
    m_view = m_pane->get3DViewport();
    // Looking straight down the z axis shows the probe's z = 0 plane head-on, so world x and y map
    // evenly to pixels.
    m_view->getCamera()->lookAt(HxVec3(0, 0, 200), HxVec3(0, 0, 0));
    m_tool = new ProbeTool;
    m_mgr->addTool(m_tool);
    m_mgr->setActiveTool(m_tool);
    m_pane->show();
    // The window must be exposed before the GL context can be checked and before a paint can
    // arrive. The paint below then fills the tool's state for the first time.
    QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
    QVERIFY(m_view->isValid());
    paintOnce();
    KorrinTest::keepGLDriversLoaded();
}

// The pane goes before the manager it was added to. The plain pointers are cleared because they
// would dangle otherwise.
void TestGLViewport::cleanup()
{
    m_pane.reset();
    m_mgr.reset();
    m_scene.reset();
    m_tool = nullptr;
    m_view = nullptr;
}

// update() only schedules a paint, so the counter is noted first and the event loop is run until
// it rises. Pick passes do not count towards it.
void TestGLViewport::paintOnce()
{
    const int before = m_tool->normalDraws;
    m_view->update();
    QTRY_VERIFY(m_tool->normalDraws > before);
}

void TestGLViewport::pickOnGizmo_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("part");

    // A colour names a part when red is 6 to 12, green is 0 and blue is 128. The rows take both
    // ends of that range, the values just past them, and one step off in green and in blue; these
    // last four give 0.
    QTest::newRow("part 7") << 7 << 0 << 128 << 7;
    QTest::newRow("lowest part") << 6 << 0 << 128 << 6;
    QTest::newRow("highest part") << 12 << 0 << 128 << 12;
    QTest::newRow("below the parts") << 5 << 0 << 128 << 0;
    QTest::newRow("above the parts") << 13 << 0 << 128 << 0;
    QTest::newRow("green set") << 7 << 1 << 128 << 0;
    QTest::newRow("blue off") << 7 << 0 << 127 << 0;
}

void TestGLViewport::pickOnGizmo()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, part);

    m_tool->pickColour[0] = GLubyte(r);
    m_tool->pickColour[1] = GLubyte(g);
    m_tool->pickColour[2] = GLubyte(b);
    // The rectangle reaches 20 units sideways and 10 up. The corner point lies half a unit inside
    // both edges, the two outer points one unit beyond one edge.
    const QPoint inside = pixelOf(m_view, HxVec3(0, 0, 0));
    const QPoint nearCorner = pixelOf(m_view, HxVec3(19.5f, 9.5f, 0));
    const QPoint outside = pixelOf(m_view, HxVec3(21.0f, 0, 0));
    const QPoint above = pixelOf(m_view, HxVec3(0, 11.0f, 0));

    const int picks = m_tool->pickDraws;
    QCOMPARE(m_view->pickOnGizmo(inside), part);
    QCOMPARE(m_tool->lastStyle, int(HxDrawStyle::PickPass));
    QCOMPARE(m_tool->pickDraws, picks + 1);
    QCOMPARE(m_view->pickOnGizmo(nearCorner), part);
    QCOMPARE(m_view->pickOnGizmo(outside), 0);
    QCOMPARE(m_view->pickOnGizmo(above), 0);
    // A position left of the widget has no pixel to read, so it must give 0.
    QCOMPARE(m_view->pickOnGizmo(QPoint(-1, 5)), 0);

    m_mgr->setActiveTool(static_cast<HxViewTool *>(nullptr));
    QCOMPARE(m_view->pickOnGizmo(inside), 0);
    // Four passes in all: inside, corner, outside and above. Neither the position off the widget
    // nor the pick without an active tool may draw the probe.
    QCOMPARE(m_tool->pickDraws, picks + 4);
}

void TestGLViewport::pickPassNeverShows()
{
    const QPoint inside = pixelOf(m_view, HxVec3(0, 0, 0));
    QCOMPARE(m_view->pickOnGizmo(inside), 7);
    // The pick asks for a repaint; what shows is the normal drawing.
    const int before = m_tool->normalDraws;
    // No update() is called here, so the rise can only come from the repaint that the pick itself
    // asked for.
    QTRY_VERIFY(m_tool->normalDraws > before);
    QCOMPARE(m_tool->lastStyle, int(HxDrawStyle::SmoothShaded));
    const QImage frame = m_view->grabFrameBuffer();
    // Exactly the normal green; a pick pass left in the buffer would show (7, 0, 128) at this
    // pixel.
    QCOMPARE(QColor(frame.pixel(inside)), QColor(0, 255, 0));
}

void TestGLViewport::matricesMatchCamera_data()
{
    QTest::addColumn<HxVec3>("eye");
    QTest::addColumn<HxVec3>("target");
    QTest::addColumn<float>("fov");
    QTest::addColumn<QSize>("size");

    // The sizes give aspect ratios of about 1.33, 2.5 and 0.67, so a swapped or fixed ratio cannot
    // pass all three rows.
    QTest::newRow("front") << HxVec3(0, 0, 200) << HxVec3(0, 0, 0) << 45.0f << QSize(400, 300);
    QTest::newRow("oblique, wide") << HxVec3(150, 120, -90) << HxVec3(5, 80, 10) << 60.0f << QSize(500, 200);
    QTest::newRow("low, narrow, tall") << HxVec3(-40, 5, 300) << HxVec3(0, 90, 0) << 20.0f << QSize(240, 360);
}

void TestGLViewport::matricesMatchCamera()
{
    QFETCH(HxVec3, eye);
    QFETCH(HxVec3, target);
    QFETCH(float, fov);
    QFETCH(QSize, size);

    m_pane->resize(size);
    HxCamera *camera = m_view->getCamera();
    camera->setFieldOfView(fov);
    camera->lookAt(eye, target);
    // The matrices must be recorded anew after the resize and the camera change, or the state from
    // init() would be compared.
    paintOnce();
    // The view has to fill the pane exactly, because the expected aspect ratio below is computed
    // from the pane's size.
    QCOMPARE(m_view->size(), size);

    const GLState &s = m_tool->state;
    QCOMPARE(s.matrixMode, GLint(GL_MODELVIEW));
    QCOMPARE(s.viewport[2], size.width());
    QCOMPARE(s.viewport[3], size.height());
    // The cast keeps the division from being an integer one, where 400 / 300 would give 1.
    const QMatrix4x4 projection = camera->getProjectionMatrix(float(size.width()) / size.height());
    const QMatrix4x4 view = camera->getViewMatrix();
    // Both sides are stored by columns, so equal indices mean equal elements. The tolerance grows
    // with the element but not below the base value: a view element of 200 may be off by 0.02, one
    // of 0.5 by 0.0001.
    for (int i = 0; i < 16; ++i) {
        QVERIFY2(std::fabs(s.projection[i] - projection.constData()[i]) < 1e-5 * std::max(1.0, std::fabs(s.projection[i])),
                 qPrintable(QStringLiteral("projection element %1").arg(i)));
        QVERIFY2(std::fabs(s.modelView[i] - view.constData()[i]) < 1e-4 * std::max(1.0, std::fabs(s.modelView[i])),
                 qPrintable(QStringLiteral("model-view element %1").arg(i)));
    }
}

void TestGLViewport::freeDragFollowsTheMouse_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<HxVec3>("eye");
    QTest::addColumn<HxVec3>("dragPoint");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");

    QTest::newRow("front, centre") << 12 << HxVec3(0, 0, 200) << HxVec3(0, 0, 0) << QPoint(200, 150)
                                   << QPoint(260, 110);
    // The point is 80 units in front of the eye and the mouse moves a single pixel, the opposite
    // of the long drags over deeper points in the other rows.
    QTest::newRow("front, point off centre, near") << 12 << HxVec3(0, 0, 200) << HxVec3(30, -20, 120)
                                                   << QPoint(40, 250) << QPoint(41, 249);
    QTest::newRow("oblique, deep point") << 12 << HxVec3(120, 90, 160) << HxVec3(-40, 10, -150)
                                         << QPoint(300, 40) << QPoint(120, 280);
    QTest::newRow("no part picked drags freely too") << 0 << HxVec3(-80, 150, 60) << HxVec3(10, 20, 5)
                                                     << QPoint(10, 10) << QPoint(390, 290);
}

void TestGLViewport::freeDragFollowsTheMouse()
{
    QFETCH(int, part);
    QFETCH(HxVec3, eye);
    QFETCH(HxVec3, dragPoint);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);

    m_view->getCamera()->lookAt(eye, HxVec3(0, 0, 0));
    paintOnce();
    // A copy, so that a later repaint cannot change the matrices used for measuring.
    const GLState s = m_tool->state;

    // Sets the drag state directly instead of sending a mouse press, so the picked part and the
    // drag point can be chosen freely. It must be in place before getHitPoint() is called.
    m_tool->m_dragViewport = m_view;
    m_tool->m_pickedPart = part;
    m_tool->m_dragPoint = dragPoint;
    float u = 0.0f;
    float v = 0.0f;
    const HxVec3 start = m_tool->getHitPoint(from.x(), from.y(), u, v);
    const HxVec3 current = m_tool->getHitPoint(to.x(), to.y(), u, v);
    // Only the difference of the two hits is used, as the mouse need not start on the drag point:
    // in the second row it starts at (40, 250), whatever pixel the point projects to.
    const HxVec3 moved = dragPoint + (current - start);

    double x0, y0, z0, x1, y1, z1;
    QVERIFY(project(s, dragPoint, x0, y0, z0));
    QVERIFY(project(s, moved, x1, y1, z1));
    // The point moves with the mouse (window y runs up) and stays at its depth.
    QVERIFY2(std::fabs((x1 - x0) - (to.x() - from.x())) < 0.02, qPrintable(QString::number(x1 - x0)));
    // In the first row the mouse goes from y 150 to 110, that is -40, so the GL y must rise by 40
    // for the sum to be zero.
    QVERIFY2(std::fabs((y1 - y0) + (to.y() - from.y())) < 0.02, qPrintable(QString::number(y1 - y0)));
    QVERIFY(std::fabs(z1 - z0) < 1e-5);
}

void TestGLViewport::bonesAreDrawn()
{
    auto *figure = new HxFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"));
    auto *bone = new HxBone(QStringLiteral("a"), QStringLiteral("A"));
    bone->setRestOrigin(HxVec3(-60, -30, 0));
    bone->setRestEndPoint(HxVec3(-60, 30, 0));
    figure->addNodeChild(bone);
    m_scene->addNode(figure);
    // A quad without width covers no pixel, but draw() still runs and counts, so waiting for a
    // repaint keeps working.
    m_tool->halfWidth = 0.0f; // the probe draws nothing over the bone
    paintOnce();

    // Inside the bone's widest part, between its outline edges (and clear of
    // the floor, which the front view sees edge-on).
    const QPoint middle = pixelOf(m_view, HxVec3(-58.5f, -18, 0));
    // A pixel near the window's corner serves as background, so the test does not depend on a
    // fixed colour.
    const QColor background(m_view->grabFrameBuffer().pixel(5, 5));
    QVERIFY(QColor(m_view->grabFrameBuffer().pixel(middle)) != background);

    // The manipulation colour shows, and a pose change repaints by itself.
    bone->setManipOverColor(Qt::red);
    // The counter can be read after the colour change because the paint only comes once the event
    // loop runs.
    int before = m_tool->normalDraws;
    QTRY_VERIFY(m_tool->normalDraws > before);
    const QColor red(m_view->grabFrameBuffer().pixel(middle));
    // Shading may alter the exact red, so only its dominance is checked: (200, 90, 90) passes,
    // (200, 100, 100) does not.
    QVERIFY2(red.red() > 2 * red.green() && red.red() > 2 * red.blue(), qPrintable(red.name()));

    // While a manipulation runs the tool gets the fast style.
    before = m_tool->normalDraws;
    // Starting the manipulation must cause a repaint by itself, as nothing else asks for one. It
    // is ended again below so that the manager is not torn down in the middle of one.
    m_mgr->startManipulation();
    QTRY_VERIFY(m_tool->normalDraws > before);
    QCOMPARE(m_tool->lastStyle, int(HxDrawStyle::WireFrame));
    m_mgr->endManipulation();
}

// The full application object is needed here because the pane is a widget shown on a display.
QTEST_MAIN(TestGLViewport)
#include "tst_gl_viewport.moc"
