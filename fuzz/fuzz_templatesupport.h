#pragma once

// Shared by the template data fuzz targets: a private folder for the input
// files and a fixed data-file key, so that enciphered inputs can be made.

#include "templates/datafilecipher.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace FuzzTemplates {

inline QByteArray key()
{
    return QByteArray(32, '\x5a');
}

inline const QTemporaryDir &folder()
{
    static const QTemporaryDir dir = [] {
        // Refused files say why in the warning log; not on every run.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        qputenv(DataFileKey::environmentVariable().toLatin1().constData(), key().toHex());
        return QTemporaryDir();
    }();
    if (!dir.isValid())
        abort();
    return dir;
}

// How an input becomes a data file, chosen by its first byte: the rest as a
// plain file, enciphered under the key, or as the bytes of an enciphered
// file (damaged ciphertext).
enum class Form { Plain, Enciphered, RawCipher };

struct Input
{
    Form form;
    QByteArray bytes;
};

inline Input split(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {Form::Plain, QByteArray()};
    const Form form = data[0] % 3 == 0 ? Form::Plain : data[0] % 3 == 1 ? Form::Enciphered : Form::RawCipher;
    return {form, QByteArray(reinterpret_cast<const char *>(data + 1), int(size - 1))};
}

// Writes the input as a data file named base with the form's extension.
inline QString writeInput(const Input &input, const QString &base)
{
    const bool enciphered = input.form != Form::Plain;
    const QString path = folder().filePath(base + (enciphered ? ".qpe" : ".qpf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(input.form == Form::Enciphered ? encryptData(input.bytes, key()) : input.bytes);
    return path;
}

} // namespace FuzzTemplates
