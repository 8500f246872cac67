#pragma once

#include "hxglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class HxPlugin;

// The host's scene files, in two formats of its own:
// - JSON (".hxscene"): per figure its description in the figure-file format,
//   the property and morph values that differ from the figure's defaults,
//   and per node its element data, each item as an instance of the type its
//   plug-in registered an IO class for (HxExtraElementDataIO);
// - binary (".hxsbin"): the same content as nested sections (HxOutFile /
//   HxInFile); an item keeps the sections its save() writes, under the class
//   identifier of the factory that makes it.
//
// Loading replaces the content of hxScene, and only when the whole file was
// read: a file that cannot be read leaves the open scene as it was. It is
// bracketed by the scene's sceneLoadStarting() and sceneLoaded() either way.
// Element data the loaded plug-ins cannot read, unknown sections and values
// that are not usable (not finite, out of range) are passed over with a
// warning. Saving writes through a temporary file, so a failed save leaves
// an existing file untouched.
class HXCORE_EXPORT HxSceneFile
{
public:
    enum Format { AutoFormat, JsonFormat, BinaryFormat };

    // Larger files are refused unread.
    static constexpr qint64 MaxFileSize = 256 * 1024 * 1024;
    // Property and morph values beyond this, either way, are not taken from
    // a file: a scene file is outside input, and such values only overflow
    // the transforms made from them.
    static constexpr double MaxValueMagnitude = 1.0e6;

    // Whether a property or morph value is one the readers take: finite and
    // at most MaxValueMagnitude either way. The host's own setters (its
    // script object) refuse every other value, so what is saved loads back.
    static bool isStorableValue(double value);

    // "hxscene" and "hxsbin".
    static QString jsonSuffix();
    static QString binarySuffix();
    // BinaryFormat for the binary suffix, else JsonFormat.
    static Format formatForPath(const QString &path);
    // For file dialogs: both formats, then each on its own.
    static QStringList nameFilters();
    // By the first bytes: BinaryFormat, JsonFormat or, for neither, AutoFormat.
    static Format formatOfData(const QByteArray &data);

    // Writes hxScene; the format from the suffix unless given. The plug-ins
    // are those the host loaded: their factories and IO registrations decide
    // how element data is written.
    static bool save(const QString &path, const QList<HxPlugin *> &plugins, QString *error = nullptr,
                     Format format = AutoFormat);
    // Reads a file of either format into hxScene.
    static bool load(const QString &path, const QList<HxPlugin *> &plugins, QString *error = nullptr);

    // The same without files; filePath only names the source in messages and
    // for the IO classes.
    static QByteArray saveToData(Format format, const QList<HxPlugin *> &plugins, QString *error = nullptr,
                                 const QString &filePath = QString());
    static bool loadFromData(const QByteArray &data, const QList<HxPlugin *> &plugins, QString *error = nullptr,
                             const QString &filePath = QString());
};
