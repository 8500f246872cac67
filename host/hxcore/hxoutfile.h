#pragma once

#include "hxglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

// Writes the sections of the binary scene format. A section is a signed
// 32-bit number, the 32-bit length of its payload and the payload, all
// little-endian; sections nest, so an object's own sections sit inside the
// section its owner opened for it. Readers skip sections they do not know.
class HXCORE_EXPORT HxOutFile
{
public:
    HxOutFile();
    ~HxOutFile();
    HxOutFile(const HxOutFile &) = delete;
    HxOutFile &operator=(const HxOutFile &) = delete;

    // Opens a section whose payload is what is written until endSection().
    void beginSection(int section);
    // False when no section is open.
    bool endSection();
    int openSections() const { return m_open.size(); }

    void writeBoolSection(int section, bool value);
    void writeIntSection(int section, qint32 value);
    void writeFloatSection(int section, float value);
    void writeDoubleSection(int section, double value);
    // UTF-8, the whole payload.
    void writeStringSection(int section, const QString &value);
    void writeBytesSection(int section, const QByteArray &value);

    // Raw values inside the open section.
    void writeBool(bool value);
    void writeInt(qint32 value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeBytes(const QByteArray &value);

    // Everything written; complete when no section is open.
    const QByteArray &data() const { return m_data; }

private:
    void writeUInt32(quint32 value);
    void writeUInt64(quint64 value);

    QByteArray m_data;
    QVector<int> m_open; // positions of the length fields still to fill in
};
