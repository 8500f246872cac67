/*
 * Splits and rebuilds '/'-separated path strings, tests and makes folders, copies a file, and
 * finds a path whose letter case differs on disk. The extension and base name helpers share two
 * local functions, so they agree on where the name starts and which dot counts. A copy tests its
 * source, then its target, and passes the bytes in chunks to an HxFileWriter, whose commit puts
 * the new file in place. Nothing is kept between calls.
 */
#include "hxfileio.h"

#include "hxfilewriter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

int fileNameStart(const QString &path)
{
    // Without a '/' lastIndexOf gives -1, so the start is 0 and the whole path is the name. For
    // "a/b/" the start is 4, the size of the path, which means there is no name.
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

// Index of the dot that starts the extension, or -1.
int extensionDot(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the name belongs to a folder: in "dir.v2/file" the dot is at 3 and the name
    // starts at 7, so the result is -1. A dot that opens the name does count.
    return dot >= fileNameStart(path) ? dot : -1;
}

} // namespace

QString HxFileIO::getFilePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    // Runs of separators before the name ("a//b") belong to no folder name.
    int end = slash;
    // For "a//b" slash is 2 and end goes down to 1, which leaves "a". For "//c" end reaches 0, and
    // the root is returned instead of an empty string.
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    return end == 0 ? QStringLiteral("/") : path.left(end);
}

QString HxFileIO::getFileExtension(const QString &path)
{
    const int dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString HxFileIO::changeFileExtension(const QString &path, const QString &ext)
{
    // True for a path that ends in '/' and for an empty one; an extension added there would become
    // a file name of its own.
    if (fileNameStart(path) >= path.size())
        return path;
    QString suffix = ext;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const int dot = extensionDot(path);
    const QString stem = dot < 0 ? path : path.left(dot);
    // "a.b.xml" with ext ".txt" has its last dot at 3, so the stem "a.b" gives "a.b.txt".
    return suffix.isEmpty() ? stem : stem + QLatin1Char('.') + suffix;
}

QString HxFileIO::getBaseFileName(const QString &path)
{
    const int start = fileNameStart(path);
    const int dot = extensionDot(path);
    // In "dir/a.b.xml" the name starts at 4 and the last dot is at 7, so three characters are
    // taken: "a.b".
    return dot < 0 ? path.mid(start) : path.mid(start, dot - start);
}

bool HxFileIO::pathExists(const QString &path, bool create)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    if (!create)
        return false;
    // The disk is asked again through a new QFileInfo, so true means that the folder was there
    // after mkpath.
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

QString HxFileIO::copySourceProblem(const QString &src)
{
    const QFileInfo info(src);
    // QFileInfo follows links here, so a link that leads nowhere is reported as a source that does
    // not exist.
    if (!info.exists())
        return QStringLiteral("the source does not exist");
    if (!info.isFile())
        return QStringLiteral("the source is not a regular file");
    if (!info.isReadable())
        return QStringLiteral("the source cannot be read");
    return QString();
}

bool HxFileIO::copyFile(const QString &src, const QString &dst, bool failIfExists, const QString &allowedFolder,
                        QString *error)
{
    // Returns false so that each test can report and leave in one statement, with or without an
    // error string to fill.
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("cannot copy %1 to %2: %3").arg(src, dst, reason);
        return false;
    };
    if (error)
        error->clear();
    if (src.isEmpty() || dst.isEmpty())
        return fail(QStringLiteral("no file given"));
    const QString sourceProblem = copySourceProblem(src);
    if (!sourceProblem.isEmpty())
        return fail(sourceProblem);
    const QFileInfo srcInfo(src);
    const QFileInfo dstInfo(dst);
    if (dstInfo.isDir())
        return fail(QStringLiteral("the target is a folder"));
    if (dstInfo.exists()) {
        if (failIfExists)
            return fail(QStringLiteral("the target exists"));
        // The same file under another spelling (links, "..", "./"): copying
        // would truncate the source before reading it.
        if (srcInfo.canonicalFilePath() == dstInfo.canonicalFilePath())
            return fail(QStringLiteral("they are the same file"));
    }

    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the source cannot be read: %1").arg(in.errorString()));
    // Written beside the target and renamed over it on commit, so a failed
    // copy never leaves a half-written target behind. The writer's own text
    // names the target and says why.
    HxFileWriter out(dst, allowedFolder);
    // Reads the writer's text at the moment of failure, so it must be called right after the
    // writer call that failed.
    auto writeFailed = [&] {
        if (error)
            *error = QStringLiteral("cannot copy %1: %2").arg(src, out.errorString());
        return false;
    };
    if (!out.open())
        return writeFailed();
    // Never more than the size the source had when the copy began: a file
    // that grows while it is read is not followed without end.
    qint64 left = in.size();
    QByteArray buffer;
    while (left > 0) {
        // At most 64 KiB is held at a time: 150000 bytes are read as 65536, 65536 and 18928. An
        // empty buffer means the end or a read error, which the test after the loop tells apart.
        buffer = in.read(qMin<qint64>(left, 64 * 1024));
        if (buffer.isEmpty())
            break;
        left -= buffer.size();
        if (!out.write(buffer))
            return writeFailed();
    }
    // Must come before the commit, or a source that failed half way would replace the target with
    // its first part.
    if (in.error() != QFileDevice::NoError)
        return fail(QStringLiteral("the source cannot be read: %1").arg(in.errorString()));
    if (!out.commit())
        return writeFailed();
    // Uses the resolved path, since dst may be a link and the file it leads to is the one written.
    QFile::setPermissions(out.resolvedPath(), in.permissions());
    return true;
}

