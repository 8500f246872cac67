// The stiffness lookup: every bone label of the demo figure against a
// stiffness file of 100 entries, most of which match nothing, so each lookup
// walks far into the list. Reading the file is measured beside it.
#include "stiffness/epdynamicsdata.h"

#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxskeleton.h>

#include <QtCore/QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// 100 entries: base names and patterns that miss, then a few that hit, the
// way a long file for many figures looks to one figure.
QByteArray hundredEntries()
{
    QByteArray xml = "<dynamics><version>1</version><def_stiff>25</def_stiff>\n";
    for (int i = 0; i < 96; ++i) {
        xml += "<dynamics_data><base_name>Tail" + QByteArray::number(i) + "</base_name>";
        if (i % 2)
            xml += "<reg_exp><exprn>*Wing?" + QByteArray::number(i) + "</exprn><exprn>[xy]Fin*</exprn></reg_exp>";
        xml += "<stiffness>" + QByteArray::number(10 + i) + "</stiffness></dynamics_data>\n";
    }
    xml += "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn>*Thumb?</exprn></reg_exp><stiffness>4</stiffness></dynamics_data>\n"
           "<dynamics_data><base_name>Hand</base_name><stiffness>8</stiffness></dynamics_data>\n"
           "<dynamics_data><base_name>Shin</base_name><stiffness>60</stiffness></dynamics_data>\n"
           "<dynamics_data><base_name>zzz</base_name><reg_exp><exprn>*Index*</exprn><exprn>*Mid*</exprn></reg_exp><stiffness>5</stiffness></dynamics_data>\n"
           "</dynamics>\n";
    return xml;
}

QStringList demoLabels()
{
    QString error;
    std::unique_ptr<HxSkeleton> figure(
        HxFigureFile::load(QStringLiteral(KORRIN_BENCH_DATA_DIR "/content/Figures/Mannequin/mannequin.hxfig"), &error));
    QStringList labels;
    if (figure) {
        for (HxBone *bone : figure->getAllBones())
            labels << bone->getLabel();
    }
    return labels;
}

void BM_LookupDemoBones(benchmark::State &state)
{
    qInstallMessageHandler(&quiet);
    EpDynamicsData table;
    if (!table.readDynamicsData(hundredEntries()) || table.entries.size() != 100) {
        state.SkipWithError("stiffness file not read");
        return;
    }
    const QStringList labels = demoLabels();
    if (labels.isEmpty()) {
        state.SkipWithError("demo figure not found");
        return;
    }
    for (auto _ : state) {
        float sum = 0.0f;
        for (const QString &label : labels)
            sum += table.stiffnessForLabel(label);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * labels.size());
    state.counters["bones"] = labels.size();
}
BENCHMARK(BM_LookupDemoBones);

void BM_ReadHundredEntries(benchmark::State &state)
{
    qInstallMessageHandler(&quiet);
    const QByteArray xml = hundredEntries();
    EpDynamicsData table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.readDynamicsData(xml));
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_ReadHundredEntries);

} // namespace

BENCHMARK_MAIN();
