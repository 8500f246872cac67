/*
 * Builds a stream of nested sections in memory. beginSection writes the number and a zero length
 * and remembers where that length sits; endSection takes the newest remembered position and fills
 * in the payload size, so sections close in reverse order of opening. The section helpers wrap one
 * raw writer in such a pair.
 */
#include "hxoutfile.h"

#include <cstring>

HxOutFile::HxOutFile() = default;

HxOutFile::~HxOutFile() = default;

void HxOutFile::writeUInt32(quint32 value)
{
    char bytes[4];
    // The shifts fix the byte order whatever the machine: 0x12345678 is appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    m_data.append(bytes, 4);
}

void HxOutFile::writeUInt64(quint64 value)
{
    writeUInt32(quint32(value & 0xFFFFFFFFu));
    writeUInt32(quint32(value >> 32));
}

void HxOutFile::beginSection(int section)
{
    writeUInt32(quint32(section));
    // The position is taken after the number and before the placeholder, since endSection
    // overwrites the four bytes that start there.
    m_open.append(m_data.size());
    writeUInt32(0);
}

bool HxOutFile::endSection()
{
    if (m_open.isEmpty())
        return false;
    const int at = m_open.takeLast();
    // The 4 leaves out the length field itself. For a single int section at the start of the data,
    // the field is at 4 and the size is 12, which gives a length of 4.
    const quint32 length = quint32(m_data.size() - at - 4);
    for (int i = 0; i < 4; ++i)
        m_data[at + i] = char((length >> (8 * i)) & 0xFF);
    return true;
}

void HxOutFile::writeBool(bool value)
{
    m_data.append(char(value ? 1 : 0));
}

void HxOutFile::writeInt(qint32 value)
{
    writeUInt32(quint32(value));
}

void HxOutFile::writeFloat(float value)
{
    quint32 bits;
    // Copies the bit pattern instead of converting the number, so a reader can rebuild the exact
    // value.
    std::memcpy(&bits, &value, sizeof bits);
    writeUInt32(bits);
}

void HxOutFile::writeDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeUInt64(bits);
}

void HxOutFile::writeBytes(const QByteArray &value)
{
    m_data.append(value);
}

void HxOutFile::writeBoolSection(int section, bool value)
{
    beginSection(section);
    writeBool(value);
    endSection();
}

void HxOutFile::writeIntSection(int section, qint32 value)
{
    beginSection(section);
    writeInt(value);
    endSection();
}

void HxOutFile::writeFloatSection(int section, float value)
{
    beginSection(section);
    writeFloat(value);
    endSection();
}

void HxOutFile::writeDoubleSection(int section, double value)
{
    beginSection(section);
    writeDouble(value);
    endSection();
}

void HxOutFile::writeStringSection(int section, const QString &value)
{
    writeBytesSection(section, value.toUtf8());
}

void HxOutFile::writeBytesSection(int section, const QByteArray &value)
{
    beginSection(section);
    writeBytes(value);
    endSection();
}
