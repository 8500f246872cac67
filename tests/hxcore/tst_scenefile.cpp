// The host's scene files: both formats keep figures, poses and the posing
// data of every bone; hostile files change nothing in the open scene.
#include "specialfiles.h"
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxassetjsonobject.h>
#include <hxbone.h>
#include <hxclassfactory.h>
#include <hxextraelementdataio.h>
#include <hxfigure.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxinfile.h>
#include <hxlegacyfigure.h>
#include <hxmorph.h>
#include <hxoutfile.h>
#include <hxplugin.h>
#include <hxscene.h>
#include <hxscenefile.h>
#include <hxskeleton.h>
#include <hxundostack.h>
#include <hxundostackhold.h>
#include <ihxjsonio.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Eight bytes that open a binary scene file. The hostile rows put them in front of hand-made
// sections, and a file holding only the first five is not recognised as binary.
const QByteArray Magic("HXSCNB\r\n");

// True only when the file opened and the byte count written equals the content's size, so a short
// write counts as failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened gives the same empty array as an empty file; callers compare the
// content with something non-empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ten significant digits are enough to tell any two different floats apart, so a lost bit shows in
// the snapshot: 3.1f becomes "3.099999905", while 12.25 stays "12.25".
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// Everything a scene file keeps, as text. The posing data of every bone is
// given as it acts: the item's values, or what a new item would hold.
QStringList snapshot(bool withMass = true)
{
    // Two snapshots are equal only if roots, bones, properties and modifiers come in the same
    // order, so order is tested along with the values. With withMass false every bone reports mass
    // 1, which lets scenes be compared across a format that drops masses.
    QStringList lines;
    for (int i = 0; i < hxScene->getNumRootNodes(); ++i) {
        auto *skeleton = qobject_cast<HxSkeleton *>(hxScene->getRootNode(i));
        // A root that is no skeleton adds its name alone; its properties are not listed.
        if (!skeleton) {
            lines << QStringLiteral("node %1").arg(hxScene->getRootNode(i)->getName());
            continue;
        }
        // The class name is part of the line, so a figure that came back with the right name but
        // as another skeleton class would still differ.
        QString head = QStringLiteral("%1 %2 %3").arg(QLatin1String(skeleton->metaObject()->className()),
                                                     skeleton->getName(), skeleton->getLabel());
        if (auto *figure = qobject_cast<HxFigure *>(skeleton))
            head += QLatin1Char(' ') + figure->getAssetUri().getFilePath();
        lines << head;
        // The skeleton goes in front of its bones because it has properties and morphs of its own,
        // such as the translation that buildScene() sets.
        QList<HxNode *> nodes{skeleton};
        for (HxBone *bone : skeleton->getAllBones())
            nodes << bone;
        for (HxNode *node : nodes) {
            QString line = QStringLiteral("  %1 \"%2\"").arg(node->getName(), node->getLabel());
            // Limits and the clamp flag are printed beside the value, so a changed range is
            // noticed even where the value survived. A clamped property would read "
            // xRotate=12.25[-90..90 on]".
            for (HxProperty *property : node->getProperties()) {
                auto *numeric = qobject_cast<HxNumericProperty *>(property);
                if (!numeric)
                    continue;
                line += QStringLiteral(" %1=%2[%3..%4%5]")
                            .arg(numeric->getName(), number(numeric->getDoubleValue()),
                                 number(numeric->getDoubleMin()), number(numeric->getDoubleMax()),
                                 numeric->isClamped() ? QStringLiteral(" on") : QString());
            }
            for (int m = 0; m < node->getNumModifiers(); ++m) {
                if (auto *morph = qobject_cast<HxMorph *>(node->getModifier(m)))
                    line += QStringLiteral(" morph %1=%2").arg(morph->getName(), number(morph->getValueControl()->getValue()));
            }
            // Posing data is read for bones only. A bone without an item reports pin 0, mass 1 and
            // the stiffness from the dynamics file, exactly what an item like a new one would
            // show.
            if (qobject_cast<HxBone *>(node)) {
                const HxEasyPoseData *data = HxEasyPoseData::find(node);
                const bool pin = data && data->pin;
                const float mass = data && withMass ? data->mass : 1.0f;
                const float stiffness = data ? data->stiffness : stiffnessFromFile(node);
                line += QStringLiteral(" | pin=%1 mass=%2 stiffness=%3").arg(pin).arg(number(mass), number(stiffness));
            }
            // Posing items are left out of this list on purpose: a save drops those that equal new
            // ones, and naming them here would make the scene look different after loading
            // although it acts the same.
            for (HxElementData *item : node->getDataItems()) {
                if (!qobject_cast<HxEasyPoseData *>(item))
                    line += QStringLiteral(" item %1").arg(item->getName());
            }
            lines << line;
        }
    }
    return lines;
}

// Looks the bone up by label, not by name, and overwrites all three values of the new item.
// Returns null when there is no such bone, which the callers check with QVERIFY.
HxEasyPoseData *give(HxSkeleton *figure, const QString &bone, bool pin, float mass, float stiffness)
{
    HxBone *node = figure->findBoneByLabel(bone);
    if (!node)
        return nullptr;
    auto *item = new HxEasyPoseData(node);
    item->pin = pin;
    item->mass = mass;
    item->stiffness = stiffness;
    node->addDataItem(item);
    return item;
}

// Extra data of another plug-in: a text and a list of numbers, with a
// definition, read back through nested arrays.
class ProbeData : public HxElementData
{
    Q_OBJECT
public:
    // The second argument makes the item persistent. The transient item in otherPluginsData()
    // passes false and is expected to be missing after a load.
    ProbeData() : HxElementData(QStringLiteral("Probe"), true) {}
    // The binary format goes through this method. It writes the text but not the list of numbers,
    // so only the JSON rows can compare the values.
    void save(HxOutFile &file) const override
    {
        file.writeStringSection(1, text);
        // Section 2 is opened and never closed, which is how failingWritersFailTheSave() provokes
        // an unbalanced file.
        if (unbalanced)
            file.beginSection(2);
    }
    // Unknown sections are accepted without reading them; returning true lets the load go on.
    bool loadSection(HxInFile &file, int section) override
    {
        if (section == 1)
            text = file.readString();
        return true;
    }
    QString text;
    QList<double> values;
    // Static because a test needs to switch it without reaching the single item. It outlives a
    // test, so whoever sets it has to set it back.
    static inline bool unbalanced = false;
};

