/*
 * Turns JSON figure data into a skeleton with bones, rotation channels, morphs and alias
 * properties. A file path goes through a size-limited read, then the bytes are checked for size,
 * emptiness and trailing text before the JSON parser sees them. One reader object then walks the
 * parsed tree: header first, then bones depth first, then morphs, and alias properties last,
 * because each of those steps looks up names recorded by an earlier one. The reader's helpers
 * return false after recording a message, and callers pass that false straight up until the
 * half-built skeleton is dropped and the message reaches the caller.
 */
#include "hxfigurefile.h"

#include "hxbone.h"
#include "hxfigure.h"
#include "hxfloatproperty.h"
#include "hxlegacyfigure.h"
#include "hxmorph.h"
#include "hxquat.h"
#include "hxrotationorder.h"
#include "hxuri.h"
#include "hxvec3.h"

#include "hxfilereader.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// The index doubles as the axis number given to getRotControl(), so "x" must stay at 0, "y" at 1
// and "z" at 2.
const char *const AxisKeys[3] = {"x", "y", "z"};

// A value from the file shown inside a message: short, on one line.
QString quoted(const QString &text)
{
    // Cutting before the loop bounds the work to 40 characters however long the text is. A
    // 50-character name is shown as its first 40 characters plus "...", all inside quotes.
    QString shown = text.left(40);
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    // Replacing characters keeps the length, so a shorter result can only mean that the text was
    // cut.
    if (shown.size() < text.size())
        shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString quoted(const char *key)
{
    return quoted(QString::fromLatin1(key));
}

// Gives the words that complete messages of the form "must be a string, not a number".
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    // Breaking out instead of using a default label lets a compiler warn when a value type is not
    // handled here.
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// Turns the members of one figure file into scene objects. The first failure
// is kept and ends the read; everything made so far hangs below the skeleton,
// so dropping the skeleton drops it all.
class FigureReader
{
public:
    // Meant to be called once per reader: the name tables, the alias list and the first error are
    // never cleared, so a second call would see leftovers of the first.
    HxSkeleton *read(const QJsonObject &root);
    QString error() const { return m_error; }

private:
    // An alias whose target morph has not been read yet. The position text is stored along with it
    // so that an unknown target, found only at the end, is still reported at the right place in
    // the file.
    struct AliasEntry
    {
        HxBone *bone;
        QString where;
        QString name;
        QString label;
        QString target;
    };

    bool fail(const QString &where, const QString &what);
    bool checkKeys(const QJsonObject &object, std::initializer_list<const char *> allowed, const QString &where);
    bool readName(const QJsonObject &object, const char *key, QString &out, bool required, const QString &where);
    bool readNumber(const QJsonObject &object, const char *key, double &out, double limit, const QString &where);
    bool readBool(const QJsonObject &object, const char *key, bool &out, const QString &where);
    bool readVec3(const QJsonObject &object, const char *key, HxVec3 &out, const QString &where);
    bool readRange(const QJsonValue &value, const QString &what, double &low, double &high, const QString &where);
    bool readAsset(const QJsonObject &object, QString &out);

    bool readBone(const QJsonValue &value, HxNode *parent, int depth, const QString &path);
    bool readOrientation(const QJsonObject &bone, const HxRotationOrder &order, HxQuat &out, const QString &where);
    bool readChannels(const QJsonObject &bone, HxBone *node, const QString &where);
    bool readAliases(const QJsonObject &bone, HxBone *node, const QString &where);
    bool readMorph(const QJsonValue &value, HxSkeleton *skeleton, int index);
    bool resolveAliases();

    // Empty until the first failure; fail() uses that emptiness to tell whether a message is
    // already held.
    QString m_error;
    // Both tables and the alias list hold plain pointers into the tree being built. They own
    // nothing and mean nothing once the skeleton is gone.
    QHash<QString, HxBone *> m_bones;
    QHash<QString, HxMorph *> m_morphs;
    QList<AliasEntry> m_aliases;
};

// Always returns false, so a check can record its message and leave in one statement. An empty
// position drops the prefix, which suits messages about the file as a whole, such as too many
// bones.
bool FigureReader::fail(const QString &where, const QString &what)
{
    if (m_error.isEmpty())
        m_error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    return false;
}

bool FigureReader::checkKeys(const QJsonObject &object, std::initializer_list<const char *> allowed,
                             const QString &where)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        bool known = false;
        for (const char *key : allowed) {
            if (it.key() == QLatin1String(key)) {
                known = true;
                break;
            }
        }
        // An unknown member is most often a misspelt one; ignoring it would
        // silently lose what the author meant.
        if (!known)
            return fail(where, QStringLiteral("unknown member %1").arg(quoted(it.key())));
    }
    return true;
}

