/*
 * Writes a point's shared members as JSON, with startData and finishData called around a kind's
 * own members under the same member name, and toMap collecting the result in memory.
 */
#include "basepntdata.h"

#include "templatekeys.h"

#include <hxjsonvariantparser.h>

BasePntData::~BasePntData() = default;

QString BasePntData::getLabel() const
{
    return label;
}

QVariantMap BasePntData::toMap() const
{
    HxJsonVariantParser parser;
    parser.startObject(false);
    // The empty name puts the members directly into the object opened above, so they become the
    // map's top-level keys.
    const bool written = writeData(&parser, QString());
    parser.finishObject();
    return written ? parser.getRoot().toMap() : QVariantMap();
}

bool BasePntData::startData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!writer)
        return false;
    if (!memberName.isEmpty() && !writer->startMemberObject(memberName))
        return false;
    writer->addMember(tkey(TemplateKeys::Label), label);
    writer->startMemberObject(QStringLiteral("position"));
    writer->addMember(tkey(TemplateKeys::X), position.x());
    writer->addMember(tkey(TemplateKeys::Y), position.y());
    writer->finishObject();
    return true;
}

bool BasePntData::finishData(IHxJsonIO *writer, const QString &memberName) const
{
    // With an empty name startData opened no object, so closing one here would end the caller's.
    return memberName.isEmpty() || writer->finishObject();
}
