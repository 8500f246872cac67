// The per-bone posing data: its defaults, its sections of the binary scene
// format and its reader and writer of the JSON element-data format.
#include "testsupport.h"

#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxextraeasyposedataio.h"
#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxassetfile.h>
#include <hxbone.h>
#include <hxinfile.h>
#include <hxjsonwriter.h>
#include <hxoutfile.h>
#include <hxskeleton.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// A short write counts as failure. The file is closed when the function returns, so a caller can
// read the content straight away.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Loads an item the way the host reads its part of a binary scene file.
bool loadItem(HxEasyPoseData &item, const QByteArray &sections)
{
    HxInFile in(sections);
    item.startLoad(in);
    int id = 0;
    // endSection() follows each section whether or not the item knew its id or read all of it;
    // that is what carries the loop past unknown sections to the next one.
    while (in.beginSection(&id)) {
        item.loadSection(in, id);
        in.endSection();
    }
    item.finishLoad(in);
    // A read error doesn't undo what was loaded before it: the item keeps the values of the
    // sections that came through.
    return !in.hasError();
}

// Hands a JSON object's members to an item by their JSON types, as the host's
// reader does.
void dispatch(HxAssetJsonItem *item, const QJsonObject &object)
{
    // QJsonObject hands out its keys in sorted order, so the item gets mass, pin, stiffness
    // however the text was written. The JSON type picks the overload: true arrives as a bool, 1 as
    // a double. Nested objects and arrays are closed or skipped at once and their contents are not
    // passed on.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue v = it.value();
        if (v.isBool())
            item->addMember(it.key(), v.toBool());
        else if (v.isDouble())
            item->addMember(it.key(), v.toDouble());
        else if (v.isString())
            item->addMember(it.key(), v.toString());
        else if (v.isNull())
            item->addMemberNull(it.key());
        else if (v.isObject())
            item->startMemberObject(it.key()) ? void(item->finishObject()) : item->skipObject();
        else if (v.isArray())
            item->startMemberArray(it.key()) ? void(item->finishArray()) : item->skipArray();
    }
}

} // namespace

// Covers one data item in two formats. The skeleton and the stiffness file are made once in
// initTestCase() and shared; the tests attach items to its bones, and cleanup() takes them off
// again and drops the loaded stiffness table. Tests of the JSON side follow the host's order:
// startInstanceRead(), members, delete the reader, then createDataItem().
class tst_EasyPoseData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void construction();
    void sections_data();
    void sections();
    void saveWritesPinThenStiffness();

    void writeInstance();
    void shouldWriteInstance_data();
    void shouldWriteInstance();
    void anotherStiffnessFileChangesWhatIsWritten();
    void readInstance_data();
    void readInstance();
    void eachInstanceStartsFromTheDefaults();
    void unusableNumbersKeepTheDefaults_data();
    void unusableNumbersKeepTheDefaults();
    void usableValuesLoadBack_data();
    void usableValuesLoadBack();

private:
    // Holds the stiffness file and is deleted with the test object. The file has to last through
    // all tests, because the table is loaded again after each cleanup().
    QTemporaryDir m_plugins;
    HxApp *m_app = nullptr;
    std::unique_ptr<HxSkeleton> m_figure;
    // The three bones stand for the three cases of the stiffness file: an entry with a value, no
    // entry, and an entry without a value.
    HxBone *m_hand = nullptr;
    HxBone *m_chest = nullptr;
    HxBone *m_toe = nullptr;
};

