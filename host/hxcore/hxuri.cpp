#include "hxuri.h"

#include <QtCore/QHash>

HxUri::HxUri(const QString &filePath)
    : m_filePath(filePath)
{
}

// Content look-ups ignore case, so two references that differ only in case
// name the same asset and must compare (and hash) alike.
bool HxUri::operator==(const HxUri &other) const
{
    return m_filePath.compare(other.m_filePath, Qt::CaseInsensitive) == 0;
}

uint qHash(const HxUri &uri, uint seed)
{
    return qHash(uri.getFilePath().toCaseFolded(), seed);
}
