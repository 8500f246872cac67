// A user poses, pins, saves, quits, reopens: the host program loads a scene
// file given at start (--scene) and saves the scene (--save-scene) before it
// quits (--quit), and every pin, mass, stiffness and pose comes back. What a
// script may set comes back too: a value a scene file would drop is refused
// when it is set.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxmorph.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxskeleton.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>

class tst_SceneRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void throughTheHost_data();
    void throughTheHost();
    void scriptValuesLoadBack_data();
    void scriptValuesLoadBack();
    void unreadableSceneIsReported();

private:
    using Result = KorrinTest::HostRun;
    Result run(const QStringList &arguments) { return KorrinTest::runHost(arguments, m_dir.path()); }
    // The demo figure with posing data on every fourth bone; given a
    // stiffness, those bones get it instead of their own.
    void buildScene(float stiffness = std::numeric_limits<float>::quiet_NaN());
    QString writeScript(const QString &name, const QString &text);
    // Pins, masses and stiffnesses of every bone as they act, and the pose.
    QStringList state(bool withMass) const;

    QTemporaryDir m_dir;
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
};

void tst_SceneRoundTrip::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(KorrinTest::hostProgram()));
    QProcess help;
    help.start(KorrinTest::hostProgram(), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(60000));
    const QString options = QString::fromLocal8Bit(help.readAllStandardOutput() + help.readAllStandardError());
    // The options this test drives belong to the host program: their loss
    // is a failure, never a reason to skip.
    QVERIFY2(options.contains(QLatin1String("--save-scene")), qPrintable(options));
    QVERIFY2(options.contains(QLatin1String("--scene ")) || options.contains(QLatin1String("--scene <")),
             qPrintable(options));
    // The same plug-in data folder as the host's, so both use one stiffness file.
    m_app = new HxApp(this);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
}

void tst_SceneRoundTrip::cleanupTestCase()
{
    if (m_scene)
        m_scene->clear();
    deleteSharedDynamicsData();
}

void tst_SceneRoundTrip::buildScene(float stiffness)
{
    m_scene->clear();
    QString error;
    HxSkeleton *figure = HxFigureFile::load(
        KorrinTest::dataDir() + QStringLiteral("/content/Figures/Mannequin/mannequin.hxfig"), &error);
    QVERIFY2(figure, qPrintable(error));
    m_scene->addNode(figure);
    int n = 0;
    for (HxBone *bone : figure->getAllBones()) {
        if (n++ % 4)
            continue;
        auto *data = new HxEasyPoseData(bone);
        data->pin = n % 3 == 0;
        data->mass = 1.0f + 0.5f * float(n % 5);
        data->stiffness = std::isnan(stiffness) ? 5.0f + float(n) : stiffness;
        bone->addDataItem(data);
    }
    figure->findBoneByLabel(QStringLiteral("Left Forearm"))->getXRotControl()->setValue(10.0f);
    figure->getZPosControl()->setValue(-15.0f);
}

QStringList tst_SceneRoundTrip::state(bool withMass) const
{
    QStringList lines;
    for (int i = 0; i < m_scene->getNumRootNodes(); ++i) {
        auto *figure = qobject_cast<HxSkeleton *>(m_scene->getRootNode(i));
        if (!figure)
            continue;
        lines << figure->getName() + QStringLiteral(" z=") + QString::number(figure->getZPosControl()->getValue());
        for (HxBone *bone : figure->getAllBones()) {
            const HxEasyPoseData *data = HxEasyPoseData::find(bone);
            lines << QStringLiteral("%1 x=%2 pin=%3 mass=%4 stiffness=%5")
                         .arg(bone->getName())
                         .arg(bone->getXRotControl()->getValue())
                         .arg(data && data->pin)
                         .arg(data && withMass ? data->mass : 1.0f)
                         .arg(data ? data->stiffness : stiffnessFromFile(bone));
        }
    }
    return lines;
}

