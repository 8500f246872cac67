// The figures of a scene file: what the writers take from a figure, and how
// the readers make one again from its description.

#include "hxbone.h"
#include "hxelementdata.h"
#include "hxfigure.h"
#include "hxfigurefile.h"
#include "hxfloatproperty.h"
#include "ihxjsonio.h"
#include "hxlegacyfigure.h"
#include "hxmorph.h"
#include "hxnumericproperty.h"
#include "hxscene.h"
#include "hxscenefile.h"
#include "hxscenefile_p.h"
#include "hxskeleton.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace HxSceneFileInternal {

namespace {

// The value a file can hold of a float: its shortest decimal.
double decimal(float value)
{
    // As a plain double, 0.1f is about 0.1000000015; going through its shortest decimal, the file
    // gets 0.1 instead.
    return IHxJsonIO::floatAsDecimal(value);
}

QJsonArray vec3(const HxVec3 &v)
{
    return QJsonArray{decimal(v.x), decimal(v.y), decimal(v.z)};
}

// Turns one skeleton into a FigureState. write() builds the description from the figure down to
// the last bone, while gatherNode() and gatherMorphs() put the values that are not at their
// defaults into the state, beside the description and not in it. The skeleton is borrowed and must
// outlive the writer.
class DescriptionWriter
{
public:
    explicit DescriptionWriter(HxSkeleton *skeleton) : m_skeleton(skeleton) {}

    bool write(FigureState &state, QString *error);

private:
    bool writeBone(HxNode *node, QJsonArray &into, FigureState &state, QString *error);
    void gatherNode(HxNode *node, const QString &name, FigureState &state);
    void gatherMorphs(HxNode *node, QJsonArray &morphs, FigureState &state);