// Reads a string member that must be non-empty, at most MaxNameLength long and free of control
// characters. An absent optional member succeeds and leaves the output as the caller set it, which
// is how "kind" keeps its preset "figure". A member that is present but empty is an error, so a
// caller that finds its initially empty output still empty knows the member was absent.
bool FigureReader::readName(const QJsonObject &object, const char *key, QString &out, bool required,
                            const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Undefined means absent. An explicit null is a different type and fails the string test
    // below, even for an optional member.
    if (value.isUndefined()) {
        if (required)
            return fail(where, QStringLiteral("missing %1").arg(quoted(key)));
        return true;
    }
    if (!value.isString())
        return fail(where, QStringLiteral("%1 must be a string, not %2").arg(quoted(key), typeName(value)));
    const QString text = value.toString();
    if (text.isEmpty())
        return fail(where, QStringLiteral("%1 is empty").arg(quoted(key)));
    if (text.size() > HxFigureFile::MaxNameLength)
        return fail(where, QStringLiteral("%1 is longer than %2 characters").arg(quoted(key)).arg(HxFigureFile::MaxNameLength));
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return fail(where, QStringLiteral("%1 holds a control character").arg(quoted(key)));
    }
    // Written only after all checks have passed, so a failed read leaves the caller's value
    // untouched.
    out = text;
    return true;
}

// The caller puts its default in the output first; an absent member leaves it there. The limit
// applies to the magnitude and is inclusive, so with a limit of 1.0e6 both 1.0e6 and -1.0e6 pass.
bool FigureReader::readNumber(const QJsonObject &object, const char *key, double &out, double limit,
                              const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isDouble())
        return fail(where, QStringLiteral("%1 must be a number, not %2").arg(quoted(key), typeName(value)));
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > limit)
        return fail(where, QStringLiteral("%1 is out of range").arg(quoted(key)));
    out = number;
    return true;
}

// Absent means the caller's default stays. Numbers and strings such as 1 or "true" are refused,
// not converted.
bool FigureReader::readBool(const QJsonObject &object, const char *key, bool &out, const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isBool())
        return fail(where, QStringLiteral("%1 must be true or false, not %2").arg(quoted(key), typeName(value)));
    out = value.toBool();
    return true;
}

// Unlike the number and boolean readers, this one has no optional form: an absent member is an
// error.
bool FigureReader::readVec3(const QJsonObject &object, const char *key, HxVec3 &out, const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return fail(where, QStringLiteral("missing %1").arg(quoted(key)));
    // For a value that is not an array this gives an empty one, so the test below can look at both
    // type and size without a separate branch.
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 3)
        return fail(where, QStringLiteral("%1 must be an array of 3 numbers").arg(quoted(key)));
    for (int i = 0; i < 3; ++i) {
        if (!array.at(i).isDouble())
            return fail(where, QStringLiteral("%1 must be an array of 3 numbers").arg(quoted(key)));
        const double c = array.at(i).toDouble();
        if (!std::isfinite(c) || std::fabs(c) > HxFigureFile::MaxCoordinate)
            return fail(where, QStringLiteral("%1 holds a number out of range").arg(quoted(key)));
        // Narrowed to float only after the range check. Elements are written one by one, so a
        // failure at the third number leaves the first two stored; callers must drop the vector
        // when this returns false.
        out[i] = float(c);
    }
    return true;
}

// Reads a pair of angles in degrees. Both outputs are written before the range and order checks,
// so they are meaningful only when this returns true.
bool FigureReader::readRange(const QJsonValue &value, const QString &what, double &low, double &high,
                             const QString &where)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble())
        return fail(where, QStringLiteral("%1 must be [min, max]").arg(what));
    low = array.at(0).toDouble();
    high = array.at(1).toDouble();
    if (!std::isfinite(low) || !std::isfinite(high) || std::fabs(low) > HxFigureFile::MaxAngle
        || std::fabs(high) > HxFigureFile::MaxAngle)
        return fail(where, QStringLiteral("%1 is out of range").arg(what));
    // Equal ends are allowed: [0, 0] is a valid range that pins the axis to a single angle.
    if (low > high)
        return fail(where, QStringLiteral("%1 has min greater than max").arg(what));
    return true;
}

