#pragma once

#include <QtCore/qglobal.h>

// Symbols of the stand-in SDK are visible to the host program and to plug-ins.
#if defined(HXCORE_LIBRARY)
#  define HXCORE_EXPORT Q_DECL_EXPORT
#else
#  define HXCORE_EXPORT Q_DECL_IMPORT
#endif
