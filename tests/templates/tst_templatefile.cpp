/*
 * Checks how a TemplateData reads, holds and writes its template file: XML text or a fixture goes
 * in through load(), and the points, picture and size that come out are compared field by field or
 * through the text form of TemplateTest::describe(). The reading tests cover the version 3 layout
 * and the older bone_data layouts, with their defaults, limits and ignored elements. The writing
 * tests start from richTemplate() or a bare template and check the document, the saved file and
 * the JSON form. The tests share one HxApp and one random key, set up before the first test, while
 * the folder behind path() is new for each run of a test, so no file passes from one to the next.
 */
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatepaths.h"
#include "templates/templatepntdata.h"

#include "templatetestutil.h"
#include "testsupport.h"

#include <hxapp.h>
#include <hxjsonvariantparser.h>

#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A template with every kind of point and every kind of control value that
// the file format keeps.
RefPtr<TemplateData> richTemplate()
{
    RefPtr<TemplateData> t(new TemplateData);
    t->width = 640;
    t->height = 480;
    t->geometries = QStringList({"Mannequin_1", "Atlas_2"});

    // This point has a target but no label and the next one a label but no target, so both
    // omissions are seen in writing: a missing label leaves out its element, while a missing
    // target is written as "--None--".
    RefPtr<TemplatePntData> jump(new TemplatePntData(QPoint(10, 20)));
    jump->targetLabel = QStringLiteral("Hands");
    t->templatePoints.append(jump);
    RefPtr<TemplatePntData> none(new TemplatePntData(QPoint(-5, 0)));
    // The characters & and < must be escaped in XML. writtenForm() expects "&amp;" and "&lt;" for
    // them and a plain ">", and roundTrip() expects the original text back.
    none->label = QStringLiteral("Nowhere & back <again>");
    t->templatePoints.append(none);

    RefPtr<NodePntData> hip(new NodePntData(QPoint(320, 200)));
    hip->nodeName = QStringLiteral("Hip");
    // Controls count from 1: 1 is left button horizontal, 2 left button vertical, 3 right button
    // horizontal and 4 right button vertical, as the element names in writtenForm() show. The
    // values are property, positive direction and size. A size of -1 means none is set and is not
    // written. Control 3 stays unset here, so no rmb_horiz element may appear for this node.
    hip->control(1) = {QStringLiteral("yRot"), true, 250, {}};
    hip->control(2) = {QStringLiteral("xRot"), false, -1, {}};
    hip->control(4) = {QStringLiteral("Bend Amount"), false, 1, {}};
    t->nodePoints.append(hip);
    RefPtr<NodePntData> figure(new NodePntData(QPoint(1, 2)));
    figure->label = QStringLiteral("Whole figure");
    figure->nodeName = QStringLiteral("Figure");
    figure->control(3) = {QStringLiteral("yTran"), true, 1000, {}};
    t->nodePoints.append(figure);

    RefPtr<NodeGroupPntData> fingers(new NodeGroupPntData(QPoint(400, 300)));
    fingers->label = QStringLiteral("Fingers");
    // Unlike control(), controlLabels counts from 0, so "Curl" at index 1 belongs to control(2)
    // and "Twist" at index 3 to control(4). The empty entry at index 2 gets no element in the
    // file.
    fingers->controlLabels = {QStringLiteral("Spread"), QStringLiteral("Curl"), QString(), QStringLiteral("Twist")};
    for (const char *name : {"lIndex1", "lMid1", "lRing1"}) {
        RefPtr<NodeBaseData> member(new NodeBaseData);
        member->nodeName = QString::fromLatin1(name);
        member->control(1) = {QStringLiteral("zRot"), false, 90, {}};
        member->control(2) = {QStringLiteral("xRot"), true, -1, {}};
        fingers->members.append(member);
    }
    t->nodeGroupPoints.append(fingers);
    // A group without label or members must survive too. It is written with an empty label element
    // and an empty group_members element, where the other kinds of point leave an empty label out.
    RefPtr<NodeGroupPntData> empty(new NodeGroupPntData(QPoint(0, 0)));
    t->nodeGroupPoints.append(empty);

    RefPtr<PropertyPntData> face(new PropertyPntData(QPoint(30, 40)));
    face->label = QStringLiteral("Face");
    face->controlLabels = {QStringLiteral("Smile"), QString(), QStringLiteral("Blink"), QString()};
    // A property control starts with the node it acts on, ahead of the property, direction and
    // size. Its label comes from controlLabels one index lower, here "Smile" at index 0.
    face->control(1) = {QStringLiteral("Figure"), QStringLiteral("Smile"), true, 150, {}};
    // With no node and no label, just the property and its negative sign are written for this
    // control.
    face->control(2) = {QString(), QStringLiteral("BrowUp"), false, -1, {}};
    face->control(3) = {QStringLiteral("Head"), QStringLiteral("Blink"), false, 75, {}};
    t->propertyPoints.append(face);
    return t;
}

} // namespace

// Qt Test runs the private slots as tests, apart from the reserved names: initTestCase() and
// cleanupTestCase() run once around the whole set, init() runs before each test and each data row,
// and a slot ending in _data supplies the rows for the test of the same name. A helper placed
// among the slots would be run as a test, which is why path() and loaded() are in the plain
// private section.
class tst_TemplateFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readVersion3();
    void pointsWithoutContainers();
    void firstContainerOnly();
    void readVersion2();
    void noneJumpIsNodePoint();
    void version1Maps();
    void legacyMapDirections_data();
    void legacyMapDirections();
    void legacyGroupHandler_data();
    void legacyGroupHandler();
    void legacyGroupMembers();
    void signWords_data();
    void signWords();
    void pictureSize_data();
    void pictureSize();
    void coordinatesKeptInRange_data();
    void coordinatesKeptInRange();
    void background();
    void failedLoadKeepsTemplate();
    void writtenForm();
    void writtenDefaults();
    void sizeFromPicture();
    void roundTrip_data();
    void roundTrip();
    void jsonForm();