    HxSkeleton *m_skeleton;
};

bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// A node reaches state.nodes when it has at least one changed property or persistent item, so a
// node left at its defaults and without such items adds nothing. The item pointers are borrowed
// from the scene, which makes the state good only as long as the scene keeps those items.
void DescriptionWriter::gatherNode(HxNode *node, const QString &name, FigureState &state)
{
    NodeState nodeState;
    nodeState.name = name;
    for (HxProperty *property : node->getProperties()) {
        auto *numeric = qobject_cast<HxNumericProperty *>(property);
        // An alias shows another property's value, which is kept there.
        if (!numeric || numeric->isAlias())
            continue;
        // The comparison is exact, so a value however close to its default is still stored. A
        // value left out here comes back as whatever default the rebuilt figure has.
        if (numeric->getDoubleValue() == numeric->getDoubleDefaultValue())
            continue;
        // Remembers that the double was widened from a float, so that the JSON writer can narrow
        // it again without loss.
        const bool isFloat = qobject_cast<HxFloatProperty *>(numeric) != nullptr;
        nodeState.properties.append(PropertyValue{numeric->getName(), numeric->getDoubleValue(), isFloat});
    }
    for (HxElementData *item : node->getDataItems()) {
        if (item->isPersistent())
            nodeState.items.append(item);
    }
    if (!nodeState.properties.isEmpty() || !nodeState.items.isEmpty())
        state.nodes.append(nodeState);
}

// A morph with a value control is described whether it is changed or not, since the description
// has to make it again; state.morphs gets it just when its value differs from the default. That
// list is flat for the whole figure and goes by morph name alone, without the node.
void DescriptionWriter::gatherMorphs(HxNode *node, QJsonArray &morphs, FigureState &state)
{
    for (int i = 0; i < node->getNumModifiers(); ++i) {
        auto *morph = qobject_cast<HxMorph *>(node->getModifier(i));
        if (!morph || !morph->getValueControl())
            continue;
        const HxFloatProperty *control = morph->getValueControl();
        QJsonObject object;
        object.insert(QStringLiteral("name"), morph->getName());
        if (!morph->getLabel().isEmpty())
            object.insert(QStringLiteral("label"), morph->getLabel());
        // A morph entry without "node" belongs to the figure itself and not to a bone.
        if (node != m_skeleton)
            object.insert(QStringLiteral("node"), node->getName());
        // Puts the range in order: a control with min 1 and max -1 is written as min -1, max 1.
        object.insert(QStringLiteral("min"), decimal(qMin(control->getMin(), control->getMax())));
        object.insert(QStringLiteral("max"), decimal(qMax(control->getMin(), control->getMax())));
        object.insert(QStringLiteral("default"), decimal(control->getDefaultValue()));
        object.insert(QStringLiteral("limitsOn"), control->isClamped());
        morphs.append(object);
        if (control->getValue() != control->getDefaultValue())
            state.morphs.append(PropertyValue{morph->getName(), control->getDoubleValue(), true});
    }
}

// Writes a bone and, by recursion, the bones below it. The finished object is appended to the
// parent's array last, so a failure further down leaves no half-written bone there. A single child
// that is not a bone fails the save of the whole figure.
bool DescriptionWriter::writeBone(HxNode *node, QJsonArray &into, FigureState &state, QString *error)
{
    auto *bone = qobject_cast<HxBone *>(node);
    if (!bone)
        return failWith(error, QStringLiteral("figure \"%1\": node \"%2\" is not a bone")
                                   .arg(m_skeleton->getLabel(), node->getLabel()));
    QJsonObject object;
    object.insert(QStringLiteral("name"), bone->getName());
    if (!bone->getLabel().isEmpty())
        object.insert(QStringLiteral("label"), bone->getLabel());
    object.insert(QStringLiteral("origin"), vec3(bone->getRestOrigin()));
    object.insert(QStringLiteral("end"), vec3(bone->getRestEndPoint()));
    object.insert(QStringLiteral("rotationOrder"), bone->getRotationOrder().toString());
    // The figure reader normalises the quaternion again; given the float
    // values exactly, that gives back the same floats, where their shortest
    // decimals would drift by a unit in the last place on every save.
    const HxQuat q = bone->getOrientation(false);
    if (!q.isIdentity()) {
        object.insert(QStringLiteral("orientation"),
                      QJsonObject{{QStringLiteral("quat"), QJsonArray{double(q.x), double(q.y), double(q.z), double(q.w)}}});
    }

    static const char *const axes[3] = {"x", "y", "z"};
    QJsonObject limits;
    QJsonObject defaults;
    bool limitsOn = false;
    for (int axis = 0; axis < 3; ++axis) {
        const HxFloatProperty *channel = bone->getRotControl(axis);
        if (!channel)
            continue;
        const float low = qMin(channel->getMin(), channel->getMax());
        const float high = qMax(channel->getMin(), channel->getMax());
        limits.insert(QLatin1String(axes[axis]), QJsonArray{decimal(low), decimal(high)});
        // Zero is what a missing axis stands for: rotation defaults of 0, 15 and 0 leave an object
        // that holds just "y".
        if (channel->getDefaultValue() != 0.0f)
            defaults.insert(QLatin1String(axes[axis]), decimal(channel->getDefaultValue()));
        // One flag serves the three axes: with x clamped and y and z not, it becomes true.
        limitsOn = limitsOn || channel->isClamped();
    }
    // Limits go out for three axes or not at all. A bone that lacks a rotation channel gets
    // neither "limits" nor "limitsOn", though its nonzero defaults are still written.
    if (limits.size() == 3) {
        object.insert(QStringLiteral("limits"), limits);
        object.insert(QStringLiteral("limitsOn"), limitsOn);
    }
    if (!defaults.isEmpty())
        object.insert(QStringLiteral("defaults"), defaults);

    QJsonArray aliases;
    for (HxProperty *property : bone->getProperties()) {
        if (!property->isAlias())
            continue;
        // Kept are the aliases whose target property is owned by a morph, and they record the
        // morph's name, not the name of the target property. Other aliases, and those without a
        // target, are passed over without a message.
        HxProperty *target = property->getAliasTarget();
        auto *morph = target ? qobject_cast<HxMorph *>(target->getOwner()) : nullptr;
        if (!morph)
            continue;
        QJsonObject alias;
        alias.insert(QStringLiteral("name"), property->getName());
        if (!property->getLabel().isEmpty())
            alias.insert(QStringLiteral("label"), property->getLabel());
        alias.insert(QStringLiteral("target"), morph->getName());
        aliases.append(alias);
    }
    if (!aliases.isEmpty())
        object.insert(QStringLiteral("aliases"), aliases);

    // Done before the children are visited, so state.nodes lists a bone ahead of those below it.
    gatherNode(bone, bone->getName(), state);

    QJsonArray children;
    for (int i = 0; i < bone->getNumNodeChildren(); ++i) {
        if (!writeBone(bone->getNodeChild(i), children, state, error))
            return false;
    }
    if (!children.isEmpty())
        object.insert(QStringLiteral("children"), children);
    into.append(object);
    return true;
}

bool DescriptionWriter::write(FigureState &state, QString *error)
{
    state.skeleton = m_skeleton;
    QJsonObject root;
    root.insert(QStringLiteral("format"), HxFigureFile::formatName());
    root.insert(QStringLiteral("version"), HxFigureFile::formatVersion());
    root.insert(QStringLiteral("name"), m_skeleton->getName());
    if (!m_skeleton->getLabel().isEmpty())
        root.insert(QStringLiteral("label"), m_skeleton->getLabel());
    // A skeleton that is neither an HxLegacyFigure nor an HxFigure also ends up as kind "figure",
    // just without an "asset".
    if (qobject_cast<HxLegacyFigure *>(m_skeleton)) {
        root.insert(QStringLiteral("kind"), QStringLiteral("legacy"));
    } else {
        root.insert(QStringLiteral("kind"), QStringLiteral("figure"));
        auto *figure = qobject_cast<HxFigure *>(m_skeleton);
        if (figure && !figure->getAssetUri().isEmpty())
            root.insert(QStringLiteral("asset"), figure->getAssetUri().getFilePath());
    }

    // The empty name stands for the figure's own node; FigureBuilder::build() enters the skeleton
    // under the same key.
    gatherNode(m_skeleton, QString(), state);
    QJsonArray bones;
    for (int i = 0; i < m_skeleton->getNumNodeChildren(); ++i) {
        if (!writeBone(m_skeleton->getNodeChild(i), bones, state, error))
            return false;
    }
    root.insert(QStringLiteral("bones"), bones);

    QJsonArray morphs;
    gatherMorphs(m_skeleton, morphs, state);
    for (HxBone *bone : m_skeleton->getAllBones())
        gatherMorphs(bone, morphs, state);
    if (!morphs.isEmpty())
        root.insert(QStringLiteral("morphs"), morphs);
    state.description = root;

    // What the file holds must read back; a figure that the figure format
    // cannot express fails the save instead of being lost on the next load.
    QString message;
    // FigureBuilder::build() goes through the same loader, so a description refused here would be
    // refused on loading too. The figure made for the check is destroyed when this function
    // returns.
    std::unique_ptr<HxSkeleton> check(
        HxFigureFile::loadFromData(QJsonDocument(root).toJson(QJsonDocument::Compact), &message));
    if (!check)
        return failWith(error, QStringLiteral("figure \"%1\" cannot be saved: %2").arg(m_skeleton->getLabel(), message));
    return true;
}

} // namespace

