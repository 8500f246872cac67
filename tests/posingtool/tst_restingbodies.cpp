// The bodies a drag does not move follow their bones after every move: the
// ones below a bone the move turned as well as the ones nothing moved.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigurefile.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxundostack.h>

#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>

#include <memory>

// Plays one complete drag on the mannequin for each data row and checks, after every move, the
// bodies the tool marks as not active. Press, twelve moves and release are handed straight to the
// tool's handlers. A move puts those bodies onto the pose the bones had when it began and only
// then writes the new pose, so the expected values are recorded before each move. Two counters
// prove that the run met bones that shifted as well as bones that stayed.
class tst_RestingBodies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followTheirBones_data();
    void followTheirBones();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
};

void tst_RestingBodies::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = new HxApp(this);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
}

void tst_RestingBodies::followTheirBones_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QStringList>("pins");
    // The chest turns, carrying the head and the other arm.
    QTest::newRow("hand, no pin") << "Left Hand" << QStringList();
    // The whole figure moves with the hip.
    QTest::newRow("hand, feet pinned") << "Left Hand" << QStringList{"Left Foot", "Right Foot"};
    QTest::newRow("shin, chest pinned") << "Left Shin" << QStringList{"Chest"};
}

void tst_RestingBodies::followTheirBones()
{
    QFETCH(QString, dragged);
    QFETCH(QStringList, pins);
    QString error;
    HxSkeleton *figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    QVERIFY2(figure, qPrintable(error));
    m_scene->addNode(figure);
    auto tool = std::make_unique<HxEasyPosingTool>();
    // Must come before the pins: the loop below uses the result of find() unchecked, and the pose
    // data is there once the skeleton is selected.
    tool->selectSkeleton(figure->findBoneByLabel(dragged));
    for (const QString &label : pins)
        HxEasyPoseData::find(figure->findBoneByLabel(label))->pin = true;

    Hx3DViewport view;
    view.resize(400, 300);
    view.getCamera()->lookAt(HxVec3(0, 100, 400), HxVec3(0, 100, 0));
    HxBone *bone = figure->findBoneByLabel(dragged);
    QPointF shown;
    // Projecting the centre of the bone's box gives the pixel to press, so the start point follows
    // the figure and the camera instead of being a fixed number.
    QVERIFY(view.getCamera()->project(tool->boneBoxCentre(tool->bodyIndexOf(bone)), view.size(), shown));
    const QPoint start = shown.toPoint();
    m_scene->setSelection({bone});
    m_scene->setHighlightNode(bone);
    // No hover has happened before the press, so selection, highlight and picked node are set by
    // hand.
    tool->pickedNode = bone;
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(tool->mousePress(&view, &press, HxViewportMgr::mouseModifierFor(Qt::NoModifier)));

    int moved = 0;
    int resting = 0;
    for (int n = 0; n < 12; ++n) {
        // The bones' pose before this move: what the move puts the inactive
        // bodies back onto, before it writes the new pose.
        QVector<HxVec3> positions;
        QVector<HxQuat> rotations;
        for (int i = 0; i < tool->bodies.size(); ++i) {
            const HxNode *b = tool->bodies[i]->bone;
            positions.append(b->getWSPos());
            // Orientation times world rotation is the form bodyHostQuat is compared with below;
            // the world rotation alone would differ for a bone whose orientation is not identity.
            rotations.append(b->getOrientation(false) * b->getWSRot());
        }
        // Offsets are taken from the press point and do not add up: n = 0 gives (-25, 20), n = 1
        // gives (30, -35), n = 2 gives (-25, -35). The pattern repeats after six moves.
        const QPoint to = start + QPoint(n % 2 ? 30 : -25, n % 3 ? -35 : 20);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        tool->mouseMove(&view, &move, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
        for (int i = 0; i < tool->bodies.size(); ++i) {
            const EpBodyData *r = tool->bodies[i];
            if (r->active)
                continue;
            // dReal is float or double depending on how ODE was built, hence the casts.
            const dReal *p = dBodyGetPosition(r->body);
            const HxVec3 at{float(p[0]), float(p[1]), float(p[2])};
            QVERIFY2((at - positions[i]).length() < 1e-4f, qPrintable(r->bone->getLabel()));
            QVERIFY2(HxEasyPosingTool::bodyHostQuat(r->body).equalsRotation(rotations[i], 1e-5f),
                     qPrintable(r->bone->getLabel()));
            QVERIFY((r->position - positions[i]).length() < 1e-4f);
            // The bone is read after the move and positions[i] before it, so this measures what
            // the move itself did. The first move is counted as resting whatever it did.
            if (n > 0 && (r->bone->getWSPos() - positions[i]).length() > 1e-3f)
                ++moved;
            else
                ++resting;
        }
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    tool->mouseRelease(&view, &release, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    // Both kinds were there to follow.
    QVERIFY(moved > 0);
    QVERIFY(resting > 0);
    // The tool goes before the scene it works on, and the undo stack is emptied so that the next
    // row starts without this drag's step.
    tool.reset();
    m_scene->clear();
    HxUndoStack::instance()->clear();
}

QTEST_MAIN(tst_RestingBodies)
#include "tst_restingbodies.moc"