private:
    // Lives from initTestCase() to cleanupTestCase(), so it is there for each test.
    std::unique_ptr<HxApp> m_app;
    // Replaced by init(), so a path taken from it is good for the current test or data row only.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_key;
    // The path is cleaned so that it can be compared as a string with the bgFile that load()
    // builds. An empty name stands for the folder itself, which writeDocument() takes as the place
    // to look for the picture.
    QString path(const QString &name) const { return cleanAbsolutePath(m_dir->filePath(name)); }
    RefPtr<TemplateData> loaded(const QByteArray &text, bool skipBackground = false);
};

void tst_TemplateFile::initTestCase()
{
    // Settings are isolated before HxApp is built, so that the application object does not start
    // out on the user's own settings.
    KorrinTest::isolateSettings();
    m_app = std::make_unique<HxApp>();
    // Some tests make load() fail on purpose, and a prompt would wait for an answer that an
    // unattended run cannot give.
    m_app->setShowPrompts(false);
    m_key = TemplateTest::randomKey();
    TemplateTest::useKey(m_key);
}

void tst_TemplateFile::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which deletes its folder with
    // the files in it. This is why many tests can use the same name, t.qpf.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_TemplateFile::cleanupTestCase()
{
    TemplateTest::useKey(QByteArray());
    m_app.reset();
}

// Writes the text to t.qpf and loads it into a new template. The result is null if writing or
// loading fails, so callers check it with QVERIFY before they use it. A second call in the same
// test overwrites the file but leaves the template from the first call alone.
RefPtr<TemplateData> tst_TemplateFile::loaded(const QByteArray &text, bool skipBackground)
{
    RefPtr<TemplateData> t(new TemplateData);
    // The name must be set before load(), which reads the file named here and resolves a relative
    // picture path against its folder.
    t->file = path("t.qpf");
    if (!TemplateTest::writeFile(t->file, text) || !t->load(skipBackground))
        return RefPtr<TemplateData>();
    return t;
}

// One file with each kind of point, mixed with values that are absent or not numbers. A coordinate
// of "oops" or none at all becomes 0, a size of "x" becomes -1, and a template point without
// tpl_label points to "--None--".
void tst_TemplateFile::readVersion3()
{
    const RefPtr<TemplateData> t = loaded(
        "<template_file><version>3</version><bg_file>pics/Body.png</bg_file><width>640</width><height>480</height>"
        "<geometries><name>A_1</name><name>B_2</name></geometries>"
        "<template_points><tpl_data><x>1</x><y>2</y><label>L</label><tpl_label>Hands</tpl_label></tpl_data>"
        "<tpl_data><x>oops</x></tpl_data></template_points>"
        "<node_points><node_data><x>3</x><y>4</y><label>N</label><node_label>Hip</node_label>"
        "<lmb_horiz_prop>yRot</lmb_horiz_prop><lmb_horiz_sign>neg</lmb_horiz_sign><lmb_horiz_size>200</lmb_horiz_size>"
        "<rmb_vert_prop>zRot</rmb_vert_prop><rmb_vert_size>x</rmb_vert_size></node_data>"
        "<node_data><x>9</x><y>9</y><label>J</label><jump_tab>Face</jump_tab><tpl_label>Feet</tpl_label></node_data>"
        "</node_points>"
        "<node_group_points><group_data><x>5</x><y>6</y><label>G</label><lmb_vert_label>Curl</lmb_vert_label>"
        "<group_members><node_data><node_label>lIndex1</node_label><lmb_vert_prop>xRot</lmb_vert_prop></node_data>"
        "</group_members><group_members><node_data><node_label>lMid1</node_label></node_data></group_members>"
        "</group_data></node_group_points>"
        "<property_points><prop_data><x>7</x><y>8</y><label>P</label><rmb_horiz_label>Smile</rmb_horiz_label>"
        "<rmb_horiz_node>Figure</rmb_horiz_node><rmb_horiz_prop>Smile</rmb_horiz_prop>"
        "<rmb_horiz_sign>neg</rmb_horiz_sign><rmb_horiz_size>120</rmb_horiz_size></prop_data></property_points>"
        "</template_file>");
    QVERIFY(t);
    // The file says "pics/Body.png", which is taken relative to the folder of t.qpf and held as an
    // absolute path.
    QCOMPARE(t->bgFile, path("pics/Body.png"));
    QCOMPARE(t->width, 640);
    QCOMPARE(t->height, 480);
    QCOMPARE(t->geometries, QStringList({"A_1", "B_2"}));
    // section() drops the first line of the description and keeps the lines for the points. The
    // four braces are controls 1 to 4, and "+ -1" is an unset one. The node_data with a jump_tab
    // comes out as a template point after those from template_points, and its target is "Feet"
    // from tpl_label, not "Face" from jump_tab. Both group_members lists add to the same group.
    QCOMPARE(TemplateTest::describe(*t).section('\n', 1),
             QStringLiteral("tpl (1,2) [L] -> [Hands]\n"
                            "tpl (0,0) [] -> [--None--]\n"
                            "tpl (9,9) [J] -> [Feet]\n"
                            "node (3,4) [N] Hip: {yRot - 200} { + -1} { + -1} {zRot + -1}\n"
                            "group (5,6) [G] labels |Curl||\n"
                            "  member lIndex1: { + -1} {xRot + -1} { + -1} { + -1}\n"
                            "  member lMid1: { + -1} { + -1} { + -1} { + -1}\n"
                            "prop (7,8) [P]: {   + -1} {   + -1} {Smile Figure Smile - 120} {   + -1}"));
    // A successful load marks the points as loaded and does not keep the parsed document.
    QVERIFY(t->pointsLoaded);
    QVERIFY(t->document.isNull());
}

