#include "hxguid.h"

HxGuid HxGuid::fromString(const QString &text)
{
    HxGuid g;
    const QString t = text.trimmed();
    g.m_uuid = QUuid(t.startsWith(QLatin1Char('{')) ? t : QLatin1Char('{') + t + QLatin1Char('}'));
    return g;
}

HxGuid HxGuid::fromLegacyClassID(int legacyId)
{
    // Legacy ids live in a block no generated identifier can fall into
    // (variant and version bits are zero).
    HxGuid g;
    g.m_uuid = QUuid(0x4c454741u, 0x4359, 0x0000, 0, 0, 0, 0,
                     uchar((uint(legacyId) >> 24) & 0xff), uchar((uint(legacyId) >> 16) & 0xff),
                     uchar((uint(legacyId) >> 8) & 0xff), uchar(uint(legacyId) & 0xff));
    return g;
}

QString HxGuid::toString() const
{
    QString s = m_uuid.toString().toUpper();
    return s.mid(1, s.size() - 2);
}
