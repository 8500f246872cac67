#pragma once

#include "hxglobal.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// The JSON file being read, as the items that receive its values see it:
// where it lives and the warnings gathered while reading it.
class HXCORE_EXPORT HxAssetFile
{
public:
    explicit HxAssetFile(const QString &filePath = QString()) : m_filePath(filePath) {}

    QString getFilePath() const { return m_filePath; }

    void addWarning(const QString &message) { m_warnings.append(message); }
    QStringList getWarnings() const { return m_warnings; }

private:
    QString m_filePath;
    QStringList m_warnings;
};
