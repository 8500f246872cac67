/*
 * Decides whether a path may be written, makes missing folders below an allowed one, and writes a
 * file through a QSaveFile that replaces the target only on commit. The instance methods and the
 * static helpers rest on the same two functions, checkPath and makeFolders, which report through a
 * Check. A writer needs open(), then its writes, then commit(). A failure is kept in its private
 * state, cancels the pending file if there is one, and makes later writes and commits return
 * false.
 */
#include "hxfilewriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <cerrno>

namespace {

QString cleanAbsolute(const QString &path)
{
    // cleanPath works on the text alone, so it also serves paths that do not exist yet:
    // "/a/b/../c" becomes "/a/c". The containment tests compare text and need this form.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString parentOf(const QString &cleanPath)
{
    const int slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    // Both "/x" and "/" give "/", so climbing from folder to folder ends at the root.
    return slash <= 0 ? QStringLiteral("/") : cleanPath.left(slash);
}

bool isInsideOrSame(const QString &path, const QString &folder)
{
    return path == folder || HxFileWriter::isInside(path, folder);
}

// Carries the outcome out of the two check functions. The resolved path has a meaning only after
// checkPath returned true, and error and reason only after a function returned false.
struct Check
{
    HxFileWriter::Error error = HxFileWriter::NoError;
    QString reason;
    QString resolved;

    bool fail(HxFileWriter::Error e, const QString &why)
    {
        error = e;
        reason = why;
        return false;
    }
};

QString message(const QString &path, const QString &reason)
{
    return path.isEmpty() ? QStringLiteral("cannot write: %1").arg(reason)
                          : QStringLiteral("cannot write %1: %2").arg(path, reason);
}

// The checks of HxFileWriter::checkTarget; on success check.resolved is the
// file that will be written. Without requireFolder, folders still missing
// below the allowed folder pass: makeFolders would make them fresh.
bool checkPath(const QString &path, const QString &allowedFolder, bool requireFolder, Check &check)
{
    if (path.isEmpty())
        return check.fail(HxFileWriter::NoPath, QStringLiteral("no file given"));
    const QString target = cleanAbsolute(path);
    // Without an allowed folder the target's own folder, as written, becomes the root. The text
    // test then passes for any target but "/", and what remains to be refused is found by the
    // tests on links and file types.
    const QString root = allowedFolder.isEmpty() ? parentOf(target) : cleanAbsolute(allowedFolder);
    if (!HxFileWriter::isInside(target, root))
        return check.fail(HxFileWriter::OutsideFolder, QStringLiteral("it lies outside %1").arg(root));
    const QString parent = parentOf(target);
    const QString rootReal = QFileInfo(root).canonicalFilePath();
    if (rootReal.isEmpty()) {
        // The canonical path is empty for a missing folder and for a link that leads nowhere. A
        // missing root can still be made, so the plain target stands as the result; a dead link
        // cannot, so it is refused.
        if (requireFolder || QFileInfo(root).isSymLink())
            return check.fail(HxFileWriter::NoFolder, QStringLiteral("the folder %1 does not exist").arg(root));
        check.resolved = target;
        return true;
    }
    // The deepest folder on the way that exists decides where the rest goes.
    QString existing = parent;
    // For "/r/a/b/c.txt" with only "/r/a" present, this steps from "/r/a/b" to "/r/a". It also
    // stops at a dead link, which exists() reports as missing, so that the next test refuses the
    // link rather than passing over it.
    while (existing != root && !QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink())
        existing = parentOf(existing);
    if (existing != parent && requireFolder)
        return check.fail(HxFileWriter::NoFolder, QStringLiteral("the folder %1 does not exist").arg(parent));
    const QString existingReal = QFileInfo(existing).canonicalFilePath();
    // Both sides have their links resolved here; the earlier test compared only the paths as
    // written and could not see a link that leads out.
    if (existingReal.isEmpty() || !isInsideOrSame(existingReal, rootReal))
        return check.fail(HxFileWriter::OutsideFolder,
                          QStringLiteral("%1 leads outside %2 through a link").arg(existing, root));
    if (!QFileInfo(existingReal).isDir())
        return check.fail(HxFileWriter::NoFolder, QStringLiteral("%1 is not a folder").arg(existing));
    if (existing != parent) {
        // If "/r/a" is a link to "/r/x", the target "/r/a/b/c.txt" resolves to "/r/x" plus
        // "/b/c.txt".
        check.resolved = existingReal + target.mid(existing.size());
        return true;
    }
    const QString parentReal = existingReal;

    const QFileInfo info(target);
    // Links are handled first because exists() follows them: a dead link would look like a free
    // name below. Taking the linked file as the result means that file is replaced and the link
    // itself stays.
    if (info.isSymLink()) {
        const QString linked = info.canonicalFilePath();
        if (linked.isEmpty())
            return check.fail(HxFileWriter::NotRegularFile, QStringLiteral("it is a link that leads to no file"));
        if (!HxFileWriter::isInside(linked, rootReal))
            return check.fail(HxFileWriter::OutsideFolder, QStringLiteral("it is a link to a file outside %1").arg(root));
        if (!QFileInfo(linked).isFile())
            return check.fail(HxFileWriter::NotRegularFile, QStringLiteral("it is not a regular file"));
        check.resolved = linked;
        return true;
    }
    // isFile() is true for regular files only: folders, FIFOs, devices and
    // sockets are not replaced by a file of ours.
    if (info.exists() && !info.isFile())
        return check.fail(HxFileWriter::NotRegularFile, QStringLiteral("it is not a regular file"));
    check.resolved = parentReal + QLatin1Char('/') + info.fileName();
    return true;
}

bool makeFolders(const QString &folder, const QString &allowedFolder, Check &check)
{
    const QString target = cleanAbsolute(folder);
    // Without an allowed folder the folder is its own root, so mkpath makes it with its parents
    // and the walk below is not reached.
    const QString root = allowedFolder.isEmpty() ? target : cleanAbsolute(allowedFolder);
    if (!isInsideOrSame(target, root))
        return check.fail(HxFileWriter::OutsideFolder, QStringLiteral("%1 lies outside %2").arg(target, root));
    // The allowed folder is the caller's own choice; what lies below it comes
    // from names and links that are not.
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root))
        return check.fail(HxFileWriter::NoFolder, QStringLiteral("the folder %1 cannot be made").arg(root));
    const QString rootReal = QFileInfo(root).canonicalFilePath();
    if (rootReal.isEmpty())
        return check.fail(HxFileWriter::NoFolder, QStringLiteral("the folder %1 cannot be made").arg(root));
    if (target == root)
        return true;
    // Skips the root and its separator: "/r/a/b" below "/r" leaves "a/b". The root "/" is itself
    // the separator, so only one character goes.
    const QStringList parts = target.mid(root == QLatin1String("/") ? 1 : root.size() + 1).split(QLatin1Char('/'));
    // Starts empty for "/", since each step adds its own separator; otherwise the first folder
    // would be "//a".
    QString current = root == QLatin1String("/") ? QString() : root;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        const QFileInfo info(current);
        // Goes down one component at a time, so that each existing one is resolved and compared
        // before anything is made beneath it. The isSymLink test catches dead links, which
        // exists() reports as missing.
        if (info.exists() || info.isSymLink()) {
            const QString real = info.canonicalFilePath();
            if (real.isEmpty() || !isInsideOrSame(real, rootReal))
                return check.fail(HxFileWriter::OutsideFolder,
                                  QStringLiteral("%1 leads outside %2 through a link").arg(current, root));
            if (!info.isDir())
                return check.fail(HxFileWriter::NoFolder, QStringLiteral("%1 is not a folder").arg(current));
            continue;
        }
        if (!QDir().mkdir(current))
            return check.fail(HxFileWriter::NoFolder, QStringLiteral("the folder %1 cannot be made").arg(current));
    }
    return true;
}

} // namespace

