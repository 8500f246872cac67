/*
 * Tests HxFigureFile, which turns JSON figure files or raw bytes into an HxSkeleton with bones,
 * limits, morphs and aliases, or returns null with a message. The mannequin is loaded once into
 * m_demo, and the first group of tests reads its bones, joint limits, orientations and morphs from
 * there. Tests that pose a joint, or need another figure, load one of their own. The second group
 * builds small JSON texts with figureWith() and bone(), or damages shipped files, and checks that
 * bad input ends in a clear message. Data functions ending in _data feed the test of the same
 * name, row by row.
 */
#include "hxbone.h"
#include "hxfigure.h"
#include "hxfigurefile.h"
#include "hxfloatproperty.h"
#include "hxlegacyfigure.h"
#include "hxmorph.h"
#include "hxpropertygrouptree.h"
#include "hxpropertyhelper.h"
#include "hxpropertylistiterator.h"
#include "hxquat.h"
#include "hxskeleton.h"

#include "specialfiles.h"
#include "testsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegExp>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

namespace {

QString demoFigurePath()
{
    return QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig"));
}

QString legacyFigurePath()
{
    return QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Legacy/legacy.hxfig"));
}

// An unreadable file gives the same empty array as an empty one, so callers check for an empty
// result before building on the data.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Returns the first bone whose name matches exactly, case included, or null. The pointer belongs
// to the skeleton and must not outlive it. demoFigure() checks that names are unique in the
// mannequin, so there the first match is the only one.
HxBone *boneByName(const HxSkeleton *skeleton, const QString &name)
{
    const QList<HxBone *> bones = skeleton->getAllBones();
    for (HxBone *bone : bones) {
        if (bone->getName() == name)
            return bone;
    }
    return nullptr;
}

// A minimal valid figure around one bone object, for the hostile-input rows.
QByteArray figureWith(const QByteArray &bones, const QByteArray &extra = QByteArray())
{
    // The extra members are pasted in front of "bones" as they are, so they must end with a comma,
    // as in "\"kind\": \"robot\", ". The bones text must be a complete JSON value.
    return "{\"format\": \"hxfig\", \"version\": 1, \"name\": \"Test_1\", " + extra + "\"bones\": " + bones + "}";
}

// Builds one bone a unit long along Y. Here the extra members follow the last one, so they must
// begin with a comma, the reverse of figureWith(). The name is not escaped, which lets a row pass
// JSON escapes through. Nested bones are made by putting one result into the "children" of the
// next.
QByteArray bone(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "{\"name\": \"" + name + "\", \"origin\": [0, 0, 0], \"end\": [0, 1, 0]" + extra + "}";
}

// The pose pane's bone alias table: template node name and wildcard patterns,
// each matched case-insensitively anywhere in a bone's label; a label equal
// to the node name matches too. The last column is the mannequin bone the row
// must find, and only that one.
struct AliasRow
{
    const char *nodeName;
    // The second pattern is null where a row needs only one; rowMatchesLabel() skips nulls.
    const char *patterns[2];
    const char *bone;
};

// The star stands for any run of characters, including none: "[sS]h*ld*r" finds both "Shoulder"
// and "Shldr", and "[pP]inky*1" allows a space before the digit. The leading l or r must come
// before the body part, so "[lL]*[tT]high" finds "Left Thigh" but not "Right Thigh", which has no
// l ahead of "Thigh".
const AliasRow aliasRows[] = {
    {"Hip", {"[hH]ip", nullptr}, "hip"},
    {"lButt", {"[lL]*[bB]uttock", nullptr}, "lButt"},
    {"lThigh", {"[lL]*[tT]high", nullptr}, "lThigh"},
    {"lShin", {"[lL]*[sS]hin", nullptr}, "lShin"},
    {"lFoot", {"[lL]*[fF]oot", nullptr}, "lFoot"},
    {"lToe", {"[lL]*[tT]oe", nullptr}, "lToe"},
    {"rButt", {"[rR]*[bB]uttock", nullptr}, "rButt"},
    {"rThigh", {"[rR]*[tT]high", nullptr}, "rThigh"},
    {"rShin", {"[rR]*[sS]hin", nullptr}, "rShin"},
    {"rFoot", {"[rR]*[fF]oot", nullptr}, "rFoot"},
    {"rToe", {"[rR]*[tT]oe", nullptr}, "rToe"},
    {"Abdomen", {"[aA]bdomen", nullptr}, "abdomen"},
    {"Chest", {"[cC]hest", nullptr}, "chest"},
    {"lCollar", {"[lL]*[cC]ollar", nullptr}, "lCollar"},
    {"lShldr", {"[lL]*[sS]h*ld*r", nullptr}, "lShldr"},
    {"lForeArm", {"[lL]*[fF]ore[aA]rm", nullptr}, "lForeArm"},
    {"lHand", {"[lL]*[hH]and", nullptr}, "lHand"},
    {"lPinky1", {"[lL]*[pP]inky*1", nullptr}, "lPinky1"},
    {"lPinky2", {"[lL]*[pP]inky*2", nullptr}, "lPinky2"},
    {"lPinky3", {"[lL]*[pP]inky*3", nullptr}, "lPinky3"},
    {"lRing1", {"[lL]*[rR]ing*1", nullptr}, "lRing1"},
    {"lRing2", {"[lL]*[rR]ing*2", nullptr}, "lRing2"},
    {"lRing3", {"[lL]*[rR]ing*3", nullptr}, "lRing3"},
    {"lMid1", {"[lL]*[mM]id*1", nullptr}, "lMid1"},
    {"lMid2", {"[lL]*[mM]id*2", nullptr}, "lMid2"},
    {"lMid3", {"[lL]*[mM]id*3", nullptr}, "lMid3"},
    {"lIndex1", {"[lL]*[iI]ndex*1", nullptr}, "lIndex1"},
    {"lIndex2", {"[lL]*[iI]ndex*2", nullptr}, "lIndex2"},
    {"lIndex3", {"[lL]*[iI]ndex*3", nullptr}, "lIndex3"},
    {"lThumb1", {"[lL]*[tT]humb*1", nullptr}, "lThumb1"},
    {"lThumb2", {"[lL]*[tT]humb*2", nullptr}, "lThumb2"},
    {"lThumb3", {"[lL]*[tT]humb*3", nullptr}, "lThumb3"},
    {"rCollar", {"[rR]*[cC]ollar", nullptr}, "rCollar"},
    {"rShldr", {"[rR]*[sS]h*ld*r", nullptr}, "rShldr"},
    {"rForeArm", {"[rR]*[fF]ore[aA]rm", nullptr}, "rForeArm"},
    {"rHand", {"[rR]*[hH]and", nullptr}, "rHand"},
    {"rPinky1", {"[rR]*[pP]inky*1", nullptr}, "rPinky1"},
    {"rPinky2", {"[rR]*[pP]inky*2", nullptr}, "rPinky2"},
    {"rPinky3", {"[rR]*[pP]inky*3", nullptr}, "rPinky3"},
    {"rRing1", {"[rR]*[rR]ing*1", nullptr}, "rRing1"},
    {"rRing2", {"[rR]*[rR]ing*2", nullptr}, "rRing2"},
    {"rRing3", {"[rR]*[rR]ing*3", nullptr}, "rRing3"},
    {"rMid1", {"[rR]*[mM]id*1", nullptr}, "rMid1"},
    {"rMid2", {"[rR]*[mM]id*2", nullptr}, "rMid2"},
    {"rMid3", {"[rR]*[mM]id*3", nullptr}, "rMid3"},
    {"rIndex1", {"[rR]*[iI]ndex*1", nullptr}, "rIndex1"},
    {"rIndex2", {"[rR]*[iI]ndex*2", nullptr}, "rIndex2"},
    {"rIndex3", {"[rR]*[iI]ndex*3", nullptr}, "rIndex3"},
    {"rThumb1", {"[rR]*[tT]humb*1", nullptr}, "rThumb1"},
    {"rThumb2", {"[rR]*[tT]humb*2", nullptr}, "rThumb2"},
    {"rThumb3", {"[rR]*[tT]humb*3", nullptr}, "rThumb3"},
    {"Neck", {"[nN]eck", "[nN]eck*1"}, "neck"},
    {"Head", {"[hH]ead", nullptr}, "head"},
    {"lEye", {"[lL]*[eE]ye", nullptr}, "lEye"},
    {"rEye", {"[rR]*[eE]ye", nullptr}, "rEye"},
};

// The node name must equal the whole label, case included, while a pattern may match anywhere in
// the label because contains() does not anchor it. The first hit settles the row.
bool rowMatchesLabel(const AliasRow &row, const QString &label)
{
    if (label == QLatin1String(row.nodeName))
        return true;
    for (const char *pattern : row.patterns) {
        if (pattern && label.contains(QRegExp(QLatin1String(pattern), Qt::CaseInsensitive, QRegExp::Wildcard)))
            return true;
    }
    return false;
}

// The legacy binding's reading of a morph label on the bone showing it.
QString legacyControlName(const QString &morphLabel, const QString &nodeLabel)
{
    QString name;
    // "SCL" is three characters and "CTRL" four, hence the two different cuts. A label with
    // neither prefix gives a null string, which legacyFigure() would see as one name too many.
    if (morphLabel.left(3).compare(QLatin1String("SCL"), Qt::CaseInsensitive) == 0)
        name = morphLabel.mid(3);
    else if (morphLabel.left(4).compare(QLatin1String("CTRL"), Qt::CaseInsensitive) == 0)
        name = morphLabel.mid(4);
    else
        return QString();
    // Cuts at the first underscore followed by the bone's label. For a bone labelled "Head",
    // "CTRLSmile_Head" becomes "Smile_Head" and then "Smile". Without that suffix the rest of the
    // name is kept whole.
    const int cut = name.indexOf(QLatin1Char('_') + nodeLabel);
    return cut >= 0 ? name.left(cut) : name;
}

} // namespace