class ProbeReader : public HxAssetJsonObject
{
public:
    // The reader owns none of the three targets. They are members of the ProbeIO that made it,
    // which therefore has to outlive the reader.
    ProbeReader(HxAssetFile *file, QString *text, QList<double> *values, int *depth)
        : HxAssetJsonObject(file), m_text(text), m_values(values), m_depth(depth)
    {
    }
    using HxAssetJsonObject::addItem;
    using HxAssetJsonObject::addMember;
    // Overriding one overload hides the others of that name in C++, hence the using declarations
    // above. The depth test keeps a "text" member found inside an array from replacing the
    // instance's own text.
    bool addMember(const QString &name, const QString &value) override
    {
        if (name == QLatin1String("text") && *m_depth == 0)
            *m_text = value;
        return true;
    }
    // The depth rises for every array, wanted or not, and false declines the array. Each start
    // must thus be matched by either finishArray() or skipArray(), or the later "text" members
    // would be taken for nested ones.
    bool startMemberArray(const QString &name) override
    {
        ++*m_depth;
        return name == QLatin1String("values");
    }
    bool finishArray() override
    {
        --*m_depth;
        return true;
    }
    // Counterpart for a declined array: for "ignored" the depth goes from 0 to 1 in
    // startMemberArray() and back to 0 here.
    void skipArray() override { --*m_depth; }
    // Does not ask which array the number belongs to; it relies on startMemberArray() accepting
    // only "values". If "ignored" were entered too, its 99 would turn up as an extra value.
    bool addItem(double value) override
    {
        m_values->append(value);
        return true;
    }

private:
    QString *m_text;
    QList<double> *m_values;
    int *m_depth;
};

class ProbeIO : public HxExtraElementDataIO
{
    Q_OBJECT
public:
    // Result code that writeExtraInstance() hands back, 0 meaning success. Like the two counters
    // it is static, because the tests never hold the ProbeIO object themselves.
    static inline unsigned failWith = 0;
    static inline int definitionsRead = 0;
    static inline int finalized = 0;

    // Gives the data type a definition with one member, so that there is something for
    // startDefinitionRead() to be called for.
    unsigned writeExtraDefinition(IHxJsonIO *io, const HxFileIOSettings *) override
    {
        io->addMember(QStringLiteral("unit"), QStringLiteral("cm"));
        return 0;
    }
    // An object of another class is turned down before anything is written. The test's failure
    // code is returned only after all members are out, so a failing save has already produced part
    // of its output.
    unsigned writeExtraInstance(QObject *object, IHxJsonIO *io, const HxFileIOSettings *) override
    {
        auto *probe = qobject_cast<ProbeData *>(object);
        if (!probe)
            return ResultWrongObject;
        io->addMember(QStringLiteral("text"), probe->text);
        io->startMemberArray(QStringLiteral("values"));
        for (double v : qAsConst(probe->values))
            io->addItem(v);
        io->finishArray();
        // An array the reader declines, written after the wanted one to show that skipping it
        // leaves the values alone.
        io->startMemberArray(QStringLiteral("ignored"));
        io->addItem(99.0);
        io->finishArray();
        return failWith;
    }
    // Counts the call and returns a plain object without targets, so nothing of the definition is
    // kept.
    HxAssetJsonObject *startDefinitionRead(HxAssetJsonItem *item) override
    {
        ++definitionsRead;
        return new HxAssetJsonObject(item->getFile());
    }
    // Clears what the previous instance left behind. addItem() appends, so without this a second
    // instance read through the same object would also carry the numbers of the first.
    HxAssetJsonObject *startInstanceRead(HxAssetJsonItem *item) override
    {
        m_text.clear();
        m_values.clear();
        m_depth = 0;
        return new ProbeReader(item->getFile(), &m_text, &m_values, &m_depth);
    }
    // Builds the item from the members the reader filled, so it gives a complete result only after
    // the instance has been read. The new item belongs to the caller.
    HxElementData *createDataItem() override
    {
        auto *probe = new ProbeData;
        probe->text = m_text;
        probe->values = m_values;
        return probe;
    }
    // Only counts, so that a test can tell that each instance was finished exactly once.
    bool finalizeInstance(QObject *) override
    {
        ++finalized;
        return true;
    }

private:
    QString m_text;
    QList<double> m_values;
    int m_depth = 0;
};

// A second plug-in that brings the probe classes.
struct ProbePlugin
{
    // Both factories are registered by address and live in the same struct, so a ProbePlugin has
    // to stay alive as long as its plug-in is in use. The tests keep it as a local above the list
    // passed to save and load.
    ProbePlugin()
        : plugin(QStringLiteral("Probe"), QString(), QString(), HxVersion(1, 0, 0, 0)),
          dataFactory(&ProbeData::staticMetaObject, HxGuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"))),
          ioFactory(&ProbeIO::staticMetaObject, HxGuid::fromString(QStringLiteral("11111111-2222-3333-4444-666666666666")))
    {
        plugin.addClassFactory(&dataFactory);
        plugin.addClassFactory(&ioFactory);
        // Ties the type name "probe/data" to the class that reads and writes it and to the class
        // of the items it handles.
        plugin.addIOClassRegistration(QStringLiteral("probe/data"), &ProbeIO::staticMetaObject, &ProbeData::staticMetaObject);
    }
    HxPlugin plugin;
    HxTClassFactory<ProbeData> dataFactory;
    HxTClassFactory<ProbeIO> ioFactory;
};

} // namespace

class tst_SceneFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, but init() and cleanup() around every data row, so each row starts
    // with a freshly built scene. A slot ending in _data fills the table for the test of the same
    // name.
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void loadingIsBracketed();
    void formatOfData_data();
    void formatOfData();
    void itemsLikeNewOnesAreNotWritten();
    void otherPluginsData_data();
    void otherPluginsData();
    void failingWritersFailTheSave();
    void unsavableScenes_data();
    void unsavableScenes();
    void failedSaveKeepsTheFile();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void hostileJson_data();
    void hostileJson();
    void hostileBinary_data();
    void hostileBinary();
    void everyTruncationIsRefused_data();
    void everyTruncationIsRefused();

private:
    HxSkeleton *addFigure(const QString &file);
    void buildScene();
    // The default set holds Korrin's plug-in alone; tests with probe data build their own list.
    QList<HxPlugin *> plugins() const { return {korrinPluginDefinition()}; }
    QByteArray save(HxSceneFile::Format format);
    // Loads data that must be refused and checks nothing changed.
    void expectRefused(const QByteArray &data);

    // Stands in as the application's plug-in folder and holds the dynamics file. Both temporary
    // folders are removed with the test object.
    QTemporaryDir m_plugins;
    QTemporaryDir m_files;
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
};

