// What the posing tool draws over the scene: pins, pin boxes and the gizmo.

#include "hxeasyposingtool.h"

#include "builtinmesh.h"

#include <hx3dviewport.h>
#include <hxcamera.h>
#include <hxdrawstyle.h>
#include <hxglutility.h>
#include <hxmatrix3.h>
#include <hxnode.h>
#include <hxorientedbox3.h>
#include <hxquat.h>
#include <hxscene.h>

#include <QtCore/QDebug>

#include <GL/glu.h>

#include <cmath>

namespace {

constexpr float RadiansToDegrees = 57.29578f;
// One point more than the 50 steps of a full turn: 50 x 0.12566 is 6.2832, so the last point falls
// on the first and the cone closes without a gap.
constexpr int RimPoints = 51;
constexpr double RimStep = 0.1256637061436;

// Filled by drawTransformGizmo for the current gizmo size and read by drawGizmoArrow, which
// therefore has to be called after the filling loop.
double rimCos[RimPoints];
double rimSin[RimPoints];

void rotateBy(const HxQuat &rotation)
{
    HxVec3 axis;
    float angle = 0.0f;
    rotation.getValue(axis, angle);
    // glRotatef wants degrees, and the sense of the angle is reversed on the way: 0.5 radians
    // becomes about -28.65 degrees.
    glRotatef(-angle * RadiansToDegrees, axis.x, axis.y, axis.z);
}

// The part number travels in the red channel, so part 9 is drawn as (9, 0, 128). Lighting has to
// be off, or the colour would no longer come out as this exact value.
void pickColour(int part)
{
    const GLubyte colour[3] = {GLubyte(part), 0, 128};
    glColor3ubv(colour);
}

} // namespace