// QtTest runs the slots in the order they are declared, after initTestCase(). That order matters
// for m_demo: limits() expects every rotation at 0, and morphs() changes two morph values, so a
// new test that alters the shared figure can upset the ones after it.
class tst_FigureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void demoFigure();
    void aliasTable_data();
    void aliasTable();
    void chainsConnect_data();
    void chainsConnect();
    void limits();
    void orientationsFollowBones();
    void mirrorImage();
    void limitsMatchAnatomy_data();
    void limitsMatchAnatomy();
    void morphs();
    void legacyFigure();

    void validVariants();
    void hostileInput_data();
    void hostileInput();
    void fileErrorsNameTheFile();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void mutatedFilesNeverCrash();

private:
    // Owns the mannequin for the whole run. Bones, morphs and properties taken from it are
    // borrowed pointers.
    std::unique_ptr<HxSkeleton> m_demo;
};

// Runs once before the other tests. If the mannequin fails to load, QtTest runs none of them, so
// they may use m_demo without checking it.
void tst_FigureFile::initTestCase()
{
    QString error;
    m_demo.reset(HxFigureFile::load(demoFigurePath(), &error));
    QVERIFY2(m_demo, qPrintable(error));
    QVERIFY(error.isEmpty());
}

void tst_FigureFile::demoFigure()
{
    auto *figure = qobject_cast<HxFigure *>(m_demo.get());
    QVERIFY(figure);
    QVERIFY(!qobject_cast<HxLegacyFigure *>(m_demo.get()));
    QCOMPARE(figure->getName(), QStringLiteral("Mannequin_1"));
    QCOMPARE(figure->getLabel(), QStringLiteral("Mannequin"));
    // The path starts at the content folder and not at the data folder, so "content" does not
    // appear in it.
    QCOMPARE(figure->getAssetUri().getFilePath(), QStringLiteral("/Figures/Mannequin/mannequin.hxfig"));

    const QList<HxBone *> bones = figure->getAllBones();
    QVERIFY2(bones.size() >= 60, qPrintable(QString::number(bones.size())));
    QSet<QString> names;
    for (HxBone *b : bones) {
        // Duplicate names would make boneByName() return the wrong bone without any sign of it,
        // which the later tests could not notice.
        QVERIFY2(!names.contains(b->getName()), qPrintable(b->getName()));
        names.insert(b->getName());
        QCOMPARE(b->getSkeleton(), figure);
        // Standing on the floor: nothing below y = 0.
        QVERIFY2(b->getRestOrigin().y >= 0.0f && b->getRestEndPoint().y >= 0.0f, qPrintable(b->getName()));
    }
    // The whole body hangs from the hip. A second child here would mean a bone that lost its
    // parent.
    QCOMPARE(figure->getNumNodeChildren(), 1);
    QCOMPARE(figure->getNodeChild(0)->getName(), QStringLiteral("hip"));
}

void tst_FigureFile::aliasTable_data()
{
    // The row carries an index, which is a type QtTest can store as it is; the test looks the
    // AliasRow up again. The count comes from the array's size, so a new entry in the table is
    // tested without further change.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(sizeof(aliasRows) / sizeof(aliasRows[0])); ++i)
        QTest::newRow(aliasRows[i].nodeName) << i;
}

void tst_FigureFile::aliasTable()
{
    QFETCH(int, row);
    const AliasRow &alias = aliasRows[row];
    QStringList matched;
    const QList<HxBone *> bones = m_demo->getAllBones();
    for (HxBone *b : bones) {
        // Matching goes by label but the result is collected by name, because the table's last
        // column holds bone names.
        if (rowMatchesLabel(alias, b->getLabel()))
            matched << b->getName();
    }
    // Exactly one bone: a second match would steal the binding (the last match
    // wins), e.g. a left pattern catching a right bone.
    QCOMPARE(matched, QStringList{QLatin1String(alias.bone)});
}

