// The pin and stiffness commands on the bones' posing data.
#include "testsupport.h"

#include "posingtool/epposedatacommands.h"
#include "posingtool/hxeasyposedata.h"
#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <limits>

namespace {

// True only if the file opened and took every byte. The file is closed when the function returns,
// so the content can be read back right away.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Runs the pin and stiffness commands on small figures and checks the bones' data items and the
// returned values. The app, the scene and a plugins folder with a known stiffness file last for
// the whole run, while init() and cleanup() renew the two figures and drop the shared stiffness
// data around each test. Both figures are built alike, so a command that reaches too far, or not
// far enough, shows on the second one. Bones start without a data item; a test gives one to just
// those bones that should have it.
class tst_PoseDataCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bonesWithoutItemsAreLeftAlone();
    void toggleFlipsEachSelectedBone();
    void unpinAllFreesEveryFigure();
    void setBonePinned();
    void setSelectionStiffness_data();
    void setSelectionStiffness();
    void selectionStiffness_data();
    void selectionStiffness();
    void resetSelectionStiffness();
    void resetFigureStiffness();
    void resetsTakeOnlyValuesAboveZero_data();
    void resetsTakeOnlyValuesAboveZero();

private:
    HxSkeleton *makeFigure(const QString &name);
    HxEasyPoseData *give(HxNode *node, float stiffness = 25.0f, bool pin = false);

    // Stands in for the real plugins folder, so the resets read the values written in
    // initTestCase(). It is deleted with the test object.
    QTemporaryDir m_plugins;
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxSkeleton *m_one = nullptr;
    HxSkeleton *m_two = nullptr;
};

HxSkeleton *tst_PoseDataCommands::makeFigure(const QString &name)
{
    auto *figure = new HxSkeleton(name + QStringLiteral("_1"), name);
    auto *hip = new HxBone(QStringLiteral("hip"), QStringLiteral("Hip"));
    auto *hand = new HxBone(QStringLiteral("lHand"), QStringLiteral("Left Hand"));
    auto *toe = new HxBone(QStringLiteral("lToe"), QStringLiteral("Left Toe"));
    figure->addNodeChild(hip);
    // resetFigureStiffness() reads its results by position and expects getAllBones() to give hip,
    // hand, toe. Changing the order here breaks that test.
    hip->addNodeChild(hand);
    hip->addNodeChild(toe);
    m_scene->addNode(figure);
    return figure;
}

// Returns the item so that a test can look at it after the command has run. The default stiffness
// of 25 is what the slider value 1 stands for.
HxEasyPoseData *tst_PoseDataCommands::give(HxNode *node, float stiffness, bool pin)
{
    auto *item = new HxEasyPoseData;
    item->stiffness = stiffness;
    item->pin = pin;
    node->addDataItem(item);
    return item;
}

void tst_PoseDataCommands::initTestCase()
{
    KorrinTest::isolateSettings();
    // The subfolder has to exist first, because opening a file for writing does not create
    // folders.
    QVERIFY(QDir().mkpath(m_plugins.filePath(QStringLiteral("Korrin"))));
    // Covers three cases: the hand has its own value (10), the toe has an entry without a value,
    // and the hip has no entry, so it gets the default of 40.
    QVERIFY(writeFile(m_plugins.filePath(QStringLiteral("Korrin/bipedDynamics.qpf")),
                      "<dynamics><def_stiff>40</def_stiff>"
                      "<dynamics_data><base_name>Hand</base_name><stiffness>10</stiffness></dynamics_data>"
                      "<dynamics_data><base_name>Toe</base_name></dynamics_data></dynamics>"));
    m_app = new HxApp(this);
    m_app->setPluginsPath(m_plugins.path());
    m_scene = new HxScene(this);
    // The commands take no scene as an argument, so the global pointer must be the scene that the
    // tests fill.
    QCOMPARE(hxScene, m_scene);
}

void tst_PoseDataCommands::init()
{
    m_one = makeFigure(QStringLiteral("One"));
    m_two = makeFigure(QStringLiteral("Two"));
}

void tst_PoseDataCommands::cleanup()
{
    m_scene->clear();
    // resetsTakeOnlyValuesAboveZero() loads files of its own. Dropping the shared data keeps their
    // values out of the next test, which counts on the file in the plugins folder.
    deleteSharedDynamicsData();
}

