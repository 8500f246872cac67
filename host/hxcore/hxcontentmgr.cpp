/*
 * Keeps an ordered list of content folders, each tagged with type bits, and translates between
 * paths on disk and paths relative to those folders. Folders passed in go through
 * normalizedFolder() first, so the list and the look-ups compare the same form of a path. Finding
 * a relative path on disk is left to HxFileIO::findPathIgnoringCase(), while the way back, from an
 * absolute path to its folder, is pure text comparison in liesUnder(). Changes to the list are
 * followed by contentFoldersChanged(), emitted once the new list is in place.
 */
#include "hxcontentmgr.h"

#include "hxfileio.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

// The path is never empty and has been through normalizedFolder(). A folder whose type is 0 shares
// no bit with a mask, so no mask selects it.
struct ContentFolder
{
    QString path;
    int type;
};

// A relative folder is resolved against the current directory, and "/lib/./x/" becomes "/lib/x".
// Empty stays empty, which addContentFolder() refuses and indexOf() never finds.
QString normalizedFolder(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The size test keeps "/" itself from being chopped to nothing.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Length of the folder's text that a relative path follows: "/" as a folder
// is followed by the relative path's own leading '/'.
int rootLength(const QString &root)
{
    return root == QLatin1String("/") ? 0 : root.size();
}

// The character after the root must be '/', so that "/lib2/a" does not count as lying under
// "/lib": with n = 4 the character at 4 is '2'. A path equal to the root counts as under it.
bool liesUnder(const QString &cleanPath, const QString &root, Qt::CaseSensitivity cs)
{
    const int n = rootLength(root);
    if (cleanPath.size() == n)
        return n > 0 && cleanPath.compare(root, cs) == 0;
    return cleanPath.size() > n && cleanPath.at(n) == QLatin1Char('/')
           && QStringRef(&cleanPath, 0, n).compare(QStringRef(&root, 0, n), cs) == 0;
}

// Call only after liesUnder() has accepted the pair, since the root's length is cut off unchecked:
// "/lib/a.txt" under "/lib" gives "/a.txt", and the root itself gives "/".
QString relativeTo(const QString &cleanPath, const QString &root)
{
    const QString rel = cleanPath.mid(rootLength(root));
    return rel.isEmpty() ? QStringLiteral("/") : rel;
}

// Turns "*.txt" and ".txt" into "txt". A bare "*." or "." becomes empty and is dropped by the
// caller.
QString bareExtension(const QString &ext)
{
    QString e = ext;
    if (e.startsWith(QLatin1String("*.")))
        e.remove(0, 2);
    else if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e;
}

} // namespace

struct HxContentMgr::Private
{
    QList<ContentFolder> folders;

    QStringList roots(int mask) const
    {
        QStringList result;
        for (const ContentFolder &f : folders) {
            if (f.type & mask)
                result << f.path;
        }
        return result;
    }

