// Writing a template set with its template files and copies.

#include "templatesuitedata.h"

#include "templatepaths.h"

#include <hxfileio.h>

int TemplateSuiteData::saveSet(const QString &path, bool isAddOn, const QString &geometry, const QString &name,
                               const QString &currentSetName, const QString &defaultLabel, bool encrypt)
{
    if (path.isEmpty())
        return SaveNoPath;
    document.clear();
    const QString folder = cleanAbsolutePath(HxFileIO::getFilePath(path));
    const QStringList geometryList = geometry.isEmpty() ? QStringList() : QStringList(geometry);
    writeSuiteDocument(name, folder, isAddOn, geometry, currentSetName, geometryList, defaultLabel);
    if (!HxFileIO::pathExists(folder, true))
        return SaveOpenFailed;
    const int code = saveDocument(path, encrypt);
    if (code != SaveOk)
        return code;
    document.clear();
    return saveSetTemplates(folder, isAddOn, geometry, currentSetName, encrypt) ? int(SaveOk) : int(SaveOpenFailed);
}

bool TemplateSuiteData::saveSetTemplates(const QString &folder, bool isAddOn, const QString &geometry,
                                         const QString &currentSetName, bool encrypt)
{
    const TemplateSetData *set = findTemplateSet(currentSetName);
    if (!set)
        return true;
    const QString target = cleanAbsolutePath(folder);
    bool complete = true;
    if (!set->dynamicsFile.isEmpty()) {
        const QString copy = placeSavedFile(set->dynamicsFile, target, target, isAddOn, geometry);
        complete = copySavedFile(set->dynamicsFile, copy, target) && complete;
    }
    // A copy of the list: saving reads templates whose points were never
    // read, and nothing here may depend on the list staying as it is.
    const TemplateList templates = set->templates;
    for (const RefPtr<TemplateData> &t : templates) {
        const int code = t->save(target, isAddOn, geometry, t->file, encrypt);
        if (code != SaveOk && code != SaveDeclined)
            complete = false;
    }
    return complete;
}
