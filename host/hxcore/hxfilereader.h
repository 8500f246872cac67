#pragma once

#include "hxglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Reads the files that come from outside: figures, scenes, data files,
// scripts, pictures. Only a regular file is read (links are followed to
// what they name), and never more than the caller's limit, whatever size the
// file system reports: a FIFO would block the reader forever, a device such
// as /dev/zero never ends, and /proc files report a size of 0.
class HXCORE_EXPORT HxFileReader
{
public:
    HxFileReader() = delete;

    // The whole content of the regular file at path, when it holds at most
    // maxBytes bytes. False otherwise, with the reason in error (when given):
    // "no file given", "no such file", "is a folder", "is not a regular file",
    // "larger than N bytes", "cannot open: ..." or "cannot read: ...". The
    // reason does not name the file: the caller's message does.
    static bool readFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error = nullptr);

    // Whether path names a regular file after its links are followed.
    static bool isRegularFile(const QString &path);

    // The limit as the readers' messages give it: "16 MiB", "512 KiB", "100 bytes".
    static QString sizeText(qint64 bytes);
};