void tst_FigureFile::chainsConnect_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("parent");
    // Child first, parent second. A child in lower case is a central bone and is used as written.
    // A capitalised one stands for a left and a right bone, so {"Thigh", "Butt"} gives lThigh on
    // lButt and rThigh on rButt. The 4 central and 21 sided pairs make 46 rows.
    const char *const pairs[][2] = {
        {"abdomen", "hip"},   {"chest", "abdomen"}, {"neck", "chest"},      {"head", "neck"},
        {"Thigh", "Butt"},    {"Shin", "Thigh"},    {"Foot", "Shin"},       {"Toe", "Foot"},
        {"Shldr", "Collar"},  {"ForeArm", "Shldr"}, {"Hand", "ForeArm"},    {"Thumb2", "Thumb1"},
        {"Thumb3", "Thumb2"}, {"Index1", "Carpal1"}, {"Index2", "Index1"},  {"Index3", "Index2"},
        {"Mid1", "Carpal2"},  {"Mid2", "Mid1"},     {"Mid3", "Mid2"},       {"Ring1", "Carpal3"},
        {"Ring2", "Ring1"},   {"Ring3", "Ring2"},   {"Pinky1", "Carpal4"},  {"Pinky2", "Pinky1"},
        {"Pinky3", "Pinky2"},
    };
    for (const auto &pair : pairs) {
        const QString child = QLatin1String(pair[0]);
        const QString parent = QLatin1String(pair[1]);
        // Only the child's first letter decides, so both names of a pair must follow the same
        // spelling.
        if (child.at(0).isLower()) {
            QTest::newRow(pair[0]) << child << parent;
            continue;
        }
        for (const char *side : {"l", "r"}) {
            const QString c = QLatin1String(side) + child;
            QTest::newRow(qPrintable(c)) << c << QLatin1String(side) + parent;
        }
    }
}

void tst_FigureFile::chainsConnect()
{
    QFETCH(QString, child);
    QFETCH(QString, parent);
    HxBone *c = boneByName(m_demo.get(), child);
    HxBone *p = boneByName(m_demo.get(), parent);
    QVERIFY(c);
    QVERIFY(p);
    QCOMPARE(c->getNodeParent(), p);
    // A child should begin where its parent ends. Half a unit of play is allowed, and the last
    // check asks for a bone longer than that, so a bone shrunk to a point cannot pass by lying
    // near the joint.
    const float gap = (c->getRestOrigin() - p->getRestEndPoint()).length();
    QVERIFY2(gap < 0.5f, qPrintable(QString::number(gap)));
    QVERIFY((c->getRestEndPoint() - c->getRestOrigin()).length() > 0.5f);
}

void tst_FigureFile::limits()
{
    const QList<HxBone *> bones = m_demo->getAllBones();
    for (HxBone *b : bones) {
        // The root is recognised by its parent being the skeleton itself and not another bone.
        const bool root = b->getNodeParent() == m_demo.get();
        int moving = 0;
        for (int axis = 0; axis < 3; ++axis) {
            HxFloatProperty *channel = b->getRotControl(axis);
            QVERIFY(channel);
            const QByteArray what = b->getName().toUtf8() + " axis " + QByteArray::number(axis);
            // The root turns freely; every joint is limited.
            QVERIFY2(channel->isClamped() == !root, what);
            // Equal ends are allowed, since an axis may be locked at [0, 0].
            QVERIFY2(channel->getMin() <= channel->getMax(), what);
            // The rest pose lies inside the limits.
            QVERIFY2(channel->getMin() <= 0.0f && channel->getMax() >= 0.0f, what);
            QVERIFY2(channel->getValue() == 0.0f && channel->getDefaultValue() == 0.0f, what);
            // Counts axes with at least 10 degrees of travel. Each bone needs one, the root
            // included, so a figure whose limits were all read as zero would fail here.
            if (channel->getMax() - channel->getMin() >= 10.0f)
                ++moving;
        }
        QVERIFY2(moving >= 1, qPrintable(b->getName()));
    }
    HxBone *shin = boneByName(m_demo.get(), QStringLiteral("lShin"));
    // The knee bends one way only, so its range starts exactly at the rest pose.
    QCOMPARE(shin->getXRotControl()->getMin(), 0.0f);
    QCOMPARE(shin->getXRotControl()->getMax(), 150.0f);
}

void tst_FigureFile::orientationsFollowBones()
{
    // The first axis of the rotation order (the twist) runs along the bone.
    const QList<HxBone *> bones = m_demo->getAllBones();
    int turned = 0;
    for (HxBone *b : bones) {
        // Taken from the rest points, so the direction does not depend on the orientation being
        // tested.
        const HxVec3 direction = (b->getRestEndPoint() - b->getRestOrigin()).normalized();
        const HxQuat orientation = b->getOrientation();
        QVERIFY(std::fabs(orientation.length() - 1.0f) < 1e-4f);
        QCOMPARE(b->getOrientation(true), orientation);
        const HxVec3 twist = orientation.multVec(HxVec3::axis(b->getRotationOrder().firstAxis()));
        // The absolute value lets the twist axis point either way along the bone. A cosine above
        // 0.9999 means the two agree to within about 0.8 degrees.
        QVERIFY2(std::fabs(twist.dot(direction)) > 0.9999f, qPrintable(b->getName()));
        if (!orientation.isIdentity())
            ++turned;
    }
    // Makes sure the check above met bones that are really turned. If orientations were dropped on
    // loading, they would all be the identity.
    QVERIFY(turned > 10);
}

void tst_FigureFile::mirrorImage()
{
    const QList<HxBone *> bones = m_demo->getAllBones();
    int pairs = 0;
    for (HxBone *left : bones) {
        // The leading l marks a left bone, and "lowerJaw" is the exception on the midline. Another
        // central bone starting with l would need the same exception, or the search for its right
        // twin fails.
        if (!left->getName().startsWith(QLatin1Char('l')) || left->getName() == QLatin1String("lowerJaw"))
            continue;
        HxBone *right = boneByName(m_demo.get(), QLatin1Char('r') + left->getName().mid(1));
        QVERIFY2(right, qPrintable(left->getName()));
        ++pairs;
        // Reflects a point in the plane x = 0, which runs through the middle of the figure.
        const auto mirrored = [](HxVec3 v) { return HxVec3(-v.x, v.y, v.z); };
        QVERIFY(right->getRestOrigin().equals(mirrored(left->getRestOrigin()), 1e-4f));
        QVERIFY(right->getRestEndPoint().equals(mirrored(left->getRestEndPoint()), 1e-4f));
        QCOMPARE(right->getRotationOrder(), left->getRotationOrder());
        // Skips the four letters of "Left" and puts "Right" in front, so "Left Thigh" must pair
        // with "Right Thigh".
        QCOMPARE(right->getLabel(), QStringLiteral("Right") + left->getLabel().mid(4));
        // Mirroring keeps turns about X and reverses those about Y and Z.
        QCOMPARE(right->getXRotControl()->getMin(), left->getXRotControl()->getMin());
        QCOMPARE(right->getXRotControl()->getMax(), left->getXRotControl()->getMax());
        for (int axis = 1; axis < 3; ++axis) {
            // Reversing a turn swaps the ends as well as the signs: a left range of [-20, 45] has
            // to be [-45, 20] on the right.
            QCOMPARE(right->getRotControl(axis)->getMin(), -left->getRotControl(axis)->getMax());
            QCOMPARE(right->getRotControl(axis)->getMax(), -left->getRotControl(axis)->getMin());
        }
    }
    // The loop checks nothing if no left bone is found, so the number of pairs is fixed too.
    // Adding or removing a pair in the mannequin means changing it.
    QCOMPARE(pairs, 30);
}