// The dynamics file is written before the application gets its plug-ins path. The final check
// matters because plugins() passes the definition on without looking at it.
void tst_SceneFile::initTestCase()
{
    KorrinTest::isolateSettings();
    QVERIFY(QDir().mkpath(m_plugins.filePath(QStringLiteral("Korrin"))));
    // The source of the file stiffnesses expected further down: 10 for bones whose base name is
    // Hand, 40 for the rest. Changing either number means changing the rows that expect it.
    QVERIFY(writeFile(m_plugins.filePath(QStringLiteral("Korrin/bipedDynamics.qpf")),
                      "<dynamics><def_stiff>40</def_stiff>"
                      "<dynamics_data><base_name>Hand</base_name><stiffness>10</stiffness></dynamics_data>"
                      "</dynamics>"));
    m_app = new HxApp(this);
    m_app->setPluginsPath(m_plugins.path());
    m_scene = new HxScene(this);
    QVERIFY(korrinPluginDefinition());
}

void tst_SceneFile::init()
{
    buildScene();
}

// Drops the dynamics data together with the scene, so that a row does not work on what an earlier
// one left in memory.
void tst_SceneFile::cleanup()
{
    m_scene->clear();
    deleteSharedDynamicsData();
}

// Takes a path below content/Figures. On failure it prints the reason, leaves the scene alone and
// returns null; on success the figure is already a root node of the scene.
HxSkeleton *tst_SceneFile::addFigure(const QString &file)
{
    QString error;
    HxSkeleton *figure = HxFigureFile::load(KorrinTest::dataDir() + QStringLiteral("/content/Figures/") + file, &error);
    if (!figure)
        qWarning() << error;
    else
        m_scene->addNode(figure);
    return figure;
}

// Sets up three root nodes in a fixed order. Many tests fetch root 0 and expect the posed
// mannequin there, and everyTruncationIsRefused() keeps the last one, the legacy figure.
void tst_SceneFile::buildScene()
{
    HxSkeleton *mannequin = addFigure(QStringLiteral("Mannequin/mannequin.hxfig"));
    HxSkeleton *second = addFigure(QStringLiteral("Mannequin/mannequin.hxfig"));
    HxSkeleton *legacy = addFigure(QStringLiteral("Legacy/legacy.hxfig"));
    QVERIFY(mannequin && second && legacy);
    // The second mannequin comes from the same file as the first, so it gets its own name and
    // label to stay distinguishable.
    second->setName(QStringLiteral("Mannequin_2"));
    second->setLabel(QStringLiteral("Mannequin (2)"));

    // A pose: rotation channels, a translation and morphs.
    HxBone *forearm = mannequin->findBoneByLabel(QStringLiteral("Left Forearm"));
    QVERIFY(forearm);
    // hostileJson_data() searches the saved text for the 12.25 set below and for the translation
    // of 20, so these values have to change in both places.
    forearm->getYRotControl()->setValue(-35.5f);
    forearm->getXRotControl()->setValue(12.25f);
    mannequin->getXPosControl()->setValue(20.0f);
    second->findBoneByLabel(QStringLiteral("Head"))->getZRotControl()->setValue(7.0f);
    for (int i = 0; i < mannequin->getNumModifiers(); ++i) {
        if (auto *morph = qobject_cast<HxMorph *>(mannequin->getModifier(i)))
            morph->getValueControl()->setValue(0.5f);
    }

    // Posing data: pins, masses and stiffnesses, some like new items.
    QVERIFY(give(mannequin, QStringLiteral("Left Hand"), true, 2.5f, 30.0f));
    // Differs from a new item by its stiffness alone, 12.5 against the file's 40.
    QVERIFY(give(mannequin, QStringLiteral("Right Shin"), false, 1.0f, 12.5f));
    // Equals a new item in all three values: no pin, mass 1 and the file's default of 40. The save
    // is expected to leave it out.
    QVERIFY(give(mannequin, QStringLiteral("Left Foot"), false, 1.0f, 40.0f));
    // The stiffness is the file's default, but the mass of 3.1 is enough to have the item written.
    QVERIFY(give(mannequin, QStringLiteral("Chest"), false, 3.1f, 40.0f));
    // Stiffness 10 is what the file gives a hand, so the pin is what sets this item apart.
    QVERIFY(give(second, QStringLiteral("Right Hand"), true, 1.0f, 10.0f));
    // value(1) yields null instead of failing when there are fewer than two bones, and the next
    // check catches that.
    HxBone *legacyBone = legacy->getAllBones().value(1);
    QVERIFY(legacyBone);
    auto *legacyData = new HxEasyPoseData(legacyBone);
    legacyData->pin = true;
    legacyBone->addDataItem(legacyData);
}

// Empty data stands for a failed save. The reason is printed here, so callers only test for
// emptiness.
QByteArray tst_SceneFile::save(HxSceneFile::Format format)
{
    QString error;
    const QByteArray data = HxSceneFile::saveToData(format, plugins(), &error);
    if (data.isEmpty())
        qWarning() << error;
    return data;
}

