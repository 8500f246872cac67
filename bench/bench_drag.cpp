// One drag step of the posing page, from the picture's offsets to the
// property changes, on the demo figure (67 bones): a node point driving
// three rotation channels, a property point driving a morph, and a
// node-group point driving one channel of every bone.

#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodegrouppntdata.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxmorph.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>
#include <hxundostack.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Times how long the posing page takes to turn one mouse move into property changes. buildWorld
// sets up one app, scene, figure and pane in the global world, and the benchmarks share it until
// destroyWorld. Each benchmark first makes a point current, either by emitting the selector's own
// signals or by selecting a point, and then hands over to runDrag, which plays the mouse by
// emitting the drag signals. Only the move signals sit inside the timed loop, so set-up, drag
// start and drag end stay out of the figure.
struct World
{
    QTemporaryDir dir;
    HxApp *app = nullptr;
    HxScene *scene = nullptr;
    HxSkeleton *figure = nullptr;
    HxKorrinPane *pane = nullptr;

    HxKorrinSelectorWidget *selector() const { return pane->getEditorWidget()->getSelectorWidget(); }
};

World *world = nullptr;

// Creates the parent folders first, since opening a file for writing does not. True means the file
// opened and write accepted every byte.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A suite with one empty template, so that the page has a template to add
// the benchmark's points to.
bool buildWorld()
{
    world = new World;
    const QString data = world->dir.path() + "/Korrin";
    // The suite lists one template labelled Body, stored in Body.qpf. The file written next must
    // have that name, and selectTemplate below asks for that label.
    writeFile(data + "/Templates.qpf",
              "<template_suite><version>2</version><default_set>Bench</default_set><default_label>Body</default_label>"
              "<template_sets><template_set><name>Bench</name><templates><template><label>Body</label>"
              "<file>Body.qpf</file></template></templates></template_set></template_sets></template_suite>");
    writeFile(data + "/Body.qpf", "<template_file><version>3</version><width>400</width><height>600</height>"
                                  "</template_file>");
    TemplateKeys::ensureCreated();
    // The app comes before the scene and the pane, and destroyWorld takes them down in the
    // opposite order.
    world->app = new HxApp;
    world->app->setShowPrompts(false);
    world->app->setStyle(new HxStyle);
    // The plug-ins path is the temporary folder itself, whose Korrin subfolder holds the two files
    // written above.
    world->app->setPluginsPath(world->dir.path());
    world->scene = new HxScene;
    QString error;
    world->figure = HxFigureFile::load(QStringLiteral(KORRIN_BENCH_DATA_DIR "/content/Figures/Mannequin/mannequin.hxfig"),
                                       &error);
    if (!world->figure) {
        std::fprintf(stderr, "cannot load the demo figure: %s\n", qPrintable(error));
        return false;
    }
    world->scene->addNode(world->figure);
    world->pane = new HxKorrinPane;
    world->pane->resize(400, 800);
    world->pane->show();
    world->pane->selectTemplate(QStringLiteral("Body"));
    HxKorrinEditorWidget *page = world->pane->getEditorWidget();
    // Gives the page a bone of the figure as if the user had selected it. The method is looked up
    // by its name as a string, so renaming it still compiles and fails only at run time. The
    // direct connection makes the call finish before the next line.
    QMetaObject::invokeMethod(page, "updateFromNodeSelection", Qt::DirectConnection,
                              Q_ARG(HxNode *, world->figure->getAllBones().first()));
    // Delivers events already posted by the steps above before the template is checked.
    QCoreApplication::processEvents();
    if (!world->selector()->getTemplate()) {
        std::fprintf(stderr, "the bench template did not load\n");
        return false;
    }
    return true;
}

// The pane goes first, while the scene and the app still exist, and the undo stack is emptied
// before the app goes. Deleting world also removes the temporary folder.
void destroyWorld()
{
    delete world->pane;
    delete world->scene;
    hxUndoStack()->clear();
    delete world->app;
    delete world;
}

// Runs moves of one drag on whatever point is current.
void runDrag(benchmark::State &state, int propertiesPerStep)
{
    HxKorrinSelectorWidget *selector = world->selector();
    // One drag spans the whole timed loop, so its start and finish are paid once and are not
    // timed.
    Q_EMIT selector->mouseDragStarted();
    int x = 0;
    for (auto _ : state) {
        // Each move differs from the one before. The first x is 7, giving offsets -143 and 143; x
        // then climbs by 7 to 294, where 294 + 7 = 301 wraps to 0 and gives -150 and 150.
        x = (x + 7) % 301;
        Q_EMIT selector->mouseDragChanged(x - 150, 150 - x, 0, 0);
    }
    Q_EMIT selector->mouseDragFinished(0, 0, 0, 0);
    // Drops what the drag left on the undo stack, so the next run starts with an empty one.
    hxUndoStack()->clear();
    // Reported as the caller passed it, not counted during the drag.
    state.counters["properties"] = propertiesPerStep;
}

void BM_NodePointStep(benchmark::State &state)
{
    // Any bone would do, but the figure must have at least 11 for this index.
    HxBone *bone = world->figure->getAllBones().at(10);
    Q_EMIT world->selector()->nodeSelectionChanged(bone, bone->getYRotControl(), bone->getXRotControl(),
                                                   bone->getZRotControl(), nullptr);
    Q_EMIT world->selector()->propertySizesChanged(-1, -1, -1, -1);
    runDrag(state, 2);
}
BENCHMARK(BM_NodePointStep);

void BM_PropertyPointStep(benchmark::State &state)
{
    HxFloatProperty *morph = nullptr;
    // Stops at the first morph among the figure's modifiers that yields a value control.
    for (int i = 0; i < world->figure->getNumModifiers() && !morph; ++i) {
        if (auto *m = qobject_cast<HxMorph *>(world->figure->getModifier(i)))
            morph = m->getValueControl();
    }
    Q_EMIT world->selector()->propertySelectionChanged(morph, nullptr, nullptr, nullptr);
    Q_EMIT world->selector()->propertySizesChanged(-1, -1, -1, -1);
    runDrag(state, 1);
}
BENCHMARK(BM_PropertyPointStep);

void BM_GroupPointStep(benchmark::State &state)
{
    // A group of every bone, each member turning its Z channel.
    TemplateData *tpl = world->selector()->getTemplate();
    // The middle of the 400 by 600 template.
    RefPtr<NodeGroupPntData> group(new NodeGroupPntData(QPoint(200, 300)));
    group->label = QStringLiteral("Everything");
    const QList<HxBone *> bones = world->figure->getAllBones();
    for (HxBone *bone : bones) {
        RefPtr<NodeBaseData> member(new NodeBaseData);
        member->nodeName = bone->getLabel();
        member->control(1).propertyName = QStringLiteral("zRot");
        group->members.append(member);
    }
    tpl->addNodeGroupPoint(group.get());
    // Setting the figure again after the point was added binds the new members to their bones,
    // which must happen before the point is selected for the drag.
    world->selector()->setFigure(world->figure);
    world->selector()->selectDataPnt(group.get());
    runDrag(state, bones.size());
    // The selection is cleared before its point leaves the template. The library may call this
    // function several times while it settles on an iteration count, so without the removal the
    // groups would pile up.
    world->selector()->clearNodeGroupSelection();
    tpl->removePoint(group.get());
}
BENCHMARK(BM_GroupPointStep);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, which is when Qt picks its platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!buildWorld())
        return 1;
    std::printf("demo figure: %d bones\n", int(world->figure->getAllBones().size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    destroyWorld();
    return 0;
}
