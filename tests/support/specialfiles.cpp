#include "specialfiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace KorrinTest {

QStringList specialFileKinds()
{
    return {QStringLiteral("fifo"), QStringLiteral("link to /dev/zero"), QStringLiteral("link to /dev/null"),
            QStringLiteral("folder"), QStringLiteral("link to a fifo")};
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
    else if (kind == QLatin1String("link to /dev/zero"))
        made = QFile::link(QStringLiteral("/dev/zero"), path);
    else if (kind == QLatin1String("link to /dev/null"))
        made = QFile::link(QStringLiteral("/dev/null"), path);
    else if (kind == QLatin1String("folder"))
        made = QDir(folder).mkdir(name);
    else if (kind == QLatin1String("link to a fifo"))
        made = fifo(path + QStringLiteral(".fifo")) && QFile::link(path + QStringLiteral(".fifo"), path);
    return made ? path : QString();
}

QString makeDeviceNode(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        return QString();
    struct stat status;
    if (::lstat(native.constData(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

} // namespace KorrinTest
