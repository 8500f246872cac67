// Binding a template's points to a figure: template node names to bone
// labels through the bone alias table, property controls to the figure's
// numeric properties, and, on legacy figures, to the alias properties that
// stand for morph values.

#include "selector/hxkorrinselectorwidget_p.h"

#include "korrin.h"
#include "poseeditor/poseeditor.h"

#include <hxbone.h>
#include <hxfloatproperty.h>
#include <hxlegacyfigure.h>
#include <hxmodifier.h>
#include <hxmorph.h>
#include <hxnumericproperty.h>
#include <hxpropertygrouptree.h>

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QVector>

#include <vector>

namespace {

// Template node names with the label patterns that stand for them. Patterns
// are wildcards ("*" any run of characters, "[..]" one of a set), matched
// anywhere in a node's label, ignoring case.
struct AliasRow
{
    const char *name;
    // Unused places are null and end the row's list. A row without patterns, such as "Figure",
    // fits only a label equal to its name.
    const char *patterns[3];
};

// The side letter may stand anywhere before the body part, so "[lL]*[hH]and" fits both "lHand" and
// "Left Hand". The row with the null name ends the table and must stay last.
const AliasRow boneAliasTable[] = {
    {"Hip", {"[hH]ip"}},
    {"lButt", {"[lL]*[bB]uttock"}},
    {"lThigh", {"[lL]*[tT]high"}},
    {"lShin", {"[lL]*[sS]hin"}},
    {"lFoot", {"[lL]*[fF]oot"}},
    {"lToe", {"[lL]*[tT]oe"}},
    {"rButt", {"[rR]*[bB]uttock"}},
    {"rThigh", {"[rR]*[tT]high"}},
    {"rShin", {"[rR]*[sS]hin"}},
    {"rFoot", {"[rR]*[fF]oot"}},
    {"rToe", {"[rR]*[tT]oe"}},
    {"Abdomen", {"[aA]bdomen"}},
    {"Chest", {"[cC]hest"}},
    {"Figure", {}},
    {"lCollar", {"[lL]*[cC]ollar"}},
    {"lShldr", {"[lL]*[sS]h*ld*r"}},
    {"lForeArm", {"[lL]*[fF]ore[aA]rm"}},
    {"lHand", {"[lL]*[hH]and"}},
    {"lPinky1", {"[lL]*[pP]inky*1"}},
    {"lPinky2", {"[lL]*[pP]inky*2"}},
    {"lPinky3", {"[lL]*[pP]inky*3"}},
    {"lRing1", {"[lL]*[rR]ing*1"}},
    {"lRing2", {"[lL]*[rR]ing*2"}},
    {"lRing3", {"[lL]*[rR]ing*3"}},
    {"lMid1", {"[lL]*[mM]id*1"}},
    {"lMid2", {"[lL]*[mM]id*2"}},
    {"lMid3", {"[lL]*[mM]id*3"}},
    {"lIndex1", {"[lL]*[iI]ndex*1"}},
    {"lIndex2", {"[lL]*[iI]ndex*2"}},
    {"lIndex3", {"[lL]*[iI]ndex*3"}},
    {"lThumb1", {"[lL]*[tT]humb*1"}},
    {"lThumb2", {"[lL]*[tT]humb*2"}},
    {"lThumb3", {"[lL]*[tT]humb*3"}},
    {"rCollar", {"[rR]*[cC]ollar"}},
    {"rShldr", {"[rR]*[sS]h*ld*r"}},
    {"rForeArm", {"[rR]*[fF]ore[aA]rm"}},
    {"rHand", {"[rR]*[hH]and"}},
    {"rPinky1", {"[rR]*[pP]inky*1"}},
    {"rPinky2", {"[rR]*[pP]inky*2"}},
    {"rPinky3", {"[rR]*[pP]inky*3"}},
    {"rRing1", {"[rR]*[rR]ing*1"}},
    {"rRing2", {"[rR]*[rR]ing*2"}},
    {"rRing3", {"[rR]*[rR]ing*3"}},
    {"rMid1", {"[rR]*[mM]id*1"}},
    {"rMid2", {"[rR]*[mM]id*2"}},
    {"rMid3", {"[rR]*[mM]id*3"}},
    {"rIndex1", {"[rR]*[iI]ndex*1"}},
    {"rIndex2", {"[rR]*[iI]ndex*2"}},
    {"rIndex3", {"[rR]*[iI]ndex*3"}},
    {"rThumb1", {"[rR]*[tT]humb*1"}},
    {"rThumb2", {"[rR]*[tT]humb*2"}},
    {"rThumb3", {"[rR]*[tT]humb*3"}},
    {"Neck", {"[nN]eck", "[nN]eck*1"}},
    {"Head", {"[hH]ead"}},
    {"lEye", {"[lL]*[eE]ye"}},
    {"rEye", {"[rR]*[eE]ye"}},
    {nullptr, {}},
};

// A wildcard as an unanchored regular expression: "*" any run, "?" any one
// character, a bracket expression copied as a character class, everything
// else literal.
QString wildcardToPattern(const QString &wildcard)
{
    // For example, "[lL]*[hH]and" becomes "[lL].*[hH]and".
    QString rx;
    for (int i = 0; i < wildcard.size(); ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            const int end = wildcard.indexOf(QLatin1Char(']'), i + 1);
            // An opening bracket that is not closed is taken literally, along with the rest of the
            // wildcard, so the result is still a valid expression.
            if (end < 0) {
                rx += QRegularExpression::escape(wildcard.mid(i));
                break;
            }
            rx += QLatin1Char('[');
            // Escaping makes the characters of a set literal: "[a-c]" stands for a, the hyphen and
            // c, not for a range.
            rx += QRegularExpression::escape(wildcard.mid(i + 1, end - i - 1));
            rx += QLatin1Char(']');
            // Continue at the closing bracket; the loop's increment steps past it.
            i = end;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}

// The longest run of plain characters of a wildcard: every label the
// wildcard matches contains it (ignoring case), so looking for it first
// spares most regular-expression matches.
QString requiredLiteral(const QString &wildcard)
{
    // "[lL]*[pP]inky*1" has the runs "inky" and "1" and gives "inky". Sets are skipped even where
    // they differ only in case, so the "p" is not part of the run. Of two equally long runs the
    // earlier one is kept.
    QString best;
    QString run;
    for (int i = 0; i < wildcard.size(); ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[')) {
            if (run.size() > best.size())
                best = run;
            run.clear();
            if (c == QLatin1Char('[')) {
                const int end = wildcard.indexOf(QLatin1Char(']'), i + 1);
                // The best run so far is still part of every match, so giving up here can only
                // make the pre-check less selective.
                if (end < 0)
                    return best;
                i = end;
            }
        } else {
            run += c;
        }
    }
    return run.size() > best.size() ? run : best;
}

// A node's label as the matching needs it, made once per node and tried
// against every point.
struct NodeLabel
{
    // Members are initialised in the order of their declaration, so text must stay declared before
    // folded, which is computed from it. The node must not be null.
    explicit NodeLabel(const HxNode *node) : text(node->getLabel()), folded(text.toCaseFolded()) {}
    QString text;
    QString folded;
};

struct AliasPattern
{
    QRegularExpression rx;
    // Case-folded.
    QString literal;

    bool matches(const NodeLabel &label) const
    {
        // With the literal "and", the label "Head" is turned away here, while "Left Hand" goes on
        // to the expression. An empty literal cannot rule anything out, so then the expression
        // decides alone.
        if (!literal.isEmpty() && !label.folded.contains(literal))
            return false;
        return rx.match(label.text).hasMatch();
    }
};

// The alias table compiled once: rows by template node name (the first row
// of a name counts), each with its compiled patterns.
class CompiledAliasTable
{
public:
    CompiledAliasTable()
    {
        for (const AliasRow *row = boneAliasTable; row->name; ++row) {
            const QString name = QString::fromLatin1(row->name);
            if (m_rows.contains(name))
                continue;
            std::vector<AliasPattern> patterns;
            for (const char *p : row->patterns) {
                if (!p)
                    break;
                const QString wildcard = QString::fromLatin1(p);
                AliasPattern pattern{QRegularExpression(wildcardToPattern(wildcard),
                                                        QRegularExpression::CaseInsensitiveOption),
                                     requiredLiteral(wildcard).toCaseFolded()};
                pattern.rx.optimize();
                patterns.push_back(pattern);
            }
            // The index is taken before the row is appended, so the first row gets 0. Indices are
            // stored because m_patterns moves its elements as it grows, which would leave pointers
            // dangling.
            m_rows.insert(name, int(m_patterns.size()));
            m_patterns.push_back(std::move(patterns));
        }
    }

    // Null when no row has that name.
    const std::vector<AliasPattern> *patterns(const QString &name) const
    {
        const auto it = m_rows.constFind(name);
        // The pointer stays valid as long as the table, since nothing is added after the
        // constructor.
        return it == m_rows.constEnd() ? nullptr : &m_patterns[size_t(*it)];
    }

private:
    QHash<QString, int> m_rows;
    std::vector<std::vector<AliasPattern>> m_patterns;
};

const CompiledAliasTable &aliasTable()
{
    // Built at the first call and then shared; the language makes sure that a local static is
    // initialised once, even with several threads.
    static const CompiledAliasTable table;
    return table;
}

bool isBoneOrSkeleton(const HxNode *node)
{
    // A null node gives false, because qobject_cast passes null through. The binding walks rely on
    // that to stop.
    return qobject_cast<const HxBone *>(node) || qobject_cast<const HxSkeleton *>(node);
}

// Qt cursor shape for a point that maps horizontal and/or vertical drags.
void applyCursorShape(BasePntData *point, const NodeBaseData *controls)
{
    // Either button counts: a left horizontal and a right vertical control together give the
    // four-way cursor. Without any mapped drag the point keeps the shape it had.
    const bool horizontal = !controls->control(MouseControl::LmbHoriz).propertyName.isEmpty()
                            || !controls->control(MouseControl::RmbHoriz).propertyName.isEmpty();
    const bool vertical = !controls->control(MouseControl::LmbVert).propertyName.isEmpty()
                          || !controls->control(MouseControl::RmbVert).propertyName.isEmpty();
    if (horizontal && vertical)
        point->cursorShape = Qt::SizeAllCursor;
    else if (horizontal)
        point->cursorShape = Qt::SizeHorCursor;
    else if (vertical)
        point->cursorShape = Qt::SizeVerCursor;
}

void unbindNode(NodeBaseData *data)
{
    // Drops what was resolved on a figure but leaves the names from the template, which the next
    // binding needs.
    data->node.clear();
    for (NodeControl &c : data->controls)
        c.property.clear();
}

const QString &figureLabel()
{
    static const QString label = QStringLiteral("Figure");
    return label;
}

} // namespace

namespace {

bool labelMatches(const QString &nodeName, const NodeLabel &label)
{
    // The exact comparison comes first, so a template node without a row in the alias table can
    // still bind under its own name.
    if (label.text == nodeName)
        return true;
    const std::vector<AliasPattern> *patterns = aliasTable().patterns(nodeName);
    if (!patterns)
        return false;
    for (const AliasPattern &pattern : *patterns) {
        if (pattern.matches(label))
            return true;
    }
    return false;
}

} // namespace

bool HxKorrinSelectorWidget::nodeMatchesLabel(const QString &nodeName, const HxNode *node)
{
    return node && labelMatches(nodeName, NodeLabel(node));
}

bool HxKorrinSelectorWidget::geometryAccepted() const
{
    const TemplateData *tpl = d->templateData.get();
    const HxSkeleton *skeleton = d->boundSkeleton.data();
    if (!tpl || !skeleton)
        return false;
    // A template that lists no geometries takes any figure; otherwise the skeleton's name must be
    // in the list, letter case included.
    return tpl->geometries.isEmpty() || tpl->geometries.contains(skeleton->getName(), Qt::CaseSensitive);
}

void HxKorrinSelectorWidget::setFigure(HxSkeleton *skeleton)
{
    // While refreshing is blocked the call is dropped, not queued: the new skeleton is not
    // remembered.
    if (d->refreshBlocked)
        return;
    updateToolTips(false);
    // Must be set before the binders run, as each of them reads it and binds nothing while it is
    // null. Passing a null skeleton therefore just clears the existing bindings.
    d->boundSkeleton = skeleton;
    bindNodePoints(skeleton, nullptr);
    bindNodeGroupPoints(skeleton, nullptr);
    bindPropertyPoints();
    // Has to follow bindNodePoints, whose root call clears the node points and would undo this
    // binding.
    bindFigurePoint(skeleton);
    updateToolTips(true);
    update();
}

void HxKorrinSelectorWidget::unblockRefresh()
{
    d->refreshBlocked = false;
    bindNodePoints(nullptr, nullptr);
    bindNodeGroupPoints(nullptr, nullptr);
    bindPropertyPoints();
    update();
}

void HxKorrinSelectorWidget::bindNodePoints(HxNode *node, HxNode *parent)
{
    TemplateData *tpl = d->templateData.get();
    if (!tpl || tpl->nodePoints.isEmpty())
        return;
    // A null parent marks the root call, the one place where old bindings are cleared; recursive
    // calls pass their parent and keep what has been bound so far. Clearing comes before the tests
    // below, so a refused geometry leaves no point tied to the previous figure.
    if (!parent) {
        for (const auto &p : tpl->nodePoints)
            unbindNode(p.get());
    }
    if (!d->boundSkeleton || !geometryAccepted())
        return;
    // The walk ends at nodes of another skeleton, so something attached to this figure cannot take
    // over its points.
    if (node && parent && node->getSkeleton() != d->boundSkeleton.data())
        return;
    // This also catches a null node and must stay ahead of NodeLabel, which reads the node's
    // label.
    if (!isBoneOrSkeleton(node))
        return;

    const NodeLabel label(node);
    for (const auto &p : tpl->nodePoints) {
        // Repeated for each node visited, but the shape depends only on the point's own controls,
        // so the result is the same every time.
        applyCursorShape(p.get(), p.get());
        // A node goes to the first point it fits, yet a later node can replace an earlier one on
        // the same point: with "Hip" and then "Hip 2" both fitting, the point ends on "Hip 2".
        if (labelMatches(p->nodeName, label)) {
            p->node = node;
            if (editorWidgetInstance)
                p->pinned = isNodePinned(node);
            break;
        }
    }
    // Children are visited depth first and in order, which settles which of several fitting nodes
    // stays bound.
    const int children = node->getNumNodeChildren();
    for (int i = 0; i < children; ++i)
        bindNodePoints(node->getNodeChild(i), node);
}

void HxKorrinSelectorWidget::bindNodeGroupPoints(HxNode *node, HxNode *parent)
{
    TemplateData *tpl = d->templateData.get();
    if (!tpl || tpl->nodeGroupPoints.isEmpty())
        return;
    // As in bindNodePoints, only the root call clears, here for every member of every group.
    if (!parent) {
        for (const auto &p : tpl->nodeGroupPoints)
            for (const auto &m : p->members)
                unbindNode(m.get());
    }
    if (!d->boundSkeleton || !geometryAccepted() || !node)
        return;
    if (parent && node->getSkeleton() != d->boundSkeleton.data())
        return;
    if (!isBoneOrSkeleton(node))
        return;

    const NodeLabel label(node);
    // There is no break in this outer loop, so one node can be bound in several groups, but only
    // to the first fitting member of each.
    for (const auto &p : tpl->nodeGroupPoints) {
        for (const auto &m : p->members) {
            if (labelMatches(m->nodeName, label)) {
                m->node = node;
                // The cursor belongs to the whole group, so the last member bound that has a
                // mapped drag decides its shape.
                applyCursorShape(p.get(), m.get());
                break;
            }
        }
    }
    const int children = node->getNumNodeChildren();
    for (int i = 0; i < children; ++i)
        bindNodeGroupPoints(node->getNodeChild(i), node);
}

bool HxKorrinSelectorWidget::bindFigurePoint(HxNode *skeleton)
{
    TemplateData *tpl = d->templateData.get();
    if (!d->boundSkeleton || !tpl || tpl->nodePoints.isEmpty() || !geometryAccepted())
        return false;
    for (const auto &p : tpl->nodePoints) {
        // Goes by the template's name for the point, because the skeleton's own label can be
        // anything. Only the first point of that name is bound.
        if (p->nodeName == figureLabel()) {
            p->node = skeleton;
            return true;
        }
    }
    return false;
}

void HxKorrinSelectorWidget::bindPropertyPoints()
{
    TemplateData *tpl = d->templateData.get();
    if (!tpl || tpl->propertyPoints.isEmpty())
        return;
    // Old properties are cleared before the figure is tested, so without an accepted figure the
    // controls end up unbound.
    for (const auto &p : tpl->propertyPoints)
        for (PropertyControl &c : p->controls)
            c.property.clear();
    HxSkeleton *skeleton = d->boundSkeleton.data();
    if (!skeleton || !geometryAccepted())
        return;

    QList<HxNode *> nodes;
    // The skeleton must come first: bindStandardProperties takes the first entry for it. As the
    // last match wins there, a bone's property also beats one of the same name on the skeleton
    // when the control names no node.
    nodes.append(skeleton);
    const QList<HxBone *> bones = skeleton->getAllBones();
    nodes.reserve(bones.size() + 1);
    for (HxBone *bone : bones)
        nodes.append(bone);

    if (qobject_cast<HxLegacyFigure *>(skeleton))
        bindLegacyProperties(nodes);
    else
        bindStandardProperties(nodes);
}

// Every control is tried against every numeric property of every node, in
// node and property order, and the last match wins. The controls are looked
// up by lower-cased property name so the walk stays linear in the number of
// properties.
void HxKorrinSelectorWidget::bindStandardProperties(const QList<HxNode *> &nodes)
{
    struct Slot
    {
        PropertyPntData *point;
        PropertyControl *control;
    };
    // Several controls can ask for the same name, so each key holds a list. The slots point
    // straight into the template's points, which must not be added or removed during the walk.
    QHash<QString, QVector<Slot>> slotsByName;
    for (const auto &p : d->templateData->propertyPoints) {
        for (PropertyControl &c : p->controls) {
            // Controls without a property name are left out and stay unbound.
            if (!c.propertyName.isEmpty())
                slotsByName[c.propertyName.toCaseFolded()].append(Slot{p.get(), &c});
        }
    }
    if (slotsByName.isEmpty())
        return;

    HxNode *skeleton = nodes.first();
    for (HxNode *node : nodes) {
        const QString nodeLabel = node->getLabel();
        const HxPropertyGroupTree *groups = node->getPropertyGroups();
        if (!groups)
            continue;
        const QList<HxProperty *> properties = groups->collectAllProperties();
        for (HxProperty *property : properties) {
            auto *numeric = qobject_cast<HxNumericProperty *>(property);
            if (!numeric)
                continue;
            QString matchName = numeric->getName();
            // A property owned by a modifier goes by the modifier's name: a control asking for
            // "Smile" finds a property called "Value" if its modifier is named "Smile".
            if (auto *modifier = qobject_cast<HxModifier *>(numeric->getOwner()))
                matchName = modifier->getName();
            const auto it = slotsByName.constFind(matchName.toCaseFolded());
            if (it == slotsByName.constEnd())
                continue;
            for (const Slot &s : *it) {
                const QString &wanted = s.control->nodeLabel;
                // An empty label fits every node, and "Figure" fits the skeleton whatever its
                // label. Case is ignored, so "lhand" fits a bone labelled "lHand".
                const bool nodeFits = wanted.isEmpty() || wanted.compare(nodeLabel, Qt::CaseInsensitive) == 0
                                      || (node == skeleton && wanted.compare(figureLabel(), Qt::CaseInsensitive) == 0);
                if (!nodeFits)
                    continue;
                s.control->property = numeric;
                // Set for any bound control, whichever drag direction it belongs to.
                s.point->cursorShape = Qt::SizeAllCursor;
            }
        }
    }
}

QString HxKorrinSelectorWidget::legacyMorphMatchName(const QString &morphLabel, const QString &nodeLabel)
{
    QString name;
    // On the node "Head", the label "SCLSmile_Head" gives "Smile", as does "ctrlSmile". A label
    // with neither prefix gives an empty string, which bindLegacyProperties skips.
    if (morphLabel.startsWith(QLatin1String("SCL"), Qt::CaseInsensitive))
        name = morphLabel.mid(3);
    else if (morphLabel.startsWith(QLatin1String("CTRL"), Qt::CaseInsensitive))
        name = morphLabel.mid(4);
    else
        return QString();
    const int cut = name.indexOf(QLatin1Char('_') + nodeLabel, 0, Qt::CaseSensitive);
    // Everything from the first "_" plus node label onwards goes, so "Smile_Head_2" on "Head" also
    // becomes "Smile". Unlike the prefix test, this search heeds letter case.
    if (cut >= 0)
        name.truncate(cut);
    return name;
}

// A legacy figure's bones carry float alias properties that stand for morph
// values; the morph's label, without its control prefix and the "_<bone>"
// suffix, names the left-button horizontal control it binds.
void HxKorrinSelectorWidget::bindLegacyProperties(const QList<HxNode *> &nodes)
{
    const PropertyPointList &points = d->templateData->propertyPoints;
    for (HxNode *node : nodes) {
        const QString nodeLabel = node->getLabel();
        HxPropertyListIterator it = node->propertyListIterator();
        while (it.hasNext()) {
            auto *alias = qobject_cast<HxFloatProperty *>(it.next());
            if (!alias || !alias->isAlias())
                continue;
            // Only an alias that leads to a float property owned by a morph is of use. Each cast
            // yields null on a mismatch, so other aliases fall through to the skip below.
            auto *target = qobject_cast<HxFloatProperty *>(alias->getAliasTarget());
            auto *morph = target ? qobject_cast<HxMorph *>(target->getOwner()) : nullptr;
            if (!morph)
                continue;
            const QString name = legacyMorphMatchName(morph->getLabel(), nodeLabel);
            // A morph called only by its prefix and bone names no control;
            // matching it would bind every point whose control is empty.
            if (name.isEmpty())
                continue;
            for (const auto &p : points) {
                PropertyControl &c = p->control(MouseControl::LmbHoriz);
                if (c.propertyName.compare(name, Qt::CaseInsensitive) == 0) {
                    // The control gets the alias on the node, not the morph's own property. The
                    // first point with that name takes it, so a second point asking for the same
                    // name stays unbound, while a later alias of that name replaces this one.
                    c.property = alias;
                    break;
                }
            }
        }
    }
}
