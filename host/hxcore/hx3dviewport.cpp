/*
 * Shows the scene through a camera and shares mouse and key input between that camera, the active
 * tool and bone selection. A press is offered to the camera first, then to the tool, and a left
 * press that neither takes goes on to bone picking. The private part remembers which buttons the
 * camera took, so their releases are kept from the tool as well. Painting and gizmo picking load
 * the same camera matrices, so a gizmo is picked where it is drawn, while bone picking works on
 * projected points and needs no GL context. Tool and scene are looked up at each use rather than
 * stored.
 */
#include "hx3dviewport.h"

#include "hxbone.h"
#include "hxcamera.h"
#include "hxdrawstyle.h"
#include "hxscene.h"
#include "hxskeleton.h"
#include "hxviewport.h"
#include "hxviewportdrawing_p.h"
#include "hxviewportmgr.h"
#include "hxviewtool.h"

#include <QtCore/QLineF>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QWheelEvent>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// Degrees of orbit per pixel dragged, and zoom per wheel step.
constexpr float kOrbitPerPixel = 0.4f;
// A factor per step, raised to the number of steps: two steps give 0.88 * 0.88 = 0.7744, and a
// step back divides by 0.88 again.
constexpr float kZoomPerWheelStep = 0.88f;
constexpr float kZoomPerPixel = 0.005f;

// The camera drag in progress. Anything but None keeps mouse events from the tool until the button
// that started the drag is released.
enum class Navigation { None, Orbit, Pan, Zoom };

// A hidden ancestor hides the node too, so the walk goes up to the root.
bool isShown(const HxNode *node)
{
    for (const HxNode *n = node; n; n = n->getNodeParent()) {
        if (n->isHidden())
            return false;
    }
    return true;
}

// Projects p onto the line through a and b and clamps the result to the segment; along receives
// the position, 0 at a and 1 at b. For a = (0,0), b = (10,0), p = (13,4) the raw value 130 / 100 =
// 1.3 is clamped to 1, and the distance to b is 5.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b, double *along)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = 0.0;
    // Both ends can project to the same point, as with a bone seen end-on; t then stays 0, which
    // avoids a division by zero and measures the distance to a.
    if (lengthSquared > 0.0)
        t = std::max(0.0, std::min(1.0, QPointF::dotProduct(p - a, ab) / lengthSquared));
    *along = t;
    return QLineF(p, a + t * ab).length();
}

QGLFormat viewportFormat()
{
    QGLFormat format = QGLFormat::defaultFormat();
    format.setDoubleBuffer(true);
    format.setDepth(true);
    format.setRgba(true);
    // Multisampling would blend colours at edges, and pickOnGizmo() needs exact ones.
    format.setSampleBuffers(false);
    // Tools draw with the fixed-function pipeline.
    format.setProfile(QGLFormat::CompatibilityProfile);
    return format;
}

} // namespace

struct Hx3DViewport::Private
{
    HxCamera *camera = nullptr;
    // Guarded, because the manager may be destroyed before the view; tool() and getScene() then
    // act as if none had been set.
    QPointer<HxViewportMgr> mgr;
    Navigation navigation = Navigation::None;
    Qt::MouseButton navigationButton = Qt::NoButton;
    // Mouse position at the last camera move, so each move applies only the step since then.
    QPoint lastPos;
    // Buttons whose press the camera took: their release reaches no tool.
    Qt::MouseButtons swallowed;
    // Hover cursors asked for during the current mouseOver dispatch.
    bool collectingCursors = false;
    // Tells a cursor asked for in this dispatch from one left in hoverCursor by an earlier move.
    bool cursorAsked = false;
    QCursor hoverCursor;

    HxViewTool *tool() const { return mgr ? mgr->getActiveTool() : nullptr; }
    HxViewportMgr::ViewMouseModifier modifier(Qt::KeyboardModifiers modifiers) const
    {
        return mgr ? mgr->getMouseModifier(modifiers) : HxViewportMgr::mouseModifierFor(modifiers);
    }
};