void tst_SceneFile::expectRefused(const QByteArray &data)
{
    const QStringList before = snapshot();
    // The node's address is kept as well as the snapshot: a loader that cleared the scene and
    // built an equal one would match the text but not hold the same node.
    HxNode *first = m_scene->getRootNode(0);
    // Has to exist before the load, since a spy records only what is emitted after its
    // construction.
    QSignalSpy cleared(m_scene, &HxScene::sceneCleared);
    QString error;
    QVERIFY(!HxSceneFile::loadFromData(data, plugins(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(cleared.count(), 0);
    QCOMPARE(m_scene->getRootNode(0), first);
    QCOMPARE(snapshot(), before);
}

// The format travels as int and is cast back in the tests. Other tests call this function to run
// over the same two formats.
void tst_SceneFile::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("json") << int(HxSceneFile::JsonFormat);
    QTest::newRow("binary") << int(HxSceneFile::BinaryFormat);
}

void tst_SceneFile::roundTrip()
{
    QFETCH(int, format);
    const auto f = HxSceneFile::Format(format);
    // The binary format does not keep masses.
    const QStringList before = snapshot(f == HxSceneFile::JsonFormat);
    // save() and load() are given no format here; the extension of the path decides what is
    // written.
    const QString path = m_files.filePath(f == HxSceneFile::JsonFormat ? QStringLiteral("scene.hxscene")
                                                                        : QStringLiteral("scene.hxsbin"));
    QString error;
    QVERIFY2(HxSceneFile::save(path, plugins(), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    const QByteArray first = readFile(path);
    QCOMPARE(HxSceneFile::formatOfData(first), f);

    // Scene and dynamics data are both emptied, so whatever the second snapshot shows comes from
    // the file or is read afresh.
    m_scene->clear();
    deleteSharedDynamicsData();
    QVERIFY2(HxSceneFile::load(path, plugins(), &error), qPrintable(error));
    QCOMPARE(m_scene->getNumRootNodes(), 3);
    QCOMPARE(snapshot(f == HxSceneFile::JsonFormat), before);

    // Saving what was loaded writes the same file again.
    QVERIFY2(HxSceneFile::save(path, plugins(), &error), qPrintable(error));
    // Byte equality also covers the order of nodes and members and how numbers are written, which
    // the snapshot cannot see.
    QCOMPARE(readFile(path), first);
    // The left hand was given mass 2.5. Its item is written because of the pin, but comes back
    // with the default mass 1.
    if (f == HxSceneFile::BinaryFormat) {
        HxSkeleton *mannequin = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0));
        QCOMPARE(HxEasyPoseData::find(mannequin->findBoneByLabel(QStringLiteral("Left Hand")))->mass, 1.0f);
    }
}

void tst_SceneFile::loadingIsBracketed()
{
    // Saved before the move below, so the undo step exists only on the stack and not in the data.
    const QByteArray data = save(HxSceneFile::JsonFormat);
    QVERIFY(!data.isEmpty());
    HxUndoStack *stack = hxUndoStack();
    {
        // The hold turns the change into one undo step when accepted; the block ends it before the
        // steps are counted.
        HxUndoStackHold hold;
        qobject_cast<HxSkeleton *>(m_scene->getRootNode(0))->getXPosControl()->setValue(5.0f);
        hold.accept(QStringLiteral("move"));
    }
    QCOMPARE(stack->count(), 1);

    QStringList order;
    // The three handlers write to a local list by reference. They are disconnected at the end
    // because cleanup() clears the scene after this list is gone.
    connect(m_scene, &HxScene::sceneLoadStarting, this, [&] { order << QStringLiteral("starting"); });
    connect(m_scene, &HxScene::sceneCleared, this, [&] { order << QStringLiteral("cleared"); });
    connect(m_scene, &HxScene::sceneLoaded, this, [&] { order << QStringLiteral("loaded"); });

    // A refused file is bracketed too, and leaves the undo steps.
    QVERIFY(!HxSceneFile::loadFromData(QByteArray("{\"format\": \"hxscene\"}"), plugins()));
    // No "cleared" in between: the file is turned down before the open scene is touched, yet
    // listeners still get the closing signal.
    QCOMPARE(order, QStringList({"starting", "loaded"}));
    QCOMPARE(stack->count(), 1);

    order.clear();
    // A load that succeeds clears the scene between the two outer signals and empties the undo
    // stack, since the recorded step refers to a figure that has been replaced.
    QVERIFY(HxSceneFile::loadFromData(data, plugins()));
    QCOMPARE(order, QStringList({"starting", "cleared", "loaded"}));
    QVERIFY(!m_scene->isLoading());
    QCOMPARE(stack->count(), 0);
    disconnect(m_scene, nullptr, this, nullptr);
}

void tst_SceneFile::formatOfData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    // The zeros after the magic are no valid sections. The format is told from the opening bytes
    // and not from a readable body.
    QTest::newRow("binary") << Magic + QByteArray(8, '\0') << int(HxSceneFile::BinaryFormat);
    // Blanks and line breaks before the brace do not keep the data from being seen as JSON.
    QTest::newRow("json") << QByteArray(" \n {\"format\": 1}") << int(HxSceneFile::JsonFormat);
    // AutoFormat is the answer for data that is neither of the two; this row and the next two
    // expect it.
    QTest::newRow("empty") << QByteArray() << int(HxSceneFile::AutoFormat);
    QTest::newRow("text") << QByteArray("scene") << int(HxSceneFile::AutoFormat);
    QTest::newRow("magic cut short") << Magic.left(5) << int(HxSceneFile::AutoFormat);
}

void tst_SceneFile::formatOfData()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QCOMPARE(int(HxSceneFile::formatOfData(data)), format);
    // The extension is matched regardless of case. These two checks do not depend on the row and
    // simply run with each.
    QCOMPARE(HxSceneFile::formatForPath(QStringLiteral("a/b.HXSBIN")), HxSceneFile::BinaryFormat);
    QCOMPARE(HxSceneFile::formatForPath(QStringLiteral("a/b.hxscene")), HxSceneFile::JsonFormat);
}

void tst_SceneFile::itemsLikeNewOnesAreNotWritten()
{
    const QJsonObject root = QJsonDocument::fromJson(save(HxSceneFile::JsonFormat)).object();
    QCOMPARE(root.value(QLatin1String("format")).toString(), QStringLiteral("hxscene"));
    // Only figure 0 is looked at, the mannequin that was given four items.
    const QJsonArray nodes = root.value(QLatin1String("figures")).toArray().at(0).toObject().value(QLatin1String("nodes")).toArray();
    QStringList written;
    for (const QJsonValue &node : nodes) {
        const QJsonArray extra = node.toObject().value(QLatin1String("extra")).toArray();
        for (const QJsonValue &instance : extra) {
            // Every extra entry has to be posing data. The collected names are the bones' internal
            // ones, such as "lHand", while buildScene() uses labels such as "Left Hand".
            QCOMPARE(instance.toObject().value(QLatin1String("type")).toString(), easyPoseDataType());
            written << node.toObject().value(QLatin1String("node")).toString();
        }
    }
    // Sorting frees the comparison from the order in which the file lists the bones.
    written.sort();
    // The left foot holds what a new item would: it is left out.
    QCOMPARE(written, QStringList({"chest", "lHand", "rShin"}));

    // The instance's members come in the order pin, mass, stiffness.
    const QByteArray text = save(HxSceneFile::JsonFormat);
    // Takes the first pin in the text and looks for the other two members behind it. A missing
    // mass or stiffness gives -1 and fails the comparison.
    const int pin = text.indexOf("\"pin\"");
    QVERIFY(pin > 0);
    QVERIFY(pin < text.indexOf("\"mass\"", pin));
    QVERIFY(text.indexOf("\"mass\"", pin) < text.indexOf("\"stiffness\"", pin));
}

void tst_SceneFile::otherPluginsData_data()
{
    roundTrip_data();
}