void tst_EasyPoseData::initTestCase()
{
    KorrinTest::isolateSettings();
    // Opening a file for writing doesn't create its folder, so the folder is made first.
    QVERIFY(QDir().mkpath(m_plugins.filePath(QStringLiteral("Korrin"))));
    // Bones are matched by base name, without the side: Left Hand takes 10 from Hand. Chest has no
    // entry and takes the default 40. Left Toe matches Toe, whose entry has no stiffness, and so
    // gets 0 and not 40.
    QVERIFY(writeFile(m_plugins.filePath(QStringLiteral("Korrin/bipedDynamics.qpf")),
                      "<dynamics><def_stiff>40</def_stiff>"
                      "<dynamics_data><base_name>Hand</base_name><stiffness>10</stiffness></dynamics_data>"
                      "<dynamics_data><base_name>Toe</base_name></dynamics_data></dynamics>"));
    m_app = new HxApp(this);
    // Has to be set before the first item is built for a bone, since that is when the stiffness
    // file is looked up under this path.
    m_app->setPluginsPath(m_plugins.path());

    m_figure = std::make_unique<HxSkeleton>(QStringLiteral("Figure_1"), QStringLiteral("Figure"));
    m_chest = new HxBone(QStringLiteral("chest"), QStringLiteral("Chest"));
    m_hand = new HxBone(QStringLiteral("lHand"), QStringLiteral("Left Hand"));
    m_toe = new HxBone(QStringLiteral("lToe"), QStringLiteral("Left Toe"));
    QVERIFY(m_figure->addNodeChild(m_chest));
    QVERIFY(m_chest->addNodeChild(m_hand));
    QVERIFY(m_chest->addNodeChild(m_toe));
}

void tst_EasyPoseData::cleanup()
{
    // The bones outlive the test, so an item left on one would be found by the next test or row.
    for (HxBone *bone : m_figure->getAllBones())
        bone->removeDataItem(HxEasyPoseData::dataName());
    // A test may have loaded another stiffness file. Dropping the table makes the next use start
    // again from the file in m_plugins.
    deleteSharedDynamicsData();
}

void tst_EasyPoseData::construction()
{
    const HxEasyPoseData plain;
    QCOMPARE(plain.getName(), QStringLiteral("Swayle"));
    QVERIFY(plain.isPersistent());
    QCOMPARE(plain.pin, false);
    QCOMPARE(plain.mass, 1.0f);
    // Without a bone the item has its built-in 25, not the 40 that the stiffness file gives as its
    // default.
    QCOMPARE(plain.stiffness, 25.0f);

    // For a bone the stiffness file's value, taken as it comes: 0 as well.
    QCOMPARE(HxEasyPoseData(m_hand).stiffness, 10.0f);
    QCOMPARE(HxEasyPoseData(m_chest).stiffness, 40.0f);
    QCOMPARE(HxEasyPoseData(m_toe).stiffness, 0.0f);
    // The stiffness file has no say in the mass, which starts at 1 for a bone too.
    QCOMPARE(HxEasyPoseData(m_hand).mass, 1.0f);

    auto *item = new HxEasyPoseData(m_hand);
    m_hand->addDataItem(item);
    // The bone hands back the very object that was added, so the test must not delete it;
    // cleanup() removes it.
    QCOMPARE(HxEasyPoseData::find(m_hand), item);
    QCOMPARE(HxEasyPoseData::find(m_chest), nullptr);
    QCOMPARE(HxEasyPoseData::find(nullptr), nullptr);
}

