#pragma once

#include "hxglobal.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// Options of one scene-file read or write, handed to the element-data IO
// classes: the file's path and any named values the host adds.
class HXCORE_EXPORT HxFileIOSettings
{
public:
    HxFileIOSettings() = default;
    explicit HxFileIOSettings(const QString &filePath) : m_filePath(filePath) {}

    QString getFilePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }

    QVariant getValue(const QString &key, const QVariant &defaultValue = QVariant()) const
    {
        return m_values.value(key, defaultValue);
    }
    void setValue(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    bool hasValue(const QString &key) const { return m_values.contains(key); }

private:
    QString m_filePath;
    QVariantMap m_values;
};
