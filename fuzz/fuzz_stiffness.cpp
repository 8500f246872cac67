// Feeds arbitrary bytes to the stiffness-file reader and looks labels up in
// what it read: nothing may crash, and every stiffness it hands out is a
// number the physics engine can use (0 for an entry without one). The same
// bytes go to the shared XML reader alone, whose every accepted document must
// nest within its limit and be no larger than its input allows.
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

// What a parsed document holds, walked without recursion: a document that
// passed the reader's limits is all it should ever see, but one that slipped
// past would be too deep to recurse into. Whatever entities expanded to is
// part of the tree and is counted with the rest.
struct Built
{
    int deepest = 0;     // element nesting
    qint64 size = 0;     // nodes, plus the characters of text and comments
};

Built built(const QDomDocument &document)
{
    Built result;
    int depth = 0; // below the root
    QDomNode node = document.documentElement();
    while (!node.isNull()) {
        ++result.size;
        if (node.isElement())
            result.deepest = qMax(result.deepest, depth + 1);
        if (node.isCharacterData())
            result.size += node.toCharacterData().length();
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
    return result;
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
    // nests within its limit as the parser read it, and is no larger than a
    // few characters per byte of what was read: without entities every node
    // and every character of its text comes from the input's own bytes.
    {
        QDomDocument document;
        if (HxXmlReader::parse(document, bytes)) {
            const Built tree = built(document);
            if (tree.deepest > HxXmlReader::MaxDepth || tree.size > 4 * qint64(bytes.size()))
                std::abort();
        }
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
