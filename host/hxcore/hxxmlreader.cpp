#include "hxxmlreader.h"

#include "hxfilereader.h"

#include <QtCore/QXmlStreamReader>
#include <QtXml/QDomDocument>
#include <QtXml/QXmlSimpleReader>

namespace {

const char *const WhitespaceFeature = "http://trolltech.com/xml/features/report-whitespace-only-CharData";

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
        return nesting <= HxXmlReader::MaxDepth;
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > HxXmlReader::MaxDepth)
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

bool fail(QDomDocument &document, QString *error, const QString &reason)
{
    document.clear();
    if (error)
        *error = reason;
    return false;
}

template <typename Text>
bool parseText(QDomDocument &document, const Text &text, qint64 size, QString *error, int options)
{
    if (size > HxXmlReader::MaxFileSize)
        return fail(document, error, QStringLiteral("larger than ") + HxFileReader::sizeText(HxXmlReader::MaxFileSize));
    if (!nestingWithinLimit(text))
        return fail(document, error,
                    QStringLiteral("nested deeper than %1 levels or not well-formed XML").arg(HxXmlReader::MaxDepth));
    // The features QDomDocument::setContent sets without namespace processing,
    // white-space-only text as the caller asks.
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QLatin1String(WhitespaceFeature), (options & HxXmlReader::KeepWhitespaceText) != 0);
    QXmlInputSource source;
    source.setData(text);
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&source, &reader, &message, &line, &column))
        return fail(document, error,
                    QStringLiteral("not well-formed XML (%1 at line %2, column %3)").arg(message).arg(line).arg(column));
    if (document.documentElement().isNull())
        return fail(document, error, QStringLiteral("no root element"));
    if (error)
        error->clear();
    return true;
}

} // namespace

bool HxXmlReader::parse(QDomDocument &document, const QByteArray &text, QString *error, int options)
{
    return parseText(document, text, text.size(), error, options);
}

bool HxXmlReader::parse(QDomDocument &document, const QString &text, QString *error, int options)
{
    return parseText(document, text, text.toUtf8().size(), error, options);
}

bool HxXmlReader::parseFile(QDomDocument &document, const QString &path, QString *error, int options)
{
    QByteArray bytes;
    if (!HxFileReader::readFile(path, MaxFileSize, &bytes, error)) {
        document.clear();
        return false;
    }
    return parse(document, bytes, error, options);
}

bool HxXmlReader::withinDepthLimit(const QByteArray &text)
{
    return nestingWithinLimit(text);
}

bool HxXmlReader::withinDepthLimit(const QString &text)
{
    return nestingWithinLimit(text);
}