Hx3DViewport::Hx3DViewport(QWidget *parent)
    : QGLWidget(viewportFormat(), parent)
    , d(new Private)
{
    setObjectName(QStringLiteral("Hx3DViewport"));
    d->camera = new HxCamera(QStringLiteral("Camera"), this);
    connect(d->camera, &HxCamera::cameraChanged, this, [this]() { update(); });
    setFocusPolicy(Qt::StrongFocus);
    // Hovering highlights what a click would pick.
    setMouseTracking(true);
}

Hx3DViewport::~Hx3DViewport()
{
    // Before the private part: the camera's signals reach the view.
    delete d->camera;
    delete d;
}

HxCamera *Hx3DViewport::getCamera() const
{
    return d->camera;
}

HxViewportMgr *Hx3DViewport::getViewportMgr() const
{
    return d->mgr;
}

void Hx3DViewport::setViewportMgr(HxViewportMgr *mgr)
{
    if (d->mgr == mgr)
        return;
    // Without this the old manager's tool changes would go on resetting the cursor and repainting
    // this view.
    if (d->mgr)
        disconnect(d->mgr, nullptr, this, nullptr);
    d->mgr = mgr;
    if (mgr) {
        connect(mgr, &HxViewportMgr::activeToolChanged, this, [this]() {
            // The cursor was the previous tool's choice; the new tool asks for its own on the next
            // hover move.
            unsetCursor();
            update();
        });
    }
    update();
}

HxViewport *Hx3DViewport::getViewport() const
{
    // Looks at the direct parent only: a view nested deeper inside a pane answers null.
    return qobject_cast<HxViewport *>(parentWidget());
}

HxScene *Hx3DViewport::getScene() const
{
    return d->mgr ? d->mgr->getScene() : hxScene;
}

bool Hx3DViewport::isOpenGLAvailable()
{
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    if (!context.create() || context.isOpenGLES())
        return false;
    // A core profile lacks the fixed-function calls that the drawing code here relies on.
    if (context.format().profile() == QSurfaceFormat::CoreProfile)
        return false;
    // A context that was created may still fail to become current, so it is tried on a real
    // surface. The surface takes the format the context actually got, not the one asked for, so
    // that the two match.
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

QSize Hx3DViewport::sizeHint() const
{
    return QSize(640, 480);
}

// Drawing

void Hx3DViewport::initializeGL()
{
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets something drawn later at the same depth replace what is there, which GL's
    // default, LESS, would reject.
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
}

// Ignores its arguments and works from the widget's size in device pixels, so paintGL() and
// pickOnGizmo() can call it with zeros. A width of 641 at a ratio of 1.25 gives 801.25, rounded to
// 801.
void Hx3DViewport::resizeGL(int, int)
{
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, GLsizei(std::lround(width() * ratio)), GLsizei(std::lround(height() * ratio)));
}

namespace {

// Leaves the matrix mode at GL_MODELVIEW, which tools rely on when they draw. A view of zero
// height gets an aspect of 1 instead of a division by zero.
void loadCameraMatrices(const HxCamera *camera, int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camera->getFieldOfView(), height > 0 ? double(width) / height : 1.0, camera->getNearPlane(),
                   camera->getFarPlane());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The inverse of the camera's placement: undo its rotation, then its
    // position. getValue(axis, angle) of an HxQuat turns by -angle.
    HxVec3 axis;
    float angle = 0.0f;
    camera->getWSRot().inverse().getValue(axis, angle);
    // The minus undoes the turning sense of getValue(), and the factor turns radians into the
    // degrees GL expects. GL applies the last call to a vertex first, so points are moved by
    // -position before they are rotated; swapping the two calls would turn the scene about the
    // wrong point.
    glRotatef(-angle * 57.29577951308232f, axis.x, axis.y, axis.z);
    const HxVec3 position = camera->getPosition();
    glTranslatef(-position.x, -position.y, -position.z);
}

} // namespace