void tst_SceneFile::otherPluginsData()
{
    QFETCH(int, format);
    ProbePlugin probe;
    const QList<HxPlugin *> both{korrinPluginDefinition(), &probe.plugin};
    HxBone *hip = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0))->findBoneByLabel(QStringLiteral("Hip"));
    auto *data = new ProbeData;
    // Line break, quotes and a non-ASCII letter: characters that need escaping or encoding on the
    // way to the file and back.
    const QString text = QStringLiteral("line\n\"quoted\" \u00e9");
    data->text = text;
    // A fraction, a negative number and one small enough to need an exponent.
    data->values = {1.5, -2.0, 1e-7};
    hip->addDataItem(data);
    auto *transient = new HxElementData(QStringLiteral("Transient"), false);
    hip->addDataItem(transient);

    // The counters are static and may hold calls from the previous row.
    ProbeIO::definitionsRead = 0;
    ProbeIO::finalized = 0;
    QString error;
    const QByteArray saved = HxSceneFile::saveToData(HxSceneFile::Format(format), both, &error);
    QVERIFY2(!saved.isEmpty(), qPrintable(error));
    // Taken with the transient item still on the hip. Its entry is cut from the expected lines
    // afterwards, which is why the list is not const.
    QStringList before = snapshot(format == HxSceneFile::JsonFormat);
    QVERIFY2(HxSceneFile::loadFromData(saved, both, &error), qPrintable(error));
    // Items that are not persistent are not written.
    QCOMPARE(snapshot(format == HxSceneFile::JsonFormat), before.replaceInStrings(QStringLiteral(" item Transient"), QString()));
    // Fetched again because the load replaced the figures; the earlier pointer belongs to a bone
    // of the old scene.
    hip = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0))->findBoneByLabel(QStringLiteral("Hip"));
    auto *back = qobject_cast<ProbeData *>(hip->findDataItem(QStringLiteral("Probe")));
    QVERIFY(back);
    QVERIFY(!hip->findDataItem(QStringLiteral("Transient")));
    QCOMPARE(back->text, text);
    // ProbeData::save() does not write the numbers, and definitions and finalizing belong to the
    // JSON path through ProbeIO. Exactly one definition and one instance were saved.
    if (format == HxSceneFile::JsonFormat) {
        QCOMPARE(back->values, QList<double>({1.5, -2.0, 1e-7}));
        QCOMPARE(ProbeIO::definitionsRead, 1);
        QCOMPARE(ProbeIO::finalized, 1);
    }

    // Without the plug-in its data is passed over, the rest still loads.
    QVERIFY2(HxSceneFile::loadFromData(saved, plugins(), &error), qPrintable(error));
    hip = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0))->findBoneByLabel(QStringLiteral("Hip"));
    QVERIFY(!hip->findDataItem(QStringLiteral("Probe")));
    // Korrin's own data on another bone is intact, so passing over the unknown data did not end
    // the reading.
    QVERIFY(HxEasyPoseData::find(qobject_cast<HxSkeleton *>(m_scene->getRootNode(0))->findBoneByLabel(QStringLiteral("Left Hand")))->pin);
}

void tst_SceneFile::failingWritersFailTheSave()
{
    ProbePlugin probe;
    const QList<HxPlugin *> both{korrinPluginDefinition(), &probe.plugin};
    // An empty probe item is enough: the writers under test fail by their switches, not by the
    // content.
    qobject_cast<HxSkeleton *>(m_scene->getRootNode(0))->findBoneByLabel(QStringLiteral("Hip"))->addDataItem(new ProbeData);
    ProbeIO::failWith = 7;
    QString error;
    QVERIFY(HxSceneFile::saveToData(HxSceneFile::JsonFormat, both, &error).isEmpty());
    // Set back before the second save, which must succeed on the same scene. That shows the
    // returned code alone had made the first one fail.
    ProbeIO::failWith = 0;
    QVERIFY(error.contains(QStringLiteral("code 7")));
    QVERIFY(!HxSceneFile::saveToData(HxSceneFile::JsonFormat, both, &error).isEmpty());

    // In the binary format an item that leaves a section open fails the save.
    ProbeData::unbalanced = true;
    // The probe's save() leaves section 2 open here. Once the switch is off again, the same scene
    // saves without complaint.
    QVERIFY(HxSceneFile::saveToData(HxSceneFile::BinaryFormat, both, &error).isEmpty());
    ProbeData::unbalanced = false;
    QVERIFY(error.contains(QStringLiteral("unbalanced")));
    QVERIFY(!HxSceneFile::saveToData(HxSceneFile::BinaryFormat, both, &error).isEmpty());
}

void tst_SceneFile::unsavableScenes_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a node that is no figure") << "node";
    QTest::newRow("a figure holding a node that is no bone") << "child";
    QTest::newRow("limits the figure format cannot hold") << "limits";
    QTest::newRow("two bones of one name") << "names";
}

void tst_SceneFile::unsavableScenes()
{
    QFETCH(QString, what);
    auto *figure = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0));
    if (what == QLatin1String("node")) {
        m_scene->addNode(new HxNode(QStringLiteral("prop"), QStringLiteral("Prop")));
    } else if (what == QLatin1String("child")) {
        // The hat hangs below a bone, so the check has to go down the whole tree and not only over
        // the root nodes.
        figure->findBoneByLabel(QStringLiteral("Head"))->addNodeChild(new HxNode(QStringLiteral("hat"), QStringLiteral("Hat")));
    } else if (what == QLatin1String("limits")) {
        figure->findBoneByLabel(QStringLiteral("Head"))->getXRotControl()->setMinMax(-720.0f, 720.0f);
    } else {
        // The saved scene refers to bones by name, as in "node": "lHand", so a second "neck" would
        // leave entries without a clear owner.
        figure->findBoneByLabel(QStringLiteral("Head"))->setName(QStringLiteral("neck"));
    }
    // The limits of a scene that can be saved are the same for both formats, and each has to give
    // a reason.
    for (const auto format : {HxSceneFile::JsonFormat, HxSceneFile::BinaryFormat}) {
        QString error;
        QVERIFY(HxSceneFile::saveToData(format, plugins(), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }
}

void tst_SceneFile::failedSaveKeepsTheFile()
{
    const QString path = m_files.filePath(QStringLiteral("kept.hxscene"));
    QVERIFY(writeFile(path, "earlier"));
    // The prop makes the scene unsavable, so this save fails because of its content while the path
    // itself can be written.
    m_scene->addNode(new HxNode(QStringLiteral("prop"), QStringLiteral("Prop")));
    QString error;
    QVERIFY(!HxSceneFile::save(path, plugins(), &error));
    QVERIFY(error.startsWith(path));
    // The earlier content is still there in full: a failed save must neither empty nor shorten the
    // file it was to replace.
    QCOMPARE(readFile(path), QByteArray("earlier"));
    QVERIFY(!HxSceneFile::save(m_files.filePath(QStringLiteral("missing/folder/a.hxscene")), plugins(), &error));
    // Removes the prop, the last root added. The scene can be saved again, which leaves the
    // missing folder as the only cause of the next failure.
    delete m_scene->getRootNode(m_scene->getNumRootNodes() - 1);
    QVERIFY(!HxSceneFile::save(m_files.filePath(QStringLiteral("missing/folder/a.hxscene")), plugins(), &error));
    QVERIFY(error.contains(QStringLiteral("cannot write")));
    QVERIFY(!HxSceneFile::load(m_files.filePath(QStringLiteral("none.hxscene")), plugins(), &error));
    QVERIFY(error.contains(QStringLiteral("no such file")));
}

void tst_SceneFile::specialFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // Each kind is tried under both extensions, so neither format's way of opening a file can skip
    // the check.
    for (const QString &kind : KorrinTest::specialFileKinds()) {
        QTest::newRow(qPrintable(kind + QStringLiteral(", json"))) << kind << QStringLiteral("special.hxscene");
        QTest::newRow(qPrintable(kind + QStringLiteral(", binary"))) << kind << QStringLiteral("special.hxsbin");
    }
}