// Projects the point, moves it sideways in the window by the given pixels at the same depth,
// projects it back and measures the distance. Sizes made from the result stay constant on screen
// at any zoom. Callers scale by it directly, so a result of 0 shrinks what they draw to a point.
float worldLengthOfPixels(float pixels, const HxVec3 &point)
{
    GLdouble projection[16];
    GLdouble modelView[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(point.x, point.y, point.z, modelView, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return 0.0f;
    GLdouble qx = 0, qy = 0, qz = 0;
    if (gluUnProject(wx + pixels, wy, wz, modelView, projection, viewport, &qx, &qy, &qz) != GL_TRUE)
        return 0.0f;
    const float length = (point - HxVec3(float(qx), float(qy), float(qz))).length();
    return std::isfinite(length) ? length : 0.0f;
}

void HxEasyPosingTool::drawPinsAndGizmo(const HxDrawStyle &style, Hx3DViewport *viewport)
{
    if (!viewport)
        return;
    if (!dragging)
        HxPickTool::draw(style, viewport);
    // Without tracking, Qt sends move events only while a button is held, and hovering over bones
    // and handles would go unnoticed.
    if (!viewport->hasMouseTracking())
        viewport->setMouseTracking(true);
    drawPins(viewport);
    if (clampOption(gizmoMode) != 0)
        drawTransformGizmo(style, viewport);
}

void HxEasyPosingTool::drawPins(Hx3DViewport *viewport)
{
    for (int i = 0; i < bodies.size(); ++i) {
        const EpBodyData *r = bodies[i];
        const EpBodyData *parent = r->parentIndex >= 0 ? bodies[r->parentIndex] : nullptr;
        const bool b = r->pinned;
        const bool c = parent && parent->pinned;
        const bool dragged = r->bone == m_manipNode.data();
        const bool parentPicked = parent && parent->bone == pickedNode.data();
        if (!b && !c)
            continue;
        bool own = b;
        bool par = false;
        // Mode 0 shows a pin on the pinned bone, mode 1 on its child bones, mode 2 on both. With A
        // pinned in the chain A, B, C, the pin appears at A, at B, or at A and B. In mode 1 a
        // pinned bone without children keeps the pin itself, since it would otherwise show none.
        const int where = clampOption(pinPosition);
        if (where == 1) {
            own = b && r->bone->getNumNodeChildren() == 0;
            par = c;
        } else if (where == 2) {
            par = c;
        }
        // A pin lights up while the left button is down, either as the dragged bone's own pin or
        // as the one shown on a child for the picked parent. A bone that shows a pin for both
        // reasons is not highlighted.
        if (own || par)
            drawPin(viewport, r->bone, leftDown && ((dragged && own && !par) || (parentPicked && !own && par)));
        // Boxes disappear once firstMovePending is cleared while autoManipMode is on; the next
        // left press sets the flag and brings them back.
        if (b && (firstMovePending || !autoManipMode))
            drawPinBox(viewport, r->bone, dragged && leftDown);
    }
}

void HxEasyPosingTool::drawPin(Hx3DViewport *viewport, HxNode *bone, bool highlight)
{
    const HxCamera *camera = viewport->getCamera();
    glPushMatrix();
    glPushAttrib(GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    HxVec3 t;
    HxQuat rotation;
    HxMatrix3 scale;
    bone->getWSTransform(t, rotation, scale);
    if (bone->getNodeParent()) {
        glTranslatef(t.x, t.y, t.z);
        // Turned with the camera, so the pin faces the viewer from any side.
        if (camera)
            rotateBy(camera->getWSRot());
    }
    // The pane's state wins over the highlight: blue while paneDragging is set, then green for a
    // highlighted pin, red for the rest.
    if (paneDragging)
        glColor3d(0.0, 0.0, 0.8);
    else if (highlight)
        glColor3d(0.0, 0.8, 0.0);
    else
        glColor3d(0.8, 0.0, 0.0);
    // The translation is in the matrix already: measure at its origin.
    const float s = worldLengthOfPixels(3.0f, bone->getNodeParent() ? HxVec3() : t);
    // One unit of the mesh now covers 3 pixels, so a mesh 10 units high is drawn 30 pixels high
    // whatever the distance.
    glScalef(s, s, s);

    if (const BuiltInMesh *mesh = pinMesh) {
        glBegin(GL_TRIANGLES);
        for (int f = 0; f < mesh->faceCount; ++f) {
            // Each face takes eight integers, of which the first four are vertex indices; a
            // negative fourth index marks a triangle.
            const int *face = mesh->faces + 8 * f;
            bool valid = true;
            // Tests the upper bound on all four indices but the lower one only on the first three,
            // where a negative value would read before the vertex array. A face that fails is
            // skipped and the rest of the pin is still drawn.
            for (int k = 0; k < 4; ++k)
                valid = valid && face[k] < mesh->vertexCount && (k == 3 || face[k] >= 0);
            if (!valid) {
                qDebug("Error drawing Pin geometry");
                continue;
            }
            glVertex3fv(mesh->vertices + 3 * face[0]);
            glVertex3fv(mesh->vertices + 3 * face[1]);
            glVertex3fv(mesh->vertices + 3 * face[2]);
            // A quad is split along its first diagonal: corners 0, 1, 2 above and 0, 2, 3 here.
            if (face[3] >= 0) {
                glVertex3fv(mesh->vertices + 3 * face[0]);
                glVertex3fv(mesh->vertices + 3 * face[2]);
                glVertex3fv(mesh->vertices + 3 * face[3]);
            }
        }
        glEnd();
    }

    // The pushed attribute groups do not cover the depth test, so glPopAttrib would leave it off;
    // it is switched on by hand.
    glEnable(GL_DEPTH_TEST);
    // Stored only while no node is being manipulated, so during an edit the matrix stays the one
    // from before it began.
    if (!m_manipNode)
        glGetDoublev(GL_PROJECTION_MATRIX, m_projMatrix);
    glPopAttrib();
    glPopMatrix();
}

void HxEasyPosingTool::drawPinBox(Hx3DViewport *, HxNode *bone, bool highlight)
{
    const HxOrientedBox3 box = bone->getWSOrientedBox();
    if (paneDragging)
        glColor3d(0.25, 0.25, 1.0);
    else if (highlight)
        glColor3f(0.25f, 1.0f, 0.25f);
    else
        glColor3f(1.0f, 0.25f, 0.25f);
    glEnable(GL_LINE_STIPPLE);
    // Each bit of the pattern is stretched to ten pixels, giving dashes of 10 pixels on and 10
    // off.
    glLineStipple(10, 0x5555);
    HxGLUtility::drawBox(box, false);
    glDisable(GL_LINE_STIPPLE);
}

void HxEasyPosingTool::drawTransformGizmo(const HxDrawStyle &style, Hx3DViewport *viewport)
{
    const bool pick = style.isPickPass();
    HxPickTool::draw(style, viewport);
    HxNode *selection = hxScene ? hxScene->getPrimarySelection() : nullptr;
    // The gizmo needs a selected bone that has a record in the rig; for another node, or none,
    // only the base tool's drawing above appears.
    const int index = bodyIndexOf(selection);
    if (index < 0)
        return;

    glPushMatrix();
    glPushAttrib(GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (pick) {
        GLfloat range[2] = {1.0f, 1.0f};
        glGetFloatv(GL_LINE_WIDTH_RANGE, range);
        // Thin lines are hard to hit, so the pick pass draws them 10 pixels wide, or as wide as
        // the driver allows: with a maximum of 7 it uses 7.
        glLineWidth(qMin(range[1], 10.0f));
    } else {
        glLineWidth(1.0f);
    }

    HxVec3 origin;
    switch (clampOption(dragPosition)) {
    case 1:
        origin = selection->getWSPos();
        break;
    case 2:
        origin = boneEndPoint(index);
        break;
    default:
        origin = boneBoxCentre(index);
        break;
    }
    // The whole gizmo scales from 80 pixels: arrows 80 long, planes 40 along each side, the cube
    // 20 across and the arrowhead's rim 4 in radius.
    const float size = worldLengthOfPixels(80.0f, origin);
    glTranslatef(origin.x, origin.y, origin.z);
    // Mode 2 lines the handles up with the bone; mode 1 leaves them along the world axes.
    if (clampOption(gizmoMode) == 2)
        rotateBy(selection->getWSRot());

    for (int i = 0; i < RimPoints; ++i) {
        rimCos[i] = std::cos(double(i) * RimStep) * size / 20.0;
        rimSin[i] = std::sin(double(i) * RimStep) * size / 20.0;
    }

    // With the depth test off, what is drawn later covers what came before. Planes come first,
    // then the cube, then the arrows, so in the pick pass an arrow wins where it overlaps a plane.
    for (int axis = 0; axis < 3; ++axis) {
        const int part = 9 + axis;
        // Stays false in the pick pass, so the whole square can be hit although an idle plane
        // shows only its edges.
        bool outlineOnly = false;
        if (pick) {
            pickColour(part);
        } else if (m_pickedPart == part) {
            glColor3d(1.0, 1.0, 0.0);
            glEnable(GL_POLYGON_STIPPLE);
            glPolygonStipple(s_polyStipple);
        } else {
            glColor3d(0.7, 0.7, 0.7);
            outlineOnly = true;
        }
        drawGizmoPlane(axis, 0.5f * size, outlineOnly);
    }

    if (pick)
        pickColour(12);
    else if (m_pickedPart == 12)
        glColor3d(1.0, 1.0, 0.0);
    else
        glColor3d(0.9, 0.9, 0.9);
    const double c = 0.125 * size;
    static const int cube[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}};
    glBegin(GL_QUADS);
    for (const auto &face : cube) {
        for (const auto &corner : face)
            glVertex3d(corner[0] * c, corner[1] * c, corner[2] * c);
    }
    glEnd();

    static const double colours[3][3] = {{0.9, 0.0, 0.0}, {0.0, 0.9, 0.0}, {0.0, 0.0, 0.9}};
    for (int axis = 0; axis < 3; ++axis) {
        const int part = 6 + axis;
        if (pick)
            pickColour(part);
        else if (m_pickedPart == part)
            glColor3d(1.0, 1.0, 0.0);
        else
            glColor3d(colours[axis][0], colours[axis][1], colours[axis][2]);
        drawGizmoArrow(axis, size);
    }

    glDisable(GL_POLYGON_STIPPLE);
    if (!m_manipNode && !pick)
        glGetDoublev(GL_PROJECTION_MATRIX, m_projMatrix);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
    glPopMatrix();
}

void HxEasyPosingTool::drawGizmoPlane(int axis, float length, bool outlineOnly)
{
    // The square spans the given axis and the next one: 0 gives XY, 1 gives YZ and 2 gives ZX,
    // which are parts 9, 10 and 11.
    const int a = qBound(0, axis, 2);
    const int b = (a + 1) % 3;
    double cornerA[3] = {0, 0, 0};
    double cornerB[3] = {0, 0, 0};
    double cornerC[3] = {0, 0, 0};
    cornerA[a] = length;
    cornerA[b] = length;
    cornerB[a] = length;
    cornerC[b] = length;
    // Only the two outer edges are drawn; the inner two lie along the arrow shafts.
    glBegin(GL_LINES);
    glVertex3dv(cornerB);
    glVertex3dv(cornerA);
    glVertex3dv(cornerA);
    glVertex3dv(cornerC);
    glEnd();
    if (outlineOnly)
        return;
    glBegin(GL_QUADS);
    glVertex3dv(cornerB);
    glVertex3dv(cornerA);
    glVertex3dv(cornerC);
    glVertex3d(0, 0, 0);
    glEnd();
}

void HxEasyPosingTool::drawGizmoArrow(int axis, float size)
{
    const int a = qBound(0, axis, 2);
    // The two axes other than the arrow's own, in ascending order; the rim circle lies in their
    // plane.
    const int first = a == 0 ? 1 : 0;
    const int second = a == 2 ? 1 : 2;
    auto rim = [&](int i, double *p) {
        p[0] = p[1] = p[2] = 0.0;
        p[a] = 0.85 * size;
        p[first] = rimCos[i];
        p[second] = rimSin[i];
    };
    double start[3] = {0, 0, 0};
    double shaftEnd[3] = {0, 0, 0};
    double apex[3] = {0, 0, 0};
    shaftEnd[a] = 0.85 * size;
    apex[a] = size;
    glBegin(GL_LINES);
    glVertex3dv(start);
    glVertex3dv(shaftEnd);
    glEnd();
    double p[3];
    glBegin(GL_TRIANGLE_FAN);
    glVertex3dv(apex);
    for (int i = 0; i < RimPoints; ++i) {
        rim(i, p);
        glVertex3dv(p);
    }
    glEnd();
    // Closes the cone's base, which would otherwise be open when seen from behind.
    glBegin(GL_POLYGON);
    for (int i = 0; i < RimPoints; ++i) {
        rim(i, p);
        glVertex3dv(p);
    }
    glEnd();
}
