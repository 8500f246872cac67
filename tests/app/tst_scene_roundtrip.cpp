// A user poses, pins, saves, quits, reopens: the host program loads a scene
// file given at start (--scene) and saves the scene (--save-scene) before it
// quits (--quit), and every pin, mass, stiffness and pose comes back.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxskeleton.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class tst_SceneRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void throughTheHost_data();
    void throughTheHost();
    void unreadableSceneIsReported();

private:
    using Result = KorrinTest::HostRun;
    Result run(const QStringList &arguments) { return KorrinTest::runHost(arguments, m_dir.path()); }
    void buildScene();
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

void tst_SceneRoundTrip::buildScene()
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
        data->stiffness = 5.0f + float(n);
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

void tst_SceneRoundTrip::throughTheHost_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("json") << HxSceneFile::jsonSuffix();
    QTest::newRow("binary") << HxSceneFile::binarySuffix();
}

void tst_SceneRoundTrip::throughTheHost()
{
    QFETCH(QString, suffix);
    buildScene();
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
