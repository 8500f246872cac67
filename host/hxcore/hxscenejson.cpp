// The JSON scene format:
//
//   {
//     "format": "hxscene", "version": 1,
//     "definitions": [ {"type": T, "data": {...}} ],          (optional)
//     "figures": [
//       {
//         "figure": { the figure in the figure-file format },
//         "morphs": { morph name: value },                     (optional)
//         "nodes": [                                           (optional)
//           { "node": bone name, or "" for the figure's own node,
//             "properties": { property name: value },         (optional)
//             "extra": [ {"type": T, "data": {...}} ] }        (optional)
//         ]
//       }
//     ]
//   }
//
// Each "extra" item is one element-data instance of type T, written and read
// by the IO class registered for T. Members a reader does not know are
// ignored, so later versions can add some.

#include "hxassetfile.h"
#include "hxassetjsonobject.h"
#include "hxelementdata.h"
#include "hxextraelementdataio.h"
#include "hxfileiosettings.h"
#include "hxjsonwriter.h"
#include "hxnode.h"
#include "hxscenefile_p.h"
#include "hxskeleton.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QHash>
#include <QtCore/QSet>

namespace HxSceneFileInternal {

namespace {

// Written by JsonWriter::write() and compared by JsonReader::read(); changing it makes existing
// files unreadable.
const char *const FormatName = "hxscene";

bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Writes a JSON value as a member (name set) or an item.
void writeJsonValue(HxJsonWriter &w, const QString *name, const QJsonValue &value)
{
    // Copies a parsed value into the writer by recursion. A null name means that the value stands
    // in an array, where members have no names. An undefined value is written as null, so it does
    // not leave a gap in the output.
    switch (value.type()) {
    case QJsonValue::Object: {
        name ? w.startMemberObject(*name) : w.startObject(true);
        const QJsonObject object = value.toObject();
        // QJsonObject keeps its keys sorted, so a description comes out in alphabetical order
        // ("bones" before "format") and not in the order in which it was filled.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString key = it.key();
            writeJsonValue(w, &key, it.value());
        }
        w.finishObject();
        break;
    }
    case QJsonValue::Array: {
        name ? w.startMemberArray(*name) : w.startArray(true);
        const QJsonArray array = value.toArray();
        for (const QJsonValue &item : array)
            writeJsonValue(w, nullptr, item);
        w.finishArray();
        break;
    }
    case QJsonValue::Bool:
        name ? w.addMember(*name, value.toBool()) : w.addItem(value.toBool());
        break;
    case QJsonValue::Double:
        name ? w.addMember(*name, value.toDouble()) : w.addItem(value.toDouble());
        break;
    case QJsonValue::String:
        name ? w.addMember(*name, value.toString()) : w.addItem(value.toString());
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        name ? w.addMemberNull(*name) : w.addItemNull();
        break;
    }
}

// Declared ahead because objects and arrays can hold one another, so the two functions call each
// other.
void dispatchArray(HxAssetJsonItem *item, const QJsonArray &array);

// Hands an object's members to an item, each by its JSON type.
void dispatchObject(HxAssetJsonItem *item, const QJsonObject &object)
{
    // The same item receives the whole tree as a run of calls, with a finish call for each nested
    // start it accepted. {"a": {"b": 1}} becomes startMemberObject("a"), addMember("b", 1.0),
    // finishObject(). The item has to keep track of the depth itself.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString name = it.key();
        const QJsonValue value = it.value();
        switch (value.type()) {
        case QJsonValue::Bool:
            item->addMember(name, value.toBool());
            break;
        case QJsonValue::Double:
            // Numbers arrive as double, whole ones too: a 3 in the file is handed over as 3.0.
            item->addMember(name, value.toDouble());
            break;
        case QJsonValue::String:
            item->addMember(name, value.toString());
            break;
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            item->addMemberNull(name);
            break;
        case QJsonValue::Object:
            if (item->startMemberObject(name)) {
                dispatchObject(item, value.toObject());
                item->finishObject();
            } else {
                // The item declined the object, so its content is not handed over and
                // finishObject() is not called; skipObject() takes the place of both.
                item->skipObject();
            }
            break;
        case QJsonValue::Array:
            if (item->startMemberArray(name)) {
                dispatchArray(item, value.toArray());
                item->finishArray();
            } else {
                item->skipArray();
            }
            break;
        }
    }
}

