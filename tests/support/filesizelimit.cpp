/*
 * Lowers this process's soft file size limit and ignores SIGXFSZ for as long as the object lives,
 * then restores both.
 */
#include "filesizelimit.h"

#include <csignal>
#include <sys/resource.h>

namespace KorrinTest {

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_soft = limit.rlim_cur;
    m_oldHandler = reinterpret_cast<void *>(std::signal(SIGXFSZ, SIG_IGN));
    // Only the soft limit moves. The hard one stays as read, so the destructor can raise the soft
    // limit again without privileges.
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    if (m_active && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_soft);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, reinterpret_cast<void (*)(int)>(m_oldHandler));
}

} // namespace KorrinTest