void tst_EasyPoseData::sections_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<float>("stiffness");
    QTest::addColumn<bool>("readable");

    // Builds a row's bytes with the real section writer, so the table needs no hand-written byte
    // layout.
    const auto file = [](const std::function<void(HxOutFile &)> &write) {
        HxOutFile out;
        write(out);
        return out.data();
    };
    // Id 16 holds the pin as a bool and id 17 the stiffness as a float. The last column is what
    // loadItem() returns.
    QTest::newRow("pin and stiffness") << file([](HxOutFile &o) {
        o.writeBoolSection(16, true);
        o.writeFloatSection(17, 12.5f);
    }) << true << 12.5f << true;
    // Unknown ids come both before and between the known ones, so a reader that stops at the first
    // of them would lose the pin or the stiffness.
    QTest::newRow("unknown sections skipped") << file([](HxOutFile &o) {
        o.writeStringSection(3, QStringLiteral("later"));
        o.writeBoolSection(16, true);
        o.writeDoubleSection(99, 1.0);
        o.writeFloatSection(17, 30.0f);
    }) << true << 30.0f << true;
    // An item saved without sections is valid input and leaves the defaults, with no error.
    QTest::newRow("no sections") << QByteArray() << false << 25.0f << true;
    QTest::newRow("repeated section: the last counts") << file([](HxOutFile &o) {
        o.writeFloatSection(17, 30.0f);
        o.writeFloatSection(17, 31.0f);
    }) << false << 31.0f << true;
    QTest::newRow("any non-zero byte pins") << file([](HxOutFile &o) { o.writeIntSection(16, 2); })
                                            << true << 25.0f << true;
    // In this and the next rows the section is well formed and only its value is unusable. The
    // default stays and the load still succeeds.
    QTest::newRow("not a number") << file([](HxOutFile &o) { o.writeFloatSection(17, NaN); }) << false << 25.0f << true;
    QTest::newRow("infinite") << file([](HxOutFile &o) { o.writeFloatSection(17, Inf); }) << false << 25.0f << true;
    QTest::newRow("negative") << file([](HxOutFile &o) { o.writeFloatSection(17, -4.0f); }) << false << 25.0f << true;
    // 0 is a stiffness (what a stiffness entry without a value gives): it
    // comes back as saved.
    QTest::newRow("zero") << file([](HxOutFile &o) { o.writeFloatSection(17, 0.0f); }) << false << 0.0f << true;
    QTest::newRow("huge") << file([](HxOutFile &o) { o.writeFloatSection(17, 2.0e6f); }) << false << 25.0f << true;
    // The upper bound is itself allowed: 1e6 is taken, while 2e6 in the row above is not.
    QTest::newRow("largest") << file([](HxOutFile &o) { o.writeFloatSection(17, 1.0e6f); }) << false << 1.0e6f << true;
    // One bool is too short for a float. Unlike an unusable value, this is a read error, so the
    // load fails and the stiffness keeps its default.
    QTest::newRow("short stiffness section") << file([](HxOutFile &o) {
        o.beginSection(17);
        o.writeBool(true);
        o.endSection();
    }) << false << 25.0f << false;
    QTest::newRow("empty pin section") << file([](HxOutFile &o) {
        o.beginSection(16);
        o.endSection();
    }) << false << 25.0f << false;
    // Losing two bytes at the end damages only the last section. The pin before it is already
    // loaded, so it stays true while the load reports failure.
    QTest::newRow("truncated") << file([](HxOutFile &o) {
        o.writeBoolSection(16, true);
        o.writeFloatSection(17, 12.5f);
    }).chopped(2) << true << 25.0f << false;
}

void tst_EasyPoseData::sections()
{
    QFETCH(QByteArray, sections);
    QFETCH(bool, pin);
    QFETCH(float, stiffness);
    QFETCH(bool, readable);

    HxEasyPoseData item;
    // Differs from the default of 1, so a load that reset the mass would show as well as one that
    // read it.
    item.mass = 3.0f;
    // The fields are compared in unreadable rows too, because a failed load still has a defined
    // result.
    QCOMPARE(loadItem(item, sections), readable);
    QCOMPARE(item.pin, pin);
    QCOMPARE(item.stiffness, stiffness);
    // The format does not hold the mass.
    QCOMPARE(item.mass, 3.0f);
}

void tst_EasyPoseData::saveWritesPinThenStiffness()
{
    HxEasyPoseData item;
    item.pin = true;
    item.mass = 4.0f;
    item.stiffness = 7.25f;
    // The bytes are first taken apart by hand, which fixes ids, order and types. A round trip
    // alone would also pass if writer and reader changed together.
    HxOutFile out;
    item.save(out);

    HxInFile in(out.data());
    int id = 0;
    QVERIFY(in.beginSection(&id));
    QCOMPARE(id, 16);
    QCOMPARE(in.readBool(), true);
    // Checked inside the section: nothing may follow the bool.
    QVERIFY(in.atEnd());
    in.endSection();
    QVERIFY(in.beginSection(&id));
    QCOMPARE(id, 17);
    QCOMPARE(in.readFloat(), 7.25f);
    in.endSection();
    // There is no third section, so the mass of 4 is not in the file; the item loaded below has
    // the default 1.
    QVERIFY(!in.beginSection(&id));
    QVERIFY(!in.hasError());

    HxEasyPoseData back;
    QVERIFY(loadItem(back, out.data()));
    QCOMPARE(back.pin, true);
    QCOMPARE(back.stiffness, 7.25f);
    QCOMPARE(back.mass, 1.0f);
}