// In version 3 the point elements may also stand directly under the root, without node_points and
// its like around them. They are read in file order, so "Chest" is the second node.
void tst_TemplateFile::pointsWithoutContainers()
{
    const RefPtr<TemplateData> t = loaded(
        "<template_file><version>3</version><node_data><node_label>Hip</node_label></node_data>"
        "<node_data><node_label>Chest</node_label></node_data><tpl_data><tpl_label>Hands</tpl_label></tpl_data>"
        "<group_data><label>G</label></group_data><prop_data><label>P</label></prop_data></template_file>");
    QVERIFY(t);
    QCOMPARE(t->nodePoints.size(), 2);
    QCOMPARE(t->nodePoints.at(1)->nodeName, QStringLiteral("Chest"));
    QCOMPARE(t->templatePoints.size(), 1);
    QCOMPARE(t->nodeGroupPoints.size(), 1);
    QCOMPARE(t->propertyPoints.size(), 1);
}

// Once a node_points container exists, just the first one is read: "B" in the second container and
// "C" directly under the root are both left out.
void tst_TemplateFile::firstContainerOnly()
{
    const RefPtr<TemplateData> t = loaded(
        "<template_file><version>3</version><node_points><node_data><node_label>A</node_label></node_data>"
        "</node_points><node_points><node_data><node_label>B</node_label></node_data></node_points>"
        "<node_data><node_label>C</node_label></node_data></template_file>");
    QVERIFY(t);
    QCOMPARE(t->nodePoints.size(), 1);
    QCOMPARE(t->nodePoints.first()->nodeName, QStringLiteral("A"));
}

// In version 2 the points come from bone_data and morph_data with xpos and ypos. The size, the
// geometries and the version 3 elements tpl_data and prop_data are passed over, as are the label
// elements of the bone and the morph.
void tst_TemplateFile::readVersion2()
{
    const RefPtr<TemplateData> t = loaded(
        "<template_file><version>2</version><width>640</width><height>480</height>"
        "<geometries><name>A</name></geometries><tpl_data><tpl_label>X</tpl_label></tpl_data>"
        "<bone_data><xpos>10</xpos><ypos>20</ypos><bone_name>Hip</bone_name><label>not read</label>"
        "<prim_map>yRot</prim_map></bone_data>"
        "<bone_data><xpos>30</xpos><ypos>40</ypos><bone_name>To hands</bone_name><jump_tab>Hands</jump_tab></bone_data>"
        "<morph_data><xpos>1</xpos><ypos>2</ypos><label>not read</label><morph_name>Smile</morph_name></morph_data>"
        "<prop_data><label>ignored</label></prop_data>"
        "</template_file>");
    QVERIFY(t);
    // -1 is the value of a new template, so this shows that load() did not touch the size.
    QCOMPARE(t->width, -1);
    QCOMPARE(t->height, -1);
    QVERIFY(t->geometries.isEmpty());
    // A bone with a jump_tab becomes a template point that takes its label from bone_name and its
    // target from jump_tab. The prim_map of a bone fills control 1 of a node point, and morph_name
    // fills the property of control 1 of a property point.
    QCOMPARE(TemplateTest::describe(*t).section('\n', 1),
             QStringLiteral("tpl (30,40) [To hands] -> [Hands]\n"
                            "node (10,20) [] Hip: {yRot + -1} { + -1} { + -1} { + -1}\n"
                            "prop (1,2) []: {  Smile + -1} {   + -1} {   + -1} {   + -1}"));
}

// A jump_tab of "--None--" or an empty one is no jump, so both bones stay node points. The text
// has no version element, and its bone_data is still read in the old way.
void tst_TemplateFile::noneJumpIsNodePoint()
{
    const RefPtr<TemplateData> t =
        loaded("<template_file><bone_data><bone_name>Hip</bone_name><jump_tab>--None--</jump_tab></bone_data>"
               "<bone_data><bone_name>Chest</bone_name><jump_tab></jump_tab></bone_data></template_file>");
    QVERIFY(t);
    QCOMPARE(t->nodePoints.size(), 2);
    QVERIFY(t->templatePoints.isEmpty());
}

void tst_TemplateFile::version1Maps()
{
    const RefPtr<TemplateData> t = loaded(
        "<template_file><version>1</version><bone_data><bone_name>lShldr</bone_name><prim_map>xRot</prim_map>"
        "<scnd_map>yRot</scnd_map><scnd_map_dir>false</scnd_map_dir><lmb_horiz_size>50</lmb_horiz_size>"
        "</bone_data></template_file>");
    QVERIFY(t);
    // prim_map fills control 1 and scnd_map fills controls 2 and 4, so one scnd_map_dir of "false"
    // turns both negative. There is no third map, which leaves control 3 empty. The lmb_horiz_size
    // of 50 is not read from this format, so the size stays -1.
    QCOMPARE(TemplateTest::describe(*t).section('\n', 1),
             QStringLiteral("node (0,0) [] lShldr: {xRot + -1} {yRot - -1} { + -1} {yRot - -1}"));
}

