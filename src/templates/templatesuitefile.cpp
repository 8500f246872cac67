// Reading suite and set files, and building a set file.

#include "templatesuitedata.h"

#include "korrin.h"
#include "templatekeys.h"
#include "templatepaths.h"

#include <hxfileio.h>

#include <QtCore/QFileInfo>

namespace {

// Starting from 1 means a root that supplies no version is read in the version 1 layout.
int readVersion(const TemplateIOBase &io, const QDomElement &root)
{
    int version = 1;
    io.readIntElement(root, tkey(TemplateKeys::Version), version);
    return version;
}

bool isSuiteRoot(const QDomElement &root)
{
    return root.tagName() == tkey(TemplateKeys::TemplateSuite);
}

QString notSuiteReason(const QDomElement &root)
{
    return QStringLiteral("its root element is \"%1\", not \"%2\"").arg(root.tagName(), tkey(TemplateKeys::TemplateSuite));
}

} // namespace

bool TemplateSuiteData::load(const QString &path, bool clearSets)
{
    // The path is chosen once, because the folder that stored paths are resolved against is taken
    // from the same file.
    const QString file = path.isEmpty() ? filePath : path;
    if (file.isEmpty())
        return false;
    QString reason;
    if (!loadDocument(file, &reason)) {
        KORRIN_WARNING(QStringLiteral("cannot read the template suite %1: %2").arg(file, reason));
        return false;
    }
    const QDomElement root = document.documentElement();
    if (!isSuiteRoot(root)) {
        KORRIN_WARNING(QStringLiteral("cannot read the template suite %1: %2").arg(file, notSuiteReason(root)));
        // The document is a member shared by reading and saving, so it is emptied on this path too
        // and no parsed tree stays behind.
        document.clear();
        return false;
    }
    // Clearing waits until the file has been parsed and its root accepted; earlier, a failed load
    // would lose the sets already held. Without clearing, sets read now replace those of the same
    // name and the others stay.
    if (clearSets)
        sets.clear();
    readSuiteElement(root, HxFileIO::getFilePath(file), true);
    document.clear();
    return true;
}

bool TemplateSuiteData::mergeSetFile(const QString &path, TemplateSetList *merged)
{
    // Emptied before anything can fail, so a caller never sees sets from an earlier merge after a
    // false result.
    if (merged)
        merged->clear();
    if (path.isEmpty())
        return false;
    QString reason;
    if (!loadDocument(path, &reason)) {
        KORRIN_WARNING(QStringLiteral("cannot read the template set %1: %2").arg(path, reason));
        return false;
    }
    const QDomElement root = document.documentElement();
    const bool suite = isSuiteRoot(root);
    if (suite) {
        // The sets held before stay referenced here, so a set the file
        // brings cannot take the address of one it replaced.
        const TemplateSetList before = sets;
        readSuiteElement(root, HxFileIO::getFilePath(path), false);
        if (merged) {
            // What counts is the set object, not its name: a set that replaced one of the same
            // name is reported as new, while untouched sets are skipped.
            for (const RefPtr<TemplateSetData> &set : sets) {
                if (!before.contains(set))
                    merged->append(set);
            }
        }
    } else {
        KORRIN_WARNING(QStringLiteral("cannot read the template set %1: %2").arg(path, notSuiteReason(root)));
    }
    document.clear();
    return suite;
}