void tst_EasyPoseData::writeInstance()
{
    HxExtraEasyPoseDataIO io;
    QObject other;
    HxJsonWriter refused(false);
    refused.startObject(false);
    // A foreign object and null get the same result code, and neither writes a member: the object
    // closed below is still empty.
    QCOMPARE(io.writeExtraInstance(&other, &refused, nullptr), 96u);
    QCOMPARE(io.writeExtraInstance(nullptr, &refused, nullptr), 96u);
    refused.finishObject();
    QCOMPARE(refused.getData(), QByteArray("{}"));

    HxEasyPoseData item;
    item.pin = true;
    item.mass = 1.1f;
    item.stiffness = 62.5f;
    HxJsonWriter writer(false);
    writer.startObject(false);
    QCOMPARE(io.writeExtraInstance(&item, &writer, nullptr), 0u);
    QVERIFY(writer.finishObject());
    // Fixes the member order and the number format. 1.1f widened to double is about 1.1000000238,
    // but the text has to be the short 1.1.
    QCOMPARE(writer.getData(), QByteArray("{\"pin\":true,\"mass\":1.1,\"stiffness\":62.5}"));
}

void tst_EasyPoseData::shouldWriteInstance_data()
{
    QTest::addColumn<QString>("bone");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<float>("mass");
    QTest::addColumn<float>("stiffness");
    QTest::addColumn<bool>("written");

    // The last column says whether the item differs from what a new item on that bone would have.
    // For the hand that is no pin, mass 1 and the file's stiffness of 10.
    QTest::newRow("as new") << "lHand" << false << 1.0f << 10.0f << false;
    QTest::newRow("pinned") << "lHand" << true << 1.0f << 10.0f << true;
    // The tolerance lies between this row and the next: a difference of 0.000005 counts as equal,
    // 0.0001 as a change.
    QTest::newRow("mass within tolerance") << "lHand" << false << 1.000005f << 10.0f << false;
    QTest::newRow("mass beyond tolerance") << "lHand" << false << 1.0001f << 10.0f << true;
    // A comparison with NaN is false, so a plain test for a difference above the tolerance would
    // take NaN for unchanged. It has to count as a change.
    QTest::newRow("mass not a number") << "lHand" << false << NaN << 10.0f << true;
    QTest::newRow("stiffness of the file") << "chest" << false << 1.0f << 40.0f << false;
    QTest::newRow("stiffness changed") << "chest" << false << 1.0f << 41.0f << true;
    QTest::newRow("stiffness not a number") << "chest" << false << 1.0f << NaN << true;
    // The toe's own starting value is 0, so 0 is unchanged here although the general default of
    // the file is 40.
    QTest::newRow("stiffness of a 0 entry") << "lToe" << false << 1.0f << 0.0f << false;
    // Pinned, which would be written on a bone; without an owner there is nothing to write it for.
    QTest::newRow("on no element") << "" << true << 1.0f << 25.0f << false;
}

void tst_EasyPoseData::shouldWriteInstance()
{
    QFETCH(QString, bone);
    QFETCH(bool, pin);
    QFETCH(float, mass);
    QFETCH(float, stiffness);
    QFETCH(bool, written);

    auto *item = new HxEasyPoseData;
    // Owns the item until a bone takes it over through release(). In the row without a bone it
    // stays the owner and deletes the item at the end.
    std::unique_ptr<HxEasyPoseData> loose(item);
    item->pin = pin;
    item->mass = mass;
    item->stiffness = stiffness;
    if (!bone.isEmpty()) {
        HxBone *node = m_figure->findBoneByLabel(bone == QLatin1String("lHand") ? QStringLiteral("Left Hand")
                                                 : bone == QLatin1String("lToe") ? QStringLiteral("Left Toe")
                                                                                 : QStringLiteral("Chest"));
        QVERIFY(node);
        node->addDataItem(loose.release());
    }
    HxExtraEasyPoseDataIO io;
    QCOMPARE(io.shouldWriteInstance(item), written);
    QObject other;
    QVERIFY(!io.shouldWriteInstance(&other));

    // An item on an element that is not a node is never written.
    HxElement element(QStringLiteral("e"), QStringLiteral("Left Hand"));
    // The element has the label of a real bone and the item is pinned, so only the kind of its
    // owner can be the reason for not writing it.
    auto *elsewhere = new HxEasyPoseData;
    elsewhere->pin = true;
    element.addDataItem(elsewhere);
    QVERIFY(!io.shouldWriteInstance(elsewhere));
}

