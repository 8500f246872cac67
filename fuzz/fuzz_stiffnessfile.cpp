// The stiffness loader reading a file, as the panes load one: arbitrary bytes
// written to a file (reached directly or through a link, by the first byte),
// loaded into the shared table. A refused file leaves the table exactly as
// it was; every stiffness the table hands out is one the rig can use.
#include "stiffness/epdynamicsdata.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <cmath>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

bool usable(float value, bool zeroAllowed)
{
    return std::isfinite(value) && value <= EpDynamicsData::MaxStiffness && (value > 0.0f || (zeroAllowed && value == 0.0f));
}

const char *const labels[] = {"Left Hand", "rThumb2", "Hip", "", "Left Thumb 12", "a[b]*?"};

// What a caller can see of the table.
QString describe(const EpDynamicsData &table)
{
    QString text = table.version + QLatin1Char('|') + QString::number(double(table.defaultStiffness)) + QLatin1Char('|')
                   + table.filePath + QLatin1Char('|') + QString::number(table.entries.size());
    for (const char *label : labels)
        text += QLatin1Char('|') + QString::number(double(table.stiffnessForLabel(QString::fromLatin1(label))));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QTemporaryDir *dir = [] {
        qInstallMessageHandler(&quiet);
        return new QTemporaryDir;
    }();
    if (!dir->isValid())
        std::abort();
    static const QString known = dir->filePath(QStringLiteral("known.qpf"));
    static const bool seeded = [] {
        QFile file(known);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write("<dynamics><version>k</version><def_stiff>30</def_stiff><dynamics_data><base_name>Hand"
                   "</base_name><stiffness>7</stiffness></dynamics_data></dynamics>");
        file.close();
        return loadStiffnessFile(known);
    }();
    if (!seeded)
        std::abort();

    const bool viaLink = size > 0 && (data[0] & 1);
    const QByteArray bytes(reinterpret_cast<const char *>(data) + (size > 0 ? 1 : 0), int(size > 0 ? size - 1 : 0));
    const QString path = dir->filePath(QStringLiteral("input.qpf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const QString link = dir->filePath(QStringLiteral("link.qpf"));
    QFile::remove(link);
    if (viaLink && !QFile::link(path, link))
        std::abort();

    if (!loadStiffnessFile(known))
        std::abort();
    const QString before = describe(*sharedDynamicsData);
    const bool loaded = loadStiffnessFile(viaLink ? link : path);
    EpDynamicsData *table = sharedDynamicsData;
    if (!loaded && describe(*table) != before)
        std::abort();
    if (!usable(table->defaultStiffness, false))
        std::abort();
    for (const EpDynamicsEntry &entry : qAsConst(table->entries)) {
        if (!usable(entry.stiffness, true))
            std::abort();
    }
    for (const char *label : labels) {
        if (!usable(table->stiffnessForLabel(QString::fromLatin1(label)), true))
            std::abort();
    }
    return 0;
}