// State of one write. The path is kept as the caller gave it, for the messages, while resolved is
// the one written to. The file stays null until the target has passed its checks, and error, once
// set, is not cleared again.
struct HxFileWriter::Private
{
    QString path;
    QString allowedFolder;
    bool makeFolders = false;
    QSaveFile *file = nullptr;
    Error error = NoError;
    QString errorString;
    QString resolved;
    bool committed = false;

    // Why the last operation on the file failed. After a short write Qt
    // sets no error of its own (the file engine reports one only when not a
    // byte got through), which reads "Unknown error"; the system's reason is
    // in errno, taken right after the call that failed.
    QString failure(int systemError) const
    {
        if (file && file->error() != QFileDevice::NoError) {
            const QString text = file->errorString();
            if (!text.isEmpty() && text != QIODevice::tr("Unknown error"))
                return text;
        }
        if (systemError != 0)
            return qt_error_string(systemError);
        return QStringLiteral("the file system took fewer bytes than were written");
    }

    bool fail(Error e, const QString &reason)
    {
        error = e;
        errorString = message(path, reason);
        // After cancelWriting() the QSaveFile will not replace the target, so a failed write
        // cannot be committed later.
        if (file)
            file->cancelWriting();
        return false;
    }
};

HxFileWriter::HxFileWriter(const QString &path, const QString &allowedFolder)
    : d(new Private)
{
    // Only stores the arguments; the disk is first touched in open(), which leaves room to call
    // setMakeFolders() before it.
    d->path = path;
    d->allowedFolder = allowedFolder;
}

HxFileWriter::~HxFileWriter()
{
    if (d->file && !d->committed)
        d->file->cancelWriting();
    // The device handed out by device() is this object, so a pointer to it must not be used after
    // the writer is gone.
    delete d->file;
    delete d;
}

