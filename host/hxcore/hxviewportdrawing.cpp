/*
 * Draws the floor grid and the bones with fixed-function OpenGL in world coordinates.
 * drawSkeletons sets up the light and polygon state once, then picks a point, a line or a solid
 * shape for each visible bone. The helpers in the unnamed namespace rely on that state and set
 * none of it up themselves. Both public functions bracket their changes with glPushAttrib and
 * glPopAttrib, so the saved attribute groups come back as the caller had them.
 */
#include "hxviewportdrawing_p.h"

#include "hxbone.h"
#include "hxscene.h"
#include "hxskeleton.h"

#include <QtGui/QColor>
#include <QtGui/qopengl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGridExtent = 200.0f;
constexpr float kGridStep = 20.0f;

// Walks up the parents, so one hidden ancestor hides everything below it.
bool isShown(const HxNode *node)
{
    for (const HxNode *n = node; n; n = n->getNodeParent()) {
        if (n->isHidden())
            return false;
    }
    return true;
}

// The first match wins: a manipulation colour is returned as it is, without the highlight, then
// come primary selection, selected bone and selected skeleton. The highlight only lightens
// whichever of the latter colours, or the default, was chosen.
QColor boneColor(const HxScene *scene, const HxBone *bone)
{
    if (bone->hasManipOverColor())
        return bone->getManipOverColor();
    QColor color(150, 160, 175);
    if (bone == scene->getPrimarySelection())
        color = QColor(255, 96, 64);
    else if (scene->isNodeSelected(bone))
        color = QColor(255, 176, 64);
    else if (scene->isNodeSelected(bone->getSkeleton()))
        color = QColor(200, 186, 140);
    if (bone == scene->getHighlightNode())
        color = color.lighter(135);
    return color;
}

void color(const QColor &c)
{
    glColor3f(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

void triangle(const HxVec3 &a, const HxVec3 &b, const HxVec3 &c)
{
    // One flat normal per face; its direction follows the a, b, c winding.
    HxVec3 normal = (b - a).cross(c - a);
    normal.normalize();
    glNormal3fv(normal.data());
    glVertex3fv(a.data());
    glVertex3fv(b.data());
    glVertex3fv(c.data());
}

// A double pyramid from origin to end, widest a fifth of the way along.
void drawBoneShape(const HxVec3 &origin, const HxVec3 &end, const QColor &fill)
{
    HxVec3 along = end - origin;
    const float length = along.normalize();
    // A nearly vertical bone is almost parallel to y, and that cross product would be close to
    // zero, so x takes over from 0.9 upwards.
    const HxVec3 helper = std::fabs(along.y) < 0.9f ? HxVec3::yAxis() : HxVec3::xAxis();
    HxVec3 side = along.cross(helper);
    side.normalize();
    const HxVec3 other = along.cross(side);
    // Half the width is 8% of the length, kept within 0.25 to 3: length 10 gives 0.8, length 2
    // gives 0.25 and length 50 gives 3.
    const float half = std::max(0.25f, std::min(3.0f, 0.08f * length));
    const HxVec3 widest = origin + along * (0.2f * length);
    const HxVec3 ring[4] = {widest + side * half, widest + other * half, widest - side * half,
                            widest - other * half};

    glEnable(GL_LIGHTING);
    // Pushes the faces back in depth by the offset drawSkeletons set, so the outline drawn
    // afterwards on the same edges stays visible.
    glEnable(GL_POLYGON_OFFSET_FILL);
    color(fill);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 4; ++i) {
        const HxVec3 &a = ring[i];
        const HxVec3 &b = ring[(i + 1) % 4];
        // The two halves wind in opposite order so that both normals point outwards.
        triangle(origin, b, a);
        triangle(end, a, b);
    }
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_LIGHTING);

    color(fill.darker(260));
    glBegin(GL_LINES);
    for (const HxVec3 &r : ring) {
        glVertex3fv(origin.data());
        glVertex3fv(r.data());
        glVertex3fv(r.data());
        glVertex3fv(end.data());
    }
    glEnd();
}

} // namespace

namespace HxViewportDrawing {

void drawFloorGrid()
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    // The extra half step in the bound keeps the last line at +200 despite rounding; t takes 21
    // values, each giving one line along z and one along x.
    for (float t = -kGridExtent; t <= kGridExtent + 0.5f * kGridStep; t += kGridStep) {
        const bool axis = std::fabs(t) < 0.5f * kGridStep;
        if (axis)
            glColor3f(0.42f, 0.45f, 0.5f);
        else
            glColor3f(0.3f, 0.32f, 0.36f);
        glVertex3f(t, 0.0f, -kGridExtent);
        glVertex3f(t, 0.0f, kGridExtent);
        glVertex3f(-kGridExtent, 0.0f, t);
        glVertex3f(kGridExtent, 0.0f, t);
    }
    glEnd();
    glPopAttrib();
}

void drawSkeletons(const HxScene *scene, bool quick)
{
    if (!scene)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_POINT_BIT);
    // A head light: fixed in eye space, set while the model-view is the identity.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The fourth component 0 makes this a directional light.
    const GLfloat lightPosition[4] = {0.3f, 0.5f, 1.0f, 0.0f};
    const GLfloat ambient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    const GLfloat diffuse[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glPopMatrix();
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // Lets glColor3f drive the lit material, which is how the fill colour reaches the faces.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glPolygonOffset(1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(quick ? 2.0f : 1.0f);
    glPointSize(5.0f);

    const QList<HxSkeleton *> skeletons = scene->getSkeletons();
    for (const HxSkeleton *skeleton : skeletons) {
        const QList<HxBone *> bones = skeleton->getAllBones();
        for (const HxBone *bone : bones) {
            if (!isShown(bone))
                continue;
            const HxVec3 origin = bone->getWSPos();
            const HxVec3 end = bone->getWSEndPoint();
            // NaN would pass the length test below as not short, so such bones are dropped here.
            if (!origin.isFinite() || !end.isFinite())
                continue;
            const QColor fill = boneColor(scene, bone);
            // Too short to have a usable direction, so the bone is shown as a point.
            if ((end - origin).length() < 1e-3f) {
                color(fill);
                glBegin(GL_POINTS);
                glVertex3fv(origin.data());
                glEnd();
            } else if (quick) {
                color(fill);
                glBegin(GL_LINES);
                glVertex3fv(origin.data());
                glVertex3fv(end.data());
                glEnd();
            } else {
                drawBoneShape(origin, end, fill);
            }
        }
    }
    glPopAttrib();
}

} // namespace HxViewportDrawing
