/*
 * Keeps a template's four point lists and saves the template as JSON or as a template file with
 * its picture. The lists hold their points by counted reference and tell them apart by object
 * identity. They may still be unread, so save() and saveTargets() call load() first when
 * pointsLoaded is false and the lists are empty. Both derive their paths by the same steps, so a
 * change to one must be made in the other. save() copies the picture first, builds the document,
 * checks the targets, asks the user, writes, and removes plain twins last.
 */
#include "templatedata.h"

#include "nodegrouppntdata.h"
#include "nodepntdata.h"
#include "propertypntdata.h"
#include "templatekeys.h"
#include "templatepaths.h"
#include "templatepntdata.h"

#include <hxfileio.h>

#include <ihxjsonio.h>

namespace {

template <typename Point>
void addPoint(QVector<RefPtr<Point>> &list, Point *point)
{
    if (!point)
        return;
    // The same object twice would be written twice, and removePointFrom would take out only one of
    // the two. Distinct points with equal contents are both kept.
    for (const RefPtr<Point> &held : qAsConst(list)) {
        if (held.get() == point)
            return;
    }
    list.append(RefPtr<Point>(point));
}

template <typename Point>
bool removePointFrom(QVector<RefPtr<Point>> &list, BasePntData *point)
{
    if (!point)
        return false;
    for (int i = 0; i < list.size(); ++i) {
        // Both sides are compared as BasePntData, which is the second base of NodePntData and so
        // need not share the address of the whole object.
        if (static_cast<BasePntData *>(list.at(i).get()) == point) {
            // This drops the list's reference and deletes the point if it was the last one, so the
            // caller must not use the pointer afterwards unless it holds a reference itself.
            list.remove(i);
            return true;
        }
    }
    return false;
}

// Each point of a list as an object of its own in a member array.
template <typename Point>
void writePointArray(IHxJsonIO *writer, TemplateKeys::Key name, const QVector<RefPtr<Point>> &list)
{
    writer->startMemberArray(tkey(name));
    for (const RefPtr<Point> &point : list) {
        writer->startObject(true);
        point->writeData(writer, QString());
        writer->finishObject();
    }
    writer->finishArray();
}

} // namespace

TemplateData::TemplateData() = default;

TemplateData::~TemplateData() = default;

void TemplateData::addTemplatePoint(TemplatePntData *point)
{
    addPoint(templatePoints, point);
    // From here on a save writes the lists as they stand and no longer reads the file first.
    pointsLoaded = true;
}

void TemplateData::addNodePoint(NodePntData *point)
{
    addPoint(nodePoints, point);
    pointsLoaded = true;
}

void TemplateData::addNodeGroupPoint(NodeGroupPntData *point)
{
    addPoint(nodeGroupPoints, point);
    pointsLoaded = true;
}

void TemplateData::addPropertyPoint(PropertyPntData *point)
{
    addPoint(propertyPoints, point);
    pointsLoaded = true;
}

bool TemplateData::removeTemplatePoint(BasePntData *point)
{
    return removePointFrom(templatePoints, point);
}

bool TemplateData::removeNodePoint(BasePntData *point)
{
    return removePointFrom(nodePoints, point);
}

bool TemplateData::removeNodeGroupPoint(BasePntData *point)
{
    return removePointFrom(nodeGroupPoints, point);
}

bool TemplateData::removePropertyPoint(BasePntData *point)
{
    return removePointFrom(propertyPoints, point);
}

bool TemplateData::removePoint(BasePntData *point)
{
    if (!point)
        return false;
    // The point's own type picks the list, so the point must still be alive here. An unknown type
    // removes nothing.
    switch (point->getType()) {
    case BasePntData::TemplatePnt:
        return removeTemplatePoint(point);
    case BasePntData::NodePnt:
        return removeNodePoint(point);
    case BasePntData::NodeGroupPnt:
        return removeNodeGroupPoint(point);
    case BasePntData::PropertyPnt:
        return removePropertyPoint(point);
    default:
        return false;
    }
}

bool TemplateData::hasPoints() const
{
    return !templatePoints.isEmpty() || !nodePoints.isEmpty() || !nodeGroupPoints.isEmpty()
           || !propertyPoints.isEmpty();
}

void TemplateData::clearPoints()
{
    // Clearing leaves pointsLoaded alone. When it is true, a later save writes empty lists; when
    // it is false, the save reads the file again.
    templatePoints.clear();
    nodePoints.clear();
    nodeGroupPoints.clear();
    propertyPoints.clear();
}

