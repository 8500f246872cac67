// The binary scene format: the magic bytes, then nested sections (HxOutFile).
//
//   1 version (int)
//   2 figure, repeated
//       1 description (bytes: the figure in the figure-file format); first
//       2 morph value, repeated: 1 name (string), 2 value (double)
//       3 node, repeated
//           1 name (string; empty for the figure's own node); first
//           2 property value, repeated: 1 name (string), 2 value (double)
//           3 data item, repeated
//               1 class identifier (string), 2 item name (string),
//               3 the item's own sections, as its save() wrote them
//
// Sections a reader does not know are skipped, so later versions can add some.

#include "hxclassfactory.h"
#include "hxelementdata.h"
#include "hxinfile.h"
#include "hxnode.h"
#include "hxoutfile.h"
#include "hxscenefile_p.h"
#include "hxskeleton.h"

#include <QtCore/QJsonDocument>

namespace HxSceneFileInternal {

namespace {

// These numbers are stored in files, so an existing one must keep its meaning. Each enum numbers
// the sections inside one kind of parent, which is why values repeat between them.
enum TopSection { VersionSection = 1, FigureSection = 2 };
enum FigurePart { DescriptionSection = 1, MorphSection = 2, NodeSection = 3 };
enum NodePart { NodeNameSection = 1, PropertySection = 2, DataItemSection = 3 };
enum ValuePart { ValueNameSection = 1, ValueSection = 2 };
enum ItemPart { ClassIdSection = 1, ItemNameSection = 2, ItemContentSection = 3 };

// Stores the message if the caller wants one and answers false, so a failed check can report and
// return in one statement.
bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Morphs and properties share this layout and differ only in the section number around the pair;
// readValue() is the counterpart.
void writeValue(HxOutFile &out, int section, const PropertyValue &value)
{
    out.beginSection(section);
    out.writeStringSection(ValueNameSection, value.name);
    out.writeDoubleSection(ValueSection, value.value);
    out.endSection();
}

// A name and value pair; false when either is missing.
bool readValue(HxInFile &in, QString *name, double *value)
{
    bool hasName = false;
    bool hasValue = false;
    int id = 0;
    // Name and value may come in either order, and a repeated part overwrites the earlier one.
    while (in.beginSection(&id)) {
        if (id == ValueNameSection) {
            *name = in.readString();
            hasName = true;
        } else if (id == ValueSection) {
            *value = in.readDouble();
            // A value that could not be read does not count as present, so the caller does not
            // apply it.
            hasValue = !in.hasError();
        }
        in.endSection();
    }
    return hasName && hasValue;
}

// Walks the nested sections with one method per level. Each read method below read() is called
// with its section already open and leaves closing it to the caller. A false return abandons the
// whole load with sections still open, so reading cannot resume after it. Lesser problems go to
// the warnings and reading continues.
class BinaryReader
{
public:
    BinaryReader(HxInFile &in, Registry &registry, Warnings &warnings, LoadResult &result)
        : m_in(in), m_registry(registry), m_warnings(warnings), m_result(result)
    {
    }

    bool read(QString *error);

private:
    bool readFigure(QString *error);
    bool readNode(FigureBuilder &figure, QString *error);
    bool readItem(HxNode *node, QString *error);

