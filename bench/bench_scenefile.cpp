// Saving and loading a scene of 10 demo figures, every bone carrying posing
// data (a third of them pinned) and a posed arm, in both scene formats.
#include "korrin.h"
#include "posingtool/hxeasyposedata.h"

#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxskeleton.h>

#include <benchmark/benchmark.h>

namespace {

// Measures writing a scene to bytes and reading it back, once as JSON and once as binary. The four
// benchmarks are thin wrappers that pass a format to save or load. Both call demoScene first,
// which builds the shared scene on first use, and both skip with an error unless it holds ten root
// nodes. No scene is passed to the save call, so demoScene has to run before it.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

HxScene *demoScene()
{
    // A function-local static, so the lambda runs once and later calls return the same scene. If a
    // figure fails to load, the scene comes back with fewer than ten root nodes, which is what
    // save and load test for.
    static HxScene *scene = [] {
        qInstallMessageHandler(&quiet);
        auto *s = new HxScene;
        for (int i = 0; i < 10; ++i) {
            HxSkeleton *figure =
                HxFigureFile::load(QStringLiteral(KORRIN_BENCH_DATA_DIR "/content/Figures/Mannequin/mannequin.hxfig"));
            if (!figure)
                return s;
            figure->setName(QStringLiteral("Mannequin_%1").arg(i + 1));
            s->addNode(figure);
            int n = 0;
            for (HxBone *bone : figure->getAllBones()) {
                auto *data = new HxEasyPoseData(bone);
                // Pins bones 0, 3, 6 and so on, which makes 23 of 67.
                data->pin = n % 3 == 0;
                // Mass and stiffness grow with the index, so the bones do not share one set of
                // values: bone 10 gets 1.1 and 30.
                data->mass = 1.0f + 0.01f * float(n);
                data->stiffness = 20.0f + float(n);
                bone->addDataItem(data);
                ++n;
            }
            // Spreads the figures along x, from 0 for the first to 540 for the tenth.
            figure->getXPosControl()->setValue(60.0f * float(i));
            if (HxBone *forearm = figure->findBoneByLabel(QStringLiteral("Left Forearm")))
                forearm->getXRotControl()->setValue(10.0f);
        }
        return s;
    }();
    return scene;
}

void save(benchmark::State &state, HxSceneFile::Format format)
{
    if (demoScene()->getNumRootNodes() != 10) {
        state.SkipWithError("demo figure not found");
        return;
    }
    const QList<HxPlugin *> plugins{korrinPluginDefinition()};
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = HxSceneFile::saveToData(format, plugins);
        bytes = data.size();
        // Keeps the compiler from dropping a result that is otherwise used just for its size.
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(bytes);
}

void load(benchmark::State &state, HxSceneFile::Format format)
{
    if (demoScene()->getNumRootNodes() != 10) {
        state.SkipWithError("demo figure not found");
        return;
    }
    const QList<HxPlugin *> plugins{korrinPluginDefinition()};
    // The bytes are made once, before the loop, so that loading alone is timed.
    const QByteArray data = HxSceneFile::saveToData(format, plugins);
    for (auto _ : state) {
        if (!HxSceneFile::loadFromData(data, plugins)) {
            state.SkipWithError("load failed");
            return;
        }
    }
    state.counters["bytes"] = double(data.size());
}

void BM_SaveJson(benchmark::State &state) { save(state, HxSceneFile::JsonFormat); }
void BM_SaveBinary(benchmark::State &state) { save(state, HxSceneFile::BinaryFormat); }
void BM_LoadJson(benchmark::State &state) { load(state, HxSceneFile::JsonFormat); }
void BM_LoadBinary(benchmark::State &state) { load(state, HxSceneFile::BinaryFormat); }

BENCHMARK(BM_SaveJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);

} // namespace

// The macro supplies main, so this program sets up no QApplication of its own.
BENCHMARK_MAIN();
