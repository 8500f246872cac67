#include "templateiobase.h"

#include "childelements.h"
#include "datafilecipher.h"
#include "korrin.h"
#include "nodebasedata.h"
#include "templatekeys.h"
#include "templatepaths.h"

#include <hxapp.h>
#include <hxfileio.h>
#include <hxfilewriter.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QMessageBox>

namespace {

// Data files are a few kilobytes; anything far larger is not one of ours and
// is not read into memory.
constexpr qint64 maxDataFileSize = 64 * 1024 * 1024;
// Data files nest a handful of levels. The document model frees and prints
// its trees recursively, so much deeper input could exhaust the stack.
constexpr int maxNestingDepth = 256;

// The deepest element nesting of an XML text without a document type
// declaration, found by a light scan of its markup: comments, character
// data sections and processing instructions are skipped, quoted attribute
// values are stepped over, empty-element tags do not nest. It never counts
// less nesting than a parser meets on the way to its first error. -1 when
// the text declares a document type, whose entities can expand into markup
// that the text itself does not show.
template <typename Char>
int markupNesting(const Char *p, const Char *end)
{
    const auto startsWith = [&](const Char *at, const char *literal) {
        for (; *literal; ++literal, ++at) {
            if (at >= end || *at != Char(*literal))
                return false;
        }
        return true;
    };
    const auto skipPast = [&](const Char *from, const char *literal) {
        for (; from < end; ++from) {
            if (startsWith(from, literal))
                return from + qstrlen(literal);
        }
        return end;
    };
    int depth = 0;
    int deepest = 0;
    while (p < end) {
        if (*p != Char('<')) {
            ++p;
            continue;
        }
        if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (startsWith(p, "<!")) {
            return -1;
        } else if (startsWith(p, "<?")) {
            p = skipPast(p + 2, "?>");
        } else if (startsWith(p, "</")) {
            --depth;
            p = skipPast(p + 2, ">");
        } else {
            Char quote = Char(0);
            const Char *q = p + 1;
            for (; q < end; ++q) {
                if (quote != Char(0)) {
                    if (*q == quote)
                        quote = Char(0);
                } else if (*q == Char('"') || *q == Char('\'')) {
                    quote = *q;
                } else if (*q == Char('>')) {
                    break;
                }
            }
            if (q >= end || *(q - 1) != Char('/'))
                deepest = qMax(deepest, ++depth);
            p = q < end ? q + 1 : end;
        }
    }
    return deepest;
}

int markupNesting(const QString &text)
{
    return markupNesting(text.utf16(), text.utf16() + text.size());
}

int markupNesting(const QByteArray &bytes)
{
    // Only for texts whose markup is plain ASCII bytes: UTF-16 and UTF-32
    // texts are left to the stream reader.
    const QByteArray head = bytes.left(4);
    if (head.contains('\0') || head.startsWith("\xfe\xff") || head.startsWith("\xff\xfe"))
        return -1;
    const char *data = bytes.constData();
    return markupNesting(data, data + bytes.size());
}

template <typename Text>
bool nestingWithinLimit(const Text &text)
{
    const int nesting = markupNesting(text);
    if (nesting >= 0)
        return nesting <= maxNestingDepth;
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxNestingDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // Where the stream reader gives up, nothing tells how deep the document
    // parser would go on; such a text is not one of ours either.
    return !reader.hasError();
}

bool isEncipheredPath(const QString &path)
{
    return HxFileIO::getFileExtension(path).compare(tkey(TemplateKeys::EncipheredExtension), Qt::CaseInsensitive)
           == 0;
}

} // namespace