QString tst_SceneRoundTrip::writeScript(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

void tst_SceneRoundTrip::throughTheHost_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<float>("stiffness");
    const float own = std::numeric_limits<float>::quiet_NaN();
    const QString formats[] = {HxSceneFile::jsonSuffix(), HxSceneFile::binarySuffix()};
    for (const QString &suffix : formats) {
        const QByteArray name = suffix == HxSceneFile::jsonSuffix() ? "json" : "binary";
        QTest::newRow(name) << suffix << own;
        // What a stiffness entry without a value gives a bone: a joint that
        // holds nothing, which must not come back stiff.
        QTest::newRow(name + ", stiffness 0") << suffix << 0.0f;
        QTest::newRow(name + ", the largest stiffness") << suffix << EpDynamicsData::MaxStiffness;
    }
}

void tst_SceneRoundTrip::throughTheHost()
{
    QFETCH(QString, suffix);
    QFETCH(float, stiffness);
    buildScene(stiffness);
    const bool withMass = suffix == HxSceneFile::jsonSuffix();
    const QStringList before = state(withMass);
    const QList<HxPlugin *> plugins{korrinPluginDefinition()};
    const QString saved = m_dir.filePath(QStringLiteral("posed.") + suffix);
    const QString reopened = m_dir.filePath(QStringLiteral("reopened.") + suffix);
    QString error;
    QVERIFY2(HxSceneFile::save(saved, plugins, &error), qPrintable(error));

    const Result r = run({QStringLiteral("--scene"), saved, QStringLiteral("--save-scene"), reopened,
                          QStringLiteral("--quit")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(reopened));

    m_scene->clear();
    QVERIFY2(HxSceneFile::load(reopened, plugins, &error), qPrintable(error));
    QCOMPARE(state(withMass), before);
}

void tst_SceneRoundTrip::scriptValuesLoadBack_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("property"); // of the hip, by label or channel name
    QTest::addColumn<QString>("value");    // as the script writes it
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("expected"); // the value read back, as the script prints it

    // Hip's xTran is 3 and the heavy morph (reached through the hip's alias,
    // unclamped) 0.25 before the script runs.
    const QString refusal = QStringLiteral("RangeError: Host.setValue: a value must be finite and from -1000000 to "
                                           "1000000, not %1");
    const QString formats[] = {HxSceneFile::jsonSuffix(), HxSceneFile::binarySuffix()};
    for (const QString &suffix : formats) {
        const QByteArray f = suffix == HxSceneFile::jsonSuffix() ? "json: " : "binary: ";
        QTest::newRow(f + "the largest") << suffix << "xTran" << "1e6" << true << "1000000";
        QTest::newRow(f + "the largest negative") << suffix << "xTran" << "-1e6" << true << "-1000000";
        QTest::newRow(f + "just below the largest") << suffix << "xTran" << "999999.5" << true << "999999.5";
        QTest::newRow(f + "twice the largest") << suffix << "xTran" << "2e6" << false << refusal.arg("2e+06");
        QTest::newRow(f + "twice the largest negative") << suffix << "xTran" << "-2e6" << false << refusal.arg("-2e+06");
        QTest::newRow(f + "near float's largest") << suffix << "xTran" << "1e38" << false << refusal.arg("1e+38");
        QTest::newRow(f + "just above the largest") << suffix << "xTran" << "1000000.5" << false
                                                    << refusal.arg("1000000.5");
        QTest::newRow(f + "not a number") << suffix << "xTran" << "NaN" << false << refusal.arg("nan");
        QTest::newRow(f + "infinite") << suffix << "xTran" << "Infinity" << false << refusal.arg("inf");
        QTest::newRow(f + "minus infinite") << suffix << "xTran" << "-Infinity" << false << refusal.arg("-inf");
        QTest::newRow(f + "morph, the largest") << suffix << "Heavy Dial" << "1e6" << true << "1000000";
        QTest::newRow(f + "morph, beyond the largest") << suffix << "Heavy Dial" << "2e6" << false
                                                       << refusal.arg("2e+06");
    }
}