void dispatchArray(HxAssetJsonItem *item, const QJsonArray &array)
{
    // Works like dispatchObject(), but without names: the elements come in array order, and the
    // item gets no index with them.
    for (const QJsonValue &value : array) {
        switch (value.type()) {
        case QJsonValue::Bool:
            item->addItem(value.toBool());
            break;
        case QJsonValue::Double:
            item->addItem(value.toDouble());
            break;
        case QJsonValue::String:
            item->addItem(value.toString());
            break;
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            item->addItemNull();
            break;
        case QJsonValue::Object:
            if (item->startObject()) {
                dispatchObject(item, value.toObject());
                item->finishObject();
            } else {
                item->skipObject();
            }
            break;
        case QJsonValue::Array:
            if (item->startArray()) {
                dispatchArray(item, value.toArray());
                item->finishArray();
            } else {
                item->skipArray();
            }
            break;
        }
    }
}

// Hands an instance's "data" to the item that reads it, when the kinds agree.
bool dispatchData(HxAssetJsonItem *item, const QJsonValue &data)
{
    // The outermost braces or brackets are not reported: the item was started for them already,
    // and the calls begin with their content.
    if (data.isObject() && item->isObject()) {
        dispatchObject(item, data.toObject());
        return true;
    }
    if (data.isArray() && item->isArray()) {
        dispatchArray(item, data.toArray());
        return true;
    }
    // Missing data is fine and leaves the item without calls. A null, a number, or an object where
    // the item reads an array gives false.
    return data.isUndefined();
}

// Writes one scene and is then done with, as m_w collects the whole output. write() goes through
// the items twice: first to learn which IO classes are needed, so that their definitions can stand
// ahead of the figures, then to write the figures with their instances.
class JsonWriter
{
public:
    JsonWriter(Registry &registry, Warnings &warnings, const QString &filePath)
        : m_registry(registry), m_warnings(warnings), m_settings(filePath)
    {
    }

    bool write(const QVector<FigureState> &figures, QByteArray &out, QString *error);

private:
    // The IO that writes the item, or null when it is not written.
    HxExtraElementDataIO *ioForItem(HxElementData *item, const QString &node, const HxIOClassRegistration **registration);
    bool writeInstance(HxElementData *item, const QString &node, QString *error);
    void writeValues(const QString &member, const QVector<PropertyValue> &values);

    Registry &m_registry;
    Warnings &m_warnings;
    HxFileIOSettings m_settings;
    HxJsonWriter m_w;
    // Classes that were already warned about. A hundred items of one class without an IO give one
    // warning, not a hundred.
    QSet<const QMetaObject *> m_unwritable;
};

HxExtraElementDataIO *JsonWriter::ioForItem(HxElementData *item, const QString &node,
                                            const HxIOClassRegistration **registration)
{
    *registration = m_registry.registrationForData(item->metaObject());
    // The registration is handed back even when there is no IO for it, so callers must go by the
    // returned pointer.
    HxExtraElementDataIO *io = m_registry.ioFor(*registration);
    if (!io) {
        if (!m_unwritable.contains(item->metaObject())) {
            m_unwritable.insert(item->metaObject());
            m_warnings.add(QStringLiteral("element data \"%1\" of node \"%2\" not saved: no plug-in writes class %3")
                               .arg(item->getName(), node, QLatin1String(item->metaObject()->className())));
        }
        return nullptr;
    }
    // An IO may decline a single item. That is its own choice and gives no warning, unlike a class
    // without any IO.
    return io->shouldWriteInstance(item) ? io : nullptr;
}

