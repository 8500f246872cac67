/*
 * Walks nested sections in a byte array held in memory, using one read position and a stack of
 * section ends. Each section is an 8-byte header, id then payload length, followed by its payload.
 * The typed reads all go through take(), which checks the innermost end and records the first
 * error.
 */
#include "hxinfile.h"

#include <cstring>

namespace {

// Assembles the value lowest byte first, whatever the machine's byte order: 01 02 00 00 gives 513.
// The unsigned char cast keeps bytes from 0x80 up from being sign-extended.
quint32 uint32At(const char *p)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(static_cast<unsigned char>(p[i])) << (8 * i);
    return value;
}

} // namespace

HxInFile::HxInFile(const QByteArray &data, const QString &filePath) : m_data(data), m_filePath(filePath) {}

HxInFile::~HxInFile() = default;

qint64 HxInFile::limit() const
{
    return m_ends.isEmpty() ? qint64(m_data.size()) : m_ends.last();
}

qint64 HxInFile::bytesLeft() const
{
    return hasError() ? 0 : limit() - m_pos;
}

void HxInFile::setError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message.isEmpty() ? QStringLiteral("unreadable data") : message;
}

const char *HxInFile::take(qint64 count)
{
    if (hasError())
        return nullptr;
    // The position never passes the limit, so this difference is not negative. On failure the
    // position stays put.
    if (count > limit() - m_pos) {
        setError(QStringLiteral("a value runs past the end of its section at byte %1").arg(m_pos));
        return nullptr;
    }
    const char *p = m_data.constData() + m_pos;
    m_pos += count;
    return p;
}

bool HxInFile::beginSection(int *section)
{
    if (hasError() || m_pos >= limit())
        return false;
    const qint64 start = m_pos;
    const char *header = take(8);
    if (!header) {
        // Drops take()'s general message, because setError() would otherwise keep it over this
        // one.
        m_error.clear();
        setError(QStringLiteral("truncated section header at byte %1").arg(start));
        return false;
    }
    const qint64 length = uint32At(header + 4);
    if (length > limit() - m_pos) {
        setError(QStringLiteral("section %1 at byte %2 claims %3 bytes, %4 are left")
                     .arg(qint32(uint32At(header)))
                     .arg(start)
                     .arg(length)
                     .arg(limit() - m_pos));
        return false;
    }
    // Pushed only after the length fits the enclosing level, so a child never ends beyond its
    // parent and a failed call needs no endSection(). A header at byte 0 with length 5 pushes 13.
    m_ends.append(m_pos + length);
    if (section)
        *section = qint32(uint32At(header));
    return true;
}

bool HxInFile::endSection()
{
    if (m_ends.isEmpty())
        return false;
    m_pos = m_ends.takeLast();
    return true;
}

bool HxInFile::readBool()
{
    const char *p = take(1);
    return p && *p != 0;
}

qint32 HxInFile::readInt()
{
    const char *p = take(4);
    return p ? qint32(uint32At(p)) : 0;
}

float HxInFile::readFloat()
{
    const char *p = take(4);
    if (!p)
        return 0.0f;
    const quint32 bits = uint32At(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double HxInFile::readDouble()
{
    const char *p = take(8);
    if (!p)
        return 0.0;
    const quint64 bits = quint64(uint32At(p)) | (quint64(uint32At(p + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray HxInFile::readBytes()
{
    const qint64 count = bytesLeft();
    const char *p = take(count);
    return p ? QByteArray(p, int(count)) : QByteArray();
}

QString HxInFile::readString()
{
    return QString::fromUtf8(readBytes());
}