    // Ignores case, which is what keeps two spellings of one folder out of the list.
    int indexOf(const QString &normalized) const
    {
        for (int i = 0; i < folders.size(); ++i) {
            if (folders.at(i).path.compare(normalized, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // The first root of the mask that absPath lies under, exact spelling
    // before a match that ignores case.
    QString rootHolding(int mask, const QString &cleanPath) const
    {
        const QStringList candidates = roots(mask);
        // The exact pass covers all roots before case is ignored for any. With "/Lib" listed
        // before "/lib/sub", the path "/lib/sub/a" therefore goes to "/lib/sub". Within one pass
        // the first root added wins, not the deepest.
        for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (const QString &root : candidates) {
                if (liesUnder(cleanPath, root, cs))
                    return root;
            }
        }
        return QString();
    }
};

HxContentMgr::HxContentMgr(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

HxContentMgr::~HxContentMgr()
{
    delete d;
}

bool HxContentMgr::addContentFolder(const QString &folder, int dirType)
{
    const QString path = normalizedFolder(folder);
    if (path.isEmpty() || d->indexOf(path) >= 0)
        return false;
    d->folders.append({path, dirType});
    Q_EMIT contentFoldersChanged();
    return true;
}

bool HxContentMgr::removeContentFolder(const QString &folder)
{
    const int i = d->indexOf(normalizedFolder(folder));
    if (i < 0)
        return false;
    d->folders.removeAt(i);
    Q_EMIT contentFoldersChanged();
    return true;
}

void HxContentMgr::clearContentFolders()
{
    if (d->folders.isEmpty())
        return;
    d->folders.clear();
    Q_EMIT contentFoldersChanged();
}

QStringList HxContentMgr::getContentFolders(int mask) const
{
    return d->roots(mask);
}

int HxContentMgr::getContentFolderType(const QString &folder) const
{
    const int i = d->indexOf(normalizedFolder(folder));
    return i < 0 ? 0 : d->folders.at(i).type;
}

QString HxContentMgr::getAbsolutePath(int mask, const QString &relPath,
                                      const QString &contentFolder) const
{
    if (relPath.isEmpty())
        return QString();
    QStringList roots;
    // A named folder replaces the mask: it is searched whatever its type, even when it is not
    // listed.
    if (contentFolder.isEmpty()) {
        roots = d->roots(mask);
    } else {
        // A listed folder asked for in another case is searched as listed.
        const QString folder = normalizedFolder(contentFolder);
        const int i = d->indexOf(folder);
        roots << (i < 0 ? folder : d->folders.at(i).path);
    }
    for (const QString &root : qAsConst(roots)) {
        const QString found = HxFileIO::findPathIgnoringCase(root, relPath);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString HxContentMgr::getRelativePath(int mask, const QString &absPath) const
{
    if (absPath.isEmpty())
        return absPath;
    // Cleaning resolves ".." first, so "/lib/../x" is compared as "/x" and does not pass as lying
    // under "/lib".
    const QString clean = QDir::cleanPath(absPath);
    const QString root = d->rootHolding(mask, clean);
    return root.isEmpty() ? absPath : relativeTo(clean, root);
}

QList<HxUri> HxContentMgr::getDirectoryContentsUris(int mask, const QStringList &relFolders,
                                                    const QStringList &extensions) const
{
    // If every extension given is empty once its dot is removed, this list stays empty and all
    // files are taken, just as for an empty extensions list.
    QStringList wanted;
    for (const QString &ext : extensions) {
        const QString e = bareExtension(ext);
        if (!e.isEmpty())
            wanted << e;
    }

    QList<HxUri> result;
    for (const QString &root : d->roots(mask)) {
        for (const QString &relFolder : relFolders) {
            const QString dir = HxFileIO::findPathIgnoringCase(root, relFolder);
            if (dir.isEmpty() || !QFileInfo(dir).isDir())
                continue;
            QStringList files;
            // Without further flags the iterator skips hidden files and does not descend into
            // symbolic links to folders.
            QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = QDir::cleanPath(it.next());
                if (!wanted.isEmpty()
                    && !wanted.contains(HxFileIO::getFileExtension(path), Qt::CaseInsensitive))
                    continue;
                if (liesUnder(path, root, Qt::CaseSensitive))
                    files << relativeTo(path, root);
            }
            // The iterator promises no order. Names that differ only in case fall back to an exact
            // comparison, so the result is the same on each run.
            std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
                const int c = a.compare(b, Qt::CaseInsensitive);
                return c != 0 ? c < 0 : a < b;
            });
            for (const QString &file : qAsConst(files))
                result << HxUri(file);
        }
    }
    return result;
}

QString HxContentMgr::getMappedPath(int dirType, const QString &contentPath,
                                    bool existingOnly) const
{
    const QStringList roots = d->roots(dirType);
    if (!contentPath.isEmpty()) {
        // contentPath is first tried as a relative path in each root, and only then as an absolute
        // one. The answer is the root, not the file's path.
        for (const QString &root : roots) {
            if (!HxFileIO::findPathIgnoringCase(root, contentPath).isEmpty())
                return root;
        }
        const QString clean = QDir::cleanPath(contentPath);
        const QString root = d->rootHolding(dirType, clean);
        // With "/a" and "/b" listed and no file "/b/new.txt" on disk, that path gives "/b" when
        // existingOnly is false and an empty string when it is true.
        if (!root.isEmpty() && (!existingOnly || QFileInfo::exists(clean)))
            return root;
    }
    return existingOnly || roots.isEmpty() ? QString() : roots.first();
}
