// Feeds arbitrary bytes to the JSON scene-file reader, with the plug-in's
// classes registered. A file that loads must save again and load back.
#include "korrin.h"

#include <hxnode.h>
#include <hxscene.h>
#include <hxscenefile.h>

#include "qtjsonleak.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static HxScene *scene = [] {
        qInstallMessageHandler(&quiet);
        return new HxScene;
    }();
    Q_UNUSED(scene);
    const QList<HxPlugin *> plugins{korrinPluginDefinition()};
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    if (HxSceneFile::formatOfData(input) != HxSceneFile::JsonFormat)
        return 0;
    if (!HxSceneFile::loadFromData(input, plugins))
        return 0;
    const QByteArray again = HxSceneFile::saveToData(HxSceneFile::JsonFormat, plugins);
    if (again.isEmpty() || !HxSceneFile::loadFromData(again, plugins))
        std::abort();
    return 0;
}