// Expects an item that passed ioForItem(): the registration and the IO are looked up again and
// used without a test for null. A failure here ends the whole save, while an item without an IO
// was merely left out.
bool JsonWriter::writeInstance(HxElementData *item, const QString &node, QString *error)
{
    const HxIOClassRegistration *registration = m_registry.registrationForData(item->metaObject());
    HxExtraElementDataIO *io = m_registry.ioFor(registration);
    const HxJsonWriter::State before = m_w.saveState();
    m_w.startObject(true);
    m_w.addMember(QStringLiteral("type"), registration->type);
    m_w.startMemberObject(QStringLiteral("data"));
    // Taken inside "data", so the IO has to come back to just this level. If it left an object
    // open, the two finishObject() calls below would close the wrong ones and the rest of the file
    // would be nested in this item.
    const int depth = m_w.depth();
    const unsigned code = io->writeExtraInstance(item, &m_w, &m_settings);
    if (code != HxExtraElementDataIO::ResultOk || m_w.depth() != depth) {
        // Takes back what was written for the item, including a partial "data", before the failure
        // is reported.
        m_w.restoreState(before);
        return failWith(error, QStringLiteral("element data \"%1\" of node \"%2\" could not be written (%3)")
                                   .arg(item->getName(), node,
                                        code ? QStringLiteral("code %1").arg(code)
                                             : QStringLiteral("objects or arrays left open")));
    }
    m_w.finishObject();
    m_w.finishObject();
    return true;
}

void JsonWriter::writeValues(const QString &member, const QVector<PropertyValue> &values)
{
    // An empty list writes no member at all, which the reader takes as nothing to set.
    if (values.isEmpty())
        return;
    m_w.startMemberObject(member);
    for (const PropertyValue &value : values) {
        // A float property at 0.1f is held here as about 0.1000000015. Narrowing gives back the
        // very same float and picks the writer's float overload; a value that was a double from
        // the start keeps its full precision.
        if (value.isFloat)
            m_w.addMember(value.name, float(value.value));
        else
            m_w.addMember(value.name, value.value);
    }
    m_w.finishObject();
}

