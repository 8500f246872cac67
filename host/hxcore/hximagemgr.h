#pragma once

#include "hxglobal.h"

#include <QtCore/QSize>
#include <QtCore/QString>

class QImage;

// Pictures from outside (template backgrounds). Their files go through
// HxFileReader, and a picture's size is read from its header and checked
// before anything is decoded: a small file can claim a picture of gigabytes.
// Formats whose decoder reads further files or pictures of its own are not
// read at all.
class HXCORE_EXPORT HxImageMgr
{
public:
    HxImageMgr() = delete;

    // Larger files are not read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    // Neither side of a picture may be longer.
    static constexpr int MaxSide = 8192;
    // A JPEG with more scans is not decoded: each scan is a pass over the
    // whole picture, and a common encoder writes about 10.
    static constexpr int MaxJpegScans = 32;

    // The size in pixels of the picture at path, read from its header where
    // the format allows; an invalid size (each dimension below 1) when the
    // file is missing, is not a regular file of at most MaxFileSize bytes,
    // cannot be read as a picture, or is of a format loadImage refuses.
    static QSize getImageSize(const QString &path);

    // The picture at path, decoded. False, image null and the reason in error
    // (when given), when the file cannot be read (HxFileReader's reasons),
    // its size is unknown before decoding or a side is longer than MaxSide,
    // it is a JPEG of more than MaxJpegScans scans, its format (as its contents
    // tell, whatever its name) can name other files or hold other pictures
    // (SVG, icons), or it does not decode.
    static bool loadImage(const QString &path, QImage *image, QString *error = nullptr);
};