// A template file of the first format: each "*_map_dir" sets the direction
// of its own map ("true" and "pos" positive, anything else negative, a
// missing one positive); the fourth control repeats the second.
void tst_TemplateFile::legacyMapDirections_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("expected");
    // The rows read different nodes of the same fixture. In this one just control 1 turns
    // negative, which shows that a direction does not spill over to the other maps.
    QTest::newRow("prim_map_dir false") << "lShldr"
                                        << "node (120,80) [] lShldr: {zRot - -1} {yRot + -1} {xRot + -1} {yRot + -1}";
    QTest::newRow("scnd_map_dir neg") << "rShldr"
                                      << "node (40,80) [] rShldr: {zRot + -1} {yRot - -1} {xRot + -1} {yRot - -1}";
    QTest::newRow("tert_map_dir false") << "Head"
                                        << "node (80,20) [] Head: {yRot + -1} {xRot + -1} {zRot - -1} {xRot + -1}";
    // The words are compared with their case: "true" and "pos" leave the first two maps positive,
    // while "True" makes the third one, zTran, negative.
    QTest::newRow("true, pos, True") << "Hip"
                                     << "node (80,150) [] Hip: {yTran + -1} {xTran + -1} {zTran - -1} {xTran + -1}";
}

void tst_TemplateFile::legacyMapDirections()
{
    QFETCH(QString, node);
    QFETCH(QString, expected);
    const QString fixture = QStringLiteral(KORRIN_TEST_SOURCE_DIR "/fixtures/templates/legacy_v1.qpf");
    // The fixture is copied so that its picture resolves to a path inside the temporary folder,
    // which the check of bgFile below relies on.
    QVERIFY(QFile::copy(fixture, path("legacy_v1.qpf")));
    RefPtr<TemplateData> t(new TemplateData);
    t->file = path("legacy_v1.qpf");
    QVERIFY(t->load(false));
    QCOMPARE(t->nodePoints.size(), 4);
    QCOMPARE(t->templatePoints.size(), 1);
    QCOMPARE(t->bgFile, path("Legacy.png"));
    QStringList lines = TemplateTest::describe(*t).split(QLatin1Char('\n'));
    // Picks the line of one node, for example the one that starts with "node (80,150) [] Hip:".
    // Comparing the result as a list also fails when no line or more than one line matches.
    lines = lines.filter(QRegularExpression(QStringLiteral("^node \\(\\d+,\\d+\\) \\[\\] %1:").arg(node)));
    QCOMPARE(lines, QStringList{expected});
}

void tst_TemplateFile::legacyGroupHandler_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("direction"); // the pos_rotate element, empty for none
    QTest::addColumn<QString>("expected");
    // The start of a handler name gives the start of the property: X, Y or Z the axis, "Side-Side"
    // gives "second", "bend" gives "third" and "Twist" gives "first". An ending of Curl adds "Rot"
    // and one of Scale adds "Scale". So "Side-SideCurl" becomes "secondRot", and "Curl" alone
    // becomes just "Rot". The case of the first letter does not matter, as "ycurl" shows.
    QTest::newRow("XCurl") << "XCurl" << "" << "xRot +";
    QTest::newRow("ycurl") << "ycurl" << "" << "yRot +";
    QTest::newRow("ZScale") << "ZScale" << "<pos_rotate>true</pos_rotate>" << "zScale +";
    QTest::newRow("Side-SideCurl") << "Side-SideCurl" << "<pos_rotate>pos</pos_rotate>" << "secondRot +";
    QTest::newRow("bendScale") << "bendScale" << "<pos_rotate>neg</pos_rotate>" << "thirdScale -";
    // "False" is neither "true" nor "pos", so the direction is negative. A missing pos_rotate, as
    // in the rows after this one, is positive.
    QTest::newRow("Spread") << "Spread" << "<pos_rotate>False</pos_rotate>" << "Spread -";
    QTest::newRow("Curl") << "Curl" << "" << "Rot +";
    QTest::newRow("Twist") << "Twist" << "" << "first +";
    QTest::newRow("SecondThing") << "SecondThing" << "" << "second +";
    // A handler name that fits no rule gives an empty property. The expected text then begins with
    // the space that separates it from the sign.
    QTest::newRow("nothing") << "Wiggle" << "" << " +";
}

// An old group has one handler for the whole group. It is turned into a property for the left
// button vertical control of each member, and the label of the group is used for that same
// control.
void tst_TemplateFile::legacyGroupHandler()
{
    QFETCH(QString, handler);
    QFETCH(QString, direction);
    QFETCH(QString, expected);
    const RefPtr<TemplateData> t = loaded(
        QStringLiteral("<template_file><version>2</version><group_data><xpos>4</xpos><label>Curl all</label>"
                       "<handler_name>%1</handler_name>%2<group_members><bone_name>lIndex1</bone_name>"
                       "<bone_name>lMid1</bone_name></group_members></group_data></template_file>")
            .arg(handler, direction)
            .toUtf8());
    QVERIFY(t);
    QCOMPARE(t->nodeGroupPoints.size(), 1);
    const NodeGroupPntData *group = t->nodeGroupPoints.first().get();
    // The text has no ypos, so y falls back to 0.
    QCOMPARE(group->position, QPoint(4, 0));
    QCOMPARE(group->label, QStringLiteral("Curl all"));
    // Index 1 is the left button vertical control, the same one that gets the property below.
    QCOMPARE(group->controlLabels[1], QStringLiteral("Curl all"));
    QVERIFY(group->controlLabels[0].isEmpty());
    QCOMPARE(group->members.size(), 2);
    for (const RefPtr<NodeBaseData> &member : group->members) {
        const NodeControl &c = member->control(MouseControl::LmbVert);
        QCOMPARE(QStringLiteral("%1 %2").arg(c.propertyName, c.positive ? "+" : "-"), expected);
        QVERIFY(member->control(MouseControl::LmbHoriz).propertyName.isEmpty());
    }
}