bool JsonWriter::write(const QVector<FigureState> &figures, QByteArray &out, QString *error)
{
    m_w.startObject(false);
    m_w.addMember(QStringLiteral("format"), QLatin1String(FormatName));
    m_w.addMember(QStringLiteral("version"), FormatVersion);

    // The instances each node gets, and the definitions of the types they
    // use, written before them.
    QList<const HxIOClassRegistration *> used;
    // Keyed by the address of the node state. This works because figures is constant here, so the
    // second pass over it meets the same addresses.
    QHash<const NodeState *, QList<HxElementData *>> instances;
    for (const FigureState &figure : figures) {
        for (const NodeState &node : figure.nodes) {
            for (HxElementData *item : node.items) {
                const HxIOClassRegistration *registration = nullptr;
                if (!ioForItem(item, node.name, &registration))
                    continue;
                instances[&node].append(item);
                // Several items can share a registration. It is listed once, at its first use,
                // which also sets the order of the definitions.
                if (!used.contains(registration))
                    used.append(registration);
            }
        }
    }
    // The array is opened before it is known whether it will hold anything; this state lets it be
    // taken back together with its name.
    const HxJsonWriter::State beforeDefinitions = m_w.saveState();
    m_w.startMemberArray(QStringLiteral("definitions"));
    bool definitions = false;
    for (const HxIOClassRegistration *registration : qAsConst(used)) {
        HxExtraElementDataIO *io = m_registry.ioFor(registration);
        const HxJsonWriter::State before = m_w.saveState();
        m_w.startObject(true);
        m_w.addMember(QStringLiteral("type"), registration->type);
        m_w.startMemberObject(QStringLiteral("data"));
        // Measured right after "data" was opened, so an unchanged size afterwards means that the
        // IO wrote nothing.
        const int empty = m_w.getData().size();
        const int depth = m_w.depth();
        const unsigned code = io->writeExtraDefinition(&m_w, &m_settings);
        if (code != HxExtraElementDataIO::ResultOk || m_w.depth() != depth) {
            m_w.restoreState(before);
            return failWith(error, QStringLiteral("the definition of %1 could not be written").arg(registration->type));
        }
        // A definition without members is left out.
        if (m_w.getData().size() == empty) {
            // Removes this one entry and leaves the array open for the next. With two types of
            // which the first has nothing to define, the array ends up with a single entry.
            m_w.restoreState(before);
        } else {
            m_w.finishObject();
            m_w.finishObject();
            definitions = true;
        }
    }
    if (definitions)
        m_w.finishArray();
    else
        m_w.restoreState(beforeDefinitions);

    // Written for an empty scene as well, since the reader refuses a file without this array.
    m_w.startMemberArray(QStringLiteral("figures"));
    for (const FigureState &figure : figures) {
        m_w.startObject(true);
        const QString key = QStringLiteral("figure");
        // The description goes in as gatherScene() checked it. Changed values follow in members of
        // their own, so that the reader can build the figure first and set them on it afterwards.
        writeJsonValue(m_w, &key, figure.description);
        writeValues(QStringLiteral("morphs"), figure.morphs);
        bool nodes = false;
        for (const NodeState &node : figure.nodes) {
            const QList<HxElementData *> items = instances.value(&node);
            // A node that was gathered for its items alone can have lost them all in ioForItem();
            // it would be an empty entry.
            if (node.properties.isEmpty() && items.isEmpty())
                continue;
            // The array is opened at the first node that has something to write, so a figure
            // without such nodes has no "nodes" member.
            if (!nodes) {
                m_w.startMemberArray(QStringLiteral("nodes"));
                nodes = true;
            }
            m_w.startObject(true);
            m_w.addMember(QStringLiteral("node"), node.name);
            writeValues(QStringLiteral("properties"), node.properties);
            if (!items.isEmpty()) {
                m_w.startMemberArray(QStringLiteral("extra"));
                for (HxElementData *item : items) {
                    if (!writeInstance(item, node.name, error))
                        return false;
                }
                m_w.finishArray();
            }
            m_w.finishObject();
        }
        if (nodes)
            m_w.finishArray();
        m_w.finishObject();
    }
    m_w.finishArray();
    m_w.finishObject();
    // Catches a writer that is not back at the end of its outermost object. The caller's buffer is
    // set after this test and stays untouched on failure.
    if (!m_w.isComplete())
        return failWith(error, QStringLiteral("the scene could not be written"));
    out = m_w.getData();
    return true;
}

// Reads one file into the LoadResult without touching the open scene. Faults in the structure of
// the file end the read with an error, while content that does not fit the figure or the loaded
// plug-ins is passed over with a warning, or quietly where noted.
class JsonReader
{
public:
    JsonReader(const QString &filePath, Registry &registry, Warnings &warnings, LoadResult &result)
        : m_registry(registry), m_warnings(warnings), m_result(result), m_file(filePath)
    {
    }

    bool read(const QByteArray &data, QString *error);

private:
    void readDefinition(const QJsonValue &value);
    bool readFigure(const QJsonValue &value, int index, QString *error);
    bool readNode(FigureBuilder &figure, const QJsonValue &value, QString *error);
    void readValues(const FigureBuilder &figure, HxNode *node, const QJsonValue &values, const QString &what);
    void readInstance(HxNode *node, const QJsonValue &value);

    Registry &m_registry;
    Warnings &m_warnings;
    LoadResult &m_result;
    // Names the source file to the IO objects; the start item of each definition and instance
    // points at it.
    HxAssetFile m_file;
};