// A script sets a value, the host saves, the host reopens: the value comes
// back, or the script was told at once and nothing changed.
void tst_SceneRoundTrip::scriptValuesLoadBack()
{
    QFETCH(QString, suffix);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    QFETCH(QString, expected);

    m_scene->clear();
    QString error;
    HxSkeleton *figure = HxFigureFile::load(
        KorrinTest::dataDir() + QStringLiteral("/content/Figures/Mannequin/mannequin.hxfig"), &error);
    QVERIFY2(figure, qPrintable(error));
    m_scene->addNode(figure);
    HxMorph *heavy = nullptr;
    for (int i = 0; i < figure->getNumModifiers() && !heavy; ++i) {
        heavy = qobject_cast<HxMorph *>(figure->getModifier(i));
        if (heavy && heavy->getName() != QLatin1String("Heavy"))
            heavy = nullptr;
    }
    QVERIFY(heavy);
    QVERIFY(!heavy->getValueControl()->isClamped());
    HxBone *hip = figure->findBoneByLabel(QStringLiteral("Hip"));
    auto *dial = new HxFloatProperty(QStringLiteral("heavyDial"), QStringLiteral("Heavy Dial"));
    hip->addProperty(dial);
    dial->setAliasTarget(heavy->getValueControl());
    dial->setValue(0.25f);
    hip->getXPosControl()->setValue(3.0f);
    const QString before = property == QLatin1String("xTran") ? QStringLiteral("3") : QStringLiteral("0.25");

    const QList<HxPlugin *> plugins{korrinPluginDefinition()};
    const QString base = m_dir.filePath(QStringLiteral("values.") + suffix);
    const QString saved = m_dir.filePath(QStringLiteral("values-saved.") + suffix);
    QVERIFY2(HxSceneFile::save(base, plugins, &error), qPrintable(error));
    QFile::remove(saved);

    const QString read = QStringLiteral("Host.value('Hip', '%1')").arg(property);
    const QString set = writeScript(QStringLiteral("set.js"),
                                    QStringLiteral("var error = '';\n"
                                                   "try { Host.setValue('Hip', '%1', %2); }\n"
                                                   "catch (e) { error = e.name + ': ' + e.message; }\n"
                                                   "Host.print('error=' + error);\n"
                                                   "Host.print('value=' + %3);\n")
                                        .arg(property, value, read));
    QVERIFY(!set.isEmpty());
    Result r = run({QStringLiteral("--scene"), base, QStringLiteral("--script"), set, QStringLiteral("--save-scene"),
                    saved, QStringLiteral("--quit")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("error=") + (kept ? QString() : expected) + QLatin1Char('\n')),
             qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("value=") + (kept ? expected : before) + QLatin1Char('\n')),
             qPrintable(r.out));

    // Reopened, the scene holds what the script left, with nothing passed over.
    const QString show = writeScript(QStringLiteral("show.js"), QStringLiteral("Host.print('value=' + %1);\n").arg(read));
    QVERIFY(!show.isEmpty());
    r = run({QStringLiteral("--scene"), saved, QStringLiteral("--script"), show, QStringLiteral("--quit")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(!r.err.contains(QLatin1String("unusable value")), qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("value=") + (kept ? expected : before) + QLatin1Char('\n')),
             qPrintable(r.out));

    if (kept)
        return;
    // Left uncaught, the refusal ends the script as an error of the run, and
    // nothing is saved.
    const QString bare = writeScript(QStringLiteral("bare.js"),
                                     QStringLiteral("Host.setValue('Hip', '%1', %2);\n").arg(property, value));
    QFile::remove(saved);
    r = run({QStringLiteral("--scene"), base, QStringLiteral("--script"), bare, QStringLiteral("--save-scene"), saved,
             QStringLiteral("--quit")});
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(bare + QStringLiteral(":1: ") + expected), qPrintable(r.err));
    QVERIFY(!QFile::exists(saved));
}

void tst_SceneRoundTrip::unreadableSceneIsReported()
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.hxscene"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"hxscene\", \"version\": 1, \"figures\": 7}");
    file.close();
    const Result r = run({QStringLiteral("--scene"), broken, QStringLiteral("--quit")});
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(QLatin1String("broken.hxscene")), qPrintable(r.err));
}

QTEST_MAIN(tst_SceneRoundTrip)
#include "tst_scene_roundtrip.moc"
