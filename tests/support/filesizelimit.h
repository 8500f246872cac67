#pragma once

#include <QtCore/QtGlobal>

namespace KorrinTest {

// While it lives, no file of this process (or of a process it starts) may
// grow past the given size: with SIGXFSZ ignored, a write past the limit
// fails with EFBIG the way a write to a full disk fails with ENOSPC, down in
// the kernel, below every buffer of Qt's. That reaches the failure paths of
// writers whose device we do not own (QSettings, image writers) and of a
// child host program, with no root mount and no preloaded library. The old
// limit and signal disposition come back on destruction.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    bool isActive() const { return m_active; }

private:
    Q_DISABLE_COPY(FileSizeLimit)
    bool m_active = false;
    unsigned long long m_soft = 0;
    void *m_oldHandler = nullptr;
};

} // namespace KorrinTest
