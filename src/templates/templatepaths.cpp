/*
 * Converts between absolute file paths and the relative texts that data files store, and chooses
 * where a save puts its copies. placeSavedFile() derives a stored text from the source and
 * resolves it against the target folder; storedPathFor() goes the other way and resolves candidate
 * texts until one leads back to the placed file. An empty string means "no file" throughout, and
 * isPathInside() answers false for it, so a failed resolve falls through to the next choice.
 */
#include "templatepaths.h"

#include "templatekeys.h"

#include <hxapp.h>
#include <hxfileio.h>
#include <hxfilewriter.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

QString getKorrinDataPath()
{
    // Without an application object the result is just "/Korrin/".
    const QString plugins = hxApp ? hxApp->getPluginsPath() : QString();
    return plugins + tkey(TemplateKeys::KorrinFolder);
}

QString toPlainFileExtension(const QString &path)
{
    if (HxFileIO::getFileExtension(path).compare(tkey(TemplateKeys::EncipheredExtension), Qt::CaseInsensitive) == 0)
        return HxFileIO::changeFileExtension(path, tkey(TemplateKeys::PlainExtension));
    return path;
}

QStringList plainTwins(const QString &written, Qt::CaseSensitivity cs)
{
    if (HxFileIO::getFileExtension(written).compare(tkey(TemplateKeys::EncipheredExtension), Qt::CaseInsensitive) != 0)
        return QStringList();
    const QString plain = cleanAbsolutePath(toPlainFileExtension(written));
    const QDir folder(HxFileIO::getFilePath(plain));
    const QString name = QFileInfo(plain).fileName();
    QStringList twins;
    if (QFileInfo::exists(plain))
        twins << plain;
    if (cs == Qt::CaseInsensitive) {
        const QStringList entries =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries) {
            const QString path = folder.filePath(entry);
            // The exact spelling was handled above, so it is skipped here; the existence test
            // drops links that lead nowhere, which the System filter lets into the listing.
            if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo::exists(path))
                twins << path;
        }
    }
    return twins;
}

QString getKorrinRelativePath(const QString &path, bool useBase, const QString &base)
{
    const QString &marker = tkey(TemplateKeys::KorrinFolder);
    const int at = path.lastIndexOf(marker, -1, Qt::CaseInsensitive);
    if (at < 0) {
        // Nothing ties the file to the data folders: it travels with the
        // data file that names it, as a file beside it.
        return toPlainFileExtension(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    }
    QString rel = path.mid(at + marker.size());
    if (useBase && !base.isEmpty()) {
        // With base "Foo", "Sets/Foo/bar.qpe" is cut to "/bar.qpe" and stored as "/bar.qpf"; the
        // leading slash stays.
        const int b = rel.lastIndexOf(base, -1, Qt::CaseInsensitive);
        if (b >= 0)
            rel = rel.mid(b + base.size());
    }
    return toPlainFileExtension(rel);
}

QString cleanAbsolutePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Works on the text and leaves links unresolved; a relative path is taken from the current
    // directory.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isPathInside(const QString &path, const QString &folder)
{
    return !path.isEmpty() && !folder.isEmpty() && HxFileWriter::isInside(path, folder);
}

QString resolveStoredPath(const QString &folder, const QString &text)
{
    if (text.isEmpty() || folder.isEmpty())
        return QString();
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Also matches a drive behind leading separators, as in "/C:".
    static const QRegularExpression drive(QStringLiteral("^[/\\\\]*[A-Za-z]:"));
    if (text.startsWith(QLatin1Char('~')) || drive.match(text).hasMatch())
        return QString();
    // Splits at both kinds of slash on every platform, so "a\..\b" is refused too, while a name
    // such as "a..b" passes.
    const QStringList parts = text.split(separators);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    const QString base = cleanAbsolutePath(folder);
    // The added slash makes a text with a leading "/" relative to the folder as well: "/bar.qpf"
    // in "/data/set" becomes "/data/set/bar.qpf".
    const QString joined = QDir::cleanPath(base + QLatin1Char('/') + text);
    return isPathInside(joined, base) ? joined : QString();
}

QString placeSavedFile(const QString &source, const QString &targetFolder, const QString &within,
                       bool isAddOn, const QString &geometry)
{
    if (source.isEmpty())
        return QString();
    const QString src = cleanAbsolutePath(source);
    const QString inside = cleanAbsolutePath(within);
    // Returned as it is, so a source already in place keeps its "qpe" extension; the other two
    // results go through toPlainFileExtension().
    if (isPathInside(src, inside))
        return src;
    const QString placed = resolveStoredPath(targetFolder, getKorrinRelativePath(src, isAddOn, geometry));
    if (isPathInside(placed, inside))
        return placed;
    // For example, "/pics/a.png" saved to "/s" resolves to "/s/a.png"; if within is "/s/T", that
    // lies outside it and the result is "/s/T/a.png".
    const QString name = toPlainFileExtension(src.mid(src.lastIndexOf(QLatin1Char('/')) + 1));
    return inside + QLatin1Char('/') + name;
}

QString storedPathFor(const QString &placed, const QString &dataFolder, const QString &previous,
                      const QString &relative, bool isAddOn)
{
    if (placed.isEmpty())
        return QString();
    if (!previous.isEmpty() && resolveStoredPath(dataFolder, previous) == placed)
        return previous;
    if (resolveStoredPath(dataFolder, relative) == placed)
        return relative;
    const QString base = cleanAbsolutePath(dataFolder);
    if (!isPathInside(placed, base))
        return QString();
    // The root folder already ends in the separator, so one character is cut instead of size + 1:
    // "/d/s/t/a.qpf" below "/d/s" gives "t/a.qpf".
    const QString rel = placed.mid(base == QLatin1String("/") ? 1 : base.size() + 1);
    return isAddOn ? QLatin1Char('/') + rel : rel;
}