// A FIFO would block the host and a device never ends: refused at once,
// the scene as it was.
void tst_SceneFile::specialFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    const QString path = KorrinTest::makeSpecialFile(m_files.path(), name, kind);
    // An empty path means that the special file could not be made.
    QVERIFY(!path.isEmpty());
    const int roots = m_scene->getNumRootNodes();
    QString error;
    QVERIFY(!HxSceneFile::load(path, plugins(), &error));
    // The whole message is compared, path included. Folders have a wording of their own, and the
    // other kinds share one.
    QCOMPARE(error, path + (kind == QLatin1String("folder") ? QStringLiteral(": is a folder")
                                                            : QStringLiteral(": is not a regular file")));
    QCOMPARE(m_scene->getNumRootNodes(), roots);
}

void tst_SceneFile::hostileJson_data()
{
    // The first two columns are the text to find and what replaces it. Bone, pin, mass and
    // stiffness say what must hold after loading; rows that are refused fill them with blanks and
    // zeros that are not looked at.
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("bone");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<float>("mass");
    QTest::addColumn<float>("stiffness");

    // Each row edits the saved scene. Rows that load leave the left hand's
    // posing data as given.
    const QString pin = QStringLiteral("\"pin\": true");
    const QString mass = QStringLiteral("\"mass\": 2.5");
    const QString stiff = QStringLiteral("\"stiffness\": 30");
    QTest::newRow("as saved") << pin << pin << true << "Left Hand" << true << 2.5f << 30.0f;
    // Only a real JSON true pins the bone: 1 reads as false, and the item's other values are kept.
    QTest::newRow("pin as a number") << pin << "\"pin\": 1" << true << "Left Hand" << false << 2.5f << 30.0f;
    // A mass that is not a number falls back to 1 on its own; pin and stiffness of the same item
    // stay as saved.
    QTest::newRow("mass as text") << mass << "\"mass\": \"x\"" << true << "Left Hand" << true << 1.0f << 30.0f;
    QTest::newRow("negative mass") << mass << "\"mass\": -3" << true << "Left Hand" << true << 1.0f << 30.0f;
    // Zero is a valid stiffness and is kept, whereas a zero mass would not pass the range check in
    // hostileJson().
    QTest::newRow("zero stiffness") << stiff << "\"stiffness\": 0" << true << "Left Hand" << true << 2.5f << 0.0f;
    // An unusable stiffness becomes 25, the item's own fallback. It is not the 10 from the
    // dynamics file, which applies to a hand without any item.
    QTest::newRow("negative stiffness") << stiff << "\"stiffness\": -1" << true << "Left Hand" << true << 2.5f << 25.0f;
    QTest::newRow("huge stiffness") << stiff << "\"stiffness\": 1e300" << true << "Left Hand" << true << 2.5f << 25.0f;
    // 1e999 does not fit a double, so the whole file is refused. The 1e300 of the previous row is
    // a valid number that is merely out of range, and costs only that one value.
    QTest::newRow("overflowing number") << stiff << "\"stiffness\": 1e999" << false << "" << false << 0.0f << 0.0f;
    // The chest's instance comes first: an instance whose data is of the
    // wrong kind still makes an item, from the defaults.
    QTest::newRow("data as an array") << "\"data\": {" << "\"data\": [], \"x\": {" << true << "Chest" << false << 1.0f << 25.0f;
    // No item is made for an unknown type, so the chest shows the file's 40. In the row above an
    // item was made from defaults and shows 25.
    QTest::newRow("unknown type") << "vantor/element_data/easy_pose" << "other/type" << true << "Chest" << false << 1.0f << 40.0f;
    // No bone is called lHandle, so the entry is dropped and the left hand falls back to no pin,
    // mass 1 and the file's 10.
    QTest::newRow("unknown bone") << "\"node\": \"lHand\"" << "\"node\": \"lHandle\"" << true << "Left Hand" << false << 1.0f << 10.0f;
    QTest::newRow("node name not text") << "\"node\": \"lHand\"" << "\"node\": 5" << true << "Left Hand" << false << 1.0f << 10.0f;
    QTest::newRow("duplicate instance: the last counts")
        << "\"extra\": [" << "\"extra\": [{\"type\": \"vantor/element_data/easy_pose\", \"data\": {\"mass\": 9}},"
        << true << "Left Hand" << true << 2.5f << 30.0f;
    QTest::newRow("unknown members") << "\"format\"" << "\"later\": [1, {\"a\": null}], \"format\"" << true
                                     << "Left Hand" << true << 2.5f << 30.0f;
    QTest::newRow("property as text") << "\"xRotate\": 12.25" << "\"xRotate\": \"12.25\"" << true << "Left Hand" << true << 2.5f << 30.0f;
    // The row expects only that the file loads; the range loop at the end of hostileJson() makes
    // sure that 1e300 did not reach the property.
    QTest::newRow("property too large") << "\"xTranslate\": 20" << "\"xTranslate\": 1e300" << true << "Left Hand" << true << 2.5f << 30.0f;
    QTest::newRow("property not finite") << "\"xTranslate\": 20" << "\"xTranslate\": -1e999" << false << "" << false << 0.0f << 0.0f;
    // The old array lives on under the name "x", which keeps the text valid JSON. Several rows use
    // this trick, so that the wrong kind of value is tested and not a syntax error.
    QTest::newRow("extra not an array") << "\"extra\": [" << "\"extra\": 5, \"x\": [" << true << "Chest" << false << 1.0f << 40.0f;

    // From here on the scene's frame itself is wrong, and nothing may be loaded in part.
    QTest::newRow("wrong format") << "\"format\": \"hxscene\"" << "\"format\": \"scene\"" << false << "" << false << 0.0f << 0.0f;
    QTest::newRow("newer version") << "\"version\": 1" << "\"version\": 2" << false << "" << false << 0.0f << 0.0f;
    QTest::newRow("version as text") << "\"version\": 1" << "\"version\": \"1\"" << false << "" << false << 0.0f << 0.0f;
    QTest::newRow("figures not an array") << "\"figures\": [" << "\"figures\": 3, \"x\": [" << false << "" << false << 0.0f << 0.0f;
    QTest::newRow("figure description broken") << "\"bones\": [" << "\"bones\": 7, \"x\": [" << false << "" << false << 0.0f << 0.0f;
    // Unknown members are fatal inside a figure description, while the scene around it ignores
    // them, as the row "unknown members" shows.
    QTest::newRow("figure description unknown member") << "\"bones\": [" << "\"bonez\": [], \"bones\": ["
                                                       << false << "" << false << 0.0f << 0.0f;
    QTest::newRow("nodes not an array") << "\"nodes\": [" << "\"nodes\": {}, \"x\": [" << false << "" << false << 0.0f << 0.0f;
    QTest::newRow("not JSON") << "{" << "[[" << false << "" << false << 0.0f << 0.0f;
}

