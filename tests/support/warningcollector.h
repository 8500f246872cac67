#pragma once

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace KorrinTest {

// Keeps the warnings logged while it lives (instead of printing them), for
// tests of what a refusal says. One at a time.
class WarningCollector
{
public:
    WarningCollector();
    ~WarningCollector();
    WarningCollector(const WarningCollector &) = delete;
    WarningCollector &operator=(const WarningCollector &) = delete;

    QStringList warnings() const;
    // The warnings, one a line, for a failure message.
    QString text() const;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace KorrinTest