bool JsonReader::read(const QByteArray &data, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failWith(error, QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    // For a document that is an array this gives an empty object; the test below refuses it either
    // way.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != QLatin1String(FormatName))
        return failWith(error, QStringLiteral("not a scene file (\"format\" is not \"%1\")").arg(QLatin1String(FormatName)));
    const QJsonValue version = root.value(QLatin1String("version"));
    // The version must be a whole number from 1 to FormatVersion. With FormatVersion at 1, just 1
    // passes; the comparison with toInt() would turn down a 1.5 once the range is wider. A version
    // written as a string is refused too.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() > FormatVersion
        || version.toDouble() != double(version.toInt()))
        return failWith(error, QStringLiteral("unsupported version (this build reads version %1)").arg(FormatVersion));

    const QJsonValue definitions = root.value(QLatin1String("definitions"));
    if (!definitions.isUndefined() && !definitions.isArray())
        return failWith(error, QStringLiteral("\"definitions\" must be an array"));
    // Definitions are read before any figure, because an instance may rely on what its IO object
    // learned from the definition. A missing member gives an empty array and no calls.
    for (const QJsonValue &definition : definitions.toArray())
        readDefinition(definition);

    const QJsonValue figures = root.value(QLatin1String("figures"));
    if (!figures.isArray())
        return failWith(error, QStringLiteral("\"figures\" must be an array"));
    const QJsonArray figureArray = figures.toArray();
    for (int i = 0; i < figureArray.size(); ++i) {
        if (!readFigure(figureArray.at(i), i, error))
            return false;
    }
    return true;
}

void JsonReader::readDefinition(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QString type = object.value(QLatin1String("type")).toString();
    HxExtraElementDataIO *io = m_registry.ioFor(m_registry.registrationForType(type));
    // No warning for a type that nothing reads: if the file has instances of it, readInstance()
    // warns about those.
    if (!io)
        return;
    HxAssetJsonItem start(&m_file);
    // The IO may return null when it has no use for the definition. What it returns is owned here
    // and destroyed once the data was handed over.
    std::unique_ptr<HxAssetJsonObject> item(io->startDefinitionRead(&start));
    if (item)
        dispatchData(item.get(), object.value(QLatin1String("data")));
}