void tst_PoseDataCommands::bonesWithoutItemsAreLeftAlone()
{
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    m_scene->setSelection({hand, m_one->findBoneByLabel(QStringLiteral("Hip"))});
    QVERIFY(EpPoseDataCommands::togglePinsOnSelection().isEmpty());
    QVERIFY(EpPoseDataCommands::unpinAllBones().isEmpty());
    QVERIFY(!EpPoseDataCommands::setBonePinned(hand, true));
    QVERIFY(!EpPoseDataCommands::isBonePinned(hand));
    EpPoseDataCommands::setSelectionStiffness(2.0f);
    EpPoseDataCommands::resetSelectionStiffness();
    EpPoseDataCommands::resetFigureStiffness();
    // -1 means that no selected node has an item. It differs from 0, which is also the answer for
    // bones whose values differ.
    QCOMPARE(EpPoseDataCommands::selectionStiffness(), -1.0f);
    QVERIFY(!HxEasyPoseData::find(hand));
    // None of the calls above may create an item as a side effect, not even the setters.
    QCOMPARE(hand->getNumDataItems(), 0);
}

void tst_PoseDataCommands::toggleFlipsEachSelectedBone()
{
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    HxBone *toe = m_one->findBoneByLabel(QStringLiteral("Left Toe"));
    give(hand, 25.0f, true);
    give(toe);
    // The figure node itself carries an item too, but it is no bone.
    HxEasyPoseData *onFigure = give(m_one, 25.0f, true);
    m_scene->setSelection({hand, m_one, toe});

    const QList<EpPinChange> changes = EpPoseDataCommands::togglePinsOnSelection();
    // The figure stands between the two bones in the selection but is left out of the result, and
    // the bones keep their selection order.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).bone, hand);
    // The change carries the new state. The hand goes from pinned to free while the toe goes the
    // other way, so each bone is flipped by itself and not set to a common state.
    QCOMPARE(changes.at(0).pinned, false);
    QCOMPARE(changes.at(1).bone, toe);
    QCOMPARE(changes.at(1).pinned, true);
    QVERIFY(!EpPoseDataCommands::isBonePinned(hand));
    QVERIFY(EpPoseDataCommands::isBonePinned(toe));
    QVERIFY(onFigure->pin);
    // The figure's item still has its pin set, but the answer is false because the node is not a
    // bone.
    QVERIFY(!EpPoseDataCommands::isBonePinned(m_one));
}

void tst_PoseDataCommands::unpinAllFreesEveryFigure()
{
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    HxBone *otherToe = m_two->findBoneByLabel(QStringLiteral("Left Toe"));
    give(hand, 25.0f, true);
    give(otherToe, 25.0f, true);
    // This bone has an item but no pin. It still counts among the three changes below, so the
    // result lists the bones with an item and not just those that were pinned.
    give(m_two->findBoneByLabel(QStringLiteral("Hip")));
    // Only the hand is selected, yet the toe of the second figure must come free too: the command
    // does not depend on the selection.
    m_scene->setSelection({hand});

    const QList<EpPinChange> changes = EpPoseDataCommands::unpinAllBones();
    QCOMPARE(changes.size(), 3);
    for (const EpPinChange &change : changes)
        QVERIFY(!change.pinned);
    QVERIFY(!EpPoseDataCommands::isBonePinned(hand));
    QVERIFY(!EpPoseDataCommands::isBonePinned(otherToe));
}

void tst_PoseDataCommands::setBonePinned()
{
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    give(hand);
    give(m_one);
    QVERIFY(EpPoseDataCommands::setBonePinned(hand, true));
    QVERIFY(EpPoseDataCommands::isBonePinned(hand));
    // Pinning a pinned bone again gives true: the result says that the bone could be set, not that
    // its state changed.
    QVERIFY(EpPoseDataCommands::setBonePinned(hand, true));
    QVERIFY(EpPoseDataCommands::isBonePinned(hand));
    QVERIFY(EpPoseDataCommands::setBonePinned(hand, false));
    QVERIFY(!EpPoseDataCommands::isBonePinned(hand));
    // An item is not enough. The figure has one, but it is refused and its pin stays off.
    QVERIFY(!EpPoseDataCommands::setBonePinned(m_one, true));
    QVERIFY(!HxEasyPoseData::find(m_one)->pin);
    QVERIFY(!EpPoseDataCommands::setBonePinned(nullptr, true));
    QVERIFY(!EpPoseDataCommands::isBonePinned(nullptr));
}

