// The host's viewport set-up with GL (under xvfb): the 3D view takes the
// centre, the 2D view moves to a dock, the figure is framed and shows.

#include "sceneview.h"
#include "viewportsetup.h"

#include "testsupport.h"
#include "gltestsupport.h"

#include <hx3dviewport.h>
#include <hxactionmgr.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigurefile.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>

#include <QtCore/QDir>
#include <QtWidgets/QDockWidget>
#include <QtTest/QtTest>

#include <memory>

// Qt Test runs initTestCase first, and a skip there also skips the test function, so a machine
// without OpenGL reports a skip and not a failure.
class TestGLViewportSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void viewportTakesTheCentre();
};

void TestGLViewportSetup::initTestCase()
{
    KorrinTest::isolateSettings();
    if (!Hx3DViewport::isOpenGLAvailable())
        QSKIP("no OpenGL on this display");
}

void TestGLViewportSetup::viewportTakesTheCentre()
{
    // Declared before the window is made and destroyed at the end of the function, so on a
    // complete run the scene outlives the views that show it.
    HxScene scene;
    QString error;
    HxSkeleton *figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    QVERIFY2(figure, qPrintable(error));
    scene.addNode(figure);

    auto *window = new HxMainWindow;
    auto *mgr = new HxViewportMgr(window);
    auto *actions = new HxActionMgr;
    auto *sceneView = new SceneView;
    // The scene view starts as the central widget, so that the checks below can tell that
    // installViewport moved it.
    window->setCentralWidget(sceneView);
    window->resize(1000, 700);

    Hx3DViewport *view = installViewport(window, mgr, actions);
    QVERIFY(view);
    auto *pane = qobject_cast<HxViewport *>(window->centralWidget());
    QVERIFY(pane);
    QCOMPARE(pane->get3DViewport(), view);
    QCOMPARE(mgr->getActiveViewport(), pane);
    QVERIFY(qobject_cast<QDockWidget *>(sceneView->parentWidget()));

    window->show();
    // A window not yet exposed may have drawn nothing, so framing and grabbing wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    KorrinTest::keepGLDriversLoaded();
    view->frameScene();
    // Framed: the whole figure lies inside the view.
    for (HxBone *bone : figure->getAllBones()) {
        QPointF p;
        QVERIFY(view->getCamera()->project(bone->getWSPos(), view->size(), p));
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(view->size())).contains(p), qPrintable(bone->getLabel()));
    }

    // The window's picture holds the 3D drawing: the hip shows in it.
    QPointF hip;
    QVERIFY(view->getCamera()->project(figure->getAllBones().first()->getWSPos(), view->size(), hip));
    QTest::qWait(50);
    const QImage shot = grabWithViewports(window).toImage();
    // The picture covers the whole window, so view coordinates must be shifted: a hip at (200,
    // 300) in a view placed at (10, 40) is looked up at (210, 340).
    const QPoint inWindow = view->mapTo(window, hip.toPoint());
    // Taken 3 pixels inside the view's corner, where the framed figure is not expected.
    const QColor background(shot.pixel(view->mapTo(window, QPoint(3, 3))));
    bool figureShows = false;
    // Looks at up to 7 x 7 = 49 pixels around the hip and stops at the first that differs from the
    // background, so a rounding error of a pixel does no harm.
    for (int dx = -3; dx <= 3 && !figureShows; ++dx) {
        for (int dy = -3; dy <= 3 && !figureShows; ++dy)
            figureShows = QColor(shot.pixel(inWindow + QPoint(dx, dy))) != background;
    }
    QVERIFY(figureShows);

    // The manager was given the window, so it goes before the window does.
    delete actions;
    delete mgr;
    delete window;
}

QTEST_MAIN(TestGLViewportSetup)
#include "tst_gl_viewportsetup.moc"