void TemplateSuiteData::readSuiteElement(const QDomElement &root, const QString &folder, bool isMainSuite)
{
    const int version = readVersion(*this, root);
    // Only the main suite sets the title and defaults, so merging a figure's file leaves them
    // alone. They must be read before the sets, because readTemplateSet compares each name with
    // defaultSet to pick the default stiffness file.
    if (isMainSuite) {
        readTextElement(root, tkey(TemplateKeys::Title), title);
        readTextElement(root, tkey(TemplateKeys::DefaultSet), defaultSet);
        readTextElement(root, tkey(TemplateKeys::DefaultLabel), defaultLabel);
    }
    // Version 1 has its sets directly under the root. Later versions wrap them in a container
    // element, and if there are several containers the sets of each are read in document order.
    if (version <= 1) {
        readTemplateSets(root, folder, version);
        return;
    }
    const QString tag = tkey(TemplateKeys::TemplateSets);
    for (QDomElement e = root.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        readTemplateSets(e, folder, version);
}

void TemplateSuiteData::readTemplateSets(const QDomElement &parent, const QString &folder, int version)
{
    const QString tag = tkey(version <= 1 ? TemplateKeys::TplSet : TemplateKeys::TemplateSet);
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        readTemplateSet(e, folder, version, sets);
}

// Builds the whole set before it touches the list, then either takes the place of the set with the
// same name or goes to the end.
void TemplateSuiteData::readTemplateSet(const QDomElement &element, const QString &folder, int version,
                                        TemplateSetList &list)
{
    RefPtr<TemplateSetData> set(new TemplateSetData);
    readTextElement(element, tkey(TemplateKeys::Name), set->name);
    set->folder = folder;

    QString text;
    if (readTextElement(element, tkey(TemplateKeys::DynamicsFile), text) && !text.isEmpty()) {
        set->dynamicsFile = resolveStoredPath(folder, text);
        // Path and stored text are kept or dropped together, so no text is held for a path that
        // could not be resolved.
        set->dynamicsFileText = set->dynamicsFile.isEmpty() ? QString() : text;
        // The default set is found ignoring case like every set, so its
        // stiffness file follows whichever set now holds that name.
        if (!set->dynamicsFile.isEmpty() && set->name.compare(defaultSet, Qt::CaseInsensitive) == 0)
            defaultDynamicsFile = set->dynamicsFile;
    }

    readSetGeometries(element, version, set->geometries);

    // In version 1 the templates sit directly under the set and no default label is read. Such a
    // set has an empty defaultLabel and offers findTemplateForGeometry no fallback template.
    if (version <= 1) {
        readTemplates(element, folder, version, set.get());
    } else {
        readTextElement(element, tkey(TemplateKeys::DefaultLabel), set->defaultLabel);
        const QString tag = tkey(TemplateKeys::Templates);
        for (QDomElement e = element.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
            readTemplates(e, folder, version, set.get());
    }

    // Replacing in place keeps the list position, which decides geometry lookups. With sets A, B,
    // C, reading a set "b" gives A, b, C, so C still wins for a geometry that both list. The same
    // applies within one file: a later set takes the place of an earlier one with its name.
    for (RefPtr<TemplateSetData> &held : list) {
        if (held->name.compare(set->name, Qt::CaseInsensitive) == 0) {
            held = set;
            return;
        }
    }
    list.append(set);
}

void TemplateSuiteData::readSetGeometries(const QDomElement &element, int version, QStringList &list)
{
    // Only the tag of the surrounding element depends on the version; the entries in it use the
    // same tag in both layouts.
    const QDomElement geometries =
        element.firstChildElement(tkey(version <= 1 ? TemplateKeys::Geometry : TemplateKeys::Geometries));
    readTextList(geometries, tkey(TemplateKeys::Name), list);
}

void TemplateSuiteData::readTemplates(const QDomElement &parent, const QString &folder, int version,
                                      TemplateSetData *set)
{
    const QString tag = tkey(TemplateKeys::Template);
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        readTemplate(e, folder, version, set->templates);
}

// The version is unused because a template element is read the same way in every layout. The
// template is appended even without a label or file, and duplicates are kept, so the list mirrors
// the document and the first match wins in lookups.
void TemplateSuiteData::readTemplate(const QDomElement &element, const QString &folder, int, TemplateList &list)
{
    RefPtr<TemplateData> t(new TemplateData);
    readTextElement(element, tkey(TemplateKeys::Label), t->label);
    QString text;
    if (readTextElement(element, tkey(TemplateKeys::File), text) && !text.isEmpty()) {
        QString path = resolveStoredPath(folder, text);
        // Set files name their template files with the plain extension
        // whatever form they were written in.
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            // The enciphered name is tried only when the plain file is absent, so a plain file
            // wins if both exist. If neither exists the plain path is kept, and the template stays
            // in the set with a file that is not there.
            const QString enciphered = HxFileIO::changeFileExtension(path, tkey(TemplateKeys::EncipheredExtension));
            if (QFileInfo::exists(enciphered))
                path = enciphered;
        }
        t->file = path;
        // The text stays as it was read, even when the path has just moved to the enciphered file.
        t->fileText = path.isEmpty() ? QString() : text;
    }
    list.append(t);
}

void TemplateSuiteData::writeSuiteDocument(const QString &name, const QString &folder, bool isAddOn,
                                           const QString &geometry, const QString &currentSetName,
                                           const QStringList &geometryList, const QString &defaultLabel)
{
    // The root is appended, not swapped in, so the document has to be empty on entry; saveSet
    // clears it beforehand.
    QDomElement root = document.createElement(tkey(TemplateKeys::TemplateSuite));
    document.appendChild(root);
    // The version must match the nesting built below: a reader that finds 2 looks for sets inside
    // the container element, where version 1 would look directly under the root.
    writeTextElement(tkey(TemplateKeys::Version), QStringLiteral("2"), root);
    QDomNode setsElement = root.appendChild(document.createElement(tkey(TemplateKeys::TemplateSets)));
    // QDomNode is a handle to shared data, so the element can be attached first and filled
    // afterwards through the reference passed on.
    QDomNode setElement = setsElement.appendChild(document.createElement(tkey(TemplateKeys::TemplateSet)));
    writeTemplateSet(name, folder, isAddOn, geometry, currentSetName, geometryList, defaultLabel, setElement);
}

void TemplateSuiteData::writeTemplateSet(const QString &name, const QString &folder, bool isAddOn,
                                         const QString &geometry, const QString &currentSetName,
                                         const QStringList &geometryList, const QString &defaultLabel,
                                         QDomNode &setElement)
{
    const TemplateSetData *set = findTemplateSet(currentSetName);
    // For an unknown set name the element stays without children, in step with saveTargets and
    // saveSetTemplates, which then have no files to list or write.
    if (!set)
        return;
    const QString target = cleanAbsolutePath(folder);
    // An add-on keeps the set's own name; the lookup ignores case, so that
    // is the held spelling rather than the one asked for.
    writeTextElement(tkey(TemplateKeys::Name), isAddOn ? set->name : name, setElement);
    // The same call with the same folder arguments decides the copy's target in saveTargets and
    // saveSetTemplates. All three have to stay alike, or the set file would name a place other
    // than the one the copy went to.
    const QString dynamics = placeSavedFile(set->dynamicsFile, target, target, isAddOn, geometry);
    writeTextElement(tkey(TemplateKeys::DynamicsFile),
                     storedPathFor(dynamics, target, set->dynamicsFileText,
                                   getKorrinRelativePath(set->dynamicsFile, isAddOn, geometry), isAddOn),
                     setElement);
    writeGeometries(geometryList.isEmpty() ? set->geometries : geometryList, setElement);
    // This is the parameter, which hides the suite's member of that name; the set's own default
    // label is not consulted. When it is empty the element is left out, and the set reads back
    // without a default.
    if (!defaultLabel.isEmpty())
        writeTextElement(tkey(TemplateKeys::DefaultLabel), defaultLabel, setElement);
    writeTemplates(target, isAddOn, geometry, set, setElement);
}

void TemplateSuiteData::writeTemplates(const QString &folder, bool isAddOn, const QString &geometry,
                                       const TemplateSetData *set, QDomNode &setElement)
{
    QDomNode templates = setElement.appendChild(document.createElement(tkey(TemplateKeys::Templates)));
    // List order is kept in the document because label and file lookups take the first match after
    // reading back.
    for (const RefPtr<TemplateData> &t : set->templates)
        writeTemplateElement(folder, isAddOn, geometry, t.get(), templates);
}

void TemplateSuiteData::writeTemplateElement(const QString &folder, bool isAddOn, const QString &geometry,
                                             const TemplateData *templateData, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::Template)));
    writeTextElement(tkey(TemplateKeys::Label), templateData->label, element);
    // The stored name gets the plain extension even if the held file is the enciphered one. That
    // lets one set file serve both forms: readTemplate switches to the enciphered name when the
    // plain file is missing.
    const QString placed = toPlainFileExtension(placeSavedFile(templateData->file, folder, folder, isAddOn, geometry));
    writeTextElement(tkey(TemplateKeys::File),
                     storedPathFor(placed, folder, templateData->fileText,
                                   getKorrinRelativePath(templateData->file, isAddOn, geometry), isAddOn),
                     element);
}
