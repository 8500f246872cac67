#include "hxscript.h"

#include "hxfileio.h"

#include <QtCore/QFileInfo>

namespace {

// Anything there but a folder is the script: a FIFO or a device is refused
// by its reader, which says so, rather than passed over here in silence.
QString existingFile(const QString &path)
{
    const QString found = HxFileIO::findPathIgnoringCase(QString(), path);
    return !found.isEmpty() && !QFileInfo(found).isDir() ? found : QString();
}

} // namespace

QString HxScript::getScriptFile(const QString &pathWithoutExtension)
{
    if (pathWithoutExtension.isEmpty())
        return QString();
    const QString script = existingFile(pathWithoutExtension + QLatin1String(".js"));
    if (!script.isEmpty())
        return script;
    if (HxFileIO::getFileExtension(pathWithoutExtension).compare(QLatin1String("js"), Qt::CaseInsensitive) == 0)
        return existingFile(pathWithoutExtension);
    return QString();
}
