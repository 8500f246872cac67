#include "templatesetdata.h"

#include "templatekeys.h"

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

bool TemplateSetData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!writer)
        return false;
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