void tst_PoseDataCommands::setSelectionStiffness_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("stiffness");
    QTest::newRow("twice the default") << 2.0f << 50.0f;
    QTest::newRow("a fraction") << 0.5f << 12.5f;
    // A joint that holds nothing comes only from a scene or a file, never
    // from the slider.
    QTest::newRow("zero changes nothing") << 0.0f << 30.0f;
    QTest::newRow("negative changes nothing") << -1.0f << 30.0f;
    QTest::newRow("not a number changes nothing") << std::numeric_limits<float>::quiet_NaN() << 30.0f;
    QTest::newRow("infinite changes nothing") << std::numeric_limits<float>::infinity() << 30.0f;
    // The slider's value times 25 is what is kept, and what is kept is what a
    // scene file gives back: the largest stiffness of the file rule.
    QTest::newRow("the largest kept") << 40000.0f << 1.0e6f;
    // 40000 * 25 is exactly 1000000 and is kept; 40001 * 25 is 1000025 and is refused. The value
    // is not cut down to the largest one, so the bone stays at 30.
    QTest::newRow("beyond the largest changes nothing") << 40001.0f << 30.0f;
    // 1e38 fits in a float, but 25 times that is 2.5e39, above the float maximum of about 3.4e38.
    QTest::newRow("overflows as float changes nothing") << 1.0e38f << 30.0f;
}

void tst_PoseDataCommands::setSelectionStiffness()
{
    QFETCH(float, value);
    QFETCH(float, stiffness);
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    HxBone *hip = m_one->findBoneByLabel(QStringLiteral("Hip"));
    // No row expects 30 as a result of the multiplication, so a bone still at 30 was really left
    // alone. The hip is not selected and must keep its 30 in every row.
    HxEasyPoseData *selected = give(hand, 30.0f);
    HxEasyPoseData *other = give(hip, 30.0f);
    m_scene->setSelection({hand});
    EpPoseDataCommands::setSelectionStiffness(value);
    QCOMPARE(selected->stiffness, stiffness);
    QCOMPARE(other->stiffness, 30.0f);
}

void tst_PoseDataCommands::selectionStiffness_data()
{
    QTest::addColumn<QList<float>>("stiffnesses");
    QTest::addColumn<float>("expected");
    // The reverse of the setter: 50 / 25 = 2.
    QTest::newRow("one at 50") << QList<float>{50.0f} << 2.0f;
    QTest::newRow("two equal") << QList<float>{12.5f, 12.5f} << 0.5f;
    // Different values have no common answer, so the result is 0, the same as for bones that all
    // hold nothing.
    QTest::newRow("50 and 25") << QList<float>{50.0f, 25.0f} << 0.0f;
    QTest::newRow("all zero") << QList<float>{0.0f, 0.0f} << 0.0f;
    // The caller must get 0 here, never a NaN.
    QTest::newRow("not a number") << QList<float>{std::numeric_limits<float>::quiet_NaN()} << 0.0f;
}

void tst_PoseDataCommands::selectionStiffness()
{
    QFETCH(QList<float>, stiffnesses);
    QFETCH(float, expected);
    // The figure has three bones, so a row can list at most three values.
    const QList<HxBone *> bones = m_one->getAllBones();
    HxNodeList selection;
    for (int i = 0; i < stiffnesses.size(); ++i) {
        give(bones.at(i), stiffnesses.at(i));
        selection.append(bones.at(i));
    }
    // A selected node without an item does not count.
    selection.append(m_two->findBoneByLabel(QStringLiteral("Hip")));
    m_scene->setSelection(selection);
    QCOMPARE(EpPoseDataCommands::selectionStiffness(), expected);
}

void tst_PoseDataCommands::resetSelectionStiffness()
{
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    HxBone *toe = m_one->findBoneByLabel(QStringLiteral("Left Toe"));
    HxBone *hip = m_one->findBoneByLabel(QStringLiteral("Hip"));
    HxEasyPoseData *handData = give(hand, 70.0f);
    HxEasyPoseData *toeData = give(toe, 70.0f);
    HxEasyPoseData *hipData = give(hip, 70.0f);
    m_scene->setSelection({hand, toe});
    EpPoseDataCommands::resetSelectionStiffness();
    QCOMPARE(handData->stiffness, 10.0f);
    // The file gives the toe 0: the reset keeps what the bone has.
    QCOMPARE(toeData->stiffness, 70.0f);
    // The file's default of 40 would apply to the hip, but it is not selected and keeps its 70.
    QCOMPARE(hipData->stiffness, 70.0f);
}

