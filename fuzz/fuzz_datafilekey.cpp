// The data-file key parser on arbitrary text, given directly and through the
// environment variable the key is configured in. A text is taken only when
// it is 64 hexadecimal digits with white space around them, and then gives
// exactly the 32 bytes they spell.
#include "templates/datafilecipher.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cctype>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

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
    static const bool installed = [] {
        qInstallMessageHandler(&quiet);
        return true;
    }();
    Q_UNUSED(installed);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        QByteArray key("left over");
        const bool ok = DataFileKey::parse(text, key);
        check(text, ok, key);
        DataFileKey::wipe(key);
    }

    // The same text as the configured key: an environment variable cannot
    // hold a zero byte, so the text ends at the first one.
    const QByteArray variable = DataFileKey::environmentVariable().toLatin1();
    const QByteArray value = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    qputenv(variable.constData(), value);
    QByteArray key;
    const bool ok = DataFileKey::read(key);
    // An empty variable counts as set but gives no key.
    check(QString::fromLocal8Bit(value), ok, key);
    DataFileKey::wipe(key);
    qunsetenv(variable.constData());
    return 0;
}
