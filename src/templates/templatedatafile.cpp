// Reading and writing template files (versions 1 to 3 read, 3 written).

#include "templatedata.h"

#include "childelements.h"
#include "korrin.h"
#include "nodegrouppntdata.h"
#include "nodepntdata.h"
#include "propertypntdata.h"
#include "templatekeys.h"
#include "templatepaths.h"
#include "templatepntdata.h"

#include <hxfileio.h>
#include <hximagemgr.h>

#include <QtCore/QtGlobal>

namespace {

// Lower bounds for the picture size. They apply to the size read from a version 3 file and again
// to the numbers written, so a width of 50 comes out as 200 either way.
constexpr int minimumWidth = 200;
constexpr int minimumHeight = 300;
// The readers below switch layout at this number: containers, newer element names and a stored
// picture size from here on, the old forms below it. TemplateIOBase::readNodeControls tests for 3
// by itself, so the two have to be changed together.
constexpr int currentVersion = 3;

// A file without a version element, or with one that is no integer, counts as version 1, because
// readIntElement leaves the variable alone when it fails.
int readVersion(const TemplateIOBase &io, const QDomElement &root)
{
    int version = 1;
    io.readIntElement(root, tkey(TemplateKeys::Version), version);
    return version;
}

// The first container of that name, or the root when the file has none.
QDomElement pointParent(const QDomElement &root, TemplateKeys::Key container, int version)
{
    // Older files hold their point elements directly under the root, so no container is looked
    // for.
    if (version < currentVersion)
        return root;
    const QDomElement element = root.firstChildElement(tkey(container));
    return element.isNull() ? root : element;
}

// The coordinates are stored under different element names before version 3. Both start at 0, the
// place of a point whose file gives no position.
QPoint readPosition(const ChildElements &children, int version)
{
    int x = 0;
    int y = 0;
    const bool current = version >= currentVersion;
    children.number(tkey(current ? TemplateKeys::X : TemplateKeys::XPos), x);
    children.number(tkey(current ? TemplateKeys::Y : TemplateKeys::YPos), y);
    // The bounds apply here, so the points built from a file start within range: a stored 250000
    // becomes 100000.
    return QPoint(TemplateIOBase::keptCoordinate(x), TemplateIOBase::keptCoordinate(y));
}

// A node element that names a template to jump to is a template point.
bool isJumpElement(const TemplateIOBase &io, const QDomElement &element)
{
    // A jump element that holds the "none" word does not make a jump; such an element is still
    // read as a node point.
    QString target;
    return io.readTextElement(element, tkey(TemplateKeys::JumpTab), target) && target != tkey(TemplateKeys::NoneTarget);
}

// Shared by readTemplatePoints and readNodePoints, which have to walk the same elements to split
// them between their two lists.
QString nodeElementName(int version)
{
    return tkey(version >= currentVersion ? TemplateKeys::NodeData : TemplateKeys::BoneData);
}

// The channel an old group handler drives: an axis prefix and a kind suffix,
// either of which may be missing.
QString legacyHandlerProperty(const QString &handler)
{
    // Both tests ignore case and look at one end of the handler name only, so whatever stands
    // between prefix and suffix has no influence.
    const auto starts = [&](const char *text) { return handler.startsWith(QLatin1String(text), Qt::CaseInsensitive); };
    const auto ends = [&](const char *text) { return handler.endsWith(QLatin1String(text), Qt::CaseInsensitive); };
    // The prefix and the suffix are found independently. "Twist Curl" gives "first" and "Rot", so
    // "firstRot"; "ySpread" gives "ySpread"; "Bend" alone gives "third".
    QString prefix;
    if (starts("X"))
        prefix = QStringLiteral("x");
    else if (starts("Y"))
        prefix = QStringLiteral("y");
    else if (starts("Z"))
        prefix = QStringLiteral("z");
    else if (starts("First") || starts("Twist"))
        prefix = QStringLiteral("first");
    else if (starts("Second") || starts("Side-Side"))
        prefix = QStringLiteral("second");
    else if (starts("Third") || starts("Bend"))
        prefix = QStringLiteral("third");
    QString suffix;
    if (ends("Curl"))
        suffix = QStringLiteral("Rot");
    else if (ends("Spread"))
        suffix = QStringLiteral("Spread");
    else if (ends("Scale"))
        suffix = QStringLiteral("Scale");
    // A handler that matches nothing, or an empty one, gives an empty name. The control then
    // counts as unused, and writeNodeControls leaves it out.
    return prefix + suffix;
}

} // namespace

