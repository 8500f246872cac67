#include "hximagemgr.h"

#include "hxfilereader.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QSize HxImageMgr::getImageSize(const QString &path)
{
    QByteArray bytes;
    if (path.isEmpty() || !HxFileReader::readFile(path, MaxFileSize, &bytes))
        return QSize();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return QSize();
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // Formats that do not give their size up front are not decoded to learn
    // it: that is where a hostile file would take its memory.
    return QSize();
}

bool HxImageMgr::loadImage(const QString &path, QImage *image, QString *error)
{
    if (image)
        *image = QImage();
    QByteArray bytes;
    if (!HxFileReader::readFile(path, MaxFileSize, &bytes, error))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return fail(error, QStringLiteral("not a picture of a known format"));
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(error, QStringLiteral("its size cannot be read before decoding"));
    if (size.width() > MaxSide || size.height() > MaxSide)
        return fail(error, QStringLiteral("%1 x %2 pixels, larger than %3 x %3")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(MaxSide));
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return fail(error, QStringLiteral("cannot be decoded: ") + reader.errorString());
    // A header can claim one size and the data another.
    if (decoded.width() > MaxSide || decoded.height() > MaxSide)
        return fail(error, QStringLiteral("larger than %1 x %1 pixels").arg(MaxSide));
    if (image)
        *image = decoded;
    if (error)
        error->clear();
    return true;
}
