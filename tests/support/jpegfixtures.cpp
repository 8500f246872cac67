/*
 * Encodes a plain red picture in memory and builds variants of it by splicing bytes around its
 * JPEG markers, without encoding again.
 */
#include "jpegfixtures.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

namespace KorrinTest {

QByteArray jpegPicture(const QSize &size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray jpegWithRepeatedScans(const QSize &size, int extraScans)
{
    const QByteArray bytes = jpegPicture(size, true);
    // The encoder writes no comment, so the last marker bytes found are the
    // last scan's; the picture ends with its end marker.
    const int lastScan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    if (lastScan < 0 || !bytes.endsWith(QByteArray("\xFF\xD9", 2)))
        return QByteArray();
    // Leaves out the two-byte end marker, which has to stay last. With 1000 bytes and the last
    // scan at 900, the scan is 98 bytes, and three extra scans give 1294.
    const QByteArray scan = bytes.mid(lastScan, bytes.size() - 2 - lastScan);
    return bytes.left(bytes.size() - 2) + scan.repeated(extraScans) + bytes.right(2);
}

QByteArray jpegWithScanMarkersInComment(const QSize &size, int count)
{
    const QByteArray bytes = jpegPicture(size, true);
    const QByteArray text = QByteArray("\xFF\xDA", 2).repeated(count);
    // A segment's length counts its own two bytes, high byte first: count 200 gives 400 bytes of
    // text and length 402, written as 0x01 0x92.
    const int length = text.size() + 2;
    QByteArray comment("\xFF\xFE", 2);
    comment += char(length >> 8);
    comment += char(length & 0xFF);
    comment += text;
    return bytes.left(2) + comment + bytes.mid(2);
}

} // namespace KorrinTest