void tst_FigureFile::limitsMatchAnatomy_data()
{
    // Posing a joint towards one of its limits moves the bone's end the way
    // the human joint goes: a wrong sign would let a knee bend forward.
    QTest::addColumn<QString>("bone");
    // Counts the X, Y and Z channels as 0, 1 and 2.
    QTest::addColumn<int>("axis");
    QTest::addColumn<bool>("towardsMax");
    QTest::addColumn<HxVec3>("direction");
    // The figure faces +Z, so its own left is +X. About X both sides use the same end of the
    // range, as in the knee rows; about Y and Z the sides use opposite ends, as in the elbow rows.
    const HxVec3 forward(0, 0, 1), back(0, 0, -1), up(0, 1, 0), down(0, -1, 0), left(1, 0, 0), right(-1, 0, 0);
    QTest::newRow("hip flexion l") << "lThigh" << 0 << false << forward;
    QTest::newRow("hip flexion r") << "rThigh" << 0 << false << forward;
    QTest::newRow("hip abduction l") << "lThigh" << 2 << true << left;
    QTest::newRow("hip abduction r") << "rThigh" << 2 << false << right;
    QTest::newRow("knee flexion l") << "lShin" << 0 << true << back;
    QTest::newRow("knee flexion r") << "rShin" << 0 << true << back;
    QTest::newRow("ankle dorsiflexion") << "lFoot" << 0 << false << up;
    QTest::newRow("toe extension") << "lToe" << 0 << false << up;
    QTest::newRow("trunk flexion") << "abdomen" << 0 << true << forward;
    QTest::newRow("chest flexion") << "chest" << 0 << true << forward;
    QTest::newRow("nod") << "head" << 0 << true << forward;
    QTest::newRow("shrug l") << "lCollar" << 2 << true << up;
    QTest::newRow("shoulder flexion l") << "lShldr" << 1 << false << forward;
    QTest::newRow("shoulder flexion r") << "rShldr" << 1 << true << forward;
    QTest::newRow("arm down l") << "lShldr" << 2 << false << down;
    QTest::newRow("arm down r") << "rShldr" << 2 << true << down;
    QTest::newRow("elbow flexion l") << "lForeArm" << 1 << false << forward;
    QTest::newRow("elbow flexion r") << "rForeArm" << 1 << true << forward;
    QTest::newRow("wrist flexion l") << "lHand" << 2 << false << down;
    QTest::newRow("finger curl l") << "lIndex1" << 2 << false << down;
    QTest::newRow("finger curl r") << "rMid2" << 2 << true << down;
    QTest::newRow("look up") << "lEye" << 0 << false << up;
    // The jaw's tip swings down and back at once. The sum is normalized because the test takes a
    // dot product with this vector and needs unit length.
    QTest::newRow("jaw open") << "lowerJaw" << 0 << true << (down + back).normalized();
}

void tst_FigureFile::limitsMatchAnatomy()
{
    QFETCH(QString, bone);
    QFETCH(int, axis);
    QFETCH(bool, towardsMax);
    QFETCH(HxVec3, direction);

    QString error;
    // Loads a fresh mannequin for each row, because the pose set below would otherwise stay in
    // m_demo and add up from row to row.
    std::unique_ptr<HxSkeleton> figure(HxFigureFile::load(demoFigurePath(), &error));
    QVERIFY2(figure, qPrintable(error));
    HxBone *b = boneByName(figure.get(), bone);
    QVERIFY(b);
    HxFloatProperty *channel = b->getRotControl(axis);
    const float limit = towardsMax ? channel->getMax() : channel->getMin();
    // A limit of 0 would leave the bone at rest and say nothing about the sign.
    QVERIFY(limit != 0.0f);
    // Must be read before the channel is set, since it is the starting point of the motion
    // measured below.
    const HxVec3 rest = b->getWSEndPoint();
    // A moderate angle, so the motion is still mostly along one direction.
    channel->setValue(limit > 0.0f ? std::min(limit, 25.0f) : std::max(limit, -25.0f));
    const HxVec3 moved = b->getWSEndPoint() - rest;
    // Also guards the division by this length in the next step.
    QVERIFY(moved.length() > 1e-3f);
    // The cosine of the angle between the motion and the expected direction. Above 0.7 means
    // within about 45 degrees, enough to tell a right sign from a wrong one without asking for a
    // perfect direction.
    const float along = moved.dot(direction) / moved.length();
    QVERIFY2(along > 0.7f, qPrintable(QStringLiteral("%1 -> (%2, %3, %4)").arg(bone).arg(moved.x).arg(moved.y).arg(moved.z)));
}

