/*
 * Builds the bytes of test pictures and streams in memory, and gives the refusal text expected for
 * an SVG. Small private helpers do the encoding, checksum and byte order; the builders share no
 * state, so they can be called in any order.
 */
#include "picturefixtures.h"

#include "jpegfixtures.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace KorrinTest {

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) ? bytes : QByteArray();
}

// The CRC-32 that gzip expects, worked out bit by bit: 0u - (crc & 1u) is all ones when the low
// bit is set, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

QByteArray svgShowing(const QByteArray &href)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" "
           "height=\"64\"><image x=\"0\" y=\"0\" width=\"64\" height=\"64\" xlink:href=\""
        + href + "\"/></svg>";
}

QByteArray dataUrlOfJpegScans()
{
    return "data:image/jpeg;base64," + jpegWithRepeatedScans(QSize(24, 24), 2000).toBase64();
}

QByteArray gzipped(const QByteArray &bytes)
{
    // The length is explicit because the header holds zero bytes, which would end a C string
    // early.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // Deflate's stored blocks, at most 65535 bytes each.
    int at = 0;
    // 70000 bytes give a block of 65535 flagged 0, then one of 4465 flagged 1; empty input still
    // gets its final block, since the body runs once.
    do {
        const int length = qMin(bytes.size() - at, 65535);
        out += char(at + length == bytes.size() ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out += bytes.mid(at, length);
        at += length;
    } while (at < bytes.size());
    return out + littleEndian32(crc32(bytes)) + littleEndian32(quint32(bytes.size()));
}

QByteArray iconHoldingPng(const QSize &pngSize)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QImage large(pngSize, QImage::Format_Mono);
    large.fill(0);
    const QByteArray icon = encoded(small, "ico");
    const QByteArray png = encoded(large, "png");
    // One directory entry; its byte count is at 14, its picture at 22.
    if (icon.size() < 22 || png.isEmpty())
        return QByteArray();
    QByteArray bytes = icon.left(22);
    // Only the byte count changes, so the entry goes on stating 16 x 16 whatever pngSize is.
    qToLittleEndian(quint32(png.size()), bytes.data() + 14);
    return bytes + png;
}

QString svgRefusal()
{
    return QImageReader::supportedImageFormats().contains("svg")
        ? QStringLiteral("an SVG picture, which can name other files")
        : QStringLiteral("not a picture of a known format");
}

} // namespace KorrinTest
