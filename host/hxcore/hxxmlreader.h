#pragma once

#include "hxglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QDomDocument;

// The one way our XML files are parsed. The document model builds, frees and
// prints its trees recursively, so deep nesting could exhaust the stack:
// every reader shares one limit of depth and one of size, and a text beyond
// either is refused before it is parsed.
class HXCORE_EXPORT HxXmlReader
{
public:
    HxXmlReader() = delete;

    // Our data files nest a handful of levels and are a few kilobytes.
    static constexpr int MaxDepth = 256;
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    enum Option {
        NoOptions = 0,
        // Text nodes made of white space only are kept (by default the parser
        // drops them).
        KeepWhitespaceText = 1,
    };

    // Parses text into document. False, the document empty and the reason in
    // error (when given), when the text is larger than MaxFileSize (in UTF-8
    // bytes for a QString), declares a document type (its entities are never
    // expanded), nests deeper than MaxDepth or is not well-formed. Bytes are
    // decoded by their byte-order mark and XML declaration, and the depth is counted in the
    // decoded text that the parser reads; bytes that declare an encoding
    // without a codec are refused. A QString is taken as it is.
    static bool parse(QDomDocument &document, const QByteArray &text, QString *error = nullptr,
                      int options = NoOptions);
    static bool parse(QDomDocument &document, const QString &text, QString *error = nullptr,
                      int options = NoOptions);

    // Reads the regular file at path (HxFileReader, at most MaxFileSize bytes)
    // and parses it. The reason of a failure does not name the file.
    static bool parseFile(QDomDocument &document, const QString &path, QString *error = nullptr,
                          int options = NoOptions);

    // Whether the text, decoded as parse() decodes it, nests no deeper than
    // MaxDepth; false for a text that declares a document type, whose
    // nesting its entities could change.
    static bool withinDepthLimit(const QByteArray &text);
    static bool withinDepthLimit(const QString &text);
};