void tst_SceneFile::hostileJson()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, loads);
    QFETCH(QString, bone);
    QFETCH(bool, pin);
    QFETCH(float, mass);
    QFETCH(float, stiffness);

    QString text = QString::fromUtf8(save(HxSceneFile::JsonFormat));
    // A change in how the writer lays out its text would otherwise turn rows into plain reloads
    // that test nothing.
    QVERIFY2(text.contains(find), qPrintable(find));
    // Replaces the first match only. Which bone a row hits therefore depends on the order of nodes
    // in the file; the chest comes before the left hand.
    text.replace(text.indexOf(find), find.size(), replace);
    const QByteArray data = text.toUtf8();
    if (!loads) {
        expectRefused(data);
        return;
    }
    QString error;
    QVERIFY2(HxSceneFile::loadFromData(data, plugins(), &error), qPrintable(error));
    auto *mannequin = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0));
    HxBone *node = mannequin->findBoneByLabel(bone);
    const HxEasyPoseData *item = HxEasyPoseData::find(node);
    // A bone may rightly have no item after loading. The defaults used then are the ones
    // snapshot() uses.
    QCOMPARE(item ? item->pin : false, pin);
    QCOMPARE(item ? item->mass : 1.0f, mass);
    QCOMPARE(item ? item->stiffness : stiffnessFromFile(node), stiffness);
    // Whatever was read, no value that is not finite or out of all range
    // reached the scene.
    QList<HxNode *> nodes{mannequin};
    for (HxBone *b : mannequin->getAllBones())
        nodes << b;
    for (HxNode *n : nodes) {
        for (HxProperty *p : n->getProperties()) {
            if (auto *numeric = qobject_cast<HxNumericProperty *>(p))
                QVERIFY(std::isfinite(numeric->getDoubleValue()) && std::fabs(numeric->getDoubleValue()) <= 1e6);
        }
        if (const HxEasyPoseData *data = HxEasyPoseData::find(n)) {
            // The limits a loaded item has to keep: mass above 0, stiffness from 0 up, both at
            // most a million.
            QVERIFY(std::isfinite(data->mass) && data->mass > 0 && data->mass <= 1e6f);
            QVERIFY(std::isfinite(data->stiffness) && data->stiffness >= 0 && data->stiffness <= 1e6f);
        }
    }
}