void Hx3DViewport::paintGL()
{
    // Set on each paint, so a changed device pixel ratio takes effect without a resize.
    resizeGL(0, 0);
    glClearColor(46 / 255.0f, 50 / 255.0f, 56 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // State is set again here because a tool's draw() in the previous paint may have changed it.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    loadCameraMatrices(d->camera, width(), height());

    const bool quick = d->mgr && d->mgr->isQuickDrawActive();
    HxViewportDrawing::drawFloorGrid();
    HxViewportDrawing::drawSkeletons(getScene(), quick);

    if (HxViewTool *tool = d->tool()) {
        // Tools find the host's default state and the camera's matrices.
        loadCameraMatrices(d->camera, width(), height());
        glColor3f(1.0f, 1.0f, 1.0f);
        glLineWidth(1.0f);
        tool->draw(HxDrawStyle(quick ? HxDrawStyle::WireFrame : HxDrawStyle::SmoothShaded), this);
    }
    // A tool's stray GL error must not be blamed on the next paint.
    while (glGetError() != GL_NO_ERROR) {
    }
}

int Hx3DViewport::pickOnGizmo(const QPoint &pos)
{
    HxViewTool *tool = d->tool();
    // The bounds check keeps the pixel read below inside the buffer.
    if (!tool || !isValid() || !rect().contains(pos))
        return 0;
    makeCurrent();
    // Saves the state changed below, which glPopAttrib() brings back after the read. The matrices
    // are not part of it, but each paint loads them afresh.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    resizeGL(0, 0);
    // The colours must reach the buffer exactly as the tool gives them.
    glDisable(GL_DITHER);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    // Flat shading gives a primitive one colour; smooth shading could blend two part numbers into
    // a third.
    glShadeModel(GL_FLAT);
    if (doubleBuffer()) {
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    loadCameraMatrices(d->camera, width(), height());
    tool->draw(HxDrawStyle(HxDrawStyle::PickPass), this);
    glFinish();

    // Takes the centre of the widget pixel in device pixels and flips y, since GL counts rows from
    // the bottom. At height 480 and ratio 1.5 the buffer has 720 rows, and pos (10, 20) reads x =
    // floor(15.75) = 15 and y = 720 - 1 - 30 = 689.
    const qreal ratio = devicePixelRatioF();
    const int deviceHeight = int(std::lround(height() * ratio));
    const GLint x = GLint(std::floor((pos.x() + 0.5) * ratio));
    const GLint y = GLint(deviceHeight - 1 - int(std::floor((pos.y() + 0.5) * ratio)));
    GLubyte pixel[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glPopAttrib();
    while (glGetError() != GL_NO_ERROR) {
    }
    // The back buffer now holds the pick pass: paint the view again.
    update();

    // Pixel (7, 0, 128) answers 7. The cleared background is black and fails the blue test, so
    // empty space answers 0.
    if (pixel[1] == 0 && pixel[2] == 128 && pixel[0] >= 6 && pixel[0] <= 12)
        return pixel[0];
    return 0;
}

// Picking

HxNode *Hx3DViewport::pickNode(const QPoint &pos, int radius) const
{
    const HxScene *scene = getScene();
    if (!scene)
        return nullptr;
    const QPointF point(pos.x() + 0.5, pos.y() + 0.5);
    const QSize viewSize = size();
    HxNode *best = nullptr;
    double bestDistance = 0.0;
    double bestDepth = 0.0;
    const QList<HxSkeleton *> skeletons = scene->getSkeletons();
    for (const HxSkeleton *skeleton : skeletons) {
        const QList<HxBone *> bones = skeleton->getAllBones();
        for (HxBone *bone : bones) {
            if (!isShown(bone))
                continue;
            QPointF a;
            QPointF b;
            float depthA = 0.0f;
            float depthB = 0.0f;
            // A bone is skipped when either of its ends cannot be projected.
            if (!d->camera->project(bone->getWSPos(), viewSize, a, &depthA)
                || !d->camera->project(bone->getWSEndPoint(), viewSize, b, &depthB))
                continue;
            double along = 0.0;
            const double distance = distanceToSegment(point, a, b, &along);
            // Written as a negation so that a NaN distance is rejected too.
            if (!(distance <= radius))
                continue;
            // Depth at the nearest point of the segment, not at an end, so crossing bones compare
            // where the mouse is.
            const double depth = depthA + along * (double(depthB) - depthA);
            // With the best at distance 4.0 and depth 10, a bone at 3.4 wins whatever its depth,
            // and one at 4.4 wins only if its depth is below 10.
            const bool better = !best || distance < bestDistance - 0.5
                                || (distance <= bestDistance + 0.5 && depth < bestDepth);
            if (better) {
                best = bone;
                bestDistance = distance;
                bestDepth = depth;
            }
        }
    }
    return best;
}

bool Hx3DViewport::selectNodeAt(const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    HxScene *scene = getScene();
    HxNode *node = scene ? pickNode(pos) : nullptr;
    if (!node)
        return false;
    if (modifiers & Qt::ControlModifier)
        scene->selectNode(node, true);
    else
        scene->setSelection(HxNodeList{node});
    return true;
}

void Hx3DViewport::appendHoverCursor(const QCursor &cursor)
{
    // During a hover dispatch the cursor is only noted, and the last one asked for wins;
    // mouseMoveEvent() applies it once the tool returns.
    if (d->collectingCursors) {
        d->hoverCursor = cursor;
        d->cursorAsked = true;
        return;
    }
    setCursor(cursor);
}

void Hx3DViewport::frameScene()
{
    const HxScene *scene = getScene();
    if (!scene)
        return;
    HxBox3 box;
    const QList<HxSkeleton *> skeletons = scene->getSkeletons();
    for (const HxSkeleton *skeleton : skeletons) {
        const QList<HxBone *> bones = skeleton->getAllBones();
        for (const HxBone *bone : bones) {
            if (!isShown(bone))
                continue;
            for (const HxVec3 &p : {bone->getWSPos(), bone->getWSEndPoint()}) {
                // One NaN or infinite point would spoil the box for the whole scene.
                if (p.isFinite())
                    box.extendBy(p);
            }
        }
    }
    const float aspect = height() > 0 ? float(width()) / float(height()) : 1.0f;
    d->camera->frame(box, aspect);
}

// Events

void Hx3DViewport::mousePressEvent(QMouseEvent *event)
{
    // The pane becomes active before the tool gets the press, so a tool that asks the manager
    // finds the pane that was clicked.
    if (d->mgr) {
        if (HxViewport *pane = getViewport())
            d->mgr->setActiveViewport(pane);
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    event->accept();
    // During a camera drag further buttons are only recorded: a middle press in a left-button
    // orbit goes into swallowed, and its release is dropped as well.
    if (d->navigation != Navigation::None) {
        d->swallowed |= event->button();
        return;
    }
    if (event->modifiers() & Qt::AltModifier) {
        switch (event->button()) {
        case Qt::LeftButton:
            d->navigation = Navigation::Orbit;
            break;
        case Qt::MiddleButton:
            d->navigation = Navigation::Pan;
            break;
        case Qt::RightButton:
            d->navigation = Navigation::Zoom;
            break;
        default:
            break;
        }
        // Alt with any other button starts no drag and goes on to the tool.
        if (d->navigation != Navigation::None) {
            d->navigationButton = event->button();
            d->swallowed |= event->button();
            d->lastPos = event->pos();
            return;
        }
    }
    bool taken = false;
    if (HxViewTool *tool = d->tool()) {
        if (isValid())
            makeCurrent();
        taken = tool->mousePress(this, event, d->modifier(event->modifiers()));
    }
    if (!taken && event->button() == Qt::LeftButton)
        selectNodeAt(event->pos(), event->modifiers());
}

void Hx3DViewport::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // Qt delivers the second press of a double click as this event, not as a press, so its button
    // must be recorded here for the release that follows. An Alt double click starts no drag.
    if (d->navigation != Navigation::None || (event->modifiers() & Qt::AltModifier)) {
        d->swallowed |= event->button();
        return;
    }
    if (HxViewTool *tool = d->tool()) {
        if (isValid())
            makeCurrent();
        tool->mouseDoubleClick(this, event, d->modifier(event->modifiers()));
    }
}

void Hx3DViewport::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (d->navigation != Navigation::None) {
        const QPoint delta = event->pos() - d->lastPos;
        d->lastPos = event->pos();
        switch (d->navigation) {
        case Navigation::Orbit:
            // Dragging 10 pixels to the right gives orbit(-4, 0).
            d->camera->orbit(-delta.x() * kOrbitPerPixel, delta.y() * kOrbitPerPixel);
            break;
        case Navigation::Pan: {
            // Turns pixels into world units at the focus distance, so a pan covers more ground the
            // further away the focus is.
            const float unit = d->camera->worldUnitsPerPixel(d->camera->getFocusDistance(), height());
            d->camera->pan(-delta.x() * unit, delta.y() * unit);
            break;
        }
        case Navigation::Zoom:
            // The exponential makes equal drags multiply equally: 100 pixels down give a factor of
            // about 1.65, 100 up about 0.61, and together they cancel out.
            d->camera->zoom(std::exp(delta.y() * kZoomPerPixel));
            break;
        case Navigation::None:
            break;
        }
        return;
    }
    HxViewTool *tool = d->tool();
    if (event->buttons() != Qt::NoButton) {
        if (tool) {
            if (isValid())
                makeCurrent();
            tool->mouseMove(this, event, d->modifier(event->modifiers()));
        }
        return;
    }
    // From here until the tool returns, appendHoverCursor() collects instead of setting the
    // cursor.
    d->collectingCursors = true;
    d->cursorAsked = false;
    if (tool) {
        if (isValid())
            makeCurrent();
        tool->mouseOver(this, event, d->modifier(event->modifiers()));
    }
    d->collectingCursors = false;
    if (d->cursorAsked)
        setCursor(d->hoverCursor);
    else
        unsetCursor();
}

void Hx3DViewport::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only the button that began the drag ends it. Its bit is still in swallowed, so the check
    // below drops this release.
    if (d->navigation != Navigation::None && event->button() == d->navigationButton) {
        d->navigation = Navigation::None;
        d->navigationButton = Qt::NoButton;
    }
    if (d->swallowed & event->button()) {
        d->swallowed &= ~Qt::MouseButtons(event->button());
        return;
    }
    if (d->navigation != Navigation::None)
        return;
    if (HxViewTool *tool = d->tool()) {
        if (isValid())
            makeCurrent();
        tool->mouseRelease(this, event, d->modifier(event->modifiers()));
    }
}

void Hx3DViewport::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    // Angle deltas come in units of 120 per wheel step; 240 gives 0.7744 and -120 about 1.14.
    // Purely horizontal scrolling has no y part and is ignored.
    if (delta != 0)
        d->camera->zoom(std::pow(kZoomPerWheelStep, delta / 120.0f));
}

void Hx3DViewport::keyPressEvent(QKeyEvent *event)
{
    // With a tool active the base class never sees the key, so the event stays accepted unless the
    // tool ignores it. Without one, the base lets it travel on to the parent widget.
    if (HxViewTool *tool = d->tool()) {
        tool->keyPress(this, event);
        return;
    }
    QGLWidget::keyPressEvent(event);
}

void Hx3DViewport::keyReleaseEvent(QKeyEvent *event)
{
    if (HxViewTool *tool = d->tool()) {
        tool->keyRelease(this, event);
        return;
    }
    QGLWidget::keyReleaseEvent(event);
}
