#pragma once

#include "hxglobal.h"

#include <QtCore/QString>

class HXCORE_EXPORT HxScript
{
public:
    HxScript() = delete;

    // The script file for a path given without extension: the path with
    // ".js", matched ignoring case like content look-ups, or the path itself
    // when it already names a ".js" file; anything there but a folder counts.
    // Empty when there is none.
    static QString getScriptFile(const QString &pathWithoutExtension);
};