// The scene must exist, which saveToData() checks first. One root node that is not a skeleton
// stops the save; the list then still holds the figures gathered before it, so it must not be used
// after a false return. A scene without root nodes succeeds with an empty list.
bool gatherScene(QVector<FigureState> &figures, QString *error)
{
    figures.clear();
    for (int i = 0; i < hxScene->getNumRootNodes(); ++i) {
        HxNode *root = hxScene->getRootNode(i);
        auto *skeleton = qobject_cast<HxSkeleton *>(root);
        if (!skeleton)
            return failWith(error, QStringLiteral("\"%1\" is not a figure: scene files keep figures only")
                                       .arg(root ? root->getLabel() : QString()));
        FigureState state;
        if (!DescriptionWriter(skeleton).write(state, error))
            return false;
        figures.append(state);
    }
    return true;
}

// The constructor and destructor are defined here because the header merely declares HxSkeleton,
// and std::unique_ptr needs the complete type to delete it.
FigureBuilder::FigureBuilder() = default;

FigureBuilder::~FigureBuilder() = default;

// Makes the figure and then the name tables the setters look things up in, so it has to succeed
// before node(), setProperty() or setMorph() are of use. The tables hold plain pointers into the
// skeleton.
bool FigureBuilder::build(const QByteArray &description, QString *error)
{
    QString message;
    m_skeleton.reset(HxFigureFile::loadFromData(description, &message));
    if (!m_skeleton)
        return failWith(error, QStringLiteral("figure description: %1").arg(message));
    m_nodes.clear();
    m_morphs.clear();
    m_nodes.insert(QString(), m_skeleton.get());
    const QList<HxBone *> bones = m_skeleton->getAllBones();
    QList<HxNode *> nodes{m_skeleton.get()};
    for (HxBone *bone : bones) {
        // Inserting replaces an entry of the same name: of two bones with one name, the later in
        // getAllBones() is the one found.
        m_nodes.insert(bone->getName(), bone);
        nodes.append(bone);
    }
    // The figure's own modifiers come first and the bones' after them, so a bone's morph replaces
    // one of the same name on the figure.
    for (HxNode *node : nodes) {
        for (int i = 0; i < node->getNumModifiers(); ++i) {
            if (auto *morph = qobject_cast<HxMorph *>(node->getModifier(i)))
                m_morphs.insert(morph->getName(), morph);
        }
    }
    return true;
}

