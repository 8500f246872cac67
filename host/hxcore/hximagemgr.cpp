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

// The start-of-scan markers of a JPEG, counted up to one past limit. The
// segments are walked by their lengths, so a marker's bytes inside a comment
// or a thumbnail are not counted; inside a scan's data a 0xFF is always
// followed by 0x00 or a restart marker, so the scan ends at the next marker.
int countJpegScans(const QByteArray &bytes, int limit)
{
    const auto byte = [&bytes](int at) { return uchar(bytes.at(at)); };
    const int size = bytes.size();
    int scans = 0;
    int at = 2; // past the start of the picture
    while (at + 1 < size && scans <= limit) {
        if (byte(at) != 0xFF) {
            ++at;
            continue;
        }
        const uchar marker = byte(at + 1);
        at += 2;
        if (marker == 0xFF) { // fill byte before a marker
            --at;
            continue;
        }
        if (marker == 0xD9) // end of the picture
            break;
        if (marker == 0x01 || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a segment
        if (at + 1 >= size)
            break;
        at += (int(byte(at)) << 8) | byte(at + 1);
        if (marker != 0xDA)
            continue;
        ++scans;
        while (at + 1 < size && !(byte(at) == 0xFF && byte(at + 1) != 0x00
                                  && !(byte(at + 1) >= 0xD0 && byte(at + 1) <= 0xD7)))
            ++at;
    }
    return scans;
}

// Why a picture of format (as its contents tell) is not read, or an empty
// text. An SVG names other files and pictures, and its decoder reads them
// itself, already while it learns the size, past every check made here; an
// icon holds whole pictures of other formats whose size its header does not
// tell.
QString refusedFormat(const QByteArray &format)
{
    if (format == "svg" || format == "svgz")
        return QStringLiteral("an SVG picture, which can name other files");
    if (format == "ico") // cursors too: their contents read as "ico"
        return QStringLiteral("an icon picture, which can hold other pictures");
    return QString();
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
    if (!reader.canRead() || !refusedFormat(reader.format()).isEmpty())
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
    const QString refused = refusedFormat(reader.format());
    if (!refused.isEmpty())
        return fail(error, refused);
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(error, QStringLiteral("its size cannot be read before decoding"));
    if (size.width() > MaxSide || size.height() > MaxSide)
        return fail(error, QStringLiteral("%1 x %2 pixels, larger than %3 x %3")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(MaxSide));
    if (reader.format() == "jpeg" && countJpegScans(bytes, MaxJpegScans) > MaxJpegScans)
        return fail(error, QStringLiteral("a JPEG of more than %1 scans").arg(MaxJpegScans));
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
