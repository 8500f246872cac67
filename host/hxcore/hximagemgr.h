#pragma once

#include "hxglobal.h"

#include <QtCore/QSize>
#include <QtCore/QString>

class HXCORE_EXPORT HxImageMgr
{
public:
    HxImageMgr() = delete;

    // The size in pixels of the picture at path, read from its header where
    // the format allows; an invalid size (each dimension below 1) when the
    // file is missing or cannot be read as a picture.
    static QSize getImageSize(const QString &path);
};
