#include "hxxmlreader.h"

#include "hxfilereader.h"

#include <QtCore/QTextCodec>
#include <QtXml/QDomDocument>
#include <QtXml/QXmlSimpleReader>

namespace {

const char *const WhitespaceFeature = "http://trolltech.com/xml/features/report-whitespace-only-CharData";

// The deepest element nesting of an XML text, found by a light scan of its
// markup: comments, character data sections and processing instructions are
// skipped, quoted attribute values are stepped over, empty-element tags do
// not nest. It never counts less nesting than a parser meets on the way to
// its first error. DeclaresDocumentType when the scan meets any other "<!"
// markup: a document type declaration (or a stray part of one), whose
// entities could expand into markup, nesting and size that the text itself
// does not show.
constexpr int DeclaresDocumentType = -1;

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
            return DeclaresDocumentType;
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

bool nestingWithinLimit(const QString &text)
{
    const int nesting = markupNesting(text);
    return nesting != DeclaresDocumentType && nesting <= HxXmlReader::MaxDepth;
}

// The text the document parser reads from bytes. Its input source decodes
// them by their byte-order mark or first bytes (UTF-8 when neither tells),
// then again by the encoding the XML declaration names if Qt has a codec of
// that name. Markup must be looked for in this text, not in the bytes: in
// ISO-2022-JP, UTF-7 and the like, bytes that read as "</" in ASCII are part
// of one character, and "<" may be written without any such byte.
QString decodedText(const QByteArray &bytes)
{
    QXmlInputSource source;
    source.setData(bytes);
    return source.data();
}

// The encoding name that the XML declaration at the start of text gives,
// found the way the parser's input source looks for it (between the first
// quotes after "encoding" before the first ">"); empty without one.
QString declaredEncoding(const QString &text)
{
    if (!text.startsWith(QLatin1String("<?xml")))
        return QString();
    const int end = text.indexOf(QLatin1Char('>'));
    int pos = text.indexOf(QLatin1String("encoding"));
    if (end < 0 || pos < 0 || pos >= end)
        return QString();
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    while (pos < end && !isQuote(text.at(pos)))
        ++pos;
    if (pos == end)
        return QString();
    const int from = ++pos;
    while (pos < end && !isQuote(text.at(pos)))
        ++pos;
    return text.mid(from, pos - from);
}

// The name as one short line of printable ASCII, for the reason of a refusal.
QString printableName(const QString &name)
{
    const int maxLength = 40;
    QString shown;
    for (const QChar c : name.left(maxLength))
        shown += c.unicode() >= 0x20 && c.unicode() < 0x7f ? c : QLatin1Char('?');
    return name.size() > maxLength ? shown + QStringLiteral("...") : shown;
}

bool fail(QDomDocument &document, QString *error, const QString &reason)
{
    document.clear();
    if (error)
        *error = reason;
    return false;
}

bool parseText(QDomDocument &document, const QString &text, QString *error, int options)
{
    // None of our files has a document type, and the parser would expand its
    // entities before anything here could count what they make: such a text
    // is refused before the parser sees it.
    const int nesting = markupNesting(text);
    if (nesting == DeclaresDocumentType)
        return fail(document, error, QStringLiteral("declares a document type, which is not read"));
    if (nesting > HxXmlReader::MaxDepth)
        return fail(document, error,
                    QStringLiteral("nested deeper than %1 levels or not well-formed XML").arg(HxXmlReader::MaxDepth));
    // The features QDomDocument::setContent sets without namespace processing,
    // white-space-only text as the caller asks.
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QLatin1String(WhitespaceFeature), (options & HxXmlReader::KeepWhitespaceText) != 0);
    // The very text whose nesting was counted: given as a QString, it is not
    // decoded again.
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

bool sizeWithinLimit(QDomDocument &document, qint64 size, QString *error)
{
    if (size <= HxXmlReader::MaxFileSize)
        return true;
    return fail(document, error, QStringLiteral("larger than ") + HxFileReader::sizeText(HxXmlReader::MaxFileSize));
}

} // namespace

bool HxXmlReader::parse(QDomDocument &document, const QByteArray &text, QString *error, int options)
{
    if (!sizeWithinLimit(document, text.size(), error))
        return false;
    const QString decoded = decodedText(text);
    // Without a codec the input source reads the text as UTF-8 (or by its
    // byte-order mark), which is not what the file says it is; it then keeps
    // the text as it first decoded it, so the name is found there again.
    const QString encoding = declaredEncoding(decoded);
    if (!encoding.isEmpty() && !QTextCodec::codecForName(encoding.toLatin1()))
        return fail(document, error,
                    QStringLiteral("declares the encoding \"%1\", which cannot be read").arg(printableName(encoding)));
    return parseText(document, decoded, error, options);
}

bool HxXmlReader::parse(QDomDocument &document, const QString &text, QString *error, int options)
{
    return sizeWithinLimit(document, text.toUtf8().size(), error) && parseText(document, text, error, options);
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
    return nestingWithinLimit(decodedText(text));
}

bool HxXmlReader::withinDepthLimit(const QString &text)
{
    return nestingWithinLimit(text);
}
