/*
 * Enciphers and deciphers byte arrays with Twofish. All four public functions end in runCipher,
 * which pads the input, sets up the key and processes the blocks. The file variants get there
 * through runWithFileKey, which fetches the configured key with DataFileKey::read and wipes it
 * afterwards. No key is kept between calls, so a changed setting takes effect on the next one.
 */
#include "datafilecipher.h"

#include "korrin.h"

#include <hxappsettings.h>

#include <nettle/twofish.h>

#include <cstring>

namespace {

// Stores through a volatile pointer so the compiler cannot drop the wipe of
// memory that is about to be freed.
void wipeMemory(void *memory, size_t size)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(memory);
    while (size--)
        *p++ = 0;
}

enum class Direction { Encipher, Decipher };

// The padding stays on after deciphering: 20 bytes encipher to 32 and decipher to 32, the last 12
// of them zero. A caller that needs the exact length has to know it by other means.
QByteArray runCipher(const QByteArray &data, const QByteArray &key, Direction direction)
{
    if (key.size() != TWOFISH256_KEY_SIZE)
        return QByteArray();
    // Rounds up to whole blocks: 20 bytes give (20 + 15) / 16 = 2 blocks, while empty input gives
    // 0 blocks and an empty result.
    const int blocks = (data.size() + TWOFISH_BLOCK_SIZE - 1) / TWOFISH_BLOCK_SIZE;
    const int size = blocks * TWOFISH_BLOCK_SIZE;
    QByteArray buffer(size, '\0');
    if (!data.isEmpty())
        std::memcpy(buffer.data(), data.constData(), size_t(data.size()));
    QByteArray out(size, '\0');

    twofish_ctx ctx;
    twofish256_set_key(&ctx, reinterpret_cast<const uint8_t *>(key.constData()));
    // ECB: nettle works block by block on its own, so the whole buffer goes
    // in one call.
    const auto *in = reinterpret_cast<const uint8_t *>(buffer.constData());
    auto *dst = reinterpret_cast<uint8_t *>(out.data());
    if (direction == Direction::Encipher)
        twofish_encrypt(&ctx, size_t(size), dst, in);
    else
        twofish_decrypt(&ctx, size_t(size), dst, in);
    wipeMemory(&ctx, sizeof ctx);
    // When enciphering, this padded copy holds the plain data, so it is overwritten like the key
    // schedule.
    wipeMemory(buffer.data(), size_t(buffer.size()));
    return out;
}

QByteArray runWithFileKey(const QByteArray &data, bool *ok, Direction direction)
{
    QByteArray key;
    const bool haveKey = DataFileKey::read(key);
    // Set before the early return, because empty data also gives an empty result and only ok tells
    // that apart from a missing key.
    if (ok)
        *ok = haveKey;
    if (!haveKey)
        return QByteArray();
    QByteArray result = runCipher(data, key, direction);
    DataFileKey::wipe(key);
    return result;
}

} // namespace

QByteArray encryptData(const QByteArray &data, const QByteArray &key)
{
    return runCipher(data, key, Direction::Encipher);
}

QByteArray decryptData(const QByteArray &data, const QByteArray &key)
{
    return runCipher(data, key, Direction::Decipher);
}

QByteArray encryptFileData(const QByteArray &data, bool *ok)
{
    return runWithFileKey(data, ok, Direction::Encipher);
}

QByteArray decryptFileData(const QByteArray &data, bool *ok)
{
    return runWithFileKey(data, ok, Direction::Decipher);
}

bool DataFileKey::parse(const QString &text, QByteArray &key)
{
    const QString digits = text.trimmed();
    if (digits.size() != 2 * TWOFISH256_KEY_SIZE)
        return false;
    // fromHex skips characters that are not hexadecimal digits instead of failing, so each one is
    // checked beforehand.
    for (const QChar c : digits) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                         || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                         || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    QByteArray latin = digits.toLatin1();
    key = QByteArray::fromHex(latin);
    wipe(latin);
    return key.size() == TWOFISH256_KEY_SIZE;
}

bool DataFileKey::read(QByteArray &key)
{
    key.clear();
    QString text;
    QString source;
    // A variable that is set but empty still takes precedence: the settings are not consulted and
    // the read ends in the warning about a missing key.
    if (qEnvironmentVariableIsSet(environmentVariable().toLatin1().constData())) {
        text = qEnvironmentVariable(environmentVariable().toLatin1().constData());
        source = QStringLiteral("environment variable %1").arg(environmentVariable());
    } else {
        HxAppSettings settings(settingsGroup());
        text = settings.getStringValue(settingsKey());
        source = QStringLiteral("application setting %1/%2").arg(settingsGroup(), settingsKey());
    }
    if (text.isEmpty()) {
        KORRIN_WARNING(QStringLiteral("No data-file key is configured (%1 or application setting %2/%3): "
                                      "enciphered data files can be neither read nor written")
                           .arg(environmentVariable(), settingsGroup(), settingsKey()));
        return false;
    }
    const bool ok = parse(text, key);
    text.fill(QLatin1Char('0'));
    if (!ok) {
        key.clear();
        KORRIN_WARNING(QStringLiteral("The data-file key in the %1 is not 64 hexadecimal digits: "
                                      "enciphered data files can be neither read nor written")
                           .arg(source));
    }
    return ok;
}

void DataFileKey::wipe(QByteArray &key)
{
    // The array should be the only holder of its bytes: data() detaches a shared one, and the
    // zeros would then go to a new copy.
    if (!key.isEmpty())
        wipeMemory(key.data(), size_t(key.size()));
    key.clear();
}