void tst_EasyPoseData::anotherStiffnessFileChangesWhatIsWritten()
{
    auto *item = new HxEasyPoseData(m_chest);
    m_chest->addDataItem(item);
    HxExtraEasyPoseDataIO io;
    // The item was built from the file, so its 40 equals the chest's value and nothing needs
    // saving.
    QVERIFY(!io.shouldWriteInstance(item));

    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.qpf"));
    QVERIFY(writeFile(other, "<d><def_stiff>55</def_stiff></d>"));
    QVERIFY(loadStiffnessFile(other));
    // Loading a file doesn't touch existing items: this one keeps 40. The chest's expected value
    // is now 55, so the same item becomes a change worth saving.
    QCOMPARE(item->stiffness, 40.0f);
    QVERIFY(io.shouldWriteInstance(item));
}

void tst_EasyPoseData::readInstance_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<float>("mass");
    QTest::addColumn<float>("stiffness");

    QTest::newRow("all three") << QByteArray(R"({"pin": true, "mass": 2.5, "stiffness": 30})") << true << 2.5f << 30.0f;
    QTest::newRow("none") << QByteArray("{}") << false << 1.0f << 25.0f;
    // Values are not converted between types: a number or a text in place of the bool leaves the
    // pin unset, and the rows below ask the same of mass and stiffness.
    QTest::newRow("pin as a number") << QByteArray(R"({"pin": 1})") << false << 1.0f << 25.0f;
    QTest::newRow("pin as text") << QByteArray(R"({"pin": "true"})") << false << 1.0f << 25.0f;
    QTest::newRow("mass as text") << QByteArray(R"({"mass": "x"})") << false << 1.0f << 25.0f;
    QTest::newRow("mass as boolean") << QByteArray(R"({"mass": true})") << false << 1.0f << 25.0f;
    QTest::newRow("stiffness as null") << QByteArray(R"({"stiffness": null})") << false << 1.0f << 25.0f;
    // The inner object has a member called pin. It must not be taken for the item's own, so the
    // pin stays false.
    QTest::newRow("stiffness as object") << QByteArray(R"({"stiffness": {"pin": true}})") << false << 1.0f << 25.0f;
    QTest::newRow("mass as array") << QByteArray(R"({"mass": [5]})") << false << 1.0f << 25.0f;
    // Zero is where the two numbers differ: a mass of 0 is refused and stays 1, while a stiffness
    // of 0 further down is taken.
    QTest::newRow("zero mass") << QByteArray(R"({"mass": 0})") << false << 1.0f << 25.0f;
    QTest::newRow("negative mass") << QByteArray(R"({"mass": -2})") << false << 1.0f << 25.0f;
    QTest::newRow("zero stiffness") << QByteArray(R"({"stiffness": 0})") << false << 1.0f << 0.0f;
    QTest::newRow("negative stiffness") << QByteArray(R"({"stiffness": -1})") << false << 1.0f << 25.0f;
    QTest::newRow("huge mass") << QByteArray(R"({"mass": 1e7})") << false << 1.0f << 25.0f;
    // A valid double without a float counterpart; it has to be refused, not narrowed.
    QTest::newRow("beyond float") << QByteArray(R"({"stiffness": 1e300})") << false << 1.0f << 25.0f;
    QTest::newRow("names are case-sensitive") << QByteArray(R"({"Pin": true, "MASS": 3})") << false << 1.0f << 25.0f;
    QTest::newRow("unknown members ignored") << QByteArray(R"({"pin": true, "colour": "red"})") << true << 1.0f << 25.0f;
}

