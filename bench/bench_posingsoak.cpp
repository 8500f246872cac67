// Long runs of the posing tool's drag through its own handlers on the demo
// figure, reporting memory rather than time:
// - moves whose hit points are absurd or non-finite (refused before the
//   engine sees them);
// - moves whose engine step fails (a body's state broken before the move),
//   which takes the engine through its error path and the drag through its
//   recovery every time;
// - the seeded random drags of tests/posingtool/tst_randomdrag.cpp, many
//   more of them, with their checks.
// Each reports the resident and peak memory before and after its moves; a
// leak on the path shows as growth.

#include "posingdragharness.h"

#include "posingtool/enginestep.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

using KorrinTest::PosingDragHarness;
using KorrinTest::RandomDragRun;

std::unique_ptr<PosingDragHarness> harness;

double peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

double residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0 : 0.0;
}

struct MemoryReport
{
    double residentBefore = residentKb();
    double peakBefore = peakKb();

    void finish(benchmark::State &state) const
    {
        state.counters["rss_before_kb"] = residentBefore;
        state.counters["rss_after_kb"] = residentKb();
        state.counters["peak_before_kb"] = peakBefore;
        state.counters["peak_after_kb"] = peakKb();
        state.counters["peak_growth_kb"] = peakKb() - peakBefore;
        state.counters["engine_step_blocks"] = EngineStep::liveBlocks();
    }
};

QPoint startHandDrag()
{
    HxBone *hand = harness->figure->findBoneByLabel(QStringLiteral("Left Hand"));
    const QPoint start = harness->screenPoint(harness->tool->boneBoxCentre(harness->tool->bodyIndexOf(hand)));
    harness->pressOn(hand, start);
    harness->move(start + QPoint(20, -10), 3);
    return start + QPoint(20, -10);
}

void BM_BadHitPointMoves(benchmark::State &state)
{
    RandomDragRun run(*harness, 7);
    const QPoint at = startHandDrag();
    // Warm up the paths once before measuring.
    for (int i = 0; i < 100; ++i)
        run.badMove(at);
    const MemoryReport report;
    for (auto _ : state)
        run.badMove(at);
    harness->release(at);
    hxUndoStack()->clear();
    report.finish(state);
    if (!harness->firstNonFiniteBone().isEmpty())
        state.SkipWithError("a channel became non-finite");
}
BENCHMARK(BM_BadHitPointMoves)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_FailedStepMoves(benchmark::State &state)
{
    const QPoint at = startHandDrag();
    HxBone *forearm = harness->figure->findBoneByLabel(QStringLiteral("Left Forearm"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto failingMove = [&] {
        dBodySetPosition(harness->tool->bodies[harness->tool->bodyIndexOf(forearm)]->body, nan, 0, nan);
        harness->move(at);
    };
    for (int i = 0; i < 100; ++i)
        failingMove();
    const MemoryReport report;
    for (auto _ : state)
        failingMove();
    harness->release(at);
    hxUndoStack()->clear();
    report.finish(state);
    if (!harness->firstNonFiniteBone().isEmpty())
        state.SkipWithError("a channel became non-finite");
}
BENCHMARK(BM_FailedStepMoves)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_RandomDrags(benchmark::State &state)
{
    RandomDragRun run(*harness, quint32(state.range(0)));
    const MemoryReport report;
    for (auto _ : state) {
        if (!run.runDrag()) {
            state.SkipWithError(qPrintable(run.failure));
            break;
        }
    }
    report.finish(state);
    state.counters["drags"] = run.drags;
    state.counters["accepted"] = run.acceptedDrags;
}
BENCHMARK(BM_RandomDrags)->Arg(1)->Arg(20261230)->Iterations(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    harness.reset(new PosingDragHarness(QStringLiteral(KORRIN_BENCH_DATA_DIR),
                                        QStringLiteral(KORRIN_BENCH_DATA_DIR
                                                       "/content/Figures/Mannequin/mannequin.hxfig")));
    if (!harness->isValid()) {
        std::fprintf(stderr, "cannot set up the demo figure: %s\n", qPrintable(harness->loadError));
        return 1;
    }
    // The refusals and failures would fill the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    harness.reset();
    return 0;
}
