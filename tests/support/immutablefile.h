#pragma once

#include <QtCore/QString>

namespace KorrinTest {

// While it lives, the file may not be changed, renamed over, linked to or
// removed, not even by root: its immutable attribute is set, so a writer's
// replacing rename fails for real, down in the kernel. Setting it takes root
// and a file system that has the attribute; isActive() is false otherwise
// and the caller skips. The attribute is cleared on destruction, so the
// test's temporary folder can be removed.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    bool isActive() const { return m_active; }
    // Why the attribute could not be set.
    QString reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
    bool m_active = false;
};

} // namespace KorrinTest
