#include "hxfilereader.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Closes the descriptor on every way out.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool HxFileReader::readFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    if (bytes)
        bytes->clear();
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file given"));
    const QByteArray native = QFile::encodeName(path);
    // Opened without blocking, so that a FIFO without a writer does not stop
    // us here; the type test on the open descriptor then refuses it, and no
    // rename between a test and the open can slip another file in.
    Descriptor file;
    do {
        file.fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return fail(error, QStringLiteral("no such file"));
        return fail(error, QStringLiteral("cannot open: ") + systemError(code));
    }
    struct stat status;
    if (::fstat(file.fd, &status) != 0)
        return fail(error, QStringLiteral("cannot open: ") + systemError(errno));
    if (S_ISDIR(status.st_mode))
        return fail(error, QStringLiteral("is a folder"));
    if (!S_ISREG(status.st_mode))
        return fail(error, QStringLiteral("is not a regular file"));
    const qint64 limit = qMax<qint64>(0, qMin<qint64>(maxBytes, std::numeric_limits<int>::max() - 1));
    if (qint64(status.st_size) > limit)
        return fail(error, QStringLiteral("larger than ") + sizeText(limit));

    // The reported size is only a hint: read until the end, one byte past
    // the limit at most.
    QByteArray data;
    data.resize(int(qMin<qint64>(limit + 1, qMax<qint64>(qint64(status.st_size) + 1, 4096))));
    qint64 filled = 0;
    while (filled <= limit) {
        if (filled == data.size())
            data.resize(int(qMin<qint64>(limit + 1, qint64(data.size()) * 2)));
        const ssize_t got = ::read(file.fd, data.data() + filled, size_t(data.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, QStringLiteral("cannot read: ") + systemError(errno));
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return fail(error, QStringLiteral("larger than ") + sizeText(limit));
    data.resize(int(filled));
    if (bytes)
        *bytes = data;
    if (error)
        error->clear();
    return true;
}

bool HxFileReader::isRegularFile(const QString &path)
{
    struct stat status;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString HxFileReader::sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}