// Only the first member list of an old group counts; in version 3 all do.
void tst_TemplateFile::legacyGroupMembers()
{
    // Each list holds a bone_name and a node_data, so the same body can be read as either version.
    // Version 2 takes just "A" from the first list, while version 3 skips the bone names and takes
    // "N" and "M" from both lists.
    const QString body = QStringLiteral(
        "<group_data><group_members><bone_name>A</bone_name><node_data><node_label>N</node_label></node_data>"
        "</group_members><group_members><bone_name>B</bone_name><node_data><node_label>M</node_label></node_data>"
        "</group_members></group_data>");
    RefPtr<TemplateData> t = loaded(("<template_file><version>2</version>" + body + "</template_file>").toUtf8());
    QVERIFY(t);
    QCOMPARE(t->nodeGroupPoints.first()->members.size(), 1);
    QCOMPARE(t->nodeGroupPoints.first()->members.first()->nodeName, QStringLiteral("A"));
    t = loaded(("<template_file><version>3</version>" + body + "</template_file>").toUtf8());
    QVERIFY(t);
    QCOMPARE(t->nodeGroupPoints.first()->members.size(), 2);
    QCOMPARE(t->nodeGroupPoints.first()->members.at(1)->nodeName, QStringLiteral("M"));
}

void tst_TemplateFile::signWords_data()
{
    QTest::addColumn<QString>("sign");
    QTest::addColumn<bool>("positive");
    // A missing sign and an empty one count as positive. Otherwise the text must be exactly "pos"
    // or "true", so another case or a leading space makes the control negative.
    QTest::newRow("missing") << "" << true;
    QTest::newRow("empty") << "<lmb_vert_sign></lmb_vert_sign>" << true;
    QTest::newRow("pos") << "<lmb_vert_sign>pos</lmb_vert_sign>" << true;
    QTest::newRow("true") << "<lmb_vert_sign>true</lmb_vert_sign>" << true;
    QTest::newRow("True") << "<lmb_vert_sign>True</lmb_vert_sign>" << false;
    QTest::newRow("neg") << "<lmb_vert_sign>neg</lmb_vert_sign>" << false;
    QTest::newRow("padded pos") << "<lmb_vert_sign> pos</lmb_vert_sign>" << false;
}

void tst_TemplateFile::signWords()
{
    QFETCH(QString, sign);
    QFETCH(bool, positive);
    // %1 stands in the text twice and arg() replaces both, so one row checks the same sign on a
    // node control and on a property control.
    const RefPtr<TemplateData> t = loaded(
        QStringLiteral("<template_file><version>3</version><node_points><node_data><lmb_vert_prop>xRot</lmb_vert_prop>"
                       "%1</node_data></node_points><property_points><prop_data><lmb_vert_prop>Smile</lmb_vert_prop>"
                       "%1</prop_data></property_points></template_file>")
            .arg(sign)
            .toUtf8());
    QVERIFY(t);
    QCOMPARE(t->nodePoints.first()->control(MouseControl::LmbVert).positive, positive);
    QCOMPARE(t->propertyPoints.first()->control(MouseControl::LmbVert).positive, positive);
}

void tst_TemplateFile::pictureSize_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // The width the template has before the load, which matters where the file gives no usable
    // number.
    QTest::addColumn<int>("heldWidth");
    QTest::addColumn<QSize>("expected");
    // The smallest size is 200 by 300, so 120 becomes 200 and 50 becomes 300.
    QTest::newRow("small values are raised") << 3 << "120" << "50" << -1 << QSize(200, 300);
    QTest::newRow("large values") << 3 << "1024" << "2048" << -1 << QSize(1024, 2048);
    // Text that is no number keeps the held value, and the limits are applied afterwards: the held
    // -1 is raised to 200 and 300. In the next row the held width of 640 is already large enough
    // and stays.
    QTest::newRow("no number keeps and raises") << 3 << "abc" << "" << -1 << QSize(200, 300);
    QTest::newRow("no number keeps a large one") << 3 << "abc" << "" << 640 << QSize(640, 300);
    // 99999999999 does not fit an int and counts as no number, so the held -1 is raised to 200.
    // 2147483647 just fits and is cut to the upper limit of 100000.
    QTest::newRow("huge") << 3 << "99999999999" << "2147483647" << -1 << QSize(200, 100000);
    QTest::newRow("largest kept") << 3 << "100000" << "100001" << -1 << QSize(100000, 100000);
    QTest::newRow("old versions do not touch it") << 2 << "640" << "480" << -1 << QSize(-1, -1);
}

void tst_TemplateFile::pictureSize()
{
    QFETCH(int, version);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, heldWidth);
    QFETCH(QSize, expected);
    RefPtr<TemplateData> t(new TemplateData);
    t->file = path("t.qpf");
    // The width must be in place before the load, so this test builds its own template instead of
    // calling loaded(), which starts from a new one.
    t->width = heldWidth;
    QVERIFY(TemplateTest::writeFile(t->file,
                                    QStringLiteral("<template_file><version>%1</version><width>%2</width>"
                                                   "<height>%3</height></template_file>")
                                        .arg(version)
                                        .arg(width, height)
                                        .toUtf8()));
    QVERIFY(t->load(false));
    QCOMPARE(QSize(t->width, t->height), expected);
}

// Positions and control sizes from a file are kept to a range that the
// picture widget's int geometry cannot overflow, for every kind of point
// and both layouts.
void tst_TemplateFile::coordinatesKeptInRange_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    // Positions are kept between -100000 and 100000, and sizes between -1 and 100000. The same
    // number can therefore give two results: -2147483648 becomes -100000 as a position and -1 as a
    // size.
    QTest::newRow("int minimum") << "-2147483648" << -100000 << -1;
    QTest::newRow("int maximum") << "2147483647" << 100000 << 100000;
    QTest::newRow("just beyond") << "100001" << 100000 << 100000;
    QTest::newRow("largest kept") << "100000" << 100000 << 100000;
    QTest::newRow("smallest kept") << "-100000" << -100000 << -1;
    QTest::newRow("ordinary") << "-5" << -5 << -1;
    // 0 lies within the range and is not the same as the unset -1, so a size of 0 given in a file
    // is kept.
    QTest::newRow("zero size stays") << "0" << 0 << 0;
}

