// Writing a template set with its template files and copies.

#include "templatesuitedata.h"

#include "korrin.h"
#include "templatekeys.h"
#include "templatepaths.h"
#include "templatesavejournal.h"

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
                               const QString &within, QString *error)
{
    if (error)
        error->clear();
    if (path.isEmpty())
        return SaveNoPath;
    document.clear();
    const QString folder = cleanAbsolutePath(HxFileIO::getFilePath(path));
    const QString root = within.isEmpty() ? folder : cleanAbsolutePath(within);
    const QString setFile = setFileTarget(path, encrypt);
    const auto refuse = [error](const QString &reason) {
        KORRIN_WARNING(reason);
        if (error)
            *error = reason;
        return int(SaveOpenFailed);
    };
    // Every file of the save is checked before the first one is written or
    // asked about: a save that would write out of its folder (through a
    // link, say) or over something that is no regular file writes nothing.
    QString reason;
    if (!HxFileWriter::checkTarget(setFile, root, &reason))
        return refuse(reason);
    // The pane finds a set file through the content manager, which takes a
    // plain one under any case of its name before the enciphered one: an
    // enciphered save replaces every such file, or what it saved would not
    // be what is read.
    const QStringList twins = encrypt ? plainTwins(setFile, Qt::CaseInsensitive) : QStringList();
    QStringList targets = twins;
    targets += saveTargets(folder, isAddOn, geometry, currentSetName, encrypt);
    for (const QString &target : qAsConst(targets)) {
        if (!HxFileWriter::checkTarget(target, root, &reason))
            return refuse(reason);
    }
    // Declining the set file ends the save before anything is written, so
    // it is asked about first; it is written last, once every file it names
    // is in place, and until then the journal keeps whatever the save
    // replaces: a save that fails part-way leaves the old set whole.
    if (!confirmReplace(setFile, twins))
        return SaveDeclined;
    TemplateSaveJournal journal;
    journal.noteFolders(setFile);
    for (const QString &target : targets)
        journal.noteFolders(target);

    const QStringList geometryList = geometry.isEmpty() ? QStringList() : QStringList(geometry);
    writeSuiteDocument(name, folder, isAddOn, geometry, currentSetName, geometryList, defaultLabel);
    if (!saveSetTemplates(folder, isAddOn, geometry, currentSetName, encrypt, root, &journal)
        || storeDocument(setFile, encrypt, root, &journal) != SaveOk || !removeTwins(twins, &journal)) {
        QString rollbackError;
        const bool restored = journal.rollback(&rollbackError);
        if (error) {
            *error = journal.failure();
            if (error->isEmpty())
                *error = QStringLiteral("cannot write %1").arg(setFile);
            if (!restored)
                *error += QLatin1Char('\n') + rollbackError;
        }
        return SaveOpenFailed;
    }
    journal.commit();
    document.clear();
    return SaveOk;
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
                                         const QString &currentSetName, bool encrypt, const QString &within,
                                         TemplateSaveJournal *journal)
{
    const TemplateSetData *set = findTemplateSet(currentSetName);
    if (!set)
        return true;
    const QString target = cleanAbsolutePath(folder);
    const QString root = within.isEmpty() ? target : cleanAbsolutePath(within);
    // The first failure ends the save: what follows could only be undone.
    if (!set->dynamicsFile.isEmpty()) {
        const QString copy = placeSavedFile(set->dynamicsFile, target, target, isAddOn, geometry);
        if (!copySavedFile(set->dynamicsFile, copy, root, journal))
            return false;
    }
    // A copy of the list: saving reads templates whose points were never
    // read, and nothing here may depend on the list staying as it is.
    const TemplateList templates = set->templates;
    for (const RefPtr<TemplateData> &t : templates) {
        const int code = t->save(target, isAddOn, geometry, t->file, encrypt, root, journal);
        if (code != SaveOk && code != SaveDeclined)
            return false;
    }
    return true;
}
