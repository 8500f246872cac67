#pragma once

#include <QtCore/QList>
#include <QtGui/QPixmap>

class Hx3DViewport;
class HxActionMgr;
class HxClassFactory;
class HxMainWindow;
class HxViewportMgr;
class QWidget;

// Gives the main window its 3D viewport and the viewport tools their place:
// - registers the host's select tool with mgr (once) and makes it active
//   when no tool is; registers its action "HxSelectToolAction" with actions;
// - lists every viewport tool action (HxViewToolAction) that actions holds
//   or receives later in the Tools menu, with its default shortcut;
// - adds a "Tool Settings" dock that shows the active tool's pane;
// - when an OpenGL context can be made (Hx3DViewport::isOpenGLAvailable()),
//   puts an HxViewport in the centre of window, moves the central widget it
//   finds there (the 2D scene view) into a dock, adds the viewport to mgr
//   and frames the scene (again whenever a scene is loaded).
// Returns the 3D view, or null when there is no OpenGL: the central widget
// then stays as it is, which keeps headless runs (the offscreen platform)
// working.
Hx3DViewport *installViewport(HxMainWindow *window, HxViewportMgr *mgr, HxActionMgr *actions = nullptr);

// Makes one object of every viewport tool class (HxViewTool) among the
// factories and adds it to mgr, which owns it from then on. Returns how
// many were added.
int installPluginTools(HxViewportMgr *mgr, const QList<HxClassFactory *> &factories);

// A picture of the widget as it shows, 3D views included: QWidget::grab()
// leaves GL widgets inside a window black, so each visible 3D view's frame
// buffer is painted over its place.
QPixmap grabWithViewports(QWidget *widget);
