#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

class QByteArray;
class QIODevice;

// Writes one file so that it is either replaced completely or left as it was.
//
// The bytes go to a file beside the target that is renamed over it only after
// the last write has reached the file system: the writer flushes and checks
// the device's error before it commits, because a buffered write that fails
// at commit time would otherwise go unnoticed and leave a truncated file.
//
// Before anything is written the target is checked: an existing target that
// is not a regular file (a folder, FIFO, device, socket) is refused, and the
// file, with links resolved, must lie inside the allowed folder (the target's
// own folder unless another one is given). Folders that a write needs below
// the allowed folder are made only with makeFolders, and never through a link
// that leads out of it.
class HXCORE_EXPORT HxFileWriter
{
public:
    enum Error {
        NoError,
        NoPath,         // no target given
        NotRegularFile, // the target exists and is not a regular file
        OutsideFolder,  // the target, links resolved, lies outside the allowed folder
        NoFolder,       // the target's folder is missing or cannot be made
        OpenFailed,     // the file beside the target cannot be made
        WriteFailed     // a write, the flush or the final rename failed
    };

    // allowedFolder empty: the folder of path as written.
    explicit HxFileWriter(const QString &path, const QString &allowedFolder = QString());
    // Drops what was written unless commit() succeeded.
    ~HxFileWriter();

    // Makes the folders between the allowed folder and the target, the allowed
    // folder included. Nothing is made when any of them is not a folder or a
    // link leads out of the allowed folder.
    void setMakeFolders(bool make);

    // Checks the target and opens the file the bytes go to.
    bool open();
    // The open device, for writers that take one (image writers); null
    // before open(). Its errors are seen by commit().
    QIODevice *device() const;
    bool write(const QByteArray &data);
    // Flushes, checks the device and renames the file over the target.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    Error error() const;
    // "cannot write <path>: <reason>", empty when nothing failed. The reason
    // is Qt's, or the system's (such as "No space left on device") where Qt
    // has none, as after a write of which only part got through.
    QString errorString() const;
    // The file that is written: the target, or the file a link at the target
    // leads to. Empty until open() has checked it.
    QString resolvedPath() const;

    // Whether path may be written under the rules above, with no side effect;
    // folders still missing below the allowed folder pass, as makeFolder would
    // make them. error, when given, receives the text errorString() would.
    // kind, when given, receives why it may not.
    static bool checkTarget(const QString &path, const QString &allowedFolder = QString(),
                            QString *error = nullptr, Error *kind = nullptr);
    // Makes the folder (and the folders above it, up to and including
    // allowedFolder) under the same rules; false, with error, when it cannot.
    static bool makeFolder(const QString &folder, const QString &allowedFolder, QString *error = nullptr);
    // Whether the clean, absolute path lies below folder (the folder itself
    // is not below itself, and nothing is below an empty folder).
    static bool isInside(const QString &path, const QString &folder);
    // One complete write of data to path.
    static bool writeFile(const QString &path, const QByteArray &data, QString *error = nullptr,
                          const QString &allowedFolder = QString());

private:
    Q_DISABLE_COPY(HxFileWriter)
    struct Private;
    Private *d;
};