bool TemplateData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!writer)
        return false;
    // An empty name opens an unnamed object, any other name a member object. If the writer
    // refuses, nothing else is written.
    if (!(memberName.isEmpty() ? writer->startObject(true) : writer->startMemberObject(memberName)))
        return false;
    writer->addMember(tkey(TemplateKeys::Label), label);
    writer->addMember(tkey(TemplateKeys::File), file);
    writer->addMember(tkey(TemplateKeys::BgFile), bgFile);
    writer->addMember(tkey(TemplateKeys::Width), width);
    writer->addMember(tkey(TemplateKeys::Height), height);
    writer->startMemberArray(tkey(TemplateKeys::Geometries));
    for (const QString &geometry : geometries)
        writer->addItem(geometry);
    writer->finishArray();
    writePointArray(writer, TemplateKeys::TemplatePoints, templatePoints);
    writePointArray(writer, TemplateKeys::NodePoints, nodePoints);
    writePointArray(writer, TemplateKeys::NodeGroupPoints, nodeGroupPoints);
    writePointArray(writer, TemplateKeys::PropertyPoints, propertyPoints);
    return writer->finishObject();
}

QStringList TemplateData::saveTargets(const QString &folder, bool isAddOn, const QString &geometry,
                                      const QString &file, bool encrypt)
{
    // The counterpart of the early return in save(), which writes nothing for the same input.
    if (folder.isEmpty() || file.isEmpty())
        return QStringList();
    // Where the picture goes depends on what the file names; read it first,
    // as save() would.
    if (!pointsLoaded && !hasPoints())
        load(false);
    const QString target = cleanAbsolutePath(folder);
    const QString out = toPlainFileExtension(placeSavedFile(file, target, target, isAddOn, geometry));
    QStringList targets;
    if (!bgFile.isEmpty())
        targets << placeSavedFile(bgFile, target, HxFileIO::getFilePath(out), isAddOn, geometry);
    const QString written = HxFileIO::changeFileExtension(
        out, tkey(encrypt ? TemplateKeys::EncipheredExtension : TemplateKeys::PlainExtension));
    targets << written << plainTwins(written, Qt::CaseSensitive);
    return targets;
}

int TemplateData::save(const QString &folder, bool isAddOn, const QString &geometry, const QString &file,
                       bool encrypt, const QString &within, TemplateSaveJournal *journal)
{
    if (folder.isEmpty() || file.isEmpty())
        return SaveOk;
    // The second test protects points that were put into the lists without setting the flag. The
    // picture is not skipped, since bgFile is needed below.
    if (!pointsLoaded && !hasPoints())
        load(false);

    const QString target = cleanAbsolutePath(folder);
    // The bound for every write is separate from the target folder, so a save into a subfolder can
    // be allowed to reach a wider folder given as within.
    const QString root = within.isEmpty() ? target : cleanAbsolutePath(within);
    const QString out = toPlainFileExtension(placeSavedFile(file, target, target, isAddOn, geometry));
    // The picture's stored path is worked out relative to this folder, so it must come from the
    // final place of the template file, not from target.
    const QString outFolder = HxFileIO::getFilePath(out);

    // Stays empty for a template without a picture, and no copy is made then.
    QString storedBg;
    if (!bgFile.isEmpty()) {
        const QString picture = placeSavedFile(bgFile, target, outFolder, isAddOn, geometry);
        storedBg = storedPathFor(picture, outFolder, bgFileText, getKorrinRelativePath(bgFile, isAddOn, geometry),
                                 isAddOn);
        // A template file is written only with its picture beside it: the
        // file would name a picture that is not there.
        if (!copySavedFile(bgFile, picture, root, journal))
            return SaveOpenFailed;
    }

    // A save that ends early or fails leaves its document behind, and writeDocument needs an empty
    // one to build into.
    document.clear();
    writeDocument(outFolder, 3, storedBg);
    const QString written = HxFileIO::changeFileExtension(
        out, tkey(encrypt ? TemplateKeys::EncipheredExtension : TemplateKeys::PlainExtension));
    if (!prepareWriteInside(written, root, journal))
        return SaveOpenFailed;
    // The set file names the plain file, and a plain file under that name
    // is read in place of the enciphered one (exactly that name, as the
    // reader of set files looks for it): it is replaced too, after its own
    // question. Declining either keeps both as they were, as writing only
    // the enciphered file would save what is never read.
    const QStringList twins = encrypt ? plainTwins(written, Qt::CaseSensitive) : QStringList();
    // The twins are checked before the user is asked, so no question is put for a save that cannot
    // go ahead.
    if (!checkTwins(twins, root, journal))
        return SaveOpenFailed;
    if (!confirmReplace(written, twins))
        return SaveDeclined;
    // The new file is written before the twins are removed. If writing fails, the plain file is
    // still there to be read.
    int code = storeDocument(written, encrypt, root, journal);
    // A twin left in place would be read instead of the file just written, so failing to remove it
    // turns a successful write into a failed save.
    if (code == SaveOk && !removeTwins(twins, journal))
        code = SaveOpenFailed;
    if (code == SaveOk)
        document.clear();
    return code;
}
