// Seeded random drags through the posing tool's own press, move, replay and
// release handlers on the demo figure. Whatever happens in between (bad hit
// points, lost selections, cancelled and interrupted drags), every drag
// leaves finite channels, one undo step when it was accepted and none
// otherwise, and the manipulation bracket closed. The long run of the same
// drags is bench/bench_posingsoak.cpp.
#include "posingdragharness.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtTest/QtTest>

#include <memory>

using KorrinTest::DragWarningCounter;
using KorrinTest::PosingDragHarness;
using KorrinTest::RandomDragRun;

class tst_RandomDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomDrags_data();
    void randomDrags();
};

void tst_RandomDrag::initTestCase()
{
    KorrinTest::isolateSettings();
}

void tst_RandomDrag::randomDrags_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << quint32(1);
    QTest::newRow("seed 20261230") << quint32(20261230);
}

void tst_RandomDrag::randomDrags()
{
    QFETCH(quint32, seed);
    PosingDragHarness h(
        KorrinTest::pluginsDir(),
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")));
    QVERIFY2(h.isValid(), qPrintable(h.loadError));
    DragWarningCounter warnings;
    RandomDragRun run(h, seed);
    for (int i = 0; i < 20; ++i)
        QVERIFY2(run.runDrag(), qPrintable(run.failure));
    QVERIFY2(warnings.count == 0, qPrintable(warnings.first));
    // The run did drag something.
    QVERIFY(run.acceptedDrags > 0);
}

QTEST_MAIN(tst_RandomDrag)
#include "tst_randomdrag.moc"