bool FigureReader::readAsset(const QJsonObject &object, QString &out)
{
    const QString where = QStringLiteral("figure");
    QString asset;
    if (!readName(object, "asset", asset, false, where))
        return false;
    if (asset.isEmpty())
        return true;
    // The path is resolved against the content folders; a path that climbs out
    // of them or names a drive would reach files the user never installed.
    if (!asset.startsWith(QLatin1Char('/')) || asset.startsWith(QStringLiteral("//"))
        || asset.contains(QLatin1Char('\\')) || asset.contains(QLatin1Char(':')))
        return fail(where, QStringLiteral("\"asset\" must be a content-relative path starting with \"/\""));
    // Whole path segments are compared, so "/a/../b" is refused while "/a/b..c" passes, since ".."
    // is only part of a name there.
    const QStringList parts = asset.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return fail(where, QStringLiteral("\"asset\" must not contain \"..\""));
    }
    out = asset;
    return true;
}

HxSkeleton *FigureReader::read(const QJsonObject &root)
{
    const QString where = QStringLiteral("figure");
    const QJsonValue format = root.value(QLatin1String("format"));
    // A missing or non-string "format" converts to an empty string and so takes this same branch.
    if (format.toString() != HxFigureFile::formatName()) {
        fail(QString(), QStringLiteral("not a figure file (\"format\" is not \"%1\")").arg(HxFigureFile::formatName()));
        return nullptr;
    }
    const QJsonValue version = root.value(QLatin1String("version"));
    // JSON numbers arrive as doubles. 1 and 1.0 are both accepted, while 1.5 is refused here
    // instead of being rounded to a version that the file does not claim.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble())) {
        fail(where, QStringLiteral("\"version\" must be a whole number"));
        return nullptr;
    }
    // Tested before the member names, so that a file of another version is reported as unsupported
    // and not as having an unknown member.
    if (version.toDouble() != HxFigureFile::formatVersion()) {
        fail(where, QStringLiteral("unsupported version %1 (this build reads version %2)")
                        .arg(version.toDouble())
                        .arg(HxFigureFile::formatVersion()));
        return nullptr;
    }
    if (!checkKeys(root, {"format", "version", "name", "label", "kind", "asset", "morphs", "bones"}, where))
        return nullptr;

    QString name;
    QString label;
    QString kind = QStringLiteral("figure");
    QString asset;
    // "asset" is checked for every kind, so a legacy figure with a malformed path is refused even
    // though the path is not stored for it.
    if (!readName(root, "name", name, true, where) || !readName(root, "label", label, false, where)
        || !readName(root, "kind", kind, false, where) || !readAsset(root, asset))
        return nullptr;
    if (label.isEmpty())
        label = name;

    // Owns the tree while it is being built. Each early return below destroys the skeleton and
    // what hangs from it, so no failure branch needs its own cleanup.
    std::unique_ptr<HxSkeleton> skeleton;
    if (kind == QLatin1String("figure")) {
        auto *figure = new HxFigure(name, label);
        skeleton.reset(figure);
        if (!asset.isEmpty())
            figure->setAssetUri(HxUri(asset));
    } else if (kind == QLatin1String("legacy")) {
        // Older figures have no asset of their own; their template sets are
        // found by geometry name, so "asset" is only documentation there.
        skeleton.reset(new HxLegacyFigure(name, label));
    } else {
        fail(where, QStringLiteral("unknown kind %1 (expected \"figure\" or \"legacy\")").arg(quoted(kind)));
        return nullptr;
    }

    const QJsonValue bones = root.value(QLatin1String("bones"));
    if (bones.isUndefined()) {
        fail(where, QStringLiteral("missing \"bones\""));
        return nullptr;
    }
    if (!bones.isArray()) {
        fail(where, QStringLiteral("\"bones\" must be an array, not %1").arg(typeName(bones)));
        return nullptr;
    }
    const QJsonArray boneArray = bones.toArray();
    if (boneArray.isEmpty()) {
        fail(where, QStringLiteral("the figure has no bones"));
        return nullptr;
    }
    // Several top-level bones are allowed; each hangs directly from the skeleton and counts as
    // depth 1.
    for (int i = 0; i < boneArray.size(); ++i) {
        if (!readBone(boneArray.at(i), skeleton.get(), 1, QStringLiteral("bones[%1]").arg(i)))
            return nullptr;
    }

    // Morphs come after the bones because a morph can name the bone that carries it, and that name
    // is looked up in the table filled above.
    const QJsonValue morphs = root.value(QLatin1String("morphs"));
    if (!morphs.isUndefined()) {
        if (!morphs.isArray()) {
            fail(where, QStringLiteral("\"morphs\" must be an array, not %1").arg(typeName(morphs)));
            return nullptr;
        }
        const QJsonArray morphArray = morphs.toArray();
        if (morphArray.size() > HxFigureFile::MaxMorphs) {
            fail(where, QStringLiteral("more than %1 morphs").arg(HxFigureFile::MaxMorphs));
            return nullptr;
        }
        for (int i = 0; i < morphArray.size(); ++i) {
            if (!readMorph(morphArray.at(i), skeleton.get(), i))
                return nullptr;
        }
    }

    // Last, because an alias is declared inside a bone but points at a morph, and the morphs have
    // only now been read.
    if (!resolveAliases())
        return nullptr;
    // Ownership passes to the caller here, once nothing else can fail.
    return skeleton.release();
}