void HxFileWriter::setMakeFolders(bool make)
{
    d->makeFolders = make;
}

bool HxFileWriter::open()
{
    // A second call does not start over: it only tells whether the writer is still free of errors.
    if (d->file)
        return d->error == NoError;
    Check check;
    // Refused for what the target is before any folder is made for it.
    if (!checkPath(d->path, d->allowedFolder, false, check))
        return d->fail(check.error, check.reason);
    if (d->makeFolders) {
        const QString target = cleanAbsolute(d->path);
        const QString root = d->allowedFolder.isEmpty() ? parentOf(target) : d->allowedFolder;
        if (!makeFolders(parentOf(target), root, check))
            return d->fail(check.error, check.reason);
    }
    // Checked again now that the folders may have been made. This time a missing folder is an
    // error, and the resolved path comes from folders that exist.
    if (!checkPath(d->path, d->allowedFolder, true, check))
        return d->fail(check.error, check.reason);
    d->resolved = check.resolved;
    d->file = new QSaveFile(d->resolved);
    // Cleared first, because a value left by some earlier call would otherwise be reported as the
    // reason.
    errno = 0;
    if (!d->file->open(QIODevice::WriteOnly))
        return d->fail(OpenFailed, d->failure(errno));
    return true;
}

QIODevice *HxFileWriter::device() const
{
    return d->file;
}

bool HxFileWriter::write(const QByteArray &data)
{
    if (!d->file || d->error != NoError)
        return false;
    errno = 0;
    // A short count and the -1 of a failed write both differ from the size. Empty data gives 0 on
    // both sides and succeeds.
    if (d->file->write(data) != data.size())
        return d->fail(WriteFailed, d->failure(errno));
    return true;
}

bool HxFileWriter::commit()
{
    // A second commit returns false even after a successful first one, and leaves error() as it
    // was.
    if (!d->file || d->error != NoError || d->committed)
        return false;
    // Small writes are only buffered; QSaveFile::commit() does not see a
    // failure of the flush it makes itself, so the flush happens here.
    errno = 0;
    if (!d->file->flush() || d->file->error() != QFileDevice::NoError)
        return d->fail(WriteFailed, d->failure(errno));
    errno = 0;
    if (!d->file->commit())
        return d->fail(WriteFailed, d->failure(errno));
    d->committed = true;
    return true;
}

void HxFileWriter::cancel()
{
    // This does not set the writer's own error. The QSaveFile holds one from here on, so a later
    // commit() finds it after the flush and fails.
    if (d->file && !d->committed)
        d->file->cancelWriting();
}

HxFileWriter::Error HxFileWriter::error() const
{
    return d->error;
}

QString HxFileWriter::errorString() const
{
    return d->errorString;
}

QString HxFileWriter::resolvedPath() const
{
    return d->resolved;
}

bool HxFileWriter::checkTarget(const QString &path, const QString &allowedFolder, QString *error, Error *kind)
{
    Check check;
    // Runs without requireFolder, so a target that passes here can still fail in open() when its
    // folder is missing and setMakeFolders() was not used.
    const bool ok = checkPath(path, allowedFolder, false, check);
    if (kind)
        *kind = check.error;
    if (ok) {
        if (error)
            error->clear();
        return true;
    }
    if (error)
        *error = message(path, check.reason);
    return false;
}

bool HxFileWriter::makeFolder(const QString &folder, const QString &allowedFolder, QString *error)
{
    Check check;
    if (!folder.isEmpty() && makeFolders(folder, allowedFolder, check)) {
        if (error)
            error->clear();
        return true;
    }
    // An empty folder never reaches makeFolders, so the Check holds no reason and the text is
    // given here.
    if (error)
        *error = message(folder, folder.isEmpty() ? QStringLiteral("no folder given") : check.reason);
    return false;
}

bool HxFileWriter::writeFile(const QString &path, const QByteArray &data, QString *error,
                             const QString &allowedFolder)
{
    HxFileWriter writer(path, allowedFolder);
    // Stops at the first step that fails, so the text below is that step's reason, or empty after
    // a full success. A failed writer drops its pending file when it goes out of scope.
    const bool ok = writer.open() && writer.write(data) && writer.commit();
    if (error)
        *error = writer.errorString();
    return ok;
}

bool HxFileWriter::isInside(const QString &path, const QString &folder)
{
    // No folder holds nothing; else every absolute path would be below it.
    if (folder.isEmpty() || path.size() <= folder.size())
        return false;
    // The root already ends in its separator, so the test for a '/' after the folder would look at
    // the first letter of a name.
    if (folder == QLatin1String("/"))
        return path.startsWith(folder);
    // The separator must follow directly: "/a/bc" starts with "/a/b", but the character at 4 is
    // 'c', so it is not inside. The size test above keeps that index in range.
    return path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}
