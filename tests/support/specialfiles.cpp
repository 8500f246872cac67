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

// A link at path to a device with the given numbers. The device is a node of
// the test's own beside the link where the test may make one (as root), so a
// writer whose guard breaks replaces only that node; else it is the system's
// own, which a user who may not make nodes may not replace either.
bool linkToDevice(const QString &path, unsigned int minor, const QString &systemDevice)
{
    const QString node = path + QStringLiteral(".device");
    return QFile::link(makeNode(node, 1, minor) ? node : systemDevice, path);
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
        made = linkToDevice(path, 5, QStringLiteral("/dev/zero"));
    else if (kind == QLatin1String("link to a null device"))
        made = linkToDevice(path, 3, QStringLiteral("/dev/null"));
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