void tst_FigureFile::morphs()
{
    // The pose pane's standard binding matches a morph's value property by
    // the morph's name, on the node that shows it.
    QHash<QString, HxNode *> shownOn;
    const HxPropertyGroupTree *groups = m_demo->getPropertyGroups();
    QVERIFY(groups);
    for (HxProperty *p : groups->collectAllProperties()) {
        // Keeps only properties that a morph owns. The hash holds one node per name, so if two
        // nodes showed the same name, the later one would replace the earlier.
        if (qobject_cast<HxMorph *>(p->getOwner()))
            shownOn.insert(HxPropertyHelper::getInternalName(p), HxPropertyHelper::getDisplayNode(p));
    }
    // These four must be shown on the figure itself. Breathe is looked up on its bone below, which
    // covers both places a morph can sit.
    for (const char *name : {"Smile", "Blink", "BrowUp", "Heavy"})
        QVERIFY2(shownOn.value(QLatin1String(name)) == m_demo.get(), name);

    HxBone *chest = boneByName(m_demo.get(), QStringLiteral("chest"));
    QCOMPARE(chest->getNumModifiers(), 1);
    auto *breathe = qobject_cast<HxMorph *>(chest->getModifier(0));
    QVERIFY(breathe);
    QCOMPARE(breathe->getName(), QStringLiteral("Breathe"));
    QCOMPARE(breathe->getNode(), chest);

    HxMorph *browUp = nullptr;
    HxMorph *heavy = nullptr;
    for (int i = 0; i < m_demo->getNumModifiers(); ++i) {
        // Modifiers need not be morphs; the cast gives null for others, and the name is read only
        // after that check.
        auto *morph = qobject_cast<HxMorph *>(m_demo->getModifier(i));
        if (morph && morph->getName() == QLatin1String("BrowUp"))
            browUp = morph;
        if (morph && morph->getName() == QLatin1String("Heavy"))
            heavy = morph;
    }
    QVERIFY(browUp && heavy);
    QCOMPARE(browUp->getLabel(), QStringLiteral("Brow Up"));
    QCOMPARE(browUp->getValueControl()->getMin(), -1.0f);
    QVERIFY(browUp->getValueControl()->isClamped());
    // Set beyond its range, the clamped channel stops at 1, while Heavy further down keeps the
    // full 3. Both values stay in m_demo after this test.
    browUp->getValueControl()->setValue(3.0f);
    QCOMPARE(browUp->getValueControl()->getValue(), 1.0f);
    QVERIFY(!heavy->getValueControl()->isClamped());
    heavy->getValueControl()->setValue(3.0f);
    QCOMPARE(heavy->getValueControl()->getValue(), 3.0f);
}

void tst_FigureFile::legacyFigure()
{
    QString error;
    std::unique_ptr<HxSkeleton> skeleton(HxFigureFile::load(legacyFigurePath(), &error));
    QVERIFY2(skeleton, qPrintable(error));
    auto *legacy = qobject_cast<HxLegacyFigure *>(skeleton.get());
    QVERIFY(legacy);
    QCOMPARE(legacy->getName(), QStringLiteral("Legacy_1"));
    QVERIFY(legacy->getAllBones().size() >= 12);

    // What the legacy binding reads: float alias properties on bones whose
    // targets are morph values, named by the morph label minus its prefix and
    // the bone's label.
    QHash<QString, QString> found; // control name -> bone label
    QHash<QString, HxFloatProperty *> aliasOf;
    for (HxBone *b : legacy->getAllBones()) {
        HxPropertyListIterator it = b->propertyListIterator();
        while (it.hasNext()) {
            auto *alias = qobject_cast<HxFloatProperty *>(it.next());
            // The cast also gives null for properties that are not floats, so the bone's rotation
            // channels and other kinds are passed over alike.
            if (!alias || !alias->isAlias())
                continue;
            auto *target = qobject_cast<HxFloatProperty *>(alias->getAliasTarget());
            // From here on nothing is skipped: an alias that leads anywhere but to a morph's value
            // is a failure.
            QVERIFY(target);
            auto *morph = qobject_cast<HxMorph *>(target->getOwner());
            QVERIFY(morph);
            // The name comes from the label of the morph, not of the alias, and depends on the
            // bone where the alias was found.
            const QString name = legacyControlName(morph->getLabel(), b->getLabel());
            found.insert(name, b->getLabel());
            aliasOf.insert(name, alias);
        }
    }
    QCOMPARE(found.value(QStringLiteral("Smile")), QStringLiteral("Head"));
    QCOMPARE(found.value(QStringLiteral("Blink")), QStringLiteral("Head"));
    QCOMPARE(found.value(QStringLiteral("NoseWidth")), QStringLiteral("Head"));
    QCOMPARE(found.value(QStringLiteral("Breathe")), QStringLiteral("Chest"));
    // No further names may turn up. A label without a known prefix would add an empty name and
    // raise the count to 5.
    QCOMPARE(found.size(), 4);

    // The alias drives the morph.
    HxFloatProperty *smile = aliasOf.value(QStringLiteral("Smile"));
    // Written through the alias and read from its target. 0.25 has an exact float value, so the
    // comparison needs no tolerance.
    smile->setValue(0.25f);
    QCOMPARE(qobject_cast<HxFloatProperty *>(smile->getAliasTarget())->getValue(), 0.25f);

    // Older labels: "lThigh", matched by the alias patterns as well.
    QVERIFY(legacy->findBoneByLabel(QStringLiteral("lThigh")));
    QVERIFY(legacy->findBoneByLabel(QStringLiteral("rForeArm")));
}

void tst_FigureFile::validVariants()
{
    // Puts the accepted but less common forms into one figure: a quaternion that is not of unit
    // length, Euler angles, limits that are switched off, a bone of zero length, a bone without a
    // label, and a morph that stands in the text before the bone it names.
    const QByteArray data = figureWith(
        "[{\"name\": \"root\", \"origin\": [0, 10, 0], \"end\": [0, 20, 0], \"rotationOrder\": \"ZXY\","
        "  \"orientation\": {\"quat\": [0, 0, 2, 2]},"
        "  \"limits\": {\"x\": [-10, 20], \"y\": [-30, 40], \"z\": [-50, 60]}, \"limitsOn\": false,"
        "  \"defaults\": {\"y\": 15},"
        "  \"aliases\": [{\"name\": \"Grin\", \"target\": \"Smile\"}],"
        "  \"children\": [{\"name\": \"tip\", \"label\": \"Tip\", \"origin\": [0, 20, 0], \"end\": [0, 20, 0],"
        "                 \"rotationOrder\": \"XYZ\", \"orientation\": {\"euler\": [0, 90, 0]}}]}]",
        "\"kind\": \"legacy\", \"label\": \"Test figure\", \"morphs\": [{\"name\": \"Smile\", \"node\": \"tip\"}], ");
    // Filled beforehand so that the isEmpty() check shows a successful load clears an old message.
    QString error = QStringLiteral("stale");
    std::unique_ptr<HxSkeleton> skeleton(HxFigureFile::loadFromData(data, &error));
    QVERIFY2(skeleton, qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY(qobject_cast<HxLegacyFigure *>(skeleton.get()));
    QCOMPARE(skeleton->getLabel(), QStringLiteral("Test figure"));

    HxBone *root = boneByName(skeleton.get(), QStringLiteral("root"));
    HxBone *tip = boneByName(skeleton.get(), QStringLiteral("tip"));
    QVERIFY(root && tip);
    // No label was given, so the bone's name takes its place.
    QCOMPARE(root->getLabel(), QStringLiteral("root"));
    QCOMPARE(tip->getNodeParent(), root);
    QCOMPARE(root->getRotationOrder(), HxRotationOrder(HxRotationOrder::ZXY));
    // The file has [0, 0, 2, 2], with length sqrt(8). Normalized, each part is 2 / 2.828 = 0.707,
    // which is sqrt(0.5).
    QVERIFY(root->getOrientation().equals(HxQuat(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)), 1e-5f));
    // Angles are in degrees in the file and in radians in fromEuler(), so 90 becomes pi / 2.
    const float radians = float(M_PI / 2);
    QVERIFY(tip->getOrientation().equalsRotation(
        HxQuat::fromEuler(HxRotationOrder(HxRotationOrder::XYZ), HxVec3(0.0f, radians, 0.0f)), 1e-5f));

    // Limits kept but not enforced.
    HxFloatProperty *y = root->getYRotControl();
    QVERIFY(!root->getXRotControl()->isClamped());
    QCOMPARE(root->getZRotControl()->getMin(), -50.0f);
    QCOMPARE(root->getZRotControl()->getMax(), 60.0f);
    // The default is also the value the channel starts with.
    QCOMPARE(y->getDefaultValue(), 15.0f);
    QCOMPARE(y->getValue(), 15.0f);
    // 100 lies well beyond the Y limit of 40 and is still kept, because "limitsOn" is false.
    y->setValue(100.0f);
    QCOMPARE(y->getValue(), 100.0f);

    // An alias on one bone for a morph on another.
    QCOMPARE(tip->getNumModifiers(), 1);
    auto *smile = qobject_cast<HxMorph *>(tip->getModifier(0));
    QVERIFY(smile);
    auto *grin = qobject_cast<HxFloatProperty *>(root->findProperty(QStringLiteral("Grin")));
    QVERIFY(grin && grin->isAlias());
    // Like a bone, an alias without a label shows its name.
    QCOMPARE(grin->getLabel(), QStringLiteral("Grin"));
    // The target must be the very same property object, not a copy holding an equal value.
    QCOMPARE(grin->getAliasTarget(), smile->getValueControl());
}