    // Borrowed references; what they refer to must outlive the reader.
    HxInFile &m_in;
    Registry &m_registry;
    Warnings &m_warnings;
    LoadResult &m_result;
};

bool BinaryReader::read(QString *error)
{
    int id = 0;
    // The version must be the first section, so that an unsupported file is refused before any
    // figure is read.
    if (!m_in.beginSection(&id) || id != VersionSection)
        return failWith(error, m_in.hasError() ? m_in.errorString() : QStringLiteral("no format version"));
    const int version = m_in.readInt();
    m_in.endSection();
    // Checked before the range test, so that a failed read is reported as such and not as a
    // strange version number.
    if (m_in.hasError())
        return failWith(error, m_in.errorString());
    if (version < 1 || version > FormatVersion)
        return failWith(error, QStringLiteral("unsupported version %1 (this build reads version %2)").arg(version).arg(FormatVersion));
    while (m_in.beginSection(&id)) {
        if (id == FigureSection) {
            if (!readFigure(error))
                return false;
        }
        // Also closes sections with an unknown number, which are passed over unread.
        m_in.endSection();
    }
    // The loop stops both at the normal end and on broken data; only hasError() tells the two
    // apart.
    if (m_in.hasError())
        return failWith(error, m_in.errorString());
    return true;
}

bool BinaryReader::readFigure(QString *error)
{
    FigureBuilder figure;
    int id = 0;
    while (m_in.beginSection(&id)) {
        if (id == DescriptionSection) {
            // Morph values and node data are looked up in the skeleton built from the description,
            // so there must be exactly one, ahead of both.
            if (figure.skeleton())
                return failWith(error, QStringLiteral("a figure with two descriptions"));
            if (!figure.build(m_in.readBytes(), error))
                return false;
        } else if (id == MorphSection || id == NodeSection) {
            if (!figure.skeleton())
                return failWith(error, QStringLiteral("figure data before the figure's description"));
            if (id == MorphSection) {
                QString name;
                double value = 0.0;
                // An incomplete pair is dropped without a warning. If a read error caused it, the
                // check after the loop reports that.
                if (readValue(m_in, &name, &value))
                    figure.setMorph(name, value, m_warnings);
            } else if (!readNode(figure, error)) {
                return false;
            }
        }
        m_in.endSection();
    }
    // Comes before the test for a description, so damaged data gives its own message and not a
    // misleading one about the figure.
    if (m_in.hasError())
        return failWith(error, m_in.errorString());
    if (!figure.skeleton())
        return failWith(error, QStringLiteral("a figure without a description"));
    // The figure enters the result only once it has been read to its end; the early returns above
    // add no skeleton.
    m_result.skeletons.push_back(figure.release());
    return true;
}

bool BinaryReader::readNode(FigureBuilder &figure, QString *error)
{
    int id = 0;
    // The name must come first because the properties and items that follow need a node to go to.
    if (!m_in.beginSection(&id) || id != NodeNameSection)
        return failWith(error, m_in.hasError() ? m_in.errorString() : QStringLiteral("node data without a node name"));
    const QString name = m_in.readString();
    m_in.endSection();
    HxNode *node = figure.node(name);
    if (!node) {
        // Its values belong to a bone the figure no longer has.
        m_warnings.add(QStringLiteral("figure \"%1\" has no bone \"%2\"").arg(figure.skeleton()->getName(), name));
        // The rest of the section stays unread; the caller's endSection() moves past it and
        // loading continues with the next part of the figure.
        return true;
    }
    while (m_in.beginSection(&id)) {
        if (id == PropertySection) {
            QString property;
            double value = 0.0;
            if (readValue(m_in, &property, &value))
                figure.setProperty(node, property, value, m_warnings);
        } else if (id == DataItemSection) {
            if (!readItem(node, error))
                return false;
        }
        m_in.endSection();
    }
    // A read error in the loop above is not reported here; readFigure() finds it with hasError()
    // after its own loop.
    return true;
}

// Works in stored order: the content section creates the item from the identifier read so far, so
// the identifier must precede it. The stored item name only labels messages here.
bool BinaryReader::readItem(HxNode *node, QString *error)
{
    QString classId;
    QString itemName;
    int id = 0;
    while (m_in.beginSection(&id)) {
        if (id == ClassIdSection) {
            classId = m_in.readString();
        } else if (id == ItemNameSection) {
            itemName = m_in.readString();
        } else if (id == ItemContentSection) {
            HxClassFactory *factory = m_registry.factoryForClassId(HxGuid::fromString(classId));
            QObject *object = factory ? factory->createObject() : nullptr;
            auto *item = qobject_cast<HxElementData *>(object);
            // Reached when no factory knows the identifier, when the factory makes nothing, and
            // when the object is not element data. The content is then skipped and the load goes
            // on.
            if (!item) {
                // Frees an object of the wrong type; with no object, deleting null does nothing.
                delete object;
                m_warnings.add(QStringLiteral("element data \"%1\" of node \"%2\" passed over: no plug-in makes class %3")
                                   .arg(itemName, node->getName(), classId));
            } else {
                // The node is part of the figure being read, so the item goes
                // with it should the read fail later.
                node->addDataItem(item);
                // The item gets startLoad() once, loadSection() for each of its sections, and
                // finishLoad() only if the sections were read without an error.
                item->startLoad(m_in);
                int section = 0;
                while (m_in.beginSection(&section)) {
                    const bool taken = item->loadSection(m_in, section);
                    m_in.endSection();
                    // Unlike an unknown section of the format itself, a section the item refuses
                    // fails the whole load.
                    if (!taken)
                        return failWith(error, QStringLiteral("element data \"%1\" of node \"%2\" refused section %3")
                                                   .arg(itemName, node->getName())
                                                   .arg(section));
                }
                if (m_in.hasError())
                    return failWith(error, m_in.errorString());
                item->finishLoad(m_in);
                // Lists only items that got through finishLoad(), in file order.
                m_result.loadedItems.append(item);
            }
        }
        m_in.endSection();
    }
    return true;
}

} // namespace

// Builds the file in memory and assigns out only at the end, so a failure leaves out as it was.
// The order of writing is what BinaryReader demands: version first, the description before morphs
// and nodes, a node's name before its properties and items.
bool writeBinary(const QVector<FigureState> &figures, Registry &registry, Warnings &warnings, QByteArray &out,
                 QString *error)
{
    HxOutFile file;
    file.writeIntSection(VersionSection, FormatVersion);
    for (const FigureState &figure : figures) {
        file.beginSection(FigureSection);
        file.writeBytesSection(DescriptionSection, QJsonDocument(figure.description).toJson(QJsonDocument::Compact));
        for (const PropertyValue &morph : figure.morphs)
            writeValue(file, MorphSection, morph);
        for (const NodeState &node : figure.nodes) {
            file.beginSection(NodeSection);
            file.writeStringSection(NodeNameSection, node.name);
            for (const PropertyValue &property : node.properties)
                writeValue(file, PropertySection, property);
            for (HxElementData *item : node.items) {
                // Looked up before any section is opened, so a skipped item leaves nothing in the
                // file. The factory's identifier is what readItem() later uses to find a factory
                // again.
                HxClassFactory *factory = registry.factoryForClass(item->metaObject());
                if (!factory) {
                    warnings.add(QStringLiteral("element data \"%1\" of node \"%2\" not saved: no plug-in makes class %3")
                                     .arg(item->getName(), node.name, QLatin1String(item->metaObject()->className())));
                    continue;
                }
                file.beginSection(DataItemSection);
                file.writeStringSection(ClassIdSection, factory->getClassID().toString());
                file.writeStringSection(ItemNameSection, item->getName());
                file.beginSection(ItemContentSection);
                // Taken inside the content section, so an item that closes each section it opens
                // comes back to the same number.
                const int depth = file.openSections();
                item->save(file);
                // Sections the item leaves open or closes beyond its own would
                // shift everything after it.
                if (file.openSections() != depth)
                    return failWith(error, QStringLiteral("element data \"%1\" of node \"%2\" could not be written "
                                                          "(unbalanced sections)")
                                               .arg(item->getName(), node.name));
                // Closes the content section, then the data item around it.
                file.endSection();
                file.endSection();
            }
            file.endSection();
        }
        file.endSection();
    }
    // The magic bytes stand in front of the section data and are not a section themselves;
    // readBinary() cuts them off again before parsing.
    out = binaryMagic() + file.data();
    return true;
}

bool readBinary(const QByteArray &data, const QString &filePath, Registry &registry, Warnings &warnings,
                LoadResult &result, QString *error)
{
    const QByteArray magic = binaryMagic();
    if (!data.startsWith(magic))
        return failWith(error, QStringLiteral("not a binary scene file"));
    // The input is kept in result and not in a local, because items receive a reference to it in
    // startLoad() and finishLoad(); it lives on after this call for as long as result holds it.
    result.binaryFile = std::make_unique<HxInFile>(data.mid(magic.size()), filePath);
    return BinaryReader(*result.binaryFile, registry, warnings, result).read(error);
}

} // namespace HxSceneFileInternal
