// Feeds arbitrary bytes to the stiffness-file reader and looks labels up in
// what it read: nothing may crash, and every stiffness it hands out is a
// number the physics engine can use (0 for an entry without one). The same
// bytes go to the shared XML reader alone, whose every accepted document must
// nest within its limit.
#include "stiffness/epdynamicsdata.h"

#include <hxxmlreader.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtXml/QDomDocument>

#include <cmath>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

bool usable(float value, bool zeroAllowed)
{
    return std::isfinite(value) && value <= EpDynamicsData::MaxStiffness && (value > 0.0f || (zeroAllowed && value == 0.0f));
}

// The deepest element nesting of a parsed document, walked without
// recursion: a document that passed the reader's limit is all it should ever
// see, but one that slipped past would be too deep to recurse into.
int depthOf(const QDomDocument &document)
{
    int depth = 0; // below the root
    int deepest = 0;
    QDomNode node = document.documentElement();
    while (!node.isNull()) {
        if (node.isElement())
            deepest = qMax(deepest, depth + 1);
        if (node.hasChildNodes()) {
            node = node.firstChild();
            ++depth;
            continue;
        }
        while (depth > 0 && node.nextSibling().isNull()) {
            node = node.parentNode();
            --depth;
        }
        if (depth == 0)
            break;
        node = node.nextSibling();
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static EpDynamicsData *table = [] {
        qInstallMessageHandler(&quiet);
        return new EpDynamicsData;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // What the shared XML reader accepts, whatever its declared encoding,
    // nests within its limit as the parser read it.
    {
        QDomDocument document;
        if (HxXmlReader::parse(document, bytes) && depthOf(document) > HxXmlReader::MaxDepth)
            std::abort();
    }
    table->readDynamicsData(bytes);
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
