#include "fifowriter.h"

#include <QtCore/QFile>

#include <fcntl.h>
#include <unistd.h>

namespace KorrinTest {

FifoWriter::FifoWriter(const QString &path)
    : m_path(QFile::encodeName(path))
    , m_thread(&FifoWriter::run, this)
{
}

FifoWriter::~FifoWriter()
{
    // A reader of our own, held until the thread is gone, lets its last open
    // return however the two interleave.
    const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_stop = true;
    m_thread.join();
    if (reader >= 0)
        ::close(reader);
}

void FifoWriter::run()
{
    while (!m_stop) {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::close(fd);
    }
}

} // namespace KorrinTest