// Replaces the held points with those of the file. Nothing held is cleared until the document has
// been read and parsed, so a failed load leaves points, geometries and picture as they were,
// though the document itself may be empty afterwards.
bool TemplateData::load(bool skipBackground)
{
    if (file.isEmpty())
        return false;
    QString reason;
    if (!loadDocument(file, &reason)) {
        KORRIN_WARNING(QStringLiteral("cannot read the template %1: %2").arg(file, reason));
        return false;
    }
    // The readers below only append, so the old points have to go first or a second load would add
    // to them.
    clearPoints();

    // Picture paths are resolved against the folder of the template, not the current directory.
    const QString folder = HxFileIO::getFilePath(file);
    const QDomElement root = document.documentElement();
    const int version = readVersion(*this, root);

    QString text;
    // A file without a picture leaves the one the template holds.
    if (!skipBackground && readTextElement(root, tkey(TemplateKeys::BgFile), text)) {
        // The resolved path and the text as stored are set as a pair. When the text resolves to
        // nothing both become empty, so the previous picture is not kept beside a new text.
        bgFile = resolveStoredPath(folder, text);
        bgFileText = bgFile.isEmpty() ? QString() : text;
    }

    if (version >= currentVersion) {
        // Files before version 3 leave the held size alone. In a version 3 file a missing element
        // does too, but the bounds below still apply: a held width of 0 becomes 200.
        readIntElement(root, tkey(TemplateKeys::Width), width);
        readIntElement(root, tkey(TemplateKeys::Height), height);
        width = qBound(minimumWidth, width, MaxCoordinate);
        height = qBound(minimumHeight, height, MaxCoordinate);
    }

    // Cleared here and not in readGeometries, which returns early for old files; otherwise the
    // names of the previous template would survive loading one.
    geometries.clear();
    readGeometries(root, version);

    readTemplatePoints(root, version);
    readNodePoints(root, version);
    readNodeGroupPoints(root, version);
    readPropertyPoints(root, version);

    // The readers have copied what they need into the members. Dropping the tree frees it and
    // leaves an empty document for writeDocument to build in.
    document.clear();
    // Set only after the whole file has been taken over; the early returns above do not touch it.
    pointsLoaded = true;
    return true;
}

void TemplateData::readGeometries(const QDomElement &root, int version)
{
    if (version < currentVersion)
        return;
    // With no geometries element the lookup gives a null element, in which readTextList finds no
    // children, so the list stays empty.
    readTextList(root.firstChildElement(tkey(TemplateKeys::Geometries)), tkey(TemplateKeys::Name), geometries);
}

// Collects jump points from two places: the container of their own that version 3 has, and the
// node elements that name a jump target, which are looked at in every version. Older files have
// only the second kind.
void TemplateData::readTemplatePoints(const QDomElement &root, int version)
{
    if (version >= currentVersion) {
        const QDomElement parent = pointParent(root, TemplateKeys::TemplatePoints, version);
        const QString tag = tkey(TemplateKeys::TplData);
        for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
            readTemplatePoint(e, version);
    }
    // For an old file this is the root itself, as pointParent gives no container below version 3.
    const QDomElement nodes = pointParent(root, TemplateKeys::NodePoints, version);
    const QString tag = nodeElementName(version);
    for (QDomElement e = nodes.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        // readNodePoints applies the opposite test to the same elements, so each ends up in
        // exactly one of the two lists. A change to one test needs the same change in the other.
        if (isJumpElement(*this, e))
            readTemplatePoint(e, version);
    }
}

void TemplateData::readNodePoints(const QDomElement &root, int version)
{
    const QDomElement parent = pointParent(root, TemplateKeys::NodePoints, version);
    const QString tag = nodeElementName(version);
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        // Jump elements are left out because readTemplatePoints has already turned them into
        // template points.
        if (!isJumpElement(*this, e))
            readNodePoint(e, version);
    }
}

