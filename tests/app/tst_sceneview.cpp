/*
 * Checks SceneView the way a user meets it: clicks are sent to the shown widget and grabbed images
 * are compared, while the scene tells which bones are selected. Each test starts with a new scene,
 * the one loaded figure and a new view, with the scene made first because the view is handed none
 * and has to find it. Click positions come from middleOf, which asks the view where a bone is
 * drawn, so they hold for the pose at the time of the call. The last test takes the figure and
 * then the scene from under the view.
 */
#include "sceneview.h"

#include "hxbone.h"
#include "hxfigurefile.h"
#include "hxfloatproperty.h"
#include "hxscene.h"
#include "hxskeleton.h"

#include "testsupport.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Counts the paints of a widget, to see that a change asks for a redraw.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base class returns false, which lets the event go on to the view; returning true
        // would swallow the paint.
        return QObject::eventFilter(watched, event);
    }
};

// Matches the name, not the label, and gives null when no bone has it.
HxBone *boneByName(const HxSkeleton *skeleton, const QString &name)
{
    for (HxBone *bone : skeleton->getAllBones()) {
        if (bone->getName() == name)
            return bone;
    }
    return nullptr;
}

} // namespace

class tst_SceneView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickSelectsBone_data();
    void clickSelectsBone();
    void ctrlAddsAndEmptySpaceKeeps();
    void poseMovesTheDrawing();
    void redrawsOnChange_data();
    void redrawsOnChange();
    void figureLeavingTheScene();

private:
    QPoint middleOf(const HxBone *bone) const;
    void flushPaints();

    std::unique_ptr<HxScene> m_scene;
    std::unique_ptr<SceneView> m_view;
    HxSkeleton *m_figure = nullptr;
};

void tst_SceneView::initTestCase()
{
    KorrinTest::isolateSettings();
}

void tst_SceneView::init()
{
    m_scene.reset(new HxScene);
    // hxScene must be the new scene already, as the view made below is checked to use it.
    QCOMPARE(hxScene, m_scene.get());
    QString error;
    m_figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    QVERIFY2(m_figure, qPrintable(error));
    m_scene->addNode(m_figure);

    m_view.reset(new SceneView);
    QCOMPARE(m_view->scene(), m_scene.get());
    m_view->resize(400, 600);
    m_view->show();
    // A window that is not yet exposed gets no paint events, and redrawsOnChange counts those.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_SceneView::cleanup()
{
    // The view goes while its scene still exists; figureLeavingTheScene covers the other order.
    m_view.reset();
    m_scene.reset();
    m_figure = nullptr;
}

// Projects both ends of the bone and takes the point halfway, rounded to whole pixels: ends at
// (100, 200) and (141, 260) give (121, 230).
QPoint tst_SceneView::middleOf(const HxBone *bone) const
{
    const QPointF a = m_view->project(bone->getWSPos());
    const QPointF b = m_view->project(bone->getWSEndPoint());
    return ((a + b) / 2.0).toPoint();
}

void tst_SceneView::flushPaints()
{
    // Posted update requests become paint events here; no waiting on time.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void tst_SceneView::clickSelectsBone_data()
{
    QTest::addColumn<QString>("bone");
    for (const char *name : {"head", "chest", "abdomen", "lForeArm", "rShldr", "lThigh", "rShin", "lCollar", "lShin", "rToe"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_SceneView::clickSelectsBone()
{
    QFETCH(QString, bone);
    HxBone *target = boneByName(m_figure, bone);
    QVERIFY(target);
    QSignalSpy primary(m_scene.get(), &HxScene::primarySelectionChanged);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, middleOf(target));
    QCOMPARE(m_scene->getPrimarySelection(), static_cast<HxNode *>(target));
    QCOMPARE(m_scene->getNumSelectedNodes(), 1);
    QCOMPARE(primary.count(), 1);
    QCOMPARE(m_view->boneAt(middleOf(target)), target);
}

void tst_SceneView::ctrlAddsAndEmptySpaceKeeps()
{
    HxBone *forearm = boneByName(m_figure, QStringLiteral("lForeArm"));
    HxBone *shin = boneByName(m_figure, QStringLiteral("rShin"));
    HxBone *head = boneByName(m_figure, QStringLiteral("head"));

    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, middleOf(forearm));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::ControlModifier, middleOf(shin));
    QCOMPARE(m_scene->getSelectedNodes(), (HxNodeList{forearm, shin}));
    QCOMPARE(m_scene->getPrimarySelection(), static_cast<HxNode *>(shin));

    // Empty space, and a point just beyond the pick radius of a bone.
    QVERIFY(!m_view->boneAt(QPoint(3, 3)));
    // A plain click on nothing leaves the selection alone instead of clearing it; the Ctrl click
    // beside the bone does the same.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The offset is straight down, which equals the distance from the bone only while the forearm
    // lies level in the picture. With a radius of 8, say, 11 pixels down misses and the 6 used
    // below hits.
    const QPoint beside = middleOf(forearm) + QPoint(0, m_view->pickRadius() + 3);
    QVERIFY(!m_view->boneAt(beside));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::ControlModifier, beside);
    QCOMPARE(m_scene->getSelectedNodes(), (HxNodeList{forearm, shin}));

    // Within the radius still picks.
    QCOMPARE(m_view->boneAt(middleOf(forearm) + QPoint(0, m_view->pickRadius() - 2)), forearm);

    // Other buttons do not select.
    QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, middleOf(head));
    QCOMPARE(m_scene->getNumSelectedNodes(), 2);

    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, middleOf(head));
    QCOMPARE(m_scene->getSelectedNodes(), HxNodeList{head});
}

