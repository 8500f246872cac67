/*
 * Sets a file's immutable attribute on construction and clears it on destruction, both through one
 * helper whose empty result means success.
 */
#include "immutablefile.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace KorrinTest {

namespace {

// Sets or clears the attribute; the reason when that fails.
QString setImmutable(const QString &path, bool on)
{
    // A read-only descriptor is enough for the ioctls; O_NOFOLLOW makes a symbolic link fail and
    // O_NONBLOCK keeps a fifo from blocking the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QString reason;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        // Changes one bit of the flags just read, so the file's other attributes survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    ::close(fd);
    return reason;
}

} // namespace

ImmutableFile::ImmutableFile(const QString &path) : m_path(path)
{
    m_reason = setImmutable(path, true);
    m_active = m_reason.isEmpty();
}

ImmutableFile::~ImmutableFile()
{
    if (m_active)
        setImmutable(m_path, false);
}

} // namespace KorrinTest
