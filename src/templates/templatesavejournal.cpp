#include "templatesavejournal.h"

#include "korrin.h"

#include <hxfileio.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Qt has no hard links and no rename that replaces its target; the standard
// library has both on every system we build for.
std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString folderOf(const QString &cleanPath)
{
    const int slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : cleanPath.left(slash);
}

bool isThere(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// A hidden name beside file that nothing holds yet.
QString unusedKeepName(const QString &file)
{
    const QString stem = folderOf(file) + QLatin1String("/.") + QFileInfo(file).fileName()
                         + QLatin1String(".korrin-kept");
    QString name = stem;
    for (int n = 1; isThere(QFileInfo(name)); ++n)
        name = stem + QString::number(n);
    return name;
}

// Which file a name stands for: a write through HxFileWriter replaces the
// file by a new one, so an unchanged identity means the save never replaced
// it.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool known = false;
    bool operator==(const FileId &other) const
    {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

FileId fileId(const QString &path)
{
    FileId id;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        id.device = quint64(st.st_dev);
        id.inode = quint64(st.st_ino);
        id.known = true;
    }
#else
    Q_UNUSED(path)
#endif
    return id;
}

struct Entry
{
    // The file the save writes, links resolved when it existed; or the name
    // it removes.
    QString path;
    // Where the old file is kept; empty when the save makes path.
    QString kept;
    // The file path named when it was kept.
    FileId original;
    // Written more than once (a picture two templates share): a later file
    // there may get the number of the first one, freed by its replacement,
    // so only putting the kept file back is sure to restore it.
    bool rewritten = false;
};

} // namespace

struct TemplateSaveJournal::Private
{
    QVector<Entry> entries;
    // Folders that did not exist when the save began.
    QStringList folders;
    QString failure;
    bool finished = false;
};

TemplateSaveJournal::TemplateSaveJournal() : d(new Private) {}

TemplateSaveJournal::~TemplateSaveJournal()
{
    if (!d->finished)
        rollback();
    delete d;
}

void TemplateSaveJournal::noteFolders(const QString &target)
{
    if (target.isEmpty())
        return;
    for (QString folder = folderOf(cleanAbsolute(target)); folder != QLatin1String("/"); folder = folderOf(folder)) {
        if (isThere(QFileInfo(folder)))
            break;
        if (!d->folders.contains(folder))
            d->folders.append(folder);
    }
}

bool TemplateSaveJournal::keep(const QString &target)
{
    const QString path = cleanAbsolute(target);
    const QFileInfo info(path);
    if (!isThere(info)) {
        for (const Entry &e : qAsConst(d->entries)) {
            if (e.path == path)
                return true;
        }
        d->entries.append({path, QString(), FileId(), false});
        return true;
    }
    // What the writer will refuse (a folder, a FIFO, a link to nothing) is
    // not replaced, so there is nothing to keep.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return true;
    // A file this save has written already (a picture two templates share):
    // what is kept is what was there before the save.
    for (Entry &e : d->entries) {
        if (QFileInfo(e.path).canonicalFilePath() == real) {
            e.rewritten = true;
            return true;
        }
    }
    const FileId original = fileId(real);
    const QString kept = unusedKeepName(real);
    std::error_code ec;
    std::filesystem::create_hard_link(nativePath(real), nativePath(kept), ec);
    if (ec) {
        QString error;
        if (!HxFileIO::copyFile(real, kept, true, QString(), &error)) {
            const QString reason = QStringLiteral("cannot keep %1 while the save runs: %2").arg(real, error);
            KORRIN_WARNING(reason);
            setFailure(reason);
            return false;
        }
    }
    d->entries.append({real, kept, original, false});
    return true;
}

bool TemplateSaveJournal::remove(const QString &target)
{
    // Moved rather than linked and deleted: a rename needs no room, keeps a
    // link a link, and leaves no moment in which the file is only gone.
    const QString path = cleanAbsolute(target);
    const QString kept = unusedKeepName(path);
    std::error_code ec;
    std::filesystem::rename(nativePath(path), nativePath(kept), ec);
    if (ec) {
        const QString reason = QStringLiteral("cannot remove %1, which the save replaces: %2")
                                   .arg(path, QString::fromLocal8Bit(ec.message().c_str()));
        KORRIN_WARNING(reason);
        setFailure(reason);
        return false;
    }
    d->entries.append({path, kept, FileId(), false});
    return true;
}

void TemplateSaveJournal::setFailure(const QString &reason)
{
    if (d->failure.isEmpty())
        d->failure = reason;
}

QString TemplateSaveJournal::failure() const
{
    return d->failure;
}

void TemplateSaveJournal::commit()
{
    d->finished = true;
    for (const Entry &e : qAsConst(d->entries)) {
        if (!e.kept.isEmpty() && !QFile::remove(e.kept))
            KORRIN_WARNING(QStringLiteral("cannot remove %1, kept while the save ran").arg(e.kept));
    }
    d->entries.clear();
}

bool TemplateSaveJournal::rollback(QString *error)
{
    d->finished = true;
    QStringList problems;
    for (int i = d->entries.size() - 1; i >= 0; --i) {
        const Entry &e = d->entries.at(i);
        if (e.kept.isEmpty()) {
            const QFileInfo made(e.path);
            if (made.isFile() && !made.isSymLink() && !QFile::remove(e.path))
                problems << QStringLiteral("cannot remove %1, which the failed save made").arg(e.path);
            continue;
        }
        std::error_code ec;
        // A write that failed left the old file in place: the kept name is
        // then a second name of that very file, or a copy of a file that
        // could not be linked (one that cannot be replaced either, such as
        // an immutable one, whose copy could never be renamed back over
        // it). (A removed file's own name is free, so this never holds for
        // it.)
        if ((!e.rewritten && e.original == fileId(e.path))
            || std::filesystem::equivalent(nativePath(e.kept), nativePath(e.path), ec)) {
            QFile::remove(e.kept);
            continue;
        }
        ec.clear();
        std::filesystem::rename(nativePath(e.kept), nativePath(e.path), ec);
        if (ec) {
            problems << QStringLiteral("cannot put %1 back from %2: %3")
                            .arg(e.path, e.kept, QString::fromLocal8Bit(ec.message().c_str()));
        }
    }
    d->entries.clear();
    // Deepest first; rmdir takes only empty folders, so whatever someone put
    // into a folder meanwhile keeps it.
    QStringList folders = d->folders;
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : qAsConst(folders)) {
        const QFileInfo info(folder);
        if (info.isDir() && !info.isSymLink())
            QDir().rmdir(folder);
    }
    d->folders.clear();
    for (const QString &problem : qAsConst(problems))
        KORRIN_WARNING(problem);
    if (error)
        *error = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}