// Empties the tables before ownership passes on, since the builder can no longer tell how long the
// nodes and morphs live. After this, node() gives null for any name.
std::unique_ptr<HxSkeleton> FigureBuilder::release()
{
    m_nodes.clear();
    m_morphs.clear();
    return std::move(m_skeleton);
}

HxNode *FigureBuilder::node(const QString &name) const
{
    return m_nodes.value(name);
}

// Sets nothing and adds a warning when the node is null, the property is missing or not numeric,
// or it is an alias. The writer leaves aliases out as well, because their value belongs to another
// property.
void FigureBuilder::setProperty(HxNode *node, const QString &name, double value, Warnings &warnings) const
{
    auto *property = node ? qobject_cast<HxNumericProperty *>(node->findProperty(name)) : nullptr;
    if (!property || property->isAlias()) {
        warnings.add(QStringLiteral("node \"%1\" has no value property \"%2\"").arg(node ? node->getName() : QString(), name));
        return;
    }
    if (!HxSceneFile::isStorableValue(value)) {
        warnings.add(QStringLiteral("property \"%1\" of node \"%2\": unusable value").arg(name, node->getName()));
        return;
    }
    property->setDoubleValue(value);
}

// Call it between a successful build() and release(): the warning for an unknown morph asks the
// skeleton for its name.
void FigureBuilder::setMorph(const QString &name, double value, Warnings &warnings) const
{
    HxMorph *morph = m_morphs.value(name);
    if (!morph || !morph->getValueControl()) {
        warnings.add(QStringLiteral("figure \"%1\" has no morph \"%2\"").arg(m_skeleton->getName(), name));
        return;
    }
    // A value of 1000000 is still taken, while 1000001, an infinity or a NaN leaves the morph at
    // its default.
    if (!HxSceneFile::isStorableValue(value)) {
        warnings.add(QStringLiteral("morph \"%1\": unusable value").arg(name));
        return;
    }
    morph->getValueControl()->setDoubleValue(value);
}

} // namespace HxSceneFileInternal