void TemplateData::readNodeGroupPoints(const QDomElement &root, int version)
{
    const QDomElement parent = pointParent(root, TemplateKeys::NodeGroupPoints, version);
    // Groups use the same element name in every version; only their place in the file and their
    // contents differ.
    const QString tag = tkey(TemplateKeys::GroupData);
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        readNodeGroupPoint(e, version);
}

void TemplateData::readPropertyPoints(const QDomElement &root, int version)
{
    const QDomElement parent = pointParent(root, TemplateKeys::PropertyPoints, version);
    // The element was renamed with version 3, so the name has to follow the version just as the
    // container does.
    const QString tag = tkey(version >= currentVersion ? TemplateKeys::PropData : TemplateKeys::MorphData);
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        readPropertyPoint(e, version);
}

void TemplateData::readTemplatePoint(const QDomElement &element, int version)
{
    const ChildElements children(element);
    RefPtr<TemplatePntData> point(new TemplatePntData(readPosition(children, version)));
    const bool current = version >= currentVersion;
    // Old files keep the visible label in the bone name element and the target in the jump
    // element; both land in the same two members as the newer names.
    children.text(tkey(current ? TemplateKeys::Label : TemplateKeys::BoneName), point->label);
    children.text(tkey(current ? TemplateKeys::TplLabel : TemplateKeys::JumpTab), point->targetLabel);
    templatePoints.append(point);
}

void TemplateData::readNodePoint(const QDomElement &element, int version)
{
    const ChildElements children(element);
    RefPtr<NodePntData> point(new NodePntData(readPosition(children, version)));
    if (version >= currentVersion) {
        children.text(tkey(TemplateKeys::Label), point->label);
        children.text(tkey(TemplateKeys::NodeLabel), point->nodeName);
    } else {
        // An old node has one name, which identifies the node. The label is not filled from it and
        // keeps what the constructor gave it.
        children.text(tkey(TemplateKeys::BoneName), point->nodeName);
    }
    // The point is passed as its NodeBaseData part, the same record that group members use, so
    // both share one reader for the controls.
    readNodeControls(children, point.get(), version);
    nodePoints.append(point);
}

void TemplateData::readNodeGroupPoint(const QDomElement &element, int version)
{
    const ChildElements children(element);
    RefPtr<NodeGroupPntData> point(new NodeGroupPntData(readPosition(children, version)));
    children.text(tkey(TemplateKeys::Label), point->label);
    const QString tag = tkey(TemplateKeys::GroupMembers);
    if (version >= currentVersion) {
        // Controls are numbered from LmbHoriz to RmbVert while the label array starts at 0, hence
        // the m - 1 wherever controlLabels is indexed.
        for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m)
            children.text(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), point->controlLabels[m - 1]);
        // Several member lists in one group are all read into the same members;
        // writeNodeGroupPoint puts them back as a single list.
        for (QDomElement e = element.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
            readGroupMembers(e, version, point.get());
    } else {
        // An old group drives one channel, which readGroupMembers assigns to LmbVert. The group's
        // label therefore also becomes the label of that control, and the two places have to name
        // the same control.
        point->controlLabels[MouseControl::LmbVert - 1] = point->label;
        // A group without a member list passes a null element, which readGroupMembers ignores, so
        // the group is still kept, without members.
        readGroupMembers(children.element(tag), version, point.get());
    }
    nodeGroupPoints.append(point);
}

