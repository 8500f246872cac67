#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Twofish with a 256-bit key in ECB mode over 16-byte blocks, the data
// zero-padded to whole blocks. The result has 16 * ceil(size / 16) bytes; a
// key that is not 32 bytes gives an empty result. The key schedule is made
// afresh on every call and wiped before the call returns.
QByteArray encryptData(const QByteArray &data, const QByteArray &key);
QByteArray decryptData(const QByteArray &data, const QByteArray &key);

// The same under the data-file key. Without a usable key the result is
// empty, ok (when given) is false and the warning log says why.
QByteArray encryptFileData(const QByteArray &data, bool *ok = nullptr);
QByteArray decryptFileData(const QByteArray &data, bool *ok = nullptr);

// Where the data-file key comes from: 64 hexadecimal digits in the
// environment variable, or, when that is not set, in the application
// settings under the group and key below.
struct DataFileKey
{
    static QString environmentVariable() { return QStringLiteral("KORRIN_DATA_KEY"); }
    static QString settingsGroup() { return QStringLiteral("KorrinTools"); }
    static QString settingsKey() { return QStringLiteral("DataFileKey"); }

    // The configured key; false, with a warning that names the cause but never
    // the value, when there is none or it is malformed.
    static bool read(QByteArray &key);
    // The 32 bytes that 64 hexadecimal digits (either case, surrounding white
    // space allowed) stand for; false for anything else.
    static bool parse(const QString &text, QByteArray &key);
    // Overwrites the bytes of a key that is no longer needed.
    static void wipe(QByteArray &key);
};