// Builds one bone and then, by recursion, its children. The values that can be checked on their
// own are read before the bone is created; channels and aliases need the bone itself and follow
// once it is attached. The path gives the position in the file and is used for messages until the
// name is known.
bool FigureReader::readBone(const QJsonValue &value, HxNode *parent, int depth, const QString &path)
{
    // Checked on entry, before anything is read, so the recursion stops at a fixed depth: level
    // 128 is accepted and level 129 fails.
    if (depth > HxFigureFile::MaxBoneDepth)
        return fail(path, QStringLiteral("bones nested deeper than %1 levels").arg(HxFigureFile::MaxBoneDepth));
    // The table holds one entry per bone made so far in the whole figure, so its size serves as
    // the running count. With 4096 entries the next bone is refused.
    if (m_bones.size() >= HxFigureFile::MaxBones)
        return fail(QString(), QStringLiteral("more than %1 bones").arg(HxFigureFile::MaxBones));
    if (!value.isObject())
        return fail(path, QStringLiteral("a bone must be an object, not %1").arg(typeName(value)));
    const QJsonObject object = value.toObject();

    QString name;
    if (!readName(object, "name", name, true, path))
        return false;
    const QString where = QStringLiteral("bone %1").arg(quoted(name));
    // Names must be unique across the whole figure, not just among siblings, because morphs refer
    // to bones by name alone. The message uses the file position, since the name would fit both
    // bones.
    if (m_bones.contains(name))
        return fail(path, QStringLiteral("duplicate bone name %1").arg(quoted(name)));
    if (!checkKeys(object, {"name", "label", "origin", "end", "orientation", "rotationOrder", "limitsOn", "limits",
                            "defaults", "aliases", "children"},
                   where))
        return false;
    QString label;
    if (!readName(object, "label", label, false, where))
        return false;
    // Can only be empty when the member was absent, since readName() refuses an empty string.
    if (label.isEmpty())
        label = name;

    HxVec3 origin;
    HxVec3 end;
    if (!readVec3(object, "origin", origin, where) || !readVec3(object, "end", end, where))
        return false;

    // Read ahead of the orientation, because Euler angles can be turned into a quaternion only
    // when the order is known. Without the member the order keeps its default-constructed value.
    HxRotationOrder order;
    QString orderText;
    if (!readName(object, "rotationOrder", orderText, false, where))
        return false;
    if (!orderText.isEmpty()) {
        bool ok = false;
        order = HxRotationOrder::fromString(orderText, &ok);
        // The text must also match what the parsed order prints, so a spelling that the parser
        // tolerates but does not itself write is refused.
        if (!ok || orderText != order.toString())
            return fail(where, QStringLiteral("unknown rotation order %1 (expected one of XYZ, XZY, YXZ, YZX, ZXY, ZYX)")
                                   .arg(quoted(orderText)));
    }
    HxQuat orientation;
    if (!readOrientation(object, order, orientation, where))
        return false;

    // The parent owns the bone from here on, so a later failure frees it with
    // the rest of the figure.
    auto *bone = new HxBone(name, label);
    // Until this succeeds the bone has no owner, which makes this the one place in the function
    // that must delete it by hand.
    if (!parent->addNodeChild(bone)) {
        delete bone;
        return fail(where, QStringLiteral("cannot be attached to its parent"));
    }
    // Recorded only after attaching, so the table never points at a bone outside the tree.
    m_bones.insert(name, bone);
    bone->setRestOrigin(origin);
    bone->setRestEndPoint(end);
    bone->setRotationOrder(order);
    // The rest orientation is stored both as the default and as the current one, so the new bone
    // starts in its default pose.
    bone->setDefaultOrientation(orientation);
    bone->setOrientation(orientation);

    if (!readChannels(object, bone, where) || !readAliases(object, bone, where))
        return false;

    const QJsonValue children = object.value(QLatin1String("children"));
    if (children.isUndefined())
        return true;
    if (!children.isArray())
        return fail(where, QStringLiteral("\"children\" must be an array, not %1").arg(typeName(children)));
    const QJsonArray childArray = children.toArray();
    for (int i = 0; i < childArray.size(); ++i) {
        // The parent's name and the child index form the position, giving for example: bone "hip":
        // children[2].
        if (!readBone(childArray.at(i), bone, depth + 1, QStringLiteral("bone %1: children[%2]").arg(quoted(name)).arg(i)))
            return false;
    }
    return true;
}

