#pragma once

#include "hxglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class HxSkeleton;

// Reads the host program's own figure files (".hxfig", JSON; the format is
// described in docs/figure-format.md) into a new skeleton: an HxFigure or an
// HxLegacyFigure with its bone tree, rotation channels, morphs and alias
// properties.
//
// The loaders never trust the file: anything malformed, out of range or
// inconsistent gives a null skeleton and a one-line message naming the cause
// (and, for load(), the file). The skeleton returned belongs to the caller
// and is in no scene yet.
class HXCORE_EXPORT HxFigureFile
{
public:
    // Bounds that keep hostile files from exhausting memory or the stack.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    static constexpr int MaxBones = 4096;
    static constexpr int MaxBoneDepth = 128;
    static constexpr int MaxMorphs = 4096;
    static constexpr int MaxAliases = 4096;
    static constexpr int MaxNameLength = 256;
    // Largest coordinate magnitude accepted, in centimetres.
    static constexpr double MaxCoordinate = 1.0e6;
    // Largest rotation limit or default magnitude accepted, in degrees.
    static constexpr double MaxAngle = 360.0;

    static HxSkeleton *load(const QString &path, QString *error = nullptr);
    static HxSkeleton *loadFromData(const QByteArray &data, QString *error = nullptr);

    // "hxfig", the value of the file's "format" member and the file extension.
    static QString formatName();
    // The one version this build reads.
    static int formatVersion();
};
