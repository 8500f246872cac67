#pragma once

#include "hxglobal.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUuid>

// A class identifier. Text identifiers parse with or without braces; legacy
// integer class ids map into a reserved block of identifiers.
class HXCORE_EXPORT HxGuid
{
public:
    HxGuid() = default;

    static HxGuid fromString(const QString &text);
    static HxGuid fromLegacyClassID(int legacyId);

    bool isNull() const { return m_uuid.isNull(); }
    // Upper-case text without braces, the form identifiers are written in.
    QString toString() const;
    QUuid toUuid() const { return m_uuid; }

    friend bool operator==(const HxGuid &a, const HxGuid &b) { return a.m_uuid == b.m_uuid; }
    friend bool operator!=(const HxGuid &a, const HxGuid &b) { return a.m_uuid != b.m_uuid; }
    friend uint qHash(const HxGuid &g, uint seed = 0) { return qHash(g.m_uuid, seed); }

private:
    QUuid m_uuid;
};