void tst_SceneFile::hostileBinary_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<float>("stiffness");

    // A figure with a single bone. Its label "Left Hand" gives it the file's stiffness of 10
    // whenever no item is loaded.
    const QByteArray tiny = R"({"format":"hxfig","version":1,"name":"Tiny_1","bones":[{"name":"hand","label":"Left Hand","origin":[0,0,0],"end":[0,1,0]}]})";
    using Write = std::function<void(HxOutFile &)>;
    // Puts the magic and a version section in front of the sections that body writes. The version
    // is a parameter so that one row can ask for 2.
    const auto scene = [](const Write &body, int version = 1) {
        HxOutFile out;
        out.writeIntSection(1, version);
        body(out);
        return Magic + out.data();
    };
    // Writes one data item: class id, a name, then the content in a section of its own. Section
    // numbers count within their parent, so the inner 3 does not clash with the outer one.
    const auto item = [](HxOutFile &o, const QString &classId, const Write &content) {
        o.beginSection(3);
        o.writeStringSection(1, classId);
        o.writeStringSection(2, QStringLiteral("Swayle"));
        o.beginSection(3);
        content(o);
        o.endSection();
        o.endSection();
    };
    const QString poseData = HxGuid::fromLegacyClassID(2837).toString();
    // Returns a writer that nests figure, node "hand" and one posing item around the content.
    // Everything is captured by value because the returned lambda runs after this call has ended.
    const auto figure = [=](const Write &content) {
        return [=](HxOutFile &o) {
            o.beginSection(2);
            o.writeBytesSection(1, tiny);
            o.beginSection(3);
            o.writeStringSection(1, QStringLiteral("hand"));
            item(o, poseData, content);
            o.endSection();
            o.endSection();
        };
    };

    // Section 17 carries the stiffness. 33 is neither the file's 10 nor the fallback 25, so the
    // row passes only if the value was really read.
    QTest::newRow("well-formed") << scene(figure([](HxOutFile &o) { o.writeFloatSection(17, 33.0f); })) << true << 33.0f;
    // Section 77 lies beside the figure and section 5 inside the item; both are stepped over and
    // the stiffness behind them is still found.
    QTest::newRow("unknown sections everywhere") << scene([=](HxOutFile &o) {
        o.writeIntSection(77, 5);
        figure([](HxOutFile &c) {
            c.writeStringSection(5, QStringLiteral("x"));
            c.writeFloatSection(17, 33.0f);
        })(o);
    }) << true << 33.0f;
    // NaN, negative, too large and infinite values all end at the fallback of 25, as in JSON,
    // while zero is kept.
    QTest::newRow("stiffness not a number") << scene(figure([](HxOutFile &o) { o.writeFloatSection(17, NAN); })) << true << 25.0f;
    QTest::newRow("stiffness negative") << scene(figure([](HxOutFile &o) { o.writeFloatSection(17, -1.0f); })) << true << 25.0f;
    QTest::newRow("stiffness zero") << scene(figure([](HxOutFile &o) { o.writeFloatSection(17, 0.0f); })) << true << 0.0f;
    // Twice the largest accepted stiffness of one million.
    QTest::newRow("stiffness above the largest") << scene(figure([](HxOutFile &o) { o.writeFloatSection(17, 2.0e6f); })) << true << 25.0f;
    QTest::newRow("stiffness infinite") << scene(figure([](HxOutFile &o) { o.writeFloatSection(17, INFINITY); })) << true << 25.0f;
    // The content would set 5 if it were applied. The expected 10 shows that no posing item was
    // made at all.
    QTest::newRow("unknown item class") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny);
        o.beginSection(3);
        o.writeStringSection(1, QStringLiteral("hand"));
        item(o, QStringLiteral("00000000-1111-2222-3333-444444444444"), [](HxOutFile &c) { c.writeFloatSection(17, 5.0f); });
        o.endSection();
        o.endSection();
    }) << true << 10.0f;
    QTest::newRow("a class that is no element data") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny);
        o.beginSection(3);
        o.writeStringSection(1, QStringLiteral("hand"));
        item(o, QStringLiteral("17EFB5C3-E6E6-4E5E-9D99-D1138BB03354"), [](HxOutFile &c) { c.writeFloatSection(17, 5.0f); });
        o.endSection();
        o.endSection();
    }) << true << 10.0f;
    // The figure has no bone "foot", so the entry is passed over and the hand keeps its file
    // value.
    QTest::newRow("unknown node") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny);
        o.beginSection(3);
        o.writeStringSection(1, QStringLiteral("foot"));
        item(o, poseData, [](HxOutFile &c) { c.writeFloatSection(17, 5.0f); });
        o.endSection();
        o.endSection();
    }) << true << 10.0f;
    // Inside a node, section 2 holds a property as name and double. hostileBinary() then checks
    // that the hand's y rotation is finite.
    QTest::newRow("property not finite") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny);
        o.beginSection(3);
        o.writeStringSection(1, QStringLiteral("hand"));
        o.beginSection(2);
        o.writeStringSection(1, QStringLiteral("yRotate"));
        o.writeDoubleSection(2, NAN);
        o.endSection();
        o.endSection();
        o.endSection();
    }) << true << 10.0f;

    QTest::newRow("no magic") << QByteArray("HXSCNX\r\n") << false << 0.0f;
    QTest::newRow("magic only") << Magic << false << 0.0f;
    QTest::newRow("newer version") << scene([](HxOutFile &) {}, 2) << false << 0.0f;
    // A bool takes less room than a float, so reading the stiffness would run past the end of its
    // section. This refuses the file, unlike a complete but unusable float.
    QTest::newRow("short stiffness section") << scene(figure([](HxOutFile &o) {
        o.beginSection(17);
        o.writeBool(true);
        o.endSection();
    })) << false << 0.0f;
    // A node entry refers to a bone of the described figure, so the description has to come before
    // it.
    QTest::newRow("node before the description") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.beginSection(3);
        o.writeStringSection(1, QStringLiteral("hand"));
        o.endSection();
        o.writeBytesSection(1, tiny);
        o.endSection();
    }) << false << 0.0f;
    QTest::newRow("two descriptions") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny);
        o.writeBytesSection(1, tiny);
        o.endSection();
    }) << false << 0.0f;
    QTest::newRow("no description") << scene([](HxOutFile &o) {
        o.beginSection(2);
        o.endSection();
    }) << false << 0.0f;
    // Thirty bytes end in the middle of the description's JSON.
    QTest::newRow("broken description") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny.left(30));
        o.endSection();
    }) << false << 0.0f;
    QTest::newRow("node without a name") << scene([=](HxOutFile &o) {
        o.beginSection(2);
        o.writeBytesSection(1, tiny);
        o.beginSection(3);
        o.writeFloatSection(2, 1.0f);
        o.endSection();
        o.endSection();
    }) << false << 0.0f;
    QByteArray overlong = scene(figure([](HxOutFile &o) { o.writeFloatSection(17, 33.0f); }));
    // Byte 8 + 12 + 4 = 24, where 8 is the size of the magic. The large value makes a section
    // claim more bytes than the file has; the offset depends on what scene() writes first and has
    // to follow any change there.
    overlong[Magic.size() + 12 + 4] = char(0x7f);
    QTest::newRow("section longer than the file") << overlong << false << 0.0f;
}

void tst_SceneFile::hostileBinary()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, loads);
    QFETCH(float, stiffness);

    if (!loads) {
        expectRefused(data);
        return;
    }
    QString error;
    QVERIFY2(HxSceneFile::loadFromData(data, plugins(), &error), qPrintable(error));
    // The three figures of the open scene are gone: a load replaces the scene and does not add to
    // it.
    QCOMPARE(m_scene->getNumRootNodes(), 1);
    auto *tiny = qobject_cast<HxSkeleton *>(m_scene->getRootNode(0));
    QCOMPARE(tiny->getName(), QStringLiteral("Tiny_1"));
    HxBone *hand = tiny->findBoneByLabel(QStringLiteral("Left Hand"));
    const HxEasyPoseData *item = HxEasyPoseData::find(hand);
    // 10 means that no item was made, 25 that one was made without a usable stiffness, and 33 that
    // the value was read.
    QCOMPARE(item ? item->stiffness : stiffnessFromFile(hand), stiffness);
    QVERIFY(std::isfinite(hand->getYRotControl()->getValue()));
}

void tst_SceneFile::everyTruncationIsRefused_data()
{
    roundTrip_data();
}

void tst_SceneFile::everyTruncationIsRefused()
{
    QFETCH(int, format);
    // One small figure keeps the loop short.
    while (m_scene->getNumRootNodes() > 1)
        delete m_scene->getRootNode(0);
    // The loop above deletes from the front, so it is the legacy figure with its pinned bone that
    // gets saved.
    const QByteArray data = save(HxSceneFile::Format(format));
    QVERIFY(!data.isEmpty());
    const QStringList before = snapshot();
    HxNode *root = m_scene->getRootNode(0);
    // Cut at a spread of places, the end included.
    const int step = qMax(1, data.size() / 300);
    for (int cut = 0; cut < data.size(); cut += step) {
        // The first cut is 0, so empty data is covered too. The message names the cut that was
        // wrongly accepted.
        QVERIFY2(!HxSceneFile::loadFromData(data.left(cut), plugins()), qPrintable(QString::number(cut)));
        // The cheap check runs for each cut; the full snapshot is compared once after the loop,
        // where damage from any of them would still show.
        QCOMPARE(m_scene->getRootNode(0), root);
    }
    QCOMPARE(snapshot(), before);
}

// The moc output included below is needed because this source itself defines classes with
// Q_OBJECT, the two probe classes as well as the test.
QTEST_MAIN(tst_SceneFile)
#include "tst_scenefile.moc"
