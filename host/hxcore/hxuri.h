#pragma once

#include "hxglobal.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

// A content-relative reference to an asset ("/Runtime/Poses/Wave.xml"), as the
// content manager hands it out and turns it back into an absolute path.
class HXCORE_EXPORT HxUri
{
public:
    HxUri() = default;
    explicit HxUri(const QString &filePath);

    QString getFilePath() const { return m_filePath; }
    bool isEmpty() const { return m_filePath.isEmpty(); }

    // Ignores case, as content look-ups do.
    bool operator==(const HxUri &other) const;
    bool operator!=(const HxUri &other) const { return !(*this == other); }

private:
    QString m_filePath;
};

HXCORE_EXPORT uint qHash(const HxUri &uri, uint seed = 0);

Q_DECLARE_METATYPE(HxUri)