void tst_TemplateFile::coordinatesKeptInRange()
{
    QFETCH(QString, number);
    QFETCH(int, position);
    QFETCH(int, size);
    const QByteArray n = number.toUtf8();
    const QByteArray xy = "<x>" + n + "</x><y>" + n + "</y>";
    // The number of the row is used for both coordinates of each kind of point and for the size of
    // one control on a node, a group member and a property point.
    const RefPtr<TemplateData> t = loaded(
        "<template_file><version>3</version>"
        "<template_points><tpl_data>" + xy + "<tpl_label>T</tpl_label></tpl_data></template_points>"
        "<node_points><node_data>" + xy + "<node_label>Hip</node_label><lmb_horiz_prop>xRot</lmb_horiz_prop>"
        "<lmb_horiz_size>" + n + "</lmb_horiz_size></node_data></node_points>"
        "<node_group_points><group_data>" + xy + "<label>G</label><group_members><node_data><node_label>A"
        "</node_label><rmb_vert_prop>zRot</rmb_vert_prop><rmb_vert_size>" + n + "</rmb_vert_size></node_data>"
        "</group_members></group_data></node_group_points>"
        "<property_points><prop_data>" + xy + "<lmb_vert_prop>P</lmb_vert_prop><lmb_vert_size>" + n
        + "</lmb_vert_size></prop_data></property_points></template_file>");
    QVERIFY(t);
    const QPoint expected(position, position);
    QCOMPARE(t->templatePoints.first()->position, expected);
    QCOMPARE(t->nodePoints.first()->position, expected);
    QCOMPARE(t->nodeGroupPoints.first()->position, expected);
    QCOMPARE(t->propertyPoints.first()->position, expected);
    QCOMPARE(t->nodePoints.first()->control(MouseControl::LmbHoriz).size, size);
    QCOMPARE(t->nodeGroupPoints.first()->members.first()->control(MouseControl::RmbVert).size, size);
    QCOMPARE(t->propertyPoints.first()->control(MouseControl::LmbVert).size, size);

    // The older layout reads its coordinates from xpos and ypos, and the same limits must hold
    // there. This replaces t.qpf, but the template loaded above is not affected.
    const RefPtr<TemplateData> old = loaded("<template_file><version>2</version><bone_data><xpos>" + n
                                            + "</xpos><ypos>" + n + "</ypos><bone_name>Hip</bone_name>"
                                              "</bone_data></template_file>");
    QVERIFY(old);
    QCOMPARE(old->nodePoints.first()->position, expected);
}

// The steps build on one another: the same template is loaded again and again, and each check
// depends on the picture that the step before left in it. Changing their order changes what is
// held.
void tst_TemplateFile::background()
{
    RefPtr<TemplateData> t(new TemplateData);
    t->file = path("sub/t.qpf");
    t->bgFile = QStringLiteral("/held/picture.png");
    QVERIFY(TemplateTest::writeFile(t->file, "<template_file><bg_file>Body.png</bg_file></template_file>"));
    // With skipBackground set, the picture named in the file is not taken over and the held one
    // stays. The next load, without it, resolves "Body.png" against the folder "sub" of the
    // template.
    QVERIFY(t->load(true));
    QCOMPARE(t->bgFile, QStringLiteral("/held/picture.png"));
    QVERIFY(t->load(false));
    QCOMPARE(t->bgFile, path("sub/Body.png"));

    // A file without a picture value leaves the held picture as it is.
    QVERIFY(TemplateTest::writeFile(t->file, "<template_file><bg_file></bg_file></template_file>"));
    QVERIFY(t->load(false));
    QCOMPARE(t->bgFile, path("sub/Body.png"));
    // A picture outside the template's folder names no file.
    QVERIFY(TemplateTest::writeFile(t->file, "<template_file><bg_file>../../x.png</bg_file></template_file>"));
    QVERIFY(t->load(false));
    QVERIFY(t->bgFile.isEmpty());
}

// Tries three ways for a load to fail: no file name, a name without a file, and a file that is not
// well-formed XML. After them the template must still describe itself as before, so load() may not
// change it until the whole file has been parsed.
void tst_TemplateFile::failedLoadKeepsTemplate()
{
    RefPtr<TemplateData> t = richTemplate();
    const QString before = TemplateTest::describe(*t);
    QVERIFY(!t->load(false));
    t->file = path("missing.qpf");
    QVERIFY(!t->load(false));
    // The root element is never closed. The version can be read before the error shows, which
    // makes this a check against a half-applied load.
    QVERIFY(TemplateTest::writeFile(path("bad.qpf"), "<template_file><version>3</version>"));
    t->file = path("bad.qpf");
    QVERIFY(!t->load(false));
    QCOMPARE(TemplateTest::describe(*t), before);
    QVERIFY(!t->pointsLoaded);
}