void tst_FigureFile::hostileInput_data()
{
    // A row pairs the input bytes with a piece of the message expected for it. The rest of each
    // input is kept valid, so that the named fault is the one reported.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("cause");

    const QByteArray demo = readFile(demoFigurePath());
    // Many rows edit this text. An empty one would turn them all into the "empty" case.
    QVERIFY(!demo.isEmpty());
    const QByteArray one = "[" + bone("a") + "]";

    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("blank") << QByteArray(" \n\t ") << "empty";
    QTest::newRow("truncated") << demo.left(demo.size() / 2) << "not JSON";
    QTest::newRow("text") << QByteArray("hello") << "not JSON";
    // A complete document followed by one bracket too many, which has to be told apart from a file
    // that is broken in the middle.
    QTest::newRow("text after the document") << demo + "\n}\n" << "garbage at the end of the document at line";
    // Closing brackets and an escaped quote inside a string end nothing: the
    // file is read on to its own fault.
    QTest::newRow("brackets in a string")
        << figureWith("[" + bone("a", ", \"label\": \"a}\\\"]\", \"bogus\": 1") + "]") << "unknown member \"bogus\"";
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and be empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << "not JSON";
    // bone() writes [0, 0, 0] only as the origin, since the end is [0, 1, 0], so the replacement
    // touches one member.
    QTest::newRow("NaN") << figureWith("[" + bone("a").replace("[0, 0, 0]", "[NaN, 0, 0]") + "]") << "not JSON";
    QTest::newRow("infinity") << figureWith("[" + bone("a").replace("[0, 0, 0]", "[1e999, 0, 0]") + "]") << "not JSON";
    // 1e300 fits a double and gets through the JSON parser but is too large for a float, so the
    // figure loader has to refuse it. 1e999 in the row above is too large even for a double.
    QTest::newRow("huge coordinate") << figureWith("[" + bone("a").replace("[0, 0, 0]", "[1e300, 0, 0]") + "]")
                                     << "\"origin\" holds a number out of range";
    QTest::newRow("nesting beyond the parser")
        << QByteArray(3000, '[') + QByteArray(3000, ']') << "not JSON";
    QTest::newRow("top level array") << QByteArray("[]") << "top level is not an object";
    QTest::newRow("no format") << QByteArray("{\"version\": 1}") << "not a figure file";
    // The copy is needed because replace() changes the array in place. The text searched for must
    // match the mannequin file exactly, spaces included; otherwise nothing is replaced, the figure
    // loads and the row fails.
    QTest::newRow("other format") << QByteArray(demo).replace("\"hxfig\"", "\"other\"") << "not a figure file";
    QTest::newRow("newer version") << QByteArray(demo).replace("\"version\": 1", "\"version\": 2")
                                   << "unsupported version 2";
    QTest::newRow("fractional version") << QByteArray(demo).replace("\"version\": 1", "\"version\": 1.5")
                                        << "whole number";
    QTest::newRow("version as text") << QByteArray(demo).replace("\"version\": 1", "\"version\": \"1\"")
                                     << "whole number";
    // Written out in full because figureWith() always adds a name.
    QTest::newRow("no name") << QByteArray("{\"format\": \"hxfig\", \"version\": 1, \"bones\": " + one + "}")
                             << "missing \"name\"";
    QTest::newRow("name as number") << QByteArray(demo).replace("\"name\": \"Mannequin_1\"", "\"name\": 7")
                                    << "\"name\" must be a string, not a number";
    // The doubled backslash leaves a JSON escape in the text, so the control character appears
    // only once the string has been decoded.
    QTest::newRow("name with control character") << figureWith("[" + bone("a\\u0007b") + "]") << "control character";
    QTest::newRow("overlong name") << figureWith("[" + bone(QByteArray(300, 'n')) + "]") << "longer than 256";
    QTest::newRow("empty label") << figureWith("[" + bone("a", ", \"label\": \"\"") + "]") << "\"label\" is empty";
    QTest::newRow("unknown kind") << figureWith(one, "\"kind\": \"robot\", ") << "unknown kind \"robot\"";
    QTest::newRow("asset outside content") << figureWith(one, "\"asset\": \"/Figures/../../etc/passwd\", ")
                                           << "\"..\"";
    QTest::newRow("asset not relative") << figureWith(one, "\"asset\": \"C:/Figures/a.hxfig\", ")
                                        << "content-relative";
    // Unknown members are refused and not skipped, so a misspelt one cannot be lost without a
    // message.
    QTest::newRow("unknown member") << QByteArray(demo).replace("\"kind\"", "\"kinds\"") << "unknown member \"kinds\"";
    QTest::newRow("no bones member") << QByteArray("{\"format\": \"hxfig\", \"version\": 1, \"name\": \"a\"}")
                                     << "missing \"bones\"";
    QTest::newRow("empty bones") << figureWith("[]") << "no bones";
    QTest::newRow("bones not array") << figureWith("{}") << "\"bones\" must be an array, not an object";
    QTest::newRow("bone not object") << figureWith("[42]") << "a bone must be an object, not a number";
    // bone() always writes a proper origin and end, so the rows with a bad one spell out the whole
    // bone.
    QTest::newRow("origin wrong type") << figureWith("[{\"name\": \"a\", \"origin\": \"here\", \"end\": [0, 1, 0]}]")
                                       << "\"origin\" must be an array of 3 numbers";
    QTest::newRow("origin two numbers") << figureWith("[{\"name\": \"a\", \"origin\": [0, 1], \"end\": [0, 1, 0]}]")
                                        << "\"origin\" must be an array of 3 numbers";
    QTest::newRow("origin with text") << figureWith("[{\"name\": \"a\", \"origin\": [0, \"1\", 2], \"end\": [0, 1, 0]}]")
                                      << "\"origin\" must be an array of 3 numbers";
    QTest::newRow("no end") << figureWith("[{\"name\": \"a\", \"origin\": [0, 0, 0]}]") << "missing \"end\"";
    QTest::newRow("unknown rotation order") << figureWith("[" + bone("a", ", \"rotationOrder\": \"XXY\"") + "]")
                                            << "unknown rotation order \"XXY\"";
    QTest::newRow("rotation order lower case") << figureWith("[" + bone("a", ", \"rotationOrder\": \"xyz\"") + "]")
                                               << "unknown rotation order \"xyz\"";
    QTest::newRow("rotation order number") << figureWith("[" + bone("a", ", \"rotationOrder\": 3") + "]")
                                           << "\"rotationOrder\" must be a string";
    QTest::newRow("duplicate sibling names") << figureWith("[" + bone("a") + ", " + bone("a") + "]")
                                             << "duplicate bone name \"a\"";
    // The second "a" is a grandchild of the first: names must be unique in the whole tree, not
    // just among siblings.
    QTest::newRow("duplicate in a child")
        << figureWith("[" + bone("a", ", \"children\": [" + bone("b", ", \"children\": [" + bone("a") + "]") + "]") + "]")
        << "duplicate bone name \"a\"";
    QTest::newRow("children not array") << figureWith("[" + bone("a", ", \"children\": {}") + "]")
                                        << "\"children\" must be an array";
    // A quaternion of length 0 cannot be normalized and describes no rotation. Other lengths are
    // accepted, as validVariants() shows.
    QTest::newRow("zero quaternion") << figureWith("[" + bone("a", ", \"orientation\": {\"quat\": [0, 0, 0, 0]}") + "]")
                                     << "zero length";
    QTest::newRow("short quaternion") << figureWith("[" + bone("a", ", \"orientation\": {\"quat\": [0, 0, 1]}") + "]")
                                      << "array of 4 numbers";
    QTest::newRow("quat and euler")
        << figureWith("[" + bone("a", ", \"orientation\": {\"quat\": [0, 0, 0, 1], \"euler\": [0, 0, 0]}") + "]")
        << "exactly one of";
    QTest::newRow("orientation as array") << figureWith("[" + bone("a", ", \"orientation\": [0, 0, 0, 1]") + "]")
                                          << "\"orientation\" must be an object";
    QTest::newRow("limits min above max")
        << figureWith("[" + bone("a", ", \"limits\": {\"x\": [10, -10], \"y\": [0, 0], \"z\": [0, 0]}") + "]")
        << "min greater than max";
    // Limits are given for all three axes or not at all.
    QTest::newRow("limits missing axis")
        << figureWith("[" + bone("a", ", \"limits\": {\"x\": [-10, 10], \"y\": [0, 0]}") + "]") << "missing \"limits\" \"z\"";
    QTest::newRow("limits wrong type")
        << figureWith("[" + bone("a", ", \"limits\": {\"x\": \"-10..10\", \"y\": [0, 0], \"z\": [0, 0]}") + "]")
        << "must be [min, max]";
    QTest::newRow("limits beyond a turn")
        << figureWith("[" + bone("a", ", \"limits\": {\"x\": [-720, 10], \"y\": [0, 0], \"z\": [0, 0]}") + "]")
        << "out of range";
    // Limits can be present and switched off, but not switched on without being there.
    QTest::newRow("limits on without limits") << figureWith("[" + bone("a", ", \"limitsOn\": true") + "]")
                                              << "no \"limits\"";
    QTest::newRow("limits on as text")
        << figureWith("[" + bone("a", ", \"limitsOn\": \"yes\", \"limits\": {\"x\": [0, 0], \"y\": [0, 0], \"z\": [0, 0]}") + "]")
        << "\"limitsOn\" must be true or false";
    QTest::newRow("default outside limits")
        << figureWith("[" + bone("a", ", \"limits\": {\"x\": [-10, 10], \"y\": [0, 0], \"z\": [0, 0]}, \"defaults\": {\"x\": 20}") + "]")
        << "outside the limits";
    QTest::newRow("defaults unknown axis") << figureWith("[" + bone("a", ", \"defaults\": {\"w\": 1}") + "]")
                                           << "unknown member \"w\"";
    QTest::newRow("morphs not array") << figureWith(one, "\"morphs\": {}, ") << "\"morphs\" must be an array";
    QTest::newRow("morph without name") << figureWith(one, "\"morphs\": [{\"label\": \"x\"}], ") << "missing \"name\"";
    QTest::newRow("duplicate morph") << figureWith(one, "\"morphs\": [{\"name\": \"m\"}, {\"name\": \"m\"}], ")
                                     << "duplicate morph name \"m\"";
    QTest::newRow("morph min above max") << figureWith(one, "\"morphs\": [{\"name\": \"m\", \"min\": 2, \"max\": 1}], ")
                                         << "greater than";
    // No range is given, so the default of 4 is measured against the one a morph gets by itself.
    QTest::newRow("morph default outside")
        << figureWith(one, "\"morphs\": [{\"name\": \"m\", \"default\": 4}], ") << "outside [min, max]";
    QTest::newRow("morph on missing bone") << figureWith(one, "\"morphs\": [{\"name\": \"m\", \"node\": \"zz\"}], ")
                                           << "no bone named \"zz\"";
    QTest::newRow("alias to missing morph")
        << figureWith("[" + bone("a", ", \"aliases\": [{\"name\": \"s\", \"target\": \"nothing\"}]") + "]")
        << "no morph named \"nothing\"";
    // The morph is supplied so that both targets resolve, leaving the repeated alias name as the
    // only fault.
    QTest::newRow("duplicate alias")
        << figureWith("[" + bone("a", ", \"aliases\": [{\"name\": \"s\", \"target\": \"m\"}, {\"name\": \"s\", \"target\": \"m\"}]") + "]",
                      "\"morphs\": [{\"name\": \"m\"}], ")
        << "duplicate property name \"s\"";
    // Aliases share one set of names with the bone's own properties, and its X rotation channel is
    // already there.
    QTest::newRow("alias hiding a channel")
        << figureWith("[" + bone("a", ", \"aliases\": [{\"name\": \"xRotate\", \"target\": \"m\"}]") + "]",
                      "\"morphs\": [{\"name\": \"m\"}], ")
        << "already has a property named \"xRotate\"";

    // Deep trees: refused by the depth limit, long before the stack is at risk.
    QByteArray deep = bone("b0");
    // Wraps from the inside out: b0 ends up innermost and b200 outermost, 201 levels in all.
    // Numbered names keep the duplicate check from answering first.
    for (int i = 1; i <= 200; ++i)
        deep = bone("b" + QByteArray::number(i), ", \"children\": [" + deep + "]");
    QTest::newRow("too deep") << figureWith("[" + deep + "]") << "deeper than 128";

    QByteArray many = "[";
    // The loop includes MaxBones itself and so writes one bone more than allowed, all side by
    // side, which keeps the depth limit out of it.
    for (int i = 0; i <= HxFigureFile::MaxBones; ++i)
        many += (i ? ", " : "") + bone("b" + QByteArray::number(i));
    QTest::newRow("too many bones") << figureWith(many + "]") << "more than 4096 bones";
    // One byte over the limit, and all of it blank: the size must be checked before the content,
    // or the message would be "empty".
    QTest::newRow("too large") << QByteArray(int(HxFigureFile::MaxFileSize) + 1, ' ') << "larger than 16 MiB";
}