void TemplateData::readGroupMembers(const QDomElement &element, int version, NodeGroupPntData *group)
{
    if (element.isNull() || !group)
        return;
    if (version >= currentVersion) {
        const QString tag = tkey(TemplateKeys::NodeData);
        for (QDomElement e = element.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
            // From version 3 on each member carries its own name and controls, so members of one
            // group may drive different properties.
            const ChildElements children(e);
            RefPtr<NodeBaseData> member(new NodeBaseData);
            children.text(tkey(TemplateKeys::NodeLabel), member->nodeName);
            readNodeControls(children, member.get(), version);
            group->members.append(member);
        }
        return;
    }

    // Old groups drive one channel, named by the handler, on every member.
    // Handler and direction belong to the group point; they are also taken
    // from inside the member list when the point itself lacks them.
    const QDomElement point = element.parentNode().toElement();
    // The point is asked first and the list only when that fails. A value given in both places is
    // thus taken from the point.
    const auto groupValue = [&](TemplateKeys::Key key, QString &text) {
        return readTextElement(point, tkey(key), text) || readTextElement(element, tkey(key), text);
    };
    QString text;
    // No direction at all means positive. One that is present has to be a positive word: "pos"
    // gives positive, other text such as "neg" gives negative.
    const bool positive = !groupValue(TemplateKeys::PosRotate, text) || isPositiveWord(text);
    QString handler;
    // The result is not tested: without a handler the text stays empty and so does the property,
    // but the members are still created with their names.
    groupValue(TemplateKeys::HandlerName, handler);
    const QString property = legacyHandlerProperty(handler);
    QStringList names;
    readTextList(element, tkey(TemplateKeys::BoneName), names);
    for (const QString &name : qAsConst(names)) {
        // Each name gets a record of its own, so a name listed twice yields two members.
        RefPtr<NodeBaseData> member(new NodeBaseData);
        member->nodeName = name;
        NodeControl &c = member->control(MouseControl::LmbVert);
        c.propertyName = property;
        c.positive = positive;
        group->members.append(member);
    }
}

void TemplateData::readPropertyPoint(const QDomElement &element, int version)
{
    const ChildElements children(element);
    RefPtr<PropertyPntData> point(new PropertyPntData(readPosition(children, version)));
    if (version >= currentVersion) {
        children.text(tkey(TemplateKeys::Label), point->label);
        QString text;
        // Elements that are missing leave the control at its defaults. That is what lets
        // writePropertyPoint omit positive directions and unset sizes.
        for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
            PropertyControl &c = point->control(m);
            children.text(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), point->controlLabels[m - 1]);
            children.text(TemplateKeys::controlText(m, TemplateKeys::ControlNode), c.nodeLabel);
            children.text(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName);
            if (children.text(TemplateKeys::controlText(m, TemplateKeys::ControlSign), text))
                c.positive = isPositiveWord(text);
            // The bound is applied only to a size just read: -7 becomes -1, not set, and 250000
            // becomes 100000.
            if (children.number(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size))
                c.size = keptSize(c.size);
        }
    } else {
        // An old morph point drives one property, placed on LmbHoriz, unlike an old group, which
        // uses LmbVert. Label, node and size are not read for it.
        children.text(tkey(TemplateKeys::MorphName), point->control(MouseControl::LmbHoriz).propertyName);
    }
    propertyPoints.append(point);
}

// Builds the whole tree from the members. The document has to be empty on entry, since the root is
// appended without clearing it and an XML file has a single root element. The version only goes
// into its element: the layout is that of version 3 whatever is passed, so a lower number would
// send the readers looking for points directly under the root.
void TemplateData::writeDocument(const QString &folder, int version, const QString &storedBgFile)
{
    QDomElement root = document.createElement(tkey(TemplateKeys::TemplateFile));
    document.appendChild(root);
    writeTextElement(tkey(TemplateKeys::Version), QString::number(version), root);
    writeTextElement(tkey(TemplateKeys::BgFile), storedBgFile, root);

    // Without a usable size the picture is measured, and both members take its size together. If
    // it cannot be measured they stay as they are, and the minimums are written below.
    if (width <= 0 || height <= 0) {
        const QSize size = HxImageMgr::getImageSize(resolveStoredPath(folder, storedBgFile));
        if (size.width() > 0 && size.height() > 0) {
            width = size.width();
            height = size.height();
        }
    }
    // Only the written number is raised, not the member: a held size of 120 by 500 is written as
    // 200 by 500 while width stays 120.
    writeTextElement(tkey(TemplateKeys::Width), QString::number(qMax(width, minimumWidth)), root);
    writeTextElement(tkey(TemplateKeys::Height), QString::number(qMax(height, minimumHeight)), root);
    if (!geometries.isEmpty())
        writeGeometries(geometries, root);

    writeTemplatePoints(root);
    writeNodePoints(root);
    writeNodeGroupPoints(root);
    writePropertyPoints(root);
}