// Accepts either a quaternion or Euler angles in degrees and yields a unit quaternion. An absent
// member yields identity and counts as success.
bool FigureReader::readOrientation(const QJsonObject &bone, const HxRotationOrder &order, HxQuat &out,
                                   const QString &where)
{
    const QJsonValue value = bone.value(QLatin1String("orientation"));
    out = HxQuat::identity();
    if (value.isUndefined())
        return true;
    if (!value.isObject())
        return fail(where, QStringLiteral("\"orientation\" must be an object, not %1").arg(typeName(value)));
    const QJsonObject object = value.toObject();
    if (!checkKeys(object, {"quat", "euler"}, where))
        return false;
    const bool hasQuat = object.contains(QLatin1String("quat"));
    const bool hasEuler = object.contains(QLatin1String("euler"));
    // The two flags are equal when both members are present or when neither is, so one comparison
    // covers both mistakes.
    if (hasQuat == hasEuler)
        return fail(where, QStringLiteral("\"orientation\" needs exactly one of \"quat\" and \"euler\""));

    // A value that is not an array becomes an empty one and fails the size test below with the
    // same message.
    const QJsonArray array = object.value(QLatin1String(hasQuat ? "quat" : "euler")).toArray();
    const int count = hasQuat ? 4 : 3;
    const QString what = hasQuat ? QStringLiteral("\"orientation\" \"quat\" must be an array of 4 numbers")
                                 : QStringLiteral("\"orientation\" \"euler\" must be an array of 3 numbers");
    if (array.size() != count)
        return fail(where, what);
    double c[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < count; ++i) {
        if (!array.at(i).isDouble())
            return fail(where, what);
        c[i] = array.at(i).toDouble();
        // Quaternion components need not be normalized in the file, so they get a wide bound of
        // their own; Euler angles share the limit used for the other angles.
        const double limit = hasQuat ? 1.0e3 : HxFigureFile::MaxAngle;
        if (!std::isfinite(c[i]) || std::fabs(c[i]) > limit)
            return fail(where, QStringLiteral("\"orientation\" holds a number out of range"));
    }
    if (hasQuat) {
        const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
        // Guards the division below: a near-zero quaternion has no usable direction, and dividing
        // by its length would give huge or undefined components.
        if (length < 1.0e-6)
            return fail(where, QStringLiteral("\"orientation\" \"quat\" has zero length"));
        // Divided in double precision before narrowing, so [0, 0, 0, 2] has length 2 and becomes
        // [0, 0, 0, 1].
        out = HxQuat(float(c[0] / length), float(c[1] / length), float(c[2] / length), float(c[3] / length));
    } else {
        const double toRadians = 3.14159265358979323846 / 180.0;
        // The file gives degrees and the conversion takes radians: 90 becomes about 1.5708.
        out = HxQuat::fromEuler(order, HxVec3(float(c[0] * toRadians), float(c[1] * toRadians), float(c[2] * toRadians)));
    }
    // Removes the small length error left by rounding to float, or by the Euler conversion.
    out.normalize();
    return true;
}

