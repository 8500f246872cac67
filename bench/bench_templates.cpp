// Reading and writing a template of 500 points of all four kinds, plain and
// enciphered, beside the document parser alone on the same text: the
// "x_parse" counter of a read is its time over the parser's.

#include "templates/datafilecipher.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatepntdata.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtXml/QDomDocument>

namespace {

// Builds one template in memory, saves it once in each form, and times loading, saving, bare
// parsing and the cipher on that shared material. The fixture is made on first use; it sets the
// data-file key before its first save, then keeps the files, the template and its text for the
// benchmarks. The template's document is scratch space: writeDocument fills it, saveDocument takes
// the file's content from it, and it is cleared between uses.
constexpr int pointCount = 500;

RefPtr<TemplateData> makeTemplate()
{
    RefPtr<TemplateData> t(new TemplateData);
    t->width = 680;
    t->height = 700;
    t->geometries = QStringList({"Mannequin_1"});
    // The remainder picks the kind, so 500 rounds give 125 points of each.
    for (int i = 0; i < pointCount; ++i) {
        // No two points share a position: x is i itself below 680, while y repeats every 100
        // points. Point 100 sits at (100, 0), point 101 at (101, 7).
        const QPoint pos(i % 680, (i * 7) % 700);
        switch (i % 4) {
        case 0: {
            RefPtr<TemplatePntData> p(new TemplatePntData(pos));
            p->label = QStringLiteral("Jump %1").arg(i);
            p->targetLabel = QStringLiteral("Template %1").arg(i % 9);
            t->templatePoints.append(p);
            break;
        }
        case 1: {
            RefPtr<NodePntData> p(new NodePntData(pos));
            p->nodeName = QStringLiteral("lIndex%1").arg(i % 3 + 1);
            p->control(1) = {QStringLiteral("xRot"), false, 250, {}};
            p->control(2) = {QStringLiteral("yRot"), true, 300, {}};
            p->control(3) = {QStringLiteral("zRot"), true, -1, {}};
            t->nodePoints.append(p);
            break;
        }
        case 2: {
            RefPtr<NodeGroupPntData> p(new NodeGroupPntData(pos));
            p->label = QStringLiteral("Group %1").arg(i);
            p->controlLabels = {QStringLiteral("Spread"), QStringLiteral("Curl"), QString(), QString()};
            for (int m = 0; m < 3; ++m) {
                RefPtr<NodeBaseData> member(new NodeBaseData);
                member->nodeName = QStringLiteral("lMid%1").arg(m + 1);
                member->control(2) = {QStringLiteral("zRot"), true, 200, {}};
                p->members.append(member);
            }
            t->nodeGroupPoints.append(p);
            break;
        }
        default: {
            RefPtr<PropertyPntData> p(new PropertyPntData(pos));
            p->label = QStringLiteral("Face %1").arg(i);
            p->controlLabels[0] = QStringLiteral("Smile");
            p->control(1) = {QStringLiteral("Figure"), QStringLiteral("Smile"), true, 150, {}};
            p->control(2) = {QString(), QStringLiteral("Blink"), false, -1, {}};
            t->propertyPoints.append(p);
            break;
        }
        }
    }
    return t;
}

struct Fixture
{
    Fixture()
    {
        QByteArray key(32, '\0');
        for (char &c : key)
            c = char(QRandomGenerator::global()->bounded(256));
        // Must come before the enciphered save below. The 32 random bytes go in as 64 hexadecimal
        // digits.
        qputenv(DataFileKey::environmentVariable().toLatin1().constData(), key.toHex());
        source = makeTemplate();
        source->writeDocument(dir.path(), 3, QStringLiteral("Body.png"));
        text = source->document.toString(1).toUtf8();
        // Both files come from the one document, so the plain and enciphered reads load the same
        // points.
        for (const bool encrypt : {false, true}) {
            if (source->saveDocument(path(encrypt), encrypt) != SaveOk)
                abort();
        }
        source->document.clear();
    }
    QString path(bool encrypt) const { return dir.filePath(encrypt ? "Body.qpe" : "Body.qpf"); }

    QTemporaryDir dir;
    RefPtr<TemplateData> source;
    QByteArray text;
};

Fixture &fixture()
{
    // Built by whichever benchmark runs first. Each one that needs it calls this before its timed
    // loop, which keeps key, template and file setup out of the measured time.
    static Fixture f;
    return f;
}

// Mean time of one parse, with a new document each round; rounds must be above zero. If 50 rounds
// take 100,000,000 ns, the result is 2000 microseconds.
double parseMicroseconds(int rounds)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(fixture().text));
    }
    return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray &text = fixture().text;
    for (auto _ : state) {
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_ReadTemplate(benchmark::State &state)
{
    const bool encrypt = state.range(0) != 0;
    RefPtr<TemplateData> t(new TemplateData);
    t->file = fixture().path(encrypt);
    // A timer of its own, because the ratio below needs the mean load time while the benchmark is
    // still running.
    QElapsedTimer timer;
    qint64 loadNanoseconds = 0;
    for (auto _ : state) {
        timer.start();
        if (!t->load(false))
            state.SkipWithError("load failed");
        loadNanoseconds += timer.nsecsElapsed();
    }
    // The same object is loaded in every iteration, so 125 node points also shows that repeated
    // loads replace the points instead of adding to them.
    if (t->nodePoints.size() != pointCount / 4)
        state.SkipWithError("points lost");
    const double load = double(loadNanoseconds) / 1000.0 / double(state.iterations());
    // The parser runs here, after the timed loop, so it adds nothing to the reported time. A load
    // of 3000 microseconds against a parse of 2000 gives 1.5.
    state.counters["x_parse"] = load / parseMicroseconds(50);
    state.SetLabel(encrypt ? "enciphered" : "plain");
}

void BM_WriteTemplate(benchmark::State &state)
{
    const bool encrypt = state.range(0) != 0;
    // A name apart from the fixture's Body files, which the read benchmark loads.
    const QString out = fixture().dir.filePath(QStringLiteral("Written.qpf"));
    TemplateData &t = *fixture().source;
    for (auto _ : state) {
        // Drops the previous iteration's document, so each one pays for building it as well as for
        // saving it.
        t.document.clear();
        t.writeDocument(fixture().dir.path(), 3, QStringLiteral("Body.png"));
        if (t.saveDocument(out, encrypt) != SaveOk)
            state.SkipWithError("save failed");
    }
    t.document.clear();
    state.SetLabel(encrypt ? "enciphered" : "plain");
}

void BM_Cipher(benchmark::State &state)
{
    const QByteArray &text = fixture().text;
    const QByteArray key(32, 'k');
    // The key is handed over directly, so this measures the cipher without file access or key
    // lookup.
    for (auto _ : state)
        benchmark::DoNotOptimize(encryptData(text, key));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

} // namespace

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
// Argument 0 runs the plain form and 1 the enciphered one.
BENCHMARK(BM_ReadTemplate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTemplate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cipher)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
