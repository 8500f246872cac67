/*
 * Answers which set, template, label and stiffness file a geometry gets, and writes the suite as
 * JSON. Geometry lookups prefer later sets in the list and fall back to the suite's defaults, so
 * the order of the sets decides results and must survive any change to the list. Pointers handed
 * out are borrowed from the references held by the sets, and a caller that may replace or clear
 * sets needs a reference of its own.
 */
#include "templatesuitedata.h"

#include "templatekeys.h"
#include "templatepaths.h"

#include <ihxjsonio.h>

namespace {

bool isListing(const TemplateSetData *set, const QString &geometry)
{
    return set->geometries.contains(geometry, Qt::CaseInsensitive);
}

} // namespace

TemplateSuiteData::TemplateSuiteData(const QString &fileName) : fileName(fileName)
{
    updateFilePath();
}

TemplateSuiteData::~TemplateSuiteData() = default;

void TemplateSuiteData::updateFilePath()
{
    // Computed once, not on demand: after a change of fileName this has to run again, or load with
    // an empty path reads the earlier file.
    filePath = fileName.isEmpty() ? QString() : getKorrinDataPath() + fileName;
}

TemplateSetData *TemplateSuiteData::findTemplateSet(const QString &name) const
{
    for (const RefPtr<TemplateSetData> &set : sets) {
        if (set->name.compare(name, Qt::CaseInsensitive) == 0)
            return set.get();
    }
    return nullptr;
}

TemplateSetData *TemplateSuiteData::lastListingSet(const TemplateSetList &list, const QString &geometry)
{
    // Walking from the back makes the first hit the last listing set.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (isListing(list.at(i).get(), geometry))
            return list.at(i).get();
    }
    return nullptr;
}

QString TemplateSuiteData::getTemplateSetNameForGeometry(const QString &geometry) const
{
    const TemplateSetData *set = lastListingSet(sets, geometry);
    // The default name is returned without a check that the suite holds such a set.
    return set ? set->name : defaultSet;
}

QString TemplateSuiteData::getTemplateFile(const QString &setName, const QString &label) const
{
    const TemplateSetData *set = findTemplateSet(setName);
    const TemplateData *t = set ? set->findTemplateByLabel(label) : nullptr;
    return t ? t->file : QString();
}

QString TemplateSuiteData::getTemplateLabel(const QString &setName, const QString &file) const
{
    const TemplateSetData *set = findTemplateSet(setName);
    const TemplateData *t = set ? set->findTemplateByFile(file) : nullptr;
    // The fallback covers a missing set as well as a set without that file.
    return t ? t->label : defaultLabel;
}

QStringList TemplateSuiteData::getTemplateLabels(const QString &setName) const
{
    QStringList labels;
    if (const TemplateSetData *set = findTemplateSet(setName)) {
        for (const RefPtr<TemplateData> &t : set->templates)
            labels.append(t->label);
    }
    return labels;
}

QString TemplateSuiteData::getTemplateLabelForGeometry(const QString &geometry, const QString &file) const
{
    // Unlike lastListingSet, this goes on to earlier listing sets when a later one lacks the file.
    // If sets A and B both list the geometry and only A has the file, A's label is returned.
    for (int i = sets.size() - 1; i >= 0; --i) {
        const TemplateSetData *set = sets.at(i).get();
        if (!isListing(set, geometry))
            continue;
        if (const TemplateData *t = set->findTemplateByFile(file))
            return t->label;
    }
    return defaultLabel;
}

QString TemplateSuiteData::getDynamicsFileForGeometry(const QString &geometry) const
{
    const TemplateSetData *set = lastListingSet(sets, geometry);
    // When the last listing set names no stiffness file, earlier listing sets are not tried; the
    // default file is used at once.
    return set && !set->dynamicsFile.isEmpty() ? set->dynamicsFile : defaultDynamicsFile;
}

QStringList TemplateSuiteData::getTemplateLabelsForGeometry(const QString &geometry) const
{
    const TemplateSetData *set = lastListingSet(sets, geometry);
    return getTemplateLabels(set ? set->name : defaultSet);
}

QString TemplateSuiteData::getTemplateFileForGeometry(const QString &geometry, const QString &label) const
{
    const TemplateData *t = findTemplateForGeometry(geometry, label);
    return t ? t->file : QString();
}

TemplateData *TemplateSuiteData::findTemplateForGeometry(const QString &geometry, const QString &label,
                                                         TemplateSetData **holder) const
{
    // A later listing set replaces an earlier one's candidate, even an exact
    // match with its own default template.
    TemplateData *candidate = nullptr;
    TemplateSetData *candidateSet = nullptr;
    // Say S1 and S2 both list the geometry, S1 holds the label "Walk", and S2 holds only its
    // default "Idle". Asking for "Walk" first takes S1's template, then S2 replaces it with
    // "Idle". A listing set with neither label leaves the earlier candidate in place.
    for (const RefPtr<TemplateSetData> &set : sets) {
        if (!isListing(set.get(), geometry))
            continue;
        if (TemplateData *exact = set->findTemplateByLabel(label)) {
            candidate = exact;
            candidateSet = set.get();
        } else if (!set->defaultLabel.isEmpty()) {
            if (TemplateData *fallback = set->findTemplateByLabel(set->defaultLabel)) {
                candidate = fallback;
                candidateSet = set.get();
            }
        }
    }
    if (!candidate || candidate->file.isEmpty()) {
        // The condition in the next line still sees the old candidate. With none found, the
        // default set is searched for the wanted label; with one that has no file, it is searched
        // for the suite's default label. The result may itself have an empty file, as that is not
        // tested again.
        candidateSet = findTemplateSet(defaultSet);
        candidate = candidateSet ? candidateSet->findTemplateByLabel(candidate ? defaultLabel : label) : nullptr;
        // Keeps template and holder in step: no set is reported without a template from it.
        if (!candidate)
            candidateSet = nullptr;
    }
    if (holder)
        *holder = candidateSet;
    return candidate;
}

bool TemplateSuiteData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!writer)
        return false;
    // Without a member name the caller must have opened the object and must close it.
    // TemplateSetData::writeData differs here, as it opens its own object in both cases.
    if (!memberName.isEmpty() && !writer->startMemberObject(memberName))
        return false;
    writer->addMember(tkey(TemplateKeys::Title), title);
    writer->addMember(tkey(TemplateKeys::DefaultSet), defaultSet);
    writer->addMember(tkey(TemplateKeys::DefaultLabel), defaultLabel);
    writer->startMemberArray(tkey(TemplateKeys::TemplateSets));
    for (const RefPtr<TemplateSetData> &set : sets)
        set->writeData(writer, QString());
    writer->finishArray();
    return memberName.isEmpty() || writer->finishObject();
}
