// The data-file key parser on arbitrary text, read as UTF-8 and as Latin-1.
// A text is taken only when it is 64 hexadecimal digits with white space
// around them, and then gives exactly the 32 bytes they spell. (The text is
// not passed through the environment: the C library keeps every value ever
// set, which a long run would take for a leak.)
#include "templates/datafilecipher.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cctype>
#include <cstdlib>

namespace {

bool isKeyText(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.size() != 64)
        return false;
    for (const QChar c : digits) {
        if (c.unicode() > 127 || !std::isxdigit(c.unicode()))
            return false;
    }
    return true;
}

void check(const QString &text, bool ok, const QByteArray &key)
{
    if (ok != isKeyText(text))
        std::abort();
    if (ok && key.toHex() != text.trimmed().toLatin1().toLower())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        QByteArray key("left over");
        const bool ok = DataFileKey::parse(text, key);
        check(text, ok, key);
        DataFileKey::wipe(key);
    }
    return 0;
}