void tst_EasyPoseData::readInstance()
{
    QFETCH(QByteArray, members);
    QFETCH(bool, pin);
    QFETCH(float, mass);
    QFETCH(float, stiffness);

    HxExtraEasyPoseDataIO io;
    HxAssetFile file(QStringLiteral("scene.hxscene"));
    HxAssetJsonItem start(&file);
    // The caller owns the returned reader and deletes it when the object ends.
    std::unique_ptr<HxAssetJsonObject> reader(io.startInstanceRead(&start));
    QVERIFY(reader);
    QVERIFY(reader->isObject());
    QCOMPARE(reader->getFile(), &file);
    // The reader only passes values on: they are kept in io, which therefore has to outlive it and
    // later makes the item from them.
    QCOMPARE(static_cast<HxAssetExtraEasyPoseDataIO *>(reader.get())->dataIO, &io);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(members, &error);
    // Guards the table itself: a row with broken JSON would give an empty object and could pass as
    // one that expects the defaults.
    QCOMPARE(error.error, QJsonParseError::NoError);
    dispatch(reader.get(), document.object());
    // The reader is gone before the item is made, so createDataItem() can rely only on what io has
    // kept.
    reader.reset();

    std::unique_ptr<HxElementData> made(io.createDataItem());
    auto *data = qobject_cast<HxEasyPoseData *>(made.get());
    QVERIFY(data);
    QCOMPARE(data->getName(), QStringLiteral("Swayle"));
    QCOMPARE(data->pin, pin);
    QCOMPARE(data->mass, mass);
    QCOMPARE(data->stiffness, stiffness);
}

void tst_EasyPoseData::eachInstanceStartsFromTheDefaults()
{
    HxExtraEasyPoseDataIO io;
    QCOMPARE(io.readPin, false);
    QCOMPARE(io.readMass, 1.0f);
    QCOMPARE(io.readStiffness, 25.0f);

    // Reading also works without a start item. This first read sets all three values, so that
    // anything carried over would show in the second.
    std::unique_ptr<HxAssetJsonObject> first(io.startInstanceRead(nullptr));
    first->addMember(QStringLiteral("pin"), true);
    first->addMember(QStringLiteral("mass"), 5.0);
    first->addMember(QStringLiteral("stiffness"), 70.0);
    first.reset();
    std::unique_ptr<HxElementData> one(io.createDataItem());

    // Starting a read puts the values in io back to their defaults. Without that, the second item
    // would inherit the pin and the mass of 5 from the first.
    std::unique_ptr<HxAssetJsonObject> second(io.startInstanceRead(nullptr));
    second->addMember(QStringLiteral("stiffness"), 80.0);
    second.reset();
    std::unique_ptr<HxElementData> two(io.createDataItem());
    auto *data = qobject_cast<HxEasyPoseData *>(two.get());
    QCOMPARE(data->pin, false);
    QCOMPARE(data->mass, 1.0f);
    QCOMPARE(data->stiffness, 80.0f);

    // A new item from a read is not given the stiffness file's value.
    std::unique_ptr<HxAssetJsonObject> third(io.startInstanceRead(nullptr));
    third.reset();
    std::unique_ptr<HxElementData> three(io.createDataItem());
    // The stiffness file's default is 40 in this test, so 25 shows that the built-in value was
    // used.
    QCOMPARE(qobject_cast<HxEasyPoseData *>(three.get())->stiffness, 25.0f);
}

void tst_EasyPoseData::unusableNumbersKeepTheDefaults_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("not a number") << double(NaN);
    QTest::newRow("infinite") << double(Inf);
    QTest::newRow("minus infinite") << -double(Inf);
    // Finite as a double but far above what a float can hold, so a check for infinity before
    // narrowing would not be enough.
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    // Floats near 1e6 are 0.0625 apart, so this becomes 1000000.125 as a float and is above the
    // limit in either type.
    QTest::newRow("just above 1e6") << 1000000.1;
}