// Reads limits and default angles for the three rotation axes, checks them, and only then touches
// the channels, so a bad value on any axis leaves all three unchanged.
bool FigureReader::readChannels(const QJsonObject &bone, HxBone *node, const QString &where)
{
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    double defaults[3] = {0.0, 0.0, 0.0};

    const QJsonValue limits = bone.value(QLatin1String("limits"));
    const bool hasLimits = !limits.isUndefined();
    // Giving limits switches them on unless "limitsOn" says otherwise. With "limitsOn" false the
    // range is still stored on the channel but does not clamp.
    bool limitsOn = hasLimits;
    if (!readBool(bone, "limitsOn", limitsOn, where))
        return false;
    if (limitsOn && !hasLimits)
        return fail(where, QStringLiteral("\"limitsOn\" is true but there are no \"limits\""));
    if (hasLimits) {
        if (!limits.isObject())
            return fail(where, QStringLiteral("\"limits\" must be an object, not %1").arg(typeName(limits)));
        const QJsonObject object = limits.toObject();
        if (!checkKeys(object, {"x", "y", "z"}, where))
            return false;
        for (int axis = 0; axis < 3; ++axis) {
            const QJsonValue range = object.value(QLatin1String(AxisKeys[axis]));
            const QString what = QStringLiteral("\"limits\" %1").arg(quoted(AxisKeys[axis]));
            // Limits must cover all three axes, because the loop at the end applies a range to
            // each of them. "defaults", by contrast, may list just some axes, and the others stay
            // at 0.
            if (range.isUndefined())
                return fail(where, QStringLiteral("missing %1").arg(what));
            if (!readRange(range, what, low[axis], high[axis], where))
                return false;
        }
    }

    const QJsonValue defaultValue = bone.value(QLatin1String("defaults"));
    if (!defaultValue.isUndefined()) {
        if (!defaultValue.isObject())
            return fail(where, QStringLiteral("\"defaults\" must be an object, not %1").arg(typeName(defaultValue)));
        const QJsonObject object = defaultValue.toObject();
        if (!checkKeys(object, {"x", "y", "z"}, where))
            return false;
        for (int axis = 0; axis < 3; ++axis) {
            const QString what = QStringLiteral("\"defaults\" %1").arg(quoted(AxisKeys[axis]));
            const QJsonValue v = object.value(QLatin1String(AxisKeys[axis]));
            if (v.isUndefined())
                continue;
            if (!v.isDouble())
                return fail(where, QStringLiteral("%1 must be a number, not %2").arg(what, typeName(v)));
            defaults[axis] = v.toDouble();
            if (!std::isfinite(defaults[axis]) || std::fabs(defaults[axis]) > HxFigureFile::MaxAngle)
                return fail(where, QStringLiteral("%1 is out of range").arg(what));
            // The range binds a given default only while limits are on. With x limits [-10, 30], a
            // default of 45 is refused, but it is accepted when "limitsOn" is false.
            if (limitsOn && (defaults[axis] < low[axis] || defaults[axis] > high[axis]))
                return fail(where, QStringLiteral("%1 lies outside the limits").arg(what));
        }
    }

    for (int axis = 0; axis < 3; ++axis) {
        HxFloatProperty *channel = node->getRotControl(axis);
        if (!channel)
            return fail(where, QStringLiteral("the bone has no rotation channels"));
        // Without limits the arrays still hold zeros; applying them would set a [0, 0] range on
        // the channel.
        if (hasLimits)
            channel->setMinMax(float(low[axis]), float(high[axis]));
        channel->setIsClamped(limitsOn);
        channel->setDefaultValue(float(defaults[axis]));
        // Default and current value are set alike, after range and clamping are in place, so the
        // bone starts at its default angles.
        channel->setValue(float(defaults[axis]));
    }
    return true;
}

// Checks the aliases of one bone and queues them. The properties are created later by
// resolveAliases(), since the morphs they point at have not been read at this stage.
bool FigureReader::readAliases(const QJsonObject &bone, HxBone *node, const QString &where)
{
    const QJsonValue value = bone.value(QLatin1String("aliases"));
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return fail(where, QStringLiteral("\"aliases\" must be an array, not %1").arg(typeName(value)));
    const QJsonArray array = value.toArray();
    QSet<QString> names;
    for (int i = 0; i < array.size(); ++i) {
        // The list is shared by all bones, so this bounds the aliases of the whole figure, not
        // those of one bone.
        if (m_aliases.size() >= HxFigureFile::MaxAliases)
            return fail(QString(), QStringLiteral("more than %1 alias properties").arg(HxFigureFile::MaxAliases));
        const QString at = where + QStringLiteral(": aliases[%1]").arg(i);
        if (!array.at(i).isObject())
            return fail(at, QStringLiteral("an alias must be an object, not %1").arg(typeName(array.at(i))));
        const QJsonObject object = array.at(i).toObject();
        AliasEntry entry{node, at, QString(), QString(), QString()};
        if (!checkKeys(object, {"name", "label", "target"}, at) || !readName(object, "name", entry.name, true, at)
            || !readName(object, "label", entry.label, false, at) || !readName(object, "target", entry.target, true, at))
            return false;
        if (entry.label.isEmpty())
            entry.label = entry.name;
        // Catches a clash with a property the bone already has, such as one it was constructed
        // with.
        if (node->findProperty(entry.name))
            return fail(at, QStringLiteral("the bone already has a property named %1").arg(quoted(entry.name)));
        // Queued aliases are not on the bone yet, so findProperty() cannot see them; this set is
        // what catches two aliases of the same name in one list.
        if (names.contains(entry.name))
            return fail(at, QStringLiteral("duplicate property name %1").arg(quoted(entry.name)));
        names.insert(entry.name);
        m_aliases.append(entry);
    }
    return true;
}

