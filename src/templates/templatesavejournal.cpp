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

struct Entry
{
    // The file the save writes, links resolved when it existed; or the name
    // it removes.
    QString path;
    // Where the old file is kept; empty when the save makes path.
    QString kept;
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
        d->entries.append({path, QString()});
        return true;
    }
    // What the writer will refuse (a folder, a FIFO, a link to nothing) is
    // not replaced, so there is nothing to keep.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return true;
    // A file this save has written already (a picture two templates share):
    // what is kept is what was there before the save.
    for (const Entry &e : qAsConst(d->entries)) {
        if (QFileInfo(e.path).canonicalFilePath() == real)
            return true;
    }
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
    d->entries.append({real, kept});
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
    d->entries.append({path, kept});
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
        // then a second name of that very file. (A removed file's own name
        // is free, so this never holds for it.)
        if (std::filesystem::equivalent(nativePath(e.kept), nativePath(e.path), ec)) {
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
