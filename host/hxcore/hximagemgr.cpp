#include "hximagemgr.h"

#include <QtGui/QImage>
#include <QtGui/QImageReader>

QSize HxImageMgr::getImageSize(const QString &path)
{
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
    if (!reader.canRead())
        return QSize();
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // Formats that do not give their size up front are decoded.
    const QImage image = reader.read();
    return image.isNull() ? QSize() : image.size();
}
