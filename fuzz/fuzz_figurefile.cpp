// Feeds arbitrary bytes to the figure-file reader: it must answer null with an
// error or a figure, never crash, hang or leak.
#include "qtjsonleak.h"

#include <hxfigurefile.h>
#include <hxskeleton.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QString error;
    HxSkeleton *figure = HxFigureFile::loadFromData(bytes, &error);
    if (!figure && error.isEmpty())
        __builtin_trap();
    delete figure;
    return 0;
}
