/*
 * Swaps in a process-wide Qt message handler that fills one shared list, and restores the earlier
 * handler on destruction. The list is emptied only when the next collector is constructed.
 */
#include "warningcollector.h"

namespace KorrinTest {

namespace {

QStringList collected;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Messages of other types are dropped, not passed on.
    if (type == QtWarningMsg || type == QtCriticalMsg)
        collected.append(message);
}

} // namespace

WarningCollector::WarningCollector()
{
    collected.clear();
    m_previous = qInstallMessageHandler(&collect);
}

WarningCollector::~WarningCollector()
{
    qInstallMessageHandler(m_previous);
}

QStringList WarningCollector::warnings() const
{
    return collected;
}

QString WarningCollector::text() const
{
    return collected.join(QLatin1Char('\n'));
}

} // namespace KorrinTest
