#include "specialfiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace KorrinTest {

namespace {

// A character device node at path, or an empty result.
bool makeNode(const QString &path, unsigned int major, unsigned int minor)
{
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    if (::mknod(native.constData(), S_IFCHR | 0600, makedev(major, minor)) != 0)
        return false;
    struct stat status;
    if (::lstat(native.constData(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        QFile::remove(path);
        return false;
    }
    return true;
}

// A link at path to a device with the given numbers: a node of the test's
// own beside the link, so a writer whose guard breaks replaces only that
// node. Where the test may not make one (not root), the link leads to a
// FIFO beside it instead, which readers and writers refuse alike: no test
// ever links to a system device.
bool linkToDevice(const QString &path, unsigned int minor)
{
    const QString node = path + QStringLiteral(".device");
    if (!makeNode(node, 1, minor) && ::mkfifo(QFile::encodeName(node).constData(), 0600) != 0)
        return false;
    return QFile::link(node, path);
}

} // namespace

QStringList specialFileKinds()
{
    return {QStringLiteral("fifo"), QStringLiteral("link to an endless device"),
            QStringLiteral("link to a null device"), QStringLiteral("folder"), QStringLiteral("link to a fifo")};
}

QString makeSpecialFile(const QString &folder, const QString &name, const QString &kind)
{
    const QString path = QDir(folder).filePath(name);
    QFile::remove(path);
    QDir(folder).rmdir(name);
    const auto fifo = [](const QString &at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; };
    bool made = false;
    if (kind == QLatin1String("fifo"))
        made = fifo(path);
    else if (kind == QLatin1String("link to an endless device"))
        made = linkToDevice(path, 5);
    else if (kind == QLatin1String("link to a null device"))
        made = linkToDevice(path, 3);
    else if (kind == QLatin1String("folder"))
        made = QDir(folder).mkdir(name);
    else if (kind == QLatin1String("link to a fifo"))
        made = fifo(path + QStringLiteral(".fifo")) && QFile::link(path + QStringLiteral(".fifo"), path);
    return made ? path : QString();
}

QString makeDeviceNode(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    return makeNode(path, 1, 3) ? path : QString();
}

} // namespace KorrinTest