QString HxFileIO::findPathIgnoringCase(const QString &folder, const QString &relPath)
{
    const QChar slash = QLatin1Char('/');
    QString prefix = folder;
    if (!folder.isEmpty() && !folder.endsWith(slash) && !relPath.startsWith(slash))
        prefix += slash;

    const QStringList parts = relPath.split(slash);
    // With a folder given, a ".." must take the walk below: a plain existence test would also
    // accept a path that leaves the folder.
    const bool climbs = !folder.isEmpty() && parts.contains(QStringLiteral(".."));
    if (!climbs && QFileInfo::exists(prefix + relPath))
        return prefix + relPath;

    const QString base = !folder.isEmpty() ? folder
                         : relPath.startsWith(slash) ? QStringLiteral("/")
                                                     : QStringLiteral(".");
    if (!QFileInfo(base).isDir())
        return QString();

    // The walk keeps two lists because ".." shortens the real position but stays in the result.
    // With "sub" and "a.txt" on disk, "Sub/../A.txt" leaves found as "a.txt" and written as
    // "sub/../a.txt".
    QStringList found; // the folders entered below base, as spelled on disk
    QStringList written; // relPath's components with their disk spelling
    auto currentDir = [&]() {
        return found.isEmpty() ? base : base + slash + found.join(slash);
    };
    for (const QString &part : parts) {
        // Empty parts come from leading, doubled or trailing separators; keeping them lets the
        // final join restore the same separators.
        if (part.isEmpty() || part == QLatin1String(".")) {
            written << part;
            continue;
        }
        if (part == QLatin1String("..")) {
            // A ".." already in found cannot be cancelled by another one, so "../../x" climbs
            // twice.
            if (found.isEmpty() || found.last() == QLatin1String("..")) {
                // Only a path of no folder may climb: it has no folder to leave.
                if (!folder.isEmpty())
                    return QString();
                found << part;
            } else {
                found.removeLast();
            }
            written << part;
            continue;
        }
        const QString dir = currentDir();
        QString name = part;
        if (!QFileInfo::exists(dir + slash + part)) {
            name.clear();
            // Sorted by name, so that when several entries differ only in case the choice does not
            // depend on the order the file system lists them in.
            const QStringList entries = QDir(dir).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    break;
                }
            }
            if (name.isEmpty())
                return QString();
        }
        found << name;
        written << name;
    }
    // A listed entry may be a link that leads nowhere; exists() follows it and turns such a match
    // down.
    if (!QFileInfo::exists(currentDir()))
        return QString();
    return prefix + written.join(slash);
}