// Creates one morph on the skeleton or on a named bone. All members are checked before the morph
// is made, so a failure leaves nothing behind to undo.
bool FigureReader::readMorph(const QJsonValue &value, HxSkeleton *skeleton, int index)
{
    const QString path = QStringLiteral("morphs[%1]").arg(index);
    if (!value.isObject())
        return fail(path, QStringLiteral("a morph must be an object, not %1").arg(typeName(value)));
    const QJsonObject object = value.toObject();
    QString name;
    if (!readName(object, "name", name, true, path))
        return false;
    const QString where = QStringLiteral("morph %1").arg(quoted(name));
    // Morph names are unique across the figure, whichever node carries them, because an alias
    // names its target by morph name only.
    if (m_morphs.contains(name))
        return fail(path, QStringLiteral("duplicate morph name %1").arg(quoted(name)));
    QString label;
    QString nodeName;
    // These values stand in for absent members and are checked like given ones. A morph with just
    // "min": 0.5 is refused, because its default stays 0 and lies outside [0.5, 1] while limits
    // are on.
    double min = 0.0;
    double max = 1.0;
    double defaultValue = 0.0;
    bool limitsOn = true;
    const double limit = 1.0e6;
    if (!checkKeys(object, {"name", "label", "node", "min", "max", "default", "limitsOn"}, where)
        || !readName(object, "label", label, false, where) || !readName(object, "node", nodeName, false, where)
        || !readNumber(object, "min", min, limit, where) || !readNumber(object, "max", max, limit, where)
        || !readNumber(object, "default", defaultValue, limit, where) || !readBool(object, "limitsOn", limitsOn, where))
        return false;
    if (min > max)
        return fail(where, QStringLiteral("\"min\" is greater than \"max\""));
    if (limitsOn && (defaultValue < min || defaultValue > max))
        return fail(where, QStringLiteral("\"default\" lies outside [min, max]"));
    if (label.isEmpty())
        label = name;

    // A morph without a "node" member belongs to the figure itself.
    HxNode *node = skeleton;
    if (!nodeName.isEmpty()) {
        // The lookup gives null for an unknown name, which the next test turns into an error.
        node = m_bones.value(nodeName);
        if (!node)
            return fail(where, QStringLiteral("no bone named %1").arg(quoted(nodeName)));
    }
    auto *morph = new HxMorph(name, label);
    node->addModifier(morph);
    m_morphs.insert(name, morph);
    HxFloatProperty *control = morph->getValueControl();
    control->setMinMax(float(min), float(max));
    control->setIsClamped(limitsOn);
    control->setDefaultValue(float(defaultValue));
    control->setValue(float(defaultValue));
    return true;
}

// Creates the queued alias properties. Each one is a float property on its bone whose target is
// the value control of a morph, found by name in the table that readMorph() filled.
bool FigureReader::resolveAliases()
{
    for (const AliasEntry &entry : qAsConst(m_aliases)) {
        HxMorph *morph = m_morphs.value(entry.target);
        // Only morphs declared in this same file can be targets; the name of a bone or of another
        // alias is not found here.
        if (!morph)
            return fail(entry.where, QStringLiteral("no morph named %1").arg(quoted(entry.target)));
        auto *alias = new HxFloatProperty(entry.name, entry.label);
        entry.bone->addProperty(alias);
        alias->setAliasTarget(morph->getValueControl());
    }
    return true;
}