// The figure stays with the local builder until everything in it was read. A failure on the way
// therefore destroys it along with the items already added to its nodes, and it never gets into
// the result.
bool JsonReader::readFigure(const QJsonValue &value, int index, QString *error)
{
    const QString where = QStringLiteral("figures[%1]").arg(index);
    if (!value.isObject())
        return failWith(error, where + QStringLiteral(": a figure must be an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue description = object.value(QLatin1String("figure"));
    if (!description.isObject())
        return failWith(error, where + QStringLiteral(": \"figure\" must be an object"));
    FigureBuilder figure;
    QString message;
    // The builder takes bytes, so the parsed description is turned into compact JSON again, the
    // same form that was checked when saving.
    if (!figure.build(QJsonDocument(description.toObject()).toJson(QJsonDocument::Compact), &message))
        return failWith(error, where + QStringLiteral(": ") + message);

    // A null node makes readValues() set morphs, which are looked up by name in the whole figure.
    readValues(figure, nullptr, object.value(QLatin1String("morphs")), QStringLiteral("morphs"));
    const QJsonValue nodes = object.value(QLatin1String("nodes"));
    if (!nodes.isUndefined() && !nodes.isArray())
        return failWith(error, where + QStringLiteral(": \"nodes\" must be an array"));
    for (const QJsonValue &node : nodes.toArray()) {
        if (!readNode(figure, node, error)) {
            // readNode() does not know which figure it works on, so the position is added here:
            // the message becomes "figures[0]: a node entry must be an object".
            if (error)
                *error = where + QStringLiteral(": ") + *error;
            return false;
        }
    }
    m_result.skeletons.push_back(figure.release());
    return true;
}

void JsonReader::readValues(const FigureBuilder &figure, HxNode *node, const QJsonValue &values, const QString &what)
{
    if (values.isUndefined())
        return;
    if (!values.isObject()) {
        m_warnings.add(QStringLiteral("\"%1\" passed over: not an object").arg(what));
        return;
    }
    const QJsonObject object = values.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One bad entry costs just itself. In {"a": "1", "b": 2}, "a" is passed over because it is
        // a string, and "b" is still set.
        if (!it.value().isDouble()) {
            m_warnings.add(QStringLiteral("\"%1\" \"%2\" passed over: not a number").arg(what, it.key()));
            continue;
        }
        if (node)
            figure.setProperty(node, it.key(), it.value().toDouble(), m_warnings);
        else
            figure.setMorph(it.key(), it.value().toDouble(), m_warnings);
    }
}

// False means that the file is malformed and the load fails. An entry that is an object but cannot
// be used gives a warning and true, so the remaining nodes are still read.
bool JsonReader::readNode(FigureBuilder &figure, const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failWith(error, QStringLiteral("a node entry must be an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1String("node"));
    if (!name.isString()) {
        m_warnings.add(QStringLiteral("a node entry without a node name passed over"));
        return true;
    }
    // An empty string finds the figure's own node, so a missing name has to be told apart from an
    // empty one above.
    HxNode *node = figure.node(name.toString());
    if (!node) {
        m_warnings.add(QStringLiteral("figure \"%1\" has no bone \"%2\"").arg(figure.skeleton()->getName(), name.toString()));
        return true;
    }
    readValues(figure, node, object.value(QLatin1String("properties")), QStringLiteral("properties"));
    const QJsonValue extra = object.value(QLatin1String("extra"));
    if (!extra.isUndefined() && !extra.isArray()) {
        m_warnings.add(QStringLiteral("\"extra\" of node \"%1\" passed over: not an array").arg(name.toString()));
        // The properties were set before this point and stay set.
        return true;
    }
    for (const QJsonValue &instance : extra.toArray())
        readInstance(node, instance);
    return true;
}

void JsonReader::readInstance(HxNode *node, const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(QLatin1String("type"));
    if (!value.isObject() || !type.isString()) {
        m_warnings.add(QStringLiteral("element data of node \"%1\" passed over: no type").arg(node->getName()));
        return;
    }
    HxExtraElementDataIO *io = m_registry.ioFor(m_registry.registrationForType(type.toString()));
    if (!io) {
        m_warnings.add(QStringLiteral("element data of node \"%1\" passed over: no plug-in reads type %2")
                           .arg(node->getName(), type.toString()));
        return;
    }
    HxAssetJsonItem start(&m_file);
    std::unique_ptr<HxAssetJsonObject> item(io->startInstanceRead(&start));
    // The IO declined the instance; it is dropped without a warning.
    if (!item)
        return;
    // Data of the wrong kind does not end the instance: the IO is still asked for an item below,
    // made without that data.
    if (!dispatchData(item.get(), object.value(QLatin1String("data"))))
        m_warnings.add(QStringLiteral("element data %1 of node \"%2\": \"data\" of the wrong kind passed over")
                           .arg(type.toString(), node->getName()));
    // The reading object is gone before the IO is asked for the item, so whatever it does on
    // destruction is done by then.
    item.reset();
    HxElementData *data = io->createDataItem();
    if (!data)
        return;
    // The node is part of the figure being read, so the item goes with it
    // should the read fail later.
    node->addDataItem(data);
    // The item is already on its node when its IO resolves it, but the figure is not yet in the
    // scene. Work that needs the scene belongs in finalizeInstance(), which commit() calls for the
    // entries of createdItems.
    io->resolveInstance(data);
    // The plain IO pointer is kept alive by the registry, which has to last until the commit.
    m_result.createdItems.append(qMakePair(QPointer<HxElementData>(data), io));
}

} // namespace

bool writeJson(const QVector<FigureState> &figures, Registry &registry, Warnings &warnings,
               const QString &filePath, QByteArray &out, QString *error)
{
    // The writer lives for this one call, so nothing carries over from one save to the next.
    return JsonWriter(registry, warnings, filePath).write(figures, out, error);
}

bool readJson(const QByteArray &data, const QString &filePath, Registry &registry, Warnings &warnings,
              LoadResult &result, QString *error)
{
    // On failure the result may already hold figures that were read completely; the caller drops
    // them by not committing it.
    return JsonReader(filePath, registry, warnings, result).read(data, error);
}

} // namespace HxSceneFileInternal
