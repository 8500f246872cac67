#pragma once

#include "hxglobal.h"

#include <QtCore/QPoint>
#include <QtOpenGL/QGLWidget>

class HxCamera;
class HxNode;
class HxScene;
class HxViewport;
class HxViewportMgr;
class QCursor;

// The 3D view: an OpenGL widget (legacy compatibility context, immediate
// mode) showing the scene through its camera, and the place where the
// active viewport tool gets its events and draws.
//
// Each paint loads GL_PROJECTION from the camera (gluPerspective) and
// GL_MODELVIEW with the camera's inverse, draws a floor grid and the bones
// of every skeleton (in a node's manipulation colour when it has one, else
// coloured by primary selection, selection and highlight), then calls the
// active tool's draw() with those matrices loaded and matrix mode
// GL_MODELVIEW. While the manager's quick-draw is on, bones are lines and
// the tool gets the wire-frame style.
//
// Events: presses, double clicks, releases and moves go to the active tool
// with the manager's getMouseModifier() of the event's modifiers (moves with
// a button held to mouseMove, others to mouseOver), keys to keyPress /
// keyRelease. The camera takes Alt + left drag (orbit), Alt + middle drag
// (pan), Alt + right drag and the wheel (zoom); those (and the release of
// their button, and of an Alt double click) reach no tool. A left
// press that the tool declines (or with no tool) selects the bone under the
// mouse (selectNodeAt). The GL context is current while the tool handles a
// mouse event, so GL queries there see this view.
//
// Without a GL context (no display, or a platform without OpenGL) the widget
// still exists, keeps its camera, picks nodes and dispatches events, but
// paints nothing and pickOnGizmo() answers 0; hosts check
// isOpenGLAvailable() before showing one.
class HXCORE_EXPORT Hx3DViewport : public QGLWidget
{
    Q_OBJECT
public:
    explicit Hx3DViewport(QWidget *parent = nullptr);
    ~Hx3DViewport() override;

    // Owned by the view; never null.
    HxCamera *getCamera() const;

    // Set by HxViewportMgr::addViewport; guarded.
    HxViewportMgr *getViewportMgr() const;
    void setViewportMgr(HxViewportMgr *mgr);
    // The pane this view fills, or null.
    HxViewport *getViewport() const;
    // The manager's scene, or hxScene without a manager.
    HxScene *getScene() const;

    // The gizmo part the active tool draws under pos: renders the tool's
    // pick pass (HxDrawStyle::PickPass) into the back buffer and reads the
    // pixel; a colour (part, 0, 128) with part 6 to 12 answers part, anything
    // else 0. The view repaints afterwards. 0 without a tool or GL context.
    int pickOnGizmo(const QPoint &pos);

    // The visible bone whose projected segment passes nearest to pos, within
    // radius pixels; of bones equally near (within half a pixel), the one in
    // front. Null when none.
    HxNode *pickNode(const QPoint &pos, int radius = 8) const;
    // Makes pickNode(pos) the primary selection: the only selected node, or
    // with Ctrl added to the selection. Beside every bone nothing changes.
    // True when a node was picked.
    bool selectNodeAt(const QPoint &pos, Qt::KeyboardModifiers modifiers);

    // The cursor shown while the mouse hovers over the view. Called by a tool
    // during mouseOver, it lasts until the next hover move (a move for which
    // no tool asks for a cursor shows the default one); called at other times
    // it shows until then.
    void appendHoverCursor(const QCursor &cursor);

    // Aims the camera at the scene's visible bones from its current
    // direction; does nothing when there are none.
    void frameScene();

    // Whether a desktop OpenGL context with the fixed-function pipeline can
    // be made on this platform (false e.g. on the offscreen platform).
    static bool isOpenGLAvailable();

    QSize sizeHint() const override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Private;
    Private *d;
};