void tst_PoseDataCommands::resetFigureStiffness()
{
    QList<HxEasyPoseData *> items;
    for (HxBone *bone : m_one->getAllBones())
        items << give(bone, 70.0f);
    HxEasyPoseData *elsewhere = give(m_two->findBoneByLabel(QStringLiteral("Hip")), 70.0f);
    // Two bones of one figure: the figure is reset twice, to the same result.
    m_scene->setSelection({m_one->findBoneByLabel(QStringLiteral("Left Hand")),
                           m_one->findBoneByLabel(QStringLiteral("Hip"))});
    EpPoseDataCommands::resetFigureStiffness();
    QCOMPARE(items.at(0)->stiffness, 40.0f); // Hip: the default
    QCOMPARE(items.at(1)->stiffness, 10.0f); // Left Hand
    QCOMPARE(items.at(2)->stiffness, 70.0f); // Left Toe: the file's 0 is not taken
    QCOMPARE(elsewhere->stiffness, 70.0f);
}

// What the file gives the hand, through both resets: a joint the user has
// set up never goes limp because the file has nothing usable for it.
void tst_PoseDataCommands::resetsTakeOnlyValuesAboveZero_data()
{
    QTest::addColumn<QByteArray>("stiffness"); // the hand entry's element
    QTest::addColumn<float>("expected");

    QTest::newRow("a value") << QByteArray("<stiffness>12.5</stiffness>") << 12.5f;
    // A value from the file is cut down to the largest one, whereas setSelectionStiffness()
    // refuses a slider value that is too large.
    QTest::newRow("above the cap") << QByteArray("<stiffness>2e6</stiffness>") << 1.0e6f;
    // No stiffness element at all, though the hand's entry itself is still written.
    QTest::newRow("missing") << QByteArray() << 70.0f;
    QTest::newRow("no text") << QByteArray("<stiffness/>") << 70.0f;
    QTest::newRow("blank") << QByteArray("<stiffness> </stiffness>") << 70.0f;
    QTest::newRow("letters") << QByteArray("<stiffness>abc</stiffness>") << 70.0f;
    QTest::newRow("not a number") << QByteArray("<stiffness>nan</stiffness>") << 70.0f;
    QTest::newRow("negative") << QByteArray("<stiffness>-5</stiffness>") << 70.0f;
    QTest::newRow("zero") << QByteArray("<stiffness>0</stiffness>") << 70.0f;
    // Above zero as a double, but smaller than the smallest float (about 1.4e-45), so it becomes 0
    // once stored as a float.
    QTest::newRow("narrows to zero") << QByteArray("<stiffness>1e-50</stiffness>") << 70.0f;
}

void tst_PoseDataCommands::resetsTakeOnlyValuesAboveZero()
{
    QFETCH(QByteArray, stiffness);
    QFETCH(float, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hands.qpf"));
    // The default of 40 is there to tell two outcomes apart: a hand entry without a usable value
    // must leave the bone at 70 and not fall back to the default.
    QVERIFY(writeFile(path, "<dynamics><def_stiff>40</def_stiff><dynamics_data><base_name>Hand</base_name>"
                                + stiffness + "</dynamics_data></dynamics>"));
    QVERIFY(loadStiffnessFile(path));
    HxBone *hand = m_one->findBoneByLabel(QStringLiteral("Left Hand"));
    HxEasyPoseData *data = give(hand, 70.0f);

    m_scene->setSelection({hand});
    EpPoseDataCommands::resetSelectionStiffness();
    QCOMPARE(data->stiffness, expected);
    // Back to the starting value, or the second check would pass on what the first reset left
    // behind, even if the figure reset did nothing.
    data->stiffness = 70.0f;
    EpPoseDataCommands::resetFigureStiffness();
    QCOMPARE(data->stiffness, expected);
}

QTEST_MAIN(tst_PoseDataCommands)
#include "tst_posedatacommands.moc"