// Fixes the exact text of a version 3 document, including the order of its elements. There is no
// Body.png in the folder, and the held 640 by 480 is what gets written.
void tst_TemplateFile::writtenForm()
{
    RefPtr<TemplateData> t = richTemplate();
    t->writeDocument(path(""), 3, QStringLiteral("Body.png"));
    // toString(1) indents by one space per level. A sign is written just when it is negative and a
    // size just when it is set, so the yRot control of Hip has a size but no sign, and its xRot
    // control a sign but no size.
    QCOMPARE(t->document.toString(1),
             QStringLiteral("<template_file>\n"
                            " <version>3</version>\n"
                            " <bg_file>Body.png</bg_file>\n"
                            " <width>640</width>\n"
                            " <height>480</height>\n"
                            " <geometries>\n"
                            "  <name>Mannequin_1</name>\n"
                            "  <name>Atlas_2</name>\n"
                            " </geometries>\n"
                            " <template_points>\n"
                            "  <tpl_data>\n   <x>10</x>\n   <y>20</y>\n   <tpl_label>Hands</tpl_label>\n  </tpl_data>\n"
                            "  <tpl_data>\n   <x>-5</x>\n   <y>0</y>\n   <label>Nowhere &amp; back &lt;again></label>\n"
                            "   <tpl_label>--None--</tpl_label>\n  </tpl_data>\n"
                            " </template_points>\n"
                            " <node_points>\n"
                            "  <node_data>\n   <x>320</x>\n   <y>200</y>\n   <node_label>Hip</node_label>\n"
                            "   <lmb_horiz_prop>yRot</lmb_horiz_prop>\n   <lmb_horiz_size>250</lmb_horiz_size>\n"
                            "   <lmb_vert_prop>xRot</lmb_vert_prop>\n   <lmb_vert_sign>neg</lmb_vert_sign>\n"
                            "   <rmb_vert_prop>Bend Amount</rmb_vert_prop>\n   <rmb_vert_sign>neg</rmb_vert_sign>\n"
                            "   <rmb_vert_size>1</rmb_vert_size>\n  </node_data>\n"
                            "  <node_data>\n   <x>1</x>\n   <y>2</y>\n   <label>Whole figure</label>\n"
                            "   <node_label>Figure</node_label>\n   <rmb_horiz_prop>yTran</rmb_horiz_prop>\n"
                            "   <rmb_horiz_size>1000</rmb_horiz_size>\n  </node_data>\n"
                            " </node_points>\n"
                            " <node_group_points>\n"
                            "  <group_data>\n   <x>400</x>\n   <y>300</y>\n   <label>Fingers</label>\n"
                            "   <lmb_horiz_label>Spread</lmb_horiz_label>\n   <lmb_vert_label>Curl</lmb_vert_label>\n"
                            "   <rmb_vert_label>Twist</rmb_vert_label>\n   <group_members>\n"
                            "    <node_data>\n     <node_label>lIndex1</node_label>\n"
                            "     <lmb_horiz_prop>zRot</lmb_horiz_prop>\n     <lmb_horiz_sign>neg</lmb_horiz_sign>\n"
                            "     <lmb_horiz_size>90</lmb_horiz_size>\n     <lmb_vert_prop>xRot</lmb_vert_prop>\n"
                            "    </node_data>\n"
                            "    <node_data>\n     <node_label>lMid1</node_label>\n"
                            "     <lmb_horiz_prop>zRot</lmb_horiz_prop>\n     <lmb_horiz_sign>neg</lmb_horiz_sign>\n"
                            "     <lmb_horiz_size>90</lmb_horiz_size>\n     <lmb_vert_prop>xRot</lmb_vert_prop>\n"
                            "    </node_data>\n"
                            "    <node_data>\n     <node_label>lRing1</node_label>\n"
                            "     <lmb_horiz_prop>zRot</lmb_horiz_prop>\n     <lmb_horiz_sign>neg</lmb_horiz_sign>\n"
                            "     <lmb_horiz_size>90</lmb_horiz_size>\n     <lmb_vert_prop>xRot</lmb_vert_prop>\n"
                            "    </node_data>\n"
                            "   </group_members>\n  </group_data>\n"
                            "  <group_data>\n   <x>0</x>\n   <y>0</y>\n   <label></label>\n   <group_members/>\n"
                            "  </group_data>\n"
                            " </node_group_points>\n"
                            " <property_points>\n"
                            "  <prop_data>\n   <x>30</x>\n   <y>40</y>\n   <label>Face</label>\n"
                            "   <lmb_horiz_label>Smile</lmb_horiz_label>\n   <lmb_horiz_node>Figure</lmb_horiz_node>\n"
                            "   <lmb_horiz_prop>Smile</lmb_horiz_prop>\n   <lmb_horiz_size>150</lmb_horiz_size>\n"
                            "   <lmb_vert_prop>BrowUp</lmb_vert_prop>\n   <lmb_vert_sign>neg</lmb_vert_sign>\n"
                            "   <rmb_horiz_label>Blink</rmb_horiz_label>\n   <rmb_horiz_node>Head</rmb_horiz_node>\n"
                            "   <rmb_horiz_prop>Blink</rmb_horiz_prop>\n   <rmb_horiz_sign>neg</rmb_horiz_sign>\n"
                            "   <rmb_horiz_size>75</rmb_horiz_size>\n  </prop_data>\n"
                            " </property_points>\n"
                            "</template_file>\n"));
}

