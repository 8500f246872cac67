// Feeds arbitrary bytes to the stiffness-file reader and looks labels up in
// what it read: nothing may crash, and every stiffness it hands out is a
// number the physics engine can use (0 for an entry without one).
#include "stiffness/epdynamicsdata.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cmath>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

bool usable(float value, bool zeroAllowed)
{
    return std::isfinite(value) && value <= EpDynamicsData::MaxStiffness && (value > 0.0f || (zeroAllowed && value == 0.0f));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static EpDynamicsData *table = [] {
        qInstallMessageHandler(&quiet);
        return new EpDynamicsData;
    }();
    table->readDynamicsData(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!usable(table->defaultStiffness, false))
        std::abort();
    for (const EpDynamicsEntry &entry : qAsConst(table->entries)) {
        if (!usable(entry.stiffness, true))
            std::abort();
    }
    static const char *const labels[] = {"Left Hand", "rThumb2", "Hip", "", "Left Thumb 12", "a[b]*?"};
    for (const char *label : labels) {
        if (!usable(table->stiffnessForLabel(QString::fromLatin1(label)), true))
            std::abort();
    }
    return 0;
}
