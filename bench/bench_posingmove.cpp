// One mouse move of a viewport posing drag against the five world steps it
// makes, on the same rig in the same run: the move's cost beyond the engine's
// own work is the rig's (damping, motor refreshes, re-syncing the bodies that
// do not move, writing the pose back).
//
// Figures: the demo figure (67 bones) and a generated figure of 170 bones
// (13 limbs of 13 bones round a root). Each case drags one bone and pins
// others so that 7, 15, 21 or 37 bodies take part. Per case the time is the
// move's; "steps_us" is the mean time of five raw steps of the rig made right
// after each move, "ratio" the move over those steps; "own_us" is the time
// the move spent in its own five steps and "over_own" the move over that
// (the rig's share without the engine's, which varies with the pull);
// "active" counts the bodies that took part.

#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"
#include "posingtool/sharedphysicsworld.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxundostack.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

// Every world step of the program passes here, the plug-in's too.
extern "C" int __real_dWorldStep(dWorldID world, dReal stepSize);

namespace {

double stepClock = 0.0;

} // namespace

extern "C" int __wrap_dWorldStep(dWorldID world, dReal stepSize)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int result = __real_dWorldStep(world, stepSize);
    stepClock += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

namespace {

struct World
{
    std::unique_ptr<HxApp> app;
    std::unique_ptr<HxScene> scene;
    HxSkeleton *demo = nullptr;
    HxSkeleton *generated = nullptr;
};

World *world = nullptr;

// 13 limbs of 13 bones each round a root: 170 bones, every joint a ball with
// limits that differ per axis.
HxSkeleton *makeGeneratedFigure()
{
    auto *figure = new HxSkeleton(QStringLiteral("Many_1"), QStringLiteral("Many"));
    auto *root = new HxBone(QStringLiteral("root"), QStringLiteral("Root"));
    root->setRestOrigin(HxVec3(0, 100, 0));
    root->setRestEndPoint(HxVec3(0, 105, 0));
    figure->addNodeChild(root);
    const int limbs = 13;
    const int length = 13;
    for (int limb = 0; limb < limbs; ++limb) {
        const double a = 2.0 * 3.14159265358979 * limb / limbs;
        const HxVec3 step(float(4.0 * std::cos(a)), float(1.5 * std::sin(a * 2.0)), float(4.0 * std::sin(a)));
        HxVec3 at(0, 105, 0);
        HxNode *parent = root;
        for (int i = 0; i < length; ++i) {
            auto *bone = new HxBone(QStringLiteral("b%1_%2").arg(limb).arg(i), QStringLiteral("Limb %1 Bone %2").arg(limb).arg(i));
            bone->setRestOrigin(at);
            bone->setRestEndPoint(at + step);
            for (int axis = 0; axis < 3; ++axis) {
                HxFloatProperty *control = bone->getRotControl(axis);
                control->setMinMax(-20.0f - 10.0f * axis, 35.0f + 5.0f * axis);
                control->setIsClamped(true);
            }
            parent->addNodeChild(bone);
            parent = bone;
            at = at + step;
        }
    }
    return figure;
}

bool buildWorld()
{
    world = new World;
    world->app.reset(new HxApp);
    world->app->setShowPrompts(false);
    world->app->setPluginsPath(QStringLiteral(KORRIN_BENCH_DATA_DIR));
    world->scene.reset(new HxScene);
    QString error;
    world->demo = HxFigureFile::load(QStringLiteral(KORRIN_BENCH_DATA_DIR "/content/Figures/Mannequin/mannequin.hxfig"),
                                     &error);
    if (!world->demo) {
        std::fprintf(stderr, "cannot load the demo figure: %s\n", qPrintable(error));
        return false;
    }
    world->scene->addNode(world->demo);
    world->generated = makeGeneratedFigure();
    world->scene->addNode(world->generated);
    return true;
}

void destroyWorld()
{
    world->scene->clear();
    hxUndoStack()->clear();
    delete world;
}

// The bones a drag moves when no pin lies on the dragged bone's chain: the
// chain up to the root and every pinned bone's way up to it.
void addPathToRoot(HxNode *bone, std::set<HxNode *> &set)
{
    for (HxNode *n = bone; qobject_cast<HxBone *>(n); n = n->getNodeParent())
        set.insert(n);
}

// Pins bones of the figure, beyond the given ones, until the drag of
// `dragged` moves `active` bodies: leaves first (each pins a whole limb's
// way up), then shorter ways where a leaf would add too many.
QList<HxBone *> pinsFor(HxSkeleton *figure, HxBone *dragged, const QStringList &given, int active)
{
    std::set<HxNode *> moving;
    addPathToRoot(dragged, moving);
    QList<HxBone *> pins;
    for (const QString &label : given) {
        HxBone *b = figure->findBoneByLabel(label);
        pins.append(b);
        addPathToRoot(b, moving);
    }
    const QList<HxBone *> bones = figure->getAllBones();
    for (int i = bones.size() - 1; i >= 0 && int(moving.size()) < active; --i) {
        HxBone *b = bones.at(i);
        if (moving.count(b) || dragged->isAncestorOf(b))
            continue;
        std::set<HxNode *> with = moving;
        addPathToRoot(b, with);
        if (int(with.size()) <= active) {
            moving.swap(with);
            pins.append(b);
        }
    }
    return pins;
}

void runMove(benchmark::State &state, HxSkeleton *figure, const QString &draggedLabel, const QStringList &given)
{
    const int wanted = int(state.range(0));
    HxBone *dragged = figure->findBoneByLabel(draggedLabel);
    const QList<HxBone *> pins = pinsFor(figure, dragged, given, wanted);

    auto tool = std::make_unique<HxEasyPosingTool>();
    tool->selectSkeleton(dragged);
    for (HxBone *b : figure->getAllBones())
        HxEasyPoseData::find(b)->pin = false;
    for (HxBone *b : pins)
        HxEasyPoseData::find(b)->pin = true;

    Hx3DViewport view;
    view.resize(800, 600);
    const HxVec3 centre = tool->boneBoxCentre(tool->bodyIndexOf(dragged));
    view.getCamera()->lookAt(centre + HxVec3(0, 0, 300), centre);
    QPointF shown;
    view.getCamera()->project(centre, view.size(), shown);
    const QPoint start = shown.toPoint();

    world->scene->setSelection({dragged});
    world->scene->setHighlightNode(dragged);
    tool->pickedNode = dragged;
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    tool->mousePress(&view, &press, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    int active = 0;
    for (int i = 0; i < tool->bodies.size(); ++i)
        active += tool->bodies[i]->active ? 1 : 0;

    // Back and forth, so that every move has somewhere to go.
    const QPoint targets[2] = {start + QPoint(40, -30), start + QPoint(-30, 40)};
    int n = 0;
    double moveSeconds = 0.0;
    double stepSeconds = 0.0;
    double ownSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, targets[(n++ / 8) % 2], Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        const double ownBefore = stepClock;
        const auto t0 = Clock::now();
        tool->mouseMove(&view, &move, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
        const auto t1 = Clock::now();
        ownSeconds += stepClock - ownBefore;
        for (int step = 0; step < tool->numSteps; ++step)
            dWorldStep(sharedPhysicsWorld, tool->stepSize);
        const auto t2 = Clock::now();
        const double m = std::chrono::duration<double>(t1 - t0).count();
        moveSeconds += m;
        stepSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(m);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, targets[0], Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    tool->mouseRelease(&view, &release, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    hxUndoStack()->undo();
    hxUndoStack()->clear();

    const double iterations = double(state.iterations());
    state.counters["active"] = active;
    state.counters["bones"] = tool->bodies.size();
    state.counters["steps_us"] = iterations > 0 ? stepSeconds / iterations * 1e6 : 0.0;
    state.counters["ratio"] = stepSeconds > 0 ? moveSeconds / stepSeconds : 0.0;
    state.counters["own_us"] = iterations > 0 ? ownSeconds / iterations * 1e6 : 0.0;
    state.counters["over_own"] = ownSeconds > 0 ? moveSeconds / ownSeconds : 0.0;
}

void BM_DemoFigureMove(benchmark::State &state)
{
    // The left hand dragged; the feet pinned from 15 bodies up.
    const QStringList feet = state.range(0) >= 15 ? QStringList{"Left Foot", "Right Foot"} : QStringList();
    runMove(state, world->demo, QStringLiteral("Left Hand"), feet);
}
BENCHMARK(BM_DemoFigureMove)->Arg(7)->Arg(15)->Arg(21)->Arg(37)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GeneratedFigureMove(benchmark::State &state)
{
    // The sixth bone of the first limb: its way to the root is 7 bones.
    runMove(state, world->generated, QStringLiteral("Limb 0 Bone 5"), QStringList());
}
BENCHMARK(BM_GeneratedFigureMove)->Arg(7)->Arg(15)->Arg(21)->Arg(37)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!buildWorld())
        return 1;
    std::printf("demo figure: %d bones, generated figure: %d bones\n", int(world->demo->getAllBones().size()),
                int(world->generated->getAllBones().size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    destroyWorld();
    return 0;
}