// Defaults are not written and read back as defaults; a control without a
// property writes nothing, not even its label.
void tst_TemplateFile::writtenDefaults()
{
    RefPtr<TemplateData> t(new TemplateData);
    RefPtr<NodePntData> node(new NodePntData);
    // A size of 0 set in memory is left out when writing, just like -1. It therefore comes back as
    // -1 after the load below, although a 0 that stands in a file is kept.
    node->control(MouseControl::LmbVert) = {QStringLiteral("xRot"), true, 0, {}};
    t->nodePoints.append(node);
    RefPtr<PropertyPntData> property(new PropertyPntData);
    // Index 2 and control(3) are the same right button horizontal control. It has a label and a
    // node but no property, so no rmb_horiz element may appear.
    property->controlLabels[2] = QStringLiteral("Lost");
    property->control(3).nodeLabel = QStringLiteral("Head");
    t->propertyPoints.append(property);
    t->writeDocument(path(""), 3, QString());
    const QString text = t->document.toString(1);
    QVERIFY(text.contains("<bg_file></bg_file>"));
    // The unset size of -1 is written as the smallest size, 200 by 300, the same limits that
    // load() applies. An empty list of geometries gets no element at all.
    QVERIFY(text.contains("<width>200</width>"));
    QVERIFY(text.contains("<height>300</height>"));
    QVERIFY(!text.contains("geometries"));
    QVERIFY(text.contains("<lmb_vert_prop>xRot</lmb_vert_prop>"));
    QVERIFY(!text.contains("lmb_vert_size"));
    QVERIFY(!text.contains("lmb_vert_sign"));
    QVERIFY(!text.contains("rmb_horiz"));
    // The fields keep their values.
    QCOMPARE(t->width, -1);
    QCOMPARE(t->height, -1);

    t->file = path("d.qpf");
    // Saves the document that writeDocument() has just built, so that call must come first. The
    // cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(t->saveDocument(t->file, false), int(SaveOk));
    QVERIFY(t->load(false));
    // The file is loaded into the same template, whose first node had a size of 0. Finding -1
    // there shows that load() replaces the points and does not append to them.
    QCOMPARE(t->nodePoints.first()->control(MouseControl::LmbVert).size, -1);
    QVERIFY(t->propertyPoints.first()->controlLabels[2].isEmpty());
}

// A template without a size takes it from the picture when the document is written. The picture is
// looked up by its relative name in the folder passed to writeDocument().
void tst_TemplateFile::sizeFromPicture()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    picture.fill(Qt::white);
    QVERIFY(picture.save(path("Body.png")));
    RefPtr<TemplateData> t(new TemplateData);
    t->writeDocument(path(""), 3, QStringLiteral("Body.png"));
    QVERIFY(t->document.toString(1).contains("<width>640</width>\n <height>480</height>"));
    // The size found in the picture is also stored in the template. With a picture that cannot be
    // read, below, 200 by 300 goes into the document but the fields stay at -1.
    QCOMPARE(QSize(t->width, t->height), QSize(640, 480));

    RefPtr<TemplateData> unreadable(new TemplateData);
    unreadable->writeDocument(path(""), 3, QStringLiteral("Missing.png"));
    QVERIFY(unreadable->document.toString(1).contains("<width>200</width>\n <height>300</height>"));
    QCOMPARE(QSize(unreadable->width, unreadable->height), QSize(-1, -1));
}

void tst_TemplateFile::roundTrip_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::newRow("plain") << false;
    QTest::newRow("enciphered") << true;
}

// Every point kind and every stored field comes back as it was written.
void tst_TemplateFile::roundTrip()
{
    QFETCH(bool, encrypt);
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // QImage::save() does not create folders, so the folder must exist before the picture is
    // saved.
    QVERIFY(QDir().mkpath(path("Korrin/Figure")));
    QVERIFY(picture.save(path("Korrin/Figure/Body.png")));
    RefPtr<TemplateData> t = richTemplate();
    t->file = path("Korrin/Figure/Body.qpf");
    t->bgFile = path("Korrin/Figure/Body.png");
    // The name passed in ends in .qpf in both rows. With encrypt set, save() writes Body.qpe
    // instead.
    QCOMPARE(t->save(path("Korrin"), false, "Figure", t->file, encrypt), int(SaveOk));
    // The document is needed just while saving and is released afterwards.
    QVERIFY(t->document.isNull());

    const QString written = path(encrypt ? "Korrin/Figure/Body.qpe" : "Korrin/Figure/Body.qpf");
    QVERIFY(QFileInfo::exists(written));
    // For the enciphered row this makes sure that no readable .qpf is left beside the .qpe file.
    QCOMPARE(QFileInfo::exists(path("Korrin/Figure/Body.qpf")), !encrypt);
    RefPtr<TemplateData> back(new TemplateData);
    back->file = written;
    QVERIFY(back->load(false));
    // Just the file name was set in the second template, so whatever matches here has come from
    // the file.
    QCOMPARE(TemplateTest::describe(*back), TemplateTest::describe(*t));
}

// Writes the template as JSON and samples one or two values from each part. The keys are the same
// as the element names in the XML file, and the group without members still counts as one of the
// two groups.
void tst_TemplateFile::jsonForm()
{
    RefPtr<TemplateData> t = richTemplate();
    t->label = QStringLiteral("Body");
    HxJsonVariantParser parser;
    QVERIFY(t->writeData(&parser, QString()));
    const QVariantMap map = parser.getRoot().toMap();
    // A key that is missing gives an invalid QVariant, which converts to an empty string or 0, so
    // a value left out fails these comparisons instead of passing unnoticed.
    QCOMPARE(map.value("label").toString(), QStringLiteral("Body"));
    QCOMPARE(map.value("width").toInt(), 640);
    QCOMPARE(map.value("geometries").toList().size(), 2);
    QCOMPARE(map.value("template_points").toList().size(), 2);
    QCOMPARE(map.value("node_points").toList().first().toMap().value("node_label").toString(), QStringLiteral("Hip"));
    QCOMPARE(map.value("node_group_points").toList().size(), 2);
    QCOMPARE(map.value("property_points").toList().first().toMap().value("lmb_horiz_prop").toString(),
             QStringLiteral("Smile"));
}

// Supplies main(), which creates the Qt application object and runs the class. The moc file has to
// be included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_TemplateFile)
#include "tst_templatefile.moc"
