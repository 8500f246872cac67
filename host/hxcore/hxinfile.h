#pragma once

#include "hxglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

// Reads the sections that HxOutFile writes. Reading walks one level at a
// time: beginSection() opens the next section of the current level, reads
// stay inside its payload, endSection() moves past whatever is left of it.
//
//     int id;
//     while (in.beginSection(&id)) {
//         if (id == 16) pin = in.readBool();
//         in.endSection();
//     }
//
// Nothing is trusted: a section that claims more bytes than its level holds,
// or a read past the end of a payload, puts the file in error. In error every
// read answers 0 / false / empty and beginSection() answers false, so a reader
// loop always ends; the caller checks hasError() afterwards.
class HXCORE_EXPORT HxInFile
{
public:
    explicit HxInFile(const QByteArray &data, const QString &filePath = QString());
    ~HxInFile();
    HxInFile(const HxInFile &) = delete;
    HxInFile &operator=(const HxInFile &) = delete;

    // Opens the next section of the current level; false at the level's end
    // (the file then stands at that end) or in error.
    bool beginSection(int *section);
    // Leaves the innermost open section, skipping what was not read.
    bool endSection();
    int openSections() const { return m_ends.size(); }
    // Bytes left in the innermost open section (or in the file).
    qint64 bytesLeft() const;
    bool atEnd() const { return bytesLeft() == 0; }

    bool readBool();
    qint32 readInt();
    float readFloat();
    double readDouble();
    // The rest of the open section.
    QByteArray readBytes();
    QString readString();

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    // Puts the file in error (the first message is kept).
    void setError(const QString &message);

    QString getFilePath() const { return m_filePath; }

private:
    qint64 limit() const;
    // The next count bytes of the open section, or null (and error).
    const char *take(qint64 count);

    QByteArray m_data;
    QString m_filePath;
    qint64 m_pos = 0;
    QVector<qint64> m_ends;
    QString m_error;
};