void tst_EasyPoseData::unusableNumbersKeepTheDefaults()
{
    QFETCH(double, value);
    HxExtraEasyPoseDataIO io;
    std::unique_ptr<HxAssetJsonObject> reader(io.startInstanceRead(nullptr));
    // The member counts as handled even though its value is refused, so an unusable number doesn't
    // stop the read.
    QVERIFY(reader->addMember(QStringLiteral("mass"), value));
    QVERIFY(reader->addMember(QStringLiteral("stiffness"), value));
    reader.reset();
    std::unique_ptr<HxElementData> made(io.createDataItem());
    auto *data = qobject_cast<HxEasyPoseData *>(made.get());
    QCOMPARE(data->mass, 1.0f);
    QCOMPARE(data->stiffness, 25.0f);
}

void tst_EasyPoseData::usableValuesLoadBack_data()
{
    QTest::addColumn<float>("value");
    QTest::newRow("the default") << 25.0f;
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("the largest") << EpDynamicsData::MaxStiffness;
    // One float step below the bound; it comes back unchanged only if the JSON text carries enough
    // digits.
    QTest::newRow("just below the largest") << std::nextafter(EpDynamicsData::MaxStiffness, 0.0f);
    QTest::newRow("a fraction") << 0.001f;
    // Tiny values test the text format: if one were written as 0, the mass would fall back to its
    // default and the comparison would fail.
    QTest::newRow("the smallest normal float") << std::numeric_limits<float>::min();
    QTest::newRow("the smallest float") << std::numeric_limits<float>::denorm_min();
}

// Whatever stiffness the per-bone data takes is saved and comes back
// unchanged from both scene formats: the setters and the readers share one
// rule. A mass of 0 is no rigid body: it keeps the default.
void tst_EasyPoseData::usableValuesLoadBack()
{
    QFETCH(float, value);
    QVERIFY(EpDynamicsData::isUsableStiffness(value));
    // Mass and stiffness share their range except for 0, which only the stiffness may have.
    QCOMPARE(HxEasyPoseData::isUsableMass(value), value > 0.0f);
    HxEasyPoseData item;
    item.mass = value;
    item.stiffness = value;

    HxExtraEasyPoseDataIO io;
    HxJsonWriter writer(false);
    writer.startObject(false);
    // The writer passes a mass of 0 on without complaint; it is the reader that turns it down.
    QCOMPARE(io.writeExtraInstance(&item, &writer, nullptr), 0u);
    QVERIFY(writer.finishObject());
    std::unique_ptr<HxAssetJsonObject> reader(io.startInstanceRead(nullptr));
    dispatch(reader.get(), QJsonDocument::fromJson(writer.getData()).object());
    reader.reset();
    std::unique_ptr<HxElementData> made(io.createDataItem());
    auto *json = qobject_cast<HxEasyPoseData *>(made.get());
    QVERIFY(json);
    QCOMPARE(json->mass, value > 0.0f ? value : HxEasyPoseData::DefaultMass);
    QCOMPARE(json->stiffness, value);

    // The binary format has no mass, so only the stiffness is compared on this path.
    HxOutFile out;
    item.save(out);
    HxEasyPoseData binary;
    QVERIFY(loadItem(binary, out.data()));
    QCOMPARE(binary.stiffness, value);

    // Just past the rule, nothing is taken in either place.
    const float beyond = std::nextafter(EpDynamicsData::MaxStiffness, std::numeric_limits<float>::max());
    QVERIFY(!EpDynamicsData::isUsableStiffness(beyond));
    // The smallest possible negative number is refused too, so the lower bound is exactly 0, with
    // no tolerance.
    QVERIFY(!EpDynamicsData::isUsableStiffness(-std::numeric_limits<float>::denorm_min()));
    QVERIFY(!HxEasyPoseData::isUsableMass(beyond));
    QVERIFY(!HxEasyPoseData::isUsableMass(0.0f));
}

// Only data and files are involved, so an application object without a GUI is enough and the test
// runs without a display.
QTEST_GUILESS_MAIN(tst_EasyPoseData)
#include "tst_easyposedata.moc"