void tst_FigureFile::hostileInput()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, cause);
    QString error;
    std::unique_ptr<HxSkeleton> skeleton(HxFigureFile::loadFromData(data, &error));
    QVERIFY(!skeleton);
    // Only a piece is compared, so the wording around it, such as a position, may change.
    QVERIFY2(error.contains(cause), qPrintable(error));
    // A message must fit on one line even when the input it speaks about contains line breaks.
    QVERIFY2(!error.contains(QLatin1Char('\n')), qPrintable(error));
    // Loading without asking for the message is as safe.
    std::unique_ptr<HxSkeleton> again(HxFigureFile::loadFromData(data));
    QVERIFY(!again);
}

void tst_FigureFile::specialFilesAreRefused_data()
{
    // The kinds come from the test helper, so one added there is tested here with no change.
    QTest::addColumn<QString>("kind");
    for (const QString &kind : KorrinTest::specialFileKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// A FIFO would block the host and a device never ends: refused at once.
void tst_FigureFile::specialFilesAreRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = KorrinTest::makeSpecialFile(dir.path(), QStringLiteral("special.hxfig"), kind);
    // An empty path means that the helper could not create the file.
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY(!HxFigureFile::load(path, &error));
    // The whole message is compared, path included. A folder has its own wording, while the other
    // kinds share one.
    QCOMPARE(error, path + (kind == QLatin1String("folder") ? QStringLiteral(": is a folder")
                                                            : QStringLiteral(": is not a regular file")));
}

void tst_FigureFile::fileErrorsNameTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;

    const QString missing = dir.filePath(QStringLiteral("missing.hxfig"));
    QVERIFY(!HxFigureFile::load(missing, &error));
    QCOMPARE(error, missing + QStringLiteral(": no such file"));

    // A folder is given as the path here; it has to be named as such and not reported as missing.
    QVERIFY(!HxFigureFile::load(dir.path(), &error));
    QVERIFY2(error.startsWith(dir.path() + QStringLiteral(": ")) && error.contains(QStringLiteral("folder")),
             qPrintable(error));

    const QString broken = dir.filePath(QStringLiteral("broken.hxfig"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\n  \"format\": \"hxfig\",\n  \"version\": 1,\n  \"name\": \n}\n");
    // Closed before loading, so that the text has left the buffer and is in the file.
    file.close();
    QVERIFY(!HxFigureFile::load(broken, &error));
    QVERIFY2(error.startsWith(broken + QStringLiteral(": not JSON: ")) && error.contains(QStringLiteral("line 5")),
             qPrintable(error));

    // There is no path to name here, so the test asks only for some message.
    QVERIFY(!HxFigureFile::load(QString(), &error));
    QVERIFY(!error.isEmpty());
}

void tst_FigureFile::mutatedFilesNeverCrash()
{
    // Deterministic corruption of a real file: every outcome is a figure or a
    // message, never a crash or a leak (the sanitizer build checks the latter).
    const QByteArray original = readFile(legacyFigurePath());
    QVERIFY(!original.isEmpty());
    // A fixed seed, so a failure can be met again by running the test again.
    quint32 seed = 12345u;
    // A linear congruential generator that relies on unsigned overflow wrapping at 32 bits. The
    // lowest 8 bits are dropped because they repeat after short periods. The 24 left reach up to
    // 16777215, enough to address any byte of a file this size.
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Mostly characters that mean something in JSON, so that edits often change the structure and
    // not just a letter in a name.
    const char replacements[] = "{}[]\",:0-9e.\\ntruefalsenull";
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray data = original;
        // From 1 to 4 edits in a round. They build on one another, as each works on the result of
        // the one before.
        const int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // The modulo needs data that is not empty. A round removes at most 4 times 16 bytes,
            // which the figure file can spare.
            const int at = int(next() % quint32(data.size()));
            switch (next() % 3) {
            case 0:
                // The subtraction leaves out the terminating zero of the string.
                data[at] = replacements[next() % (sizeof(replacements) - 1)];
                break;
            case 1:
                data.remove(at, 1 + int(next() % 16));
                break;
            default:
                // Copies 1 to 32 bytes from elsewhere in the file, fewer near its end, which
                // yields repeated members and unbalanced brackets.
                data.insert(at, data.mid(int(next() % quint32(data.size())), 1 + int(next() % 32)));
                break;
            }
        }
        // New for each round, so a message from an earlier one cannot pass for this one's.
        QString error;
        std::unique_ptr<HxSkeleton> skeleton(HxFigureFile::loadFromData(data, &error));
        if (skeleton) {
            ++loaded;
            QVERIFY(error.isEmpty());
        } else {
            ++refused;
            QVERIFY(!error.isEmpty());
        }
    }
    // Proves that the edits did damage. Some rounds may still load, for instance when only a label
    // changed, so no number is asked of those.
    QVERIFY(refused > 0);
    // Cuts the file at every 61st length, starting with nothing at all. At least three bytes are
    // missing each time, so a cut that takes only the final line break, and leaves a complete
    // document, does not occur.
    for (int cut = 0; cut < original.size() - 2; cut += 61) {
        QString error;
        std::unique_ptr<HxSkeleton> skeleton(HxFigureFile::loadFromData(original.left(cut), &error));
        QVERIFY(!skeleton);
        QVERIFY(!error.isEmpty());
    }
    Q_UNUSED(loaded)
}

// Runs with a QCoreApplication, since loading a figure needs neither a window nor a display.
QTEST_GUILESS_MAIN(tst_FigureFile)
#include "tst_figurefile.moc"