bool confirmOverwrite(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (!hxApp || !hxApp->showPrompts())
        return true;
    if (!QFileInfo::exists(path))
        return true;
    const QString text = HxApp::tr("The following file already exists. Do you want to overwrite:")
                         + QStringLiteral("\n\n") + path;
    const int answer = QMessageBox::warning(hxApp->getDialogParent(), HxApp::tr("File Already Exists"), text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool prepareWriteInside(const QString &target, const QString &folder)
{
    if (target.isEmpty() || folder.isEmpty())
        return false;
    QString error;
    if (!HxFileWriter::checkTarget(target, folder, &error)
        || !HxFileWriter::makeFolder(HxFileIO::getFilePath(target), folder, &error)) {
        KORRIN_WARNING(error);
        return false;
    }
    return true;
}

bool copySavedFile(const QString &source, const QString &target, const QString &folder)
{
    if (!prepareWriteInside(target, folder))
        return false;
    const QFileInfo to(target);
    if (to.exists()) {
        const QString from = QFileInfo(source).canonicalFilePath();
        if (!from.isEmpty() && from == to.canonicalFilePath())
            return true;
        if (!confirmOverwrite(target))
            return true;
    }
    return HxFileIO::copyFile(source, target, false, folder);
}

TemplateIOBase::TemplateIOBase() = default;

TemplateIOBase::~TemplateIOBase() = default;

bool TemplateIOBase::loadDocument(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    document.clear();
    if (file.size() > maxDataFileSize)
        return false;
    const QByteArray bytes = file.readAll();
    file.close();

    if (isEncipheredPath(path)) {
        bool ok = false;
        QByteArray plain = decryptFileData(bytes, &ok);
        if (!ok)
            return false;
        const int zero = plain.indexOf('\0');
        if (zero >= 0)
            plain.truncate(zero);
        const QString text = QString::fromUtf8(plain);
        if (nestingWithinLimit(text) && document.setContent(text))
            return true;
    } else if (nestingWithinLimit(bytes) && document.setContent(bytes)) {
        return true;
    }
    // Nothing of a file that did not parse stays behind.
    document.clear();
    return false;
}

int TemplateIOBase::saveDocument(QString path, bool encrypt, const QString &within)
{
    path = HxFileIO::changeFileExtension(
        path, tkey(encrypt ? TemplateKeys::EncipheredExtension : TemplateKeys::PlainExtension));
    // A target that cannot be written is not asked about.
    QString error;
    if (!HxFileWriter::checkTarget(path, within, &error)) {
        KORRIN_WARNING(error);
        return SaveOpenFailed;
    }
    if (!confirmOverwrite(path))
        return SaveDeclined;

    QByteArray bytes = document.toString(1).toUtf8();
    if (encrypt) {
        bool ok = false;
        bytes = encryptFileData(bytes, &ok);
        if (!ok)
            return SaveOpenFailed;
    }

    const QString folder = HxFileIO::getFilePath(path);
    if (!HxFileWriter::makeFolder(folder, within.isEmpty() ? folder : within, &error)
        || !HxFileWriter::writeFile(path, bytes, &error, within)) {
        KORRIN_WARNING(error);
        return SaveOpenFailed;
    }
    return SaveOk;
}

bool TemplateIOBase::readTextElement(const QDomNode &parent, const QString &tag, QString &text) const
{
    const QDomNode value = parent.firstChildElement(tag).firstChild();
    if (!value.isText())
        return false;
    text = value.nodeValue();
    return true;
}

bool TemplateIOBase::readTextList(const QDomNode &parent, const QString &tag, QStringList &list) const
{
    bool appended = false;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        const QDomNode value = e.firstChild();
        if (value.isText()) {
            list.append(value.nodeValue());
            appended = true;
        }
    }
    return appended;
}

bool TemplateIOBase::readIntElement(const QDomNode &parent, const QString &tag, int &value) const
{
    QString text;
    if (!readTextElement(parent, tag, text))
        return false;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}

void TemplateIOBase::writeTextElement(const QString &tag, const QString &text, QDomNode &parent)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

void TemplateIOBase::writeNameList(const QStringList &names, const QString &tag, QDomNode &parent)
{
    for (const QString &name : names)
        writeTextElement(tag, name, parent);
}

void TemplateIOBase::writePosition(const QPoint &position, QDomNode &parent)
{
    writeTextElement(tkey(TemplateKeys::X), QString::number(position.x()), parent);
    writeTextElement(tkey(TemplateKeys::Y), QString::number(position.y()), parent);
}

void TemplateIOBase::writeGeometries(const QStringList &geometries, QDomNode &parent)
{
    QDomNode element = parent.appendChild(document.createElement(tkey(TemplateKeys::Geometries)));
    writeNameList(geometries, tkey(TemplateKeys::Name), element);
}

bool TemplateIOBase::isPositiveWord(const QString &text)
{
    return text == tkey(TemplateKeys::TrueWord) || text == tkey(TemplateKeys::PosWord);
}

void TemplateIOBase::readNodeControls(const QDomElement &element, NodeBaseData *node, int version) const
{
    readNodeControls(ChildElements(element), node, version);
}

void TemplateIOBase::readNodeControls(const ChildElements &children, NodeBaseData *node, int version) const
{
    if (!node)
        return;
    QString text;
    if (version >= 3) {
        for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
            NodeControl &c = node->control(m);
            children.text(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName);
            if (children.text(TemplateKeys::controlText(m, TemplateKeys::ControlSign), text))
                c.positive = isPositiveWord(text);
            children.number(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size);
        }
        return;
    }
    // The old format maps three properties; the fourth control repeats the
    // second one's.
    static const TemplateKeys::Key maps[MouseControl::Count][2] = {
        {TemplateKeys::PrimMap, TemplateKeys::PrimMapDir},
        {TemplateKeys::ScndMap, TemplateKeys::ScndMapDir},
        {TemplateKeys::TertMap, TemplateKeys::TertMapDir},
        {TemplateKeys::ScndMap, TemplateKeys::ScndMapDir},
    };
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        NodeControl &c = node->control(m);
        children.text(tkey(maps[m - 1][0]), c.propertyName);
        if (children.text(tkey(maps[m - 1][1]), text))
            c.positive = isPositiveWord(text);
    }
}

void TemplateIOBase::writeNodeControls(const NodeBaseData *node, QDomNode &element)
{
    if (!node)
        return;
    writeTextElement(tkey(TemplateKeys::NodeLabel), node->nodeName, element);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const NodeControl &c = node->control(m);
        if (c.propertyName.isEmpty())
            continue;
        writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName, element);
        if (!c.positive)
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlSign), tkey(TemplateKeys::NegWord),
                             element);
        if (c.size > 0)
            writeTextElement(TemplateKeys::controlText(m, TemplateKeys::ControlSize), QString::number(c.size),
                             element);
    }
}