void TemplateData::writeTemplatePoints(QDomElement &root)
{
    // The container is written even when there are no points, so pointParent finds it and does not
    // fall back to the root. QDom nodes are handles to shared data, so children added after
    // appending still reach the document.
    QDomNode container = root.appendChild(document.createElement(tkey(TemplateKeys::TemplatePoints)));
    for (const RefPtr<TemplatePntData> &point : qAsConst(templatePoints))
        writeTemplatePoint(point.get(), container);
}

void TemplateData::writeNodePoints(QDomElement &root)
{
    QDomNode container = root.appendChild(document.createElement(tkey(TemplateKeys::NodePoints)));
    for (const RefPtr<NodePntData> &point : qAsConst(nodePoints))
        writeNodePoint(point.get(), container);
}

void TemplateData::writeNodeGroupPoints(QDomElement &root)
{
    QDomNode container = root.appendChild(document.createElement(tkey(TemplateKeys::NodeGroupPoints)));
    for (const RefPtr<NodeGroupPntData> &point : qAsConst(nodeGroupPoints))
        writeNodeGroupPoint(point.get(), container);
}

void TemplateData::writePropertyPoints(QDomElement &root)
{
    QDomNode container = root.appendChild(document.createElement(tkey(TemplateKeys::PropertyPoints)));
    for (const RefPtr<PropertyPntData> &point : qAsConst(propertyPoints))
        writePropertyPoint(point.get(), container);
}

void TemplateData::writeTemplatePoint(const TemplatePntData *point, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::TplData)));
    writePosition(point->position, element);
    if (!point->label.isEmpty())
        writeTextElement(tkey(TemplateKeys::Label), point->label, element);
    // The target is written even when empty, unlike the label, which is left out when there is
    // none.
    writeTextElement(tkey(TemplateKeys::TplLabel), point->targetLabel, element);
}

// Writes no jump element, so isJumpElement is false for the result and readNodePoints takes it
// back as a node point.
void TemplateData::writeNodePoint(const NodePntData *point, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::NodeData)));
    writePosition(point->position, element);
    if (!point->label.isEmpty())
        writeTextElement(tkey(TemplateKeys::Label), point->label, element);
    writeNodeControls(point, element);
}

void TemplateData::writeNodeGroupPoint(const NodeGroupPntData *point, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::GroupData)));
    writePosition(point->position, element);
    writeTextElement(tkey(TemplateKeys::Label), point->label, element);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const QString &controlLabel = point->controlLabels[m - 1];
        // Labels are kept on the group whether or not a member uses that control, as the controls
        // belong to the members.
        if (!controlLabel.isEmpty())
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), controlLabel, element);
    }
    QDomNode members = element.appendChild(document.createElement(tkey(TemplateKeys::GroupMembers)));
    for (const RefPtr<NodeBaseData> &member : point->members) {
        // A member has no position or label of its own; its node name and controls are the whole
        // record.
        QDomNode memberElement = members.appendChild(document.createElement(tkey(TemplateKeys::NodeData)));
        writeNodeControls(member.get(), memberElement);
    }
}

void TemplateData::writePropertyPoint(const PropertyPntData *point, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::PropData)));
    writePosition(point->position, element);
    if (!point->label.isEmpty())
        writeTextElement(tkey(TemplateKeys::Label), point->label, element);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const PropertyControl &c = point->control(m);
        // A control counts as unused without a property, and then its label, node, direction and
        // size are dropped with it.
        if (c.propertyName.isEmpty())
            continue;
        const QString &controlLabel = point->controlLabels[m - 1];
        if (!controlLabel.isEmpty())
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), controlLabel, element);
        if (!c.nodeLabel.isEmpty())
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlNode), c.nodeLabel, element);
        writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName, element);
        // Only the negative direction is stored, with a word that isPositiveWord does not accept;
        // a missing element leaves the reader's default.
        if (!c.positive)
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlSign), tkey(TemplateKeys::NegWord),
                             element);
        // Sizes of 0 and -1 are both left out, so neither can be told from the other after
        // loading.
        if (c.size > 0)
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlSize), QString::number(c.size), element);
    }
}
