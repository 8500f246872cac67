// Writing a template set with its template files and copies.

#include "templatesuitedata.h"

#include "korrin.h"
#include "templatekeys.h"
#include "templatepaths.h"

#include <hxfileio.h>
#include <hxfilewriter.h>

namespace {

QString setFileTarget(const QString &path, bool encrypt)
{
    return HxFileIO::changeFileExtension(
        path, tkey(encrypt ? TemplateKeys::EncipheredExtension : TemplateKeys::PlainExtension));
}

} // namespace

int TemplateSuiteData::saveSet(const QString &path, bool isAddOn, const QString &geometry, const QString &name,
                               const QString &currentSetName, const QString &defaultLabel, bool encrypt,
                               const QString &within)
{
    if (path.isEmpty())
        return SaveNoPath;
    document.clear();
    const QString folder = cleanAbsolutePath(HxFileIO::getFilePath(path));
    const QString root = within.isEmpty() ? folder : cleanAbsolutePath(within);
    // Every file of the save is checked before the first one is written: a
    // save that would write out of its folder (through a link, say) writes
    // nothing at all, and so does one whose set file cannot be written. A
    // template file or copy that merely fails is skipped when its turn comes.
    QString error;
    if (!HxFileWriter::checkTarget(setFileTarget(path, encrypt), root, &error)) {
        KORRIN_WARNING(error);
        return SaveOpenFailed;
    }
    const QStringList targets = saveTargets(folder, isAddOn, geometry, currentSetName, encrypt);
    for (const QString &target : targets) {
        HxFileWriter::Error kind = HxFileWriter::NoError;
        if (!HxFileWriter::checkTarget(target, root, &error, &kind) && kind == HxFileWriter::OutsideFolder) {
            KORRIN_WARNING(error);
            return SaveOpenFailed;
        }
    }
    const QStringList geometryList = geometry.isEmpty() ? QStringList() : QStringList(geometry);
    writeSuiteDocument(name, folder, isAddOn, geometry, currentSetName, geometryList, defaultLabel);
    if (!HxFileWriter::makeFolder(folder, root, &error)) {
        KORRIN_WARNING(error);
        return SaveOpenFailed;
    }
    const int code = saveDocument(path, encrypt, root);
    if (code != SaveOk)
        return code;
    document.clear();
    return saveSetTemplates(folder, isAddOn, geometry, currentSetName, encrypt, root) ? int(SaveOk)
                                                                                       : int(SaveOpenFailed);
}

QStringList TemplateSuiteData::saveTargets(const QString &folder, bool isAddOn, const QString &geometry,
                                           const QString &currentSetName, bool encrypt)
{
    const TemplateSetData *set = findTemplateSet(currentSetName);
    if (!set)
        return QStringList();
    const QString target = cleanAbsolutePath(folder);
    QStringList targets;
    if (!set->dynamicsFile.isEmpty())
        targets << placeSavedFile(set->dynamicsFile, target, target, isAddOn, geometry);
    const TemplateList templates = set->templates;
    for (const RefPtr<TemplateData> &t : templates)
        targets += t->saveTargets(target, isAddOn, geometry, t->file, encrypt);
    return targets;
}

bool TemplateSuiteData::saveSetTemplates(const QString &folder, bool isAddOn, const QString &geometry,
                                         const QString &currentSetName, bool encrypt, const QString &within)
{
    const TemplateSetData *set = findTemplateSet(currentSetName);
    if (!set)
        return true;
    const QString target = cleanAbsolutePath(folder);
    const QString root = within.isEmpty() ? target : cleanAbsolutePath(within);
    bool complete = true;
    if (!set->dynamicsFile.isEmpty()) {
        const QString copy = placeSavedFile(set->dynamicsFile, target, target, isAddOn, geometry);
        complete = copySavedFile(set->dynamicsFile, copy, root) && complete;
    }
    // A copy of the list: saving reads templates whose points were never
    // read, and nothing here may depend on the list staying as it is.
    const TemplateList templates = set->templates;
    for (const RefPtr<TemplateData> &t : templates) {
        const int code = t->save(target, isAddOn, geometry, t->file, encrypt, root);
        if (code != SaveOk && code != SaveDeclined)
            complete = false;
    }
    return complete;
}
