// Binding template points to a figure: the demo template set's templates on
// the demo figure, and a template naming every row of the bone alias table.

#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatekeys.h"
#include "templates/templatesuitedata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times setFigure, which ties the points of a widget's shown template to the bones of a figure,
// and the label matcher on its own. Both binding benchmarks build a Host first, then load the
// figure and the templates, and show each template in its widget before the loop starts. The first
// takes its templates from disk, while the second builds one in memory, saves it and loads it
// back. The matcher benchmark needs no more than a single bone.
const QString dataDir = QStringLiteral(KORRIN_BENCH_DATA_DIR);

// Null when the file cannot be loaded. The figure is not added to the scene here, so the caller
// owns it and keeps it in a unique_ptr.
HxSkeleton *loadDemoFigure()
{
    return HxFigureFile::load(dataDir + QStringLiteral("/content/Figures/Mannequin/mannequin.hxfig"));
}

// The demo figure's own template set, with every template it lists loaded.
RefPtr<TemplateSuiteData> loadDemoSet()
{
    const QString folder = dataDir + QStringLiteral("/content/Figures/Mannequin/Tools/Korrin/");
    RefPtr<TemplateSuiteData> suite(new TemplateSuiteData(QStringLiteral("Templates.qpf")));
    // A file that exists but does not merge is passed over and the next name is tried on the same
    // suite. If neither works the result is a null pointer, which the caller must check.
    for (const QString &name : {QStringLiteral("Templates.qpf"), QStringLiteral("Templates.qpe")}) {
        if (QFileInfo::exists(folder + name) && suite->mergeSetFile(folder + name))
            return suite;
    }
    return RefPtr<TemplateSuiteData>();
}

// The app is declared before the scene, so it is built first and destroyed last. Both already
// exist when the constructor's body runs. Benchmarks declare their Host first for the same reason:
// it then outlives the figure and the widgets.
struct Host
{
    Host()
    {
        TemplateKeys::ensureCreated();
        app.setShowPrompts(false);
        app.setStyle(new HxStyle);
    }
    HxApp app;
    HxScene scene;
};

