#pragma once

#include "hxglobal.h"

#include <QtGui/qopengl.h>

class HxOrientedBox3;

// Drawing helpers for tools and viewports; OpenGL 1.x immediate mode into the
// current context.
class HXCORE_EXPORT HxGLUtility
{
public:
    // The box's 12 edges as lines, or with filled true its 6 faces as quads,
    // in the current colour.
    static void drawBox(const HxOrientedBox3 &box, bool filled);
};

// A 32 x 32 polygon stipple, every other pixel set in a checkerboard, for
// glPolygonStipple: half-transparent looking faces without blending.
HXCORE_EXPORT extern const GLubyte s_polyStipple[128];
