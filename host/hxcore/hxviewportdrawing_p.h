#pragma once

// Internal to the stand-in: the scene drawing of Hx3DViewport, into the
// current GL context with the camera's matrices loaded.

class HxScene;

namespace HxViewportDrawing {

// The floor (y = 0) as a grid of lines.
void drawFloorGrid();
// Every visible bone of every skeleton of the scene: thin lit double
// pyramids from origin to end point, or lines when quick is true.
void drawSkeletons(const HxScene *scene, bool quick);

} // namespace HxViewportDrawing
