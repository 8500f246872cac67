#pragma once

#include <QtCore/QTextCodec>

// The locale's UTF-8 that keeps every byte of a file name. Qt decodes file
// names, command-line arguments and the system's messages with the locale's
// codec, and its UTF-8 turns bytes that are no UTF-8 into U+FFFD: a file
// whose name holds such bytes could be neither opened nor written, and a save
// under such a name would write another name. This codec decodes each such
// byte to a lone low surrogate U+DC80..U+DCFF and encodes that back to the
// byte, so QFile::encodeName(QFile::decodeName(name)) == name for any name.
// Valid UTF-8 reads and writes as with Qt's codec, but a leading byte order
// mark is kept: in a name it is part of the name.
class HostFileNameCodec : public QTextCodec
{
public:
    // Makes the locale's codec keep file-name bytes when the locale uses
    // UTF-8 (other locales are left as they are). Call once, before the
    // first file name or argument is decoded.
    static void installForLocale();

    QByteArray name() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override;

private:
    HostFileNameCodec() = default;
};
