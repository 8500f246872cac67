/*
 * Finds, renames and removes the templates of one set and writes the set out as JSON. Template
 * points name the template they lead to by label text, so a rename or removal walks the points of
 * the whole list and rewrites matching targets, reading points from file first where needed. The
 * lookups return the first match in list order as a plain pointer; the references in the list are
 * what keep the templates alive.
 */
#include "templatesetdata.h"

#include "templatekeys.h"
#include "templatepntdata.h"

#include <ihxjsonio.h>

TemplateSetData::TemplateSetData() = default;

TemplateSetData::~TemplateSetData() = default;

TemplateData *TemplateSetData::findTemplate(const QString &label, const QString &file) const
{
    for (const RefPtr<TemplateData> &t : templates) {
        if (t->label == label && t->file == file)
            return t.get();
    }
    return nullptr;
}

TemplateData *TemplateSetData::findTemplateByLabel(const QString &label) const
{
    for (const RefPtr<TemplateData> &t : templates) {
        if (t->label == label)
            return t.get();
    }
    return nullptr;
}

TemplateData *TemplateSetData::findTemplateByFile(const QString &file) const
{
    for (const RefPtr<TemplateData> &t : templates) {
        if (t->file == file)
            return t.get();
    }
    return nullptr;
}

namespace {

// Points of a template that was never shown are still in its file.
void ensurePointsRead(TemplateData *templateData)
{
    // Both tests have to fail before the file is read: points already in memory are used as they
    // stand, even when the loaded flag is unset.
    if (!templateData->pointsLoaded && !templateData->hasPoints())
        templateData->load(false);
}

void retarget(const TemplateList &templates, const QString &from, const QString &to)
{
    for (const RefPtr<TemplateData> &t : templates) {
        ensurePointsRead(t.get());
        for (const RefPtr<TemplatePntData> &point : t->templatePoints) {
            if (point->targetLabel == from)
                point->targetLabel = to;
        }
    }
}

} // namespace

void TemplateSetData::renameTemplate(TemplateData *templateData, const QString &label)
{
    if (!templateData || templateData->label == label)
        return;
    const QString old = templateData->label;
    // The new label goes in before the search, so a hit for the old label can only be another
    // template. With labels A, A, B, renaming the first A to C still finds the second A, and
    // points leading to A stay as they are.
    templateData->label = label;
    // Another template under the old label keeps what led to it.
    if (findTemplateByLabel(old))
        return;
    // The renamed template is still in the list, so its own points that lead back to itself follow
    // too.
    retarget(templates, old, label);
    if (defaultLabel == old)
        defaultLabel = label;
}

bool TemplateSetData::removeTemplate(TemplateData *templateData)
{
    for (int i = 0; i < templates.size(); ++i) {
        if (templates.at(i).get() != templateData)
            continue;
        // Held until the points are retargeted: the list may hold the last
        // reference.
        const RefPtr<TemplateData> held = templates.takeAt(i);
        // The template has already left the list, so this sees only the remaining ones. Its own
        // points are not rewritten either, because retarget walks the list.
        if (!findTemplateByLabel(held->label)) {
            retarget(templates, held->label, tkey(TemplateKeys::NoneTarget));
            // A default naming no template would be saved as such; the set
            // falls back to its first template instead.
            if (defaultLabel == held->label)
                defaultLabel.clear();
        }
        return true;
    }
    return false;
}

bool TemplateSetData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!writer)
        return false;
    // An empty member name writes an unnamed object, the form the suite uses for the entries of
    // its array of sets.
    if (!(memberName.isEmpty() ? writer->startObject(true) : writer->startMemberObject(memberName)))
        return false;
    writer->addMember(tkey(TemplateKeys::Name), name);
    writer->addMember(tkey(TemplateKeys::DynamicsFile), dynamicsFile);
    writer->startMemberArray(tkey(TemplateKeys::Geometries));
    for (const QString &geometry : geometries)
        writer->addItem(geometry);
    writer->finishArray();
    if (!defaultLabel.isEmpty())
        writer->addMember(tkey(TemplateKeys::DefaultLabel), defaultLabel);
    writer->startMemberArray(tkey(TemplateKeys::Templates));
    for (const RefPtr<TemplateData> &t : templates) {
        writer->startObject(true);
        writer->addMember(tkey(TemplateKeys::Label), t->label);
        writer->addMember(tkey(TemplateKeys::File), t->file);
        writer->finishObject();
    }
    writer->finishArray();
    return writer->finishObject();
}