QString jsonErrorPosition(const QByteArray &data, int offset)
{
    int line = 1;
    int column = 1;
    // Clamped so that an offset beyond the data, or a negative one, cannot make the loop read
    // outside it.
    const int end = qBound(0, offset, data.size());
    for (int i = 0; i < end; ++i) {
        if (data.at(i) == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// Where text follows the top-level object or array, or -1. Qt 5.15's parser
// keeps the document it has built when it reports that error, so the reader
// finds it first and never hands such text to the parser.
int trailingTextOffset(const QByteArray &data)
{
    // These four are the only whitespace characters that JSON allows between tokens.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    int i = 0;
    const int n = data.size();
    while (i < n && isSpace(data.at(i)))
        ++i;
    // Data that starts with anything else is left for the parser to judge.
    if (i == n || (data.at(i) != '{' && data.at(i) != '['))
        return -1;
    // Both bracket kinds share one counter. The scan only needs to find where the outermost value
    // ends; mismatched pairs such as "[}" are the parser's to report.
    int depth = 0;
    bool inString = false;
    for (; i < n; ++i) {
        const char c = data.at(i);
        if (inString) {
            // Skips the escaped byte, so that an escaped quote does not end the string and
            // brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            // Steps past the closing bracket, so that the search for further text starts right
            // after it.
            ++i;
            break;
        }
    }
    // The data ended inside the value. That is a different error, and the parser reports it.
    if (depth != 0)
        return -1;
    while (i < n && isSpace(data.at(i)))
        ++i;
    // For {"a":1} followed by a space and "x", the value ends at offset 6 and the result is 8, the
    // offset of the "x". Trailing whitespace alone gives -1.
    return i < n ? i : -1;
}

} // namespace

// Each check runs only when the ones before it have passed, so one message describes the first
// problem found. The caller receives either a skeleton it owns or null.
HxSkeleton *HxFigureFile::loadFromData(const QByteArray &data, QString *error)
{
    QString message;
    HxSkeleton *skeleton = nullptr;
    // Comes first, so oversized data is neither scanned nor parsed. Data of exactly MaxFileSize
    // bytes is accepted.
    if (data.size() > MaxFileSize) {
        message = QStringLiteral("larger than %1 MiB").arg(MaxFileSize / (1024 * 1024));
    } else if (data.trimmed().isEmpty()) {
        message = QStringLiteral("the file is empty");
    } else if (const int trailing = trailingTextOffset(data); trailing >= 0) {
        // Filled in by hand just to borrow the library's own wording, so this message reads like
        // the parser errors reported below.
        QJsonParseError garbage;
        garbage.error = QJsonParseError::GarbageAtEnd;
        message = QStringLiteral("not JSON: %1 at %2").arg(garbage.errorString(), jsonErrorPosition(data, trailing));
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            message = QStringLiteral("not JSON: %1 at %2")
                          .arg(parseError.errorString(), jsonErrorPosition(data, parseError.offset));
        } else if (!document.isObject()) {
            message = QStringLiteral("not a figure file (the top level is not an object)");
        } else {
            FigureReader reader;
            skeleton = reader.read(document.object());
            message = reader.error();
            // Makes sure that a null result never reaches the caller with an empty message.
            if (!skeleton && message.isEmpty())
                message = QStringLiteral("unreadable figure");
        }
    }
    // The output is optional and is written on success too, so text from an earlier call does not
    // linger.
    if (error)
        *error = skeleton ? QString() : message;
    return skeleton;
}

// Reads the file and hands its bytes to loadFromData(), adding the path in front of any message,
// because the data loader does not know where the bytes came from.
HxSkeleton *HxFigureFile::load(const QString &path, QString *error)
{
    const auto failed = [&](const QString &what) -> HxSkeleton * {
        if (error)
            *error = path + QStringLiteral(": ") + what;
        return nullptr;
    };
    // Handled apart from the other failures, since an empty path would leave the message starting
    // with a bare colon.
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no figure file given");
        return nullptr;
    }
    QByteArray data;
    QString reason;
    // The size limit is passed on to the file reader as well, so it applies at the reading stage
    // and not just to the finished buffer.
    if (!HxFileReader::readFile(path, MaxFileSize, &data, &reason))
        return failed(reason);
    QString message;
    // The message goes into a local string first, so that failed() can put the path in front of
    // it.
    HxSkeleton *skeleton = loadFromData(data, &message);
    if (!skeleton)
        return failed(message);
    if (error)
        error->clear();
    return skeleton;
}

// The reader compares this text exactly, including case, with the "format" member.
QString HxFigureFile::formatName()
{
    return QStringLiteral("hxfig");
}

// The reader accepts only an equal version, so raising this number makes it refuse files written
// for the old one unless read() is changed too.
int HxFigureFile::formatVersion()
{
    return 1;
}