void tst_SceneView::poseMovesTheDrawing()
{
    // Bending the elbow swings the left forearm forward, out of the picture
    // plane, so its drawing shortens towards the elbow: the old middle of the
    // forearm is empty and the new one picks it.
    HxBone *forearm = boneByName(m_figure, QStringLiteral("lForeArm"));
    HxBone *shoulder = boneByName(m_figure, QStringLiteral("lShldr"));
    const QPoint before = middleOf(forearm);
    // Raise the whole arm as well, so the forearm leaves the rest line.
    shoulder->getZRotControl()->setValue(-60.0f);
    forearm->getYRotControl()->setValue(80.0f);
    const QPoint after = middleOf(forearm);
    // This is the sum of the horizontal and vertical shifts: 15 across and 6 down make 21 and
    // pass.
    QVERIFY((after - before).manhattanLength() > 20);
    QVERIFY(m_view->boneAt(before) != forearm);

    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, after);
    QCOMPARE(m_scene->getPrimarySelection(), static_cast<HxNode *>(forearm));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, middleOf(shoulder));
    QCOMPARE(m_scene->getPrimarySelection(), static_cast<HxNode *>(shoulder));
}

void tst_SceneView::redrawsOnChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("pose") << 0;
    QTest::newRow("select") << 1;
    QTest::newRow("deselect") << 2;
    QTest::newRow("hide") << 3;
    QTest::newRow("manipulation colour") << 4;
}

void tst_SceneView::redrawsOnChange()
{
    QFETCH(int, change);
    HxBone *thigh = boneByName(m_figure, QStringLiteral("lThigh"));
    // Selected up front so that the deselect row has something to drop.
    m_scene->setSelection(HxNodeList{thigh});
    // Paints still pending from the selection must be delivered now, or the counter could take
    // them for the change's own.
    flushPaints();
    const QImage before = m_view->grab().toImage();

    PaintCounter counter;
    // Installed after the first grab and removed before the second, since a grab paints the widget
    // too and would be counted.
    m_view->installEventFilter(&counter);
    switch (change) {
    case 0:
        thigh->getXRotControl()->setValue(60.0f);
        break;
    case 1:
        m_scene->selectNode(boneByName(m_figure, QStringLiteral("head")), true);
        break;
    case 2:
        m_scene->selectAllNodes(false);
        break;
    case 3:
        thigh->setHidden(true);
        break;
    case 4:
        thigh->setManipOverColor(Qt::green);
        break;
    }
    flushPaints();
    QVERIFY(counter.paints > 0);
    m_view->removeEventFilter(&counter);
    // A grab draws the current state even if no redraw was asked for, so the image alone would not
    // show a missing update; the count alone would not show that the picture differs.
    QVERIFY(m_view->grab().toImage() != before);
}

void tst_SceneView::figureLeavingTheScene()
{
    HxBone *head = boneByName(m_figure, QStringLiteral("head"));
    // Worked out while the bone exists; after the delete only the point may be used.
    const QPoint at = middleOf(head);
    QCOMPARE(m_view->boneAt(at), head);
    delete m_figure;
    m_figure = nullptr;
    QVERIFY(!m_view->boneAt(at));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_scene->getNumSelectedNodes(), 0);
    flushPaints();
    QVERIFY(!m_view->grab().isNull());

    // The scene going first leaves a view that draws and clicks on nothing.
    m_scene.reset();
    QVERIFY(!m_view->scene());
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!m_view->grab().isNull());
}

QTEST_MAIN(tst_SceneView)
#include "tst_sceneview.moc"