// Binds the same figure again in each iteration, so the widget must already show its template. The
// points argument is only reported.
void bindAll(benchmark::State &state, HxKorrinSelectorWidget &widget, HxSkeleton *figure, int points)
{
    for (auto _ : state) {
        widget.setFigure(figure);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = points;
    state.counters["bones"] = figure->getAllBones().size();
}

// Adds up the four kinds of point a template holds; a node group counts as one point, however many
// members it has.
int pointCount(const TemplateData *t)
{
    return t->templatePoints.size() + t->nodePoints.size() + t->nodeGroupPoints.size() + t->propertyPoints.size();
}

// Every template of the demo set bound to the demo figure in turn.
void BM_BindDemoTemplates(benchmark::State &state)
{
    Host host;
    std::unique_ptr<HxSkeleton> figure(loadDemoFigure());
    RefPtr<TemplateSuiteData> suite = loadDemoSet();
    if (!figure || !suite || suite->sets.isEmpty()) {
        state.SkipWithError("demo figure or demo template set missing");
        return;
    }
    QList<RefPtr<TemplateData>> templates;
    int points = 0;
    for (const auto &set : suite->sets) {
        for (const auto &t : set->templates) {
            // A template that fails to load is left out of both the list and the point count, so
            // the counters describe what is really bound.
            if (t->load(true)) {
                templates.append(t);
                points += pointCount(t.get());
            }
        }
    }
    if (templates.isEmpty()) {
        state.SkipWithError("no demo template loads");
        return;
    }
    // One picture widget per template, each showing its own, so the loop
    // times the binding alone.
    std::vector<std::unique_ptr<HxKorrinSelectorWidget>> widgets;
    // The templates list is declared before the widgets and holds a reference to each template, so
    // the templates are still there when the widgets are destroyed.
    for (const auto &t : templates) {
        widgets.emplace_back(new HxKorrinSelectorWidget(QString(), QString()));
        widgets.back()->resize(300, 500);
        widgets.back()->showTemplate(t.get(), true);
    }
    for (auto _ : state) {
        // One iteration binds the whole set, so the reported time is for all the templates
        // together and not for one.
        for (const auto &w : widgets)
            w->setFigure(figure.get());
        benchmark::ClobberMemory();
    }
    state.counters["templates"] = templates.size();
    state.counters["points"] = points;
    state.counters["bones"] = figure->getAllBones().size();
}
BENCHMARK(BM_BindDemoTemplates)->Unit(benchmark::kMicrosecond);

// One template with a node point for every alias row, node groups of the
// fingers and property points for the figure's morphs: every pattern is
// tried against every bone.
void BM_BindAliasTemplate(benchmark::State &state)
{
    Host host;
    std::unique_ptr<HxSkeleton> figure(loadDemoFigure());
    if (!figure) {
        state.SkipWithError("demo figure missing");
        return;
    }
    // There are 56 names. With the 2 groups and 5 morph points added below, the template has 63
    // points.
    static const char *const names[] = {
        "Hip",     "lButt",   "lThigh",  "lShin",   "lFoot",   "lToe",    "rButt",   "rThigh",  "rShin",
        "rFoot",   "rToe",    "Abdomen", "Chest",   "Figure",  "lCollar", "lShldr",  "lForeArm", "lHand",
        "lPinky1", "lPinky2", "lPinky3", "lRing1",  "lRing2",  "lRing3",  "lMid1",   "lMid2",   "lMid3",
        "lIndex1", "lIndex2", "lIndex3", "lThumb1", "lThumb2", "lThumb3", "rCollar", "rShldr",  "rForeArm",
        "rHand",   "rPinky1", "rPinky2", "rPinky3", "rRing1",  "rRing2",  "rRing3",  "rMid1",   "rMid2",
        "rMid3",   "rIndex1", "rIndex2", "rIndex3", "rThumb1", "rThumb2", "rThumb3", "Neck",    "Head",
        "lEye",    "rEye"};

    QTemporaryDir dir;
    RefPtr<TemplateData> source(new TemplateData);
    source->width = 300;
    source->height = 500;
    int x = 0;
    for (const char *name : names) {
        // Lays the points out in rows of 20, 12 apart. The last one, x = 55, lands in column 15 of
        // row 2, at (190, 34), well inside the 300 by 500 picture.
        RefPtr<NodePntData> p(new NodePntData(QPoint(10 + (x % 20) * 12, 10 + (x / 20) * 12)));
        p->nodeName = QString::fromLatin1(name);
        p->control(MouseControl::LmbHoriz).propertyName = QStringLiteral("xRot");
        p->control(MouseControl::LmbVert).propertyName = QStringLiteral("zRot");
        source->addNodePoint(p.get());
        ++x;
    }
    for (const char *side : {"l", "r"}) {
        RefPtr<NodeGroupPntData> g(new NodeGroupPntData(QPoint(100, 200)));
        g->label = QString::fromLatin1(side) + QStringLiteral(" fingers");
        for (const char *finger : {"Pinky", "Ring", "Mid", "Index"}) {
            // Four fingers of three joints give each group 12 members, named like the rows above,
            // such as lPinky1.
            for (int joint = 1; joint <= 3; ++joint) {
                RefPtr<NodeBaseData> m(new NodeBaseData);
                m->nodeName = QString::fromLatin1(side) + QString::fromLatin1(finger) + QString::number(joint);
                m->control(MouseControl::LmbHoriz).propertyName = QStringLiteral("zRot");
                g->members.append(m);
            }
        }
        source->addNodeGroupPoint(g.get());
    }
    for (const char *morph : {"Smile", "Blink", "BrowUp", "Breathe", "Heavy"}) {
        RefPtr<PropertyPntData> p(new PropertyPntData(QPoint(200, 400)));
        p->control(MouseControl::LmbHoriz).propertyName = QString::fromLatin1(morph);
        source->addPropertyPoint(p.get());
    }
    source->writeDocument(dir.path(), 3, QString());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("alias.qpf"));
    source->saveDocument(file, false);

    // A second object reads the file back, so the widget gets a template that came through load. A
    // file that was not written shows up as a failed load below.
    RefPtr<TemplateData> tpl(new TemplateData);
    tpl->file = file;
    // The braces matter: with round brackets this line would declare a function instead of a
    // widget.
    HxKorrinSelectorWidget widget{QString(), QString()};
    widget.resize(300, 500);
    if (!tpl->load(true)) {
        state.SkipWithError("template not written");
        return;
    }
    // Must come before bindAll, since setFigure binds the points of the template being shown.
    widget.showTemplate(tpl.get(), true);
    bindAll(state, widget, figure.get(), pointCount(tpl.get()));
}
BENCHMARK(BM_BindAliasTemplate)->Unit(benchmark::kMicrosecond);

// One alias look-up: the row by name and its patterns against one label.
void BM_NodeMatchesLabel(benchmark::State &state)
{
    HxBone bone(QStringLiteral("b"), QStringLiteral("Right Middle 3"));
    // The names differ in how they relate to the bone's label: the same finger on the other side,
    // the finger itself, an unrelated bone, and Tail, which is not in the name list used above.
    const QString names[] = {QStringLiteral("lMid3"), QStringLiteral("rMid3"), QStringLiteral("Neck"),
                             QStringLiteral("Tail")};
    int matches = 0;
    for (auto _ : state) {
        for (const QString &n : names)
            matches += HxKorrinSelectorWidget::nodeMatchesLabel(n, &bone);
    }
    // Makes the sum count as used; otherwise the compiler could drop the calls that produce it.
    benchmark::DoNotOptimize(matches);
    // Four look-ups per iteration, so the items rate is per name, not per loop.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_NodeMatchesLabel);

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform when the environment names none, so a caller can still
    // choose another. It has to happen before the QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever remains is a mistake on the
    // command line and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
