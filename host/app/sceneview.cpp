/*
 * Draws each visible bone as a flat shape in a front view and turns clicks into scene selections.
 * Painting and picking both go through segments(), which projects the bones to widget positions,
 * so a click tests the same lines that are drawn. The projection rests on a framed world rectangle
 * that is computed on first need and kept until something clears the framed flag. Scene signals
 * either repaint only or also clear that flag. A click changes the scene alone, and the highlight
 * follows from the scene's signals.
 */
#include "sceneview.h"

#include "hxbone.h"
#include "hxscene.h"
#include "hxskeleton.h"
#include "hxvec3.h"

#include <QtCore/QLineF>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QVector>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// World space shown when the scene holds no bones: a 2 m square above the floor.
const QRectF EmptyWorld(-100.0, 0.0, 200.0, 200.0);
// Pixels kept free on each side of the widget; project() takes them off twice per axis.
const qreal Margin = 16.0;

// One bone ready for drawing or picking: origin and end are in widget pixels, while depth stays in
// world units.
struct Segment
{
    HxBone *bone = nullptr;
    QPointF origin;
    QPointF end;
    float depth = 0.0f; // world z of the middle; larger is nearer the viewer
    int index = 0;      // place in the skeletons' bone order, for a stable draw order
};

// A node counts as hidden when it or any ancestor is hidden, so hiding a skeleton's node hides the
// bones parented below it.
bool isShown(const HxNode *node)
{
    for (const HxNode *n = node; n; n = n->getNodeParent()) {
        if (n->isHidden())
            return false;
    }
    return true;
}

// Projects p onto the line and clamps to the segment's ends. For a = (0,0), b = (10,0) and p =
// (13,4), t is 1.3 before clamping and 1 after, so the distance is taken from b and is 5.
qreal distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const qreal lengthSquared = QPointF::dotProduct(ab, ab);
    qreal t = 0.0;
    // A segment of no length would divide by zero; t stays 0 and the distance is that to a.
    if (lengthSquared > 0.0)
        t = qBound(0.0, QPointF::dotProduct(p - a, ab) / lengthSquared, 1.0);
    return QLineF(p, a + t * ab).length();
}

} // namespace

struct SceneView::Private
{
    explicit Private(SceneView *view) : q(view) {}

    SceneView *q;
    QPointer<HxScene> scene;
    int pickRadius = 6;
    // The framed part of the world (x right, y up); recomputed when invalid.
    QRectF world;
    bool framed = false;

    QList<HxBone *> bones() const;
    void ensureFramed();
    QVector<Segment> segments();
};

// Hidden bones are included; segments() filters them, ensureFramed() does not, so hiding a bone
// does not change the framing.
QList<HxBone *> SceneView::Private::bones() const
{
    QList<HxBone *> result;
    if (!scene)
        return result;
    const QList<HxSkeleton *> skeletons = scene->getSkeletons();
    for (HxSkeleton *skeleton : skeletons)
        result += skeleton->getAllBones();
    return result;
}

void SceneView::Private::ensureFramed()
{
    if (framed)
        return;
    framed = true;
    bool any = false;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    const QList<HxBone *> all = bones();
    for (HxBone *bone : all) {
        for (const HxVec3 &p : {bone->getWSPos(), bone->getWSEndPoint()}) {
            if (!p.isFinite())
                continue;
            // The first finite point seeds the bounds. Starting from the zeros instead would pull
            // the world origin into every frame, even for a figure standing far from it.
            if (!any) {
                left = right = p.x;
                bottom = top = p.y;
                any = true;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    }
    if (!any) {
        world = EmptyWorld;
        return;
    }
    // Room around the figures for a raised arm or a lifted leg.
    const float pad = std::max(5.0f, 0.08f * std::max(right - left, top - bottom));
    // Bounds of x -50 to 50 and y 0 to 180 give a pad of 14.4, so the frame runs from (-64.4,
    // -14.4) to (64.4, 194.4). The rectangle's top holds the smallest y, as world y points up;
    // project() does the flip.
    world = QRectF(QPointF(left - pad, bottom - pad), QPointF(right + pad, top + pad));
}

QVector<Segment> SceneView::Private::segments()
{
    QVector<Segment> result;
    const QList<HxBone *> all = bones();
    result.reserve(all.size());
    for (HxBone *bone : all) {
        if (!isShown(bone))
            continue;
        const HxVec3 origin = bone->getWSPos();
        const HxVec3 end = bone->getWSEndPoint();
        // A single position that is not finite would upset the projection and the sort by depth,
        // so the bone is left out.
        if (!origin.isFinite() || !end.isFinite())
            continue;
        Segment s;
        s.bone = bone;
        s.origin = q->project(origin);
        s.end = q->project(end);
        s.depth = 0.5f * (origin.z + end.z);
        s.index = result.size();
        result.append(s);
    }
    return result;
}

SceneView::SceneView(QWidget *parent)
    : QWidget(parent)
    , d(new Private(this))
{
    // Tells Qt not to clear the background first, which obliges paintEvent() to fill the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setScene(hxScene);
}

SceneView::~SceneView()
{
    delete d;
}

HxScene *SceneView::scene() const
{
    return d->scene;
}

void SceneView::setScene(HxScene *scene)
{
    if (d->scene == scene)
        return;
    if (d->scene)
        disconnect(d->scene, nullptr, this, nullptr);
    d->scene = scene;
    d->framed = false;
    if (scene) {
        const auto redraw = [this]() { update(); };
        // Only marks the frame as stale. The bounds are taken at the next project() call, normally
        // in the queued repaint, so many nodes added in a row cost one computation.
        const auto reframe = [this]() {
            d->framed = false;
            update();
        };
        connect(scene, &HxScene::selectionChanged, this, redraw);
        connect(scene, &HxScene::primarySelectionChanged, this, redraw);
        // Repaints without reframing, which keeps the picture still while a figure is posed.
        connect(scene, &HxScene::nodeTransformChanged, this, redraw);
        connect(scene, &HxScene::nodeDrawChanged, this, redraw);
        connect(scene, &HxScene::redrawRequested, this, redraw);
        connect(scene, &HxScene::nodeAdded, this, reframe);
        connect(scene, &HxScene::nodeAboutToBeRemoved, this, reframe);
        connect(scene, &HxScene::sceneCleared, this, reframe);
        connect(scene, &HxScene::sceneLoaded, this, reframe);
        // The QPointer is null by now, so bones() comes back empty and the next paint shows the
        // text for an empty scene.
        connect(scene, &QObject::destroyed, this, reframe);
    }
    update();
}

int SceneView::pickRadius() const
{
    return d->pickRadius;
}

void SceneView::setPickRadius(int pixels)
{
    // A negative radius becomes 0, which picks only a bone the click hits exactly.
    d->pickRadius = std::max(0, pixels);
}

// Uses one scale for both axes, the smaller of the two that fit, and centres the frame. In a 480
// by 640 widget with the empty world, the usable area is 448 by 608, the scale is min(2.24, 3.04)
// = 2.24, and the world origin lands at (240, 544).
QPointF SceneView::project(const HxVec3 &world) const
{
    d->ensureFramed();
    const QRectF &w = d->world;
    const qreal usableWidth = std::max<qreal>(1.0, width() - 2.0 * Margin);
    const qreal usableHeight = std::max<qreal>(1.0, height() - 2.0 * Margin);
    const qreal scale = std::min(usableWidth / std::max<qreal>(w.width(), 1e-3),
                                 usableHeight / std::max<qreal>(w.height(), 1e-3));
    // Seen from the front: the figure faces the viewer, so its left (+x) is on
    // the right of the picture, and y is up.
    return QPointF(0.5 * width() + (world.x - w.center().x()) * scale,
                   0.5 * height() - (world.y - w.center().y()) * scale);
}

// Compares each bone in reach with the best so far. After a bone at distance 2.0 and depth 0, one
// at 2.4 and depth 5 wins because it is within half a pixel and in front; one at 1.4 then wins
// from any depth.
HxBone *SceneView::boneAt(const QPoint &pos) const
{
    HxBone *best = nullptr;
    qreal bestDistance = 0.0;
    float bestDepth = 0.0f;
    const QVector<Segment> all = d->segments();
    for (const Segment &s : all) {
        const qreal distance = distanceToSegment(pos, s.origin, s.end);
        if (distance > d->pickRadius)
            continue;
        // Within half a pixel the bones look equally near: take the front one.
        const bool nearer = !best || distance < bestDistance - 0.5
                            || (distance <= bestDistance + 0.5 && s.depth > bestDepth);
        if (nearer) {
            best = s.bone;
            bestDistance = distance;
            bestDepth = s.depth;
        }
    }
    return best;
}

QSize SceneView::sizeHint() const
{
    return QSize(480, 640);
}

QSize SceneView::minimumSizeHint() const
{
    return QSize(160, 200);
}

void SceneView::fitToScene()
{
    d->framed = false;
    update();
}

void SceneView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(46, 50, 56));

    // The floor.
    const qreal floorY = project(HxVec3(0.0f, 0.0f, 0.0f)).y();
    painter.setPen(QPen(QColor(90, 96, 104), 1.0));
    painter.drawLine(QPointF(0.0, floorY), QPointF(width(), floorY));

    QVector<Segment> all = d->segments();
    if (all.isEmpty()) {
        painter.setPen(QColor(170, 175, 182));
        painter.drawText(rect(), Qt::AlignCenter, tr("No figure in the scene"));
        return;
    }

    HxScene *scene = d->scene;
    HxNode *primary = scene ? scene->getPrimarySelection() : nullptr;
    // 2 for the primary selection, 1 for other selected bones, 0 for the rest; it decides both
    // draw order and colour.
    const auto rank = [&](const Segment &s) {
        if (s.bone == primary)
            return 2;
        return scene && scene->isNodeSelected(s.bone) ? 1 : 0;
    };
    // Far bones first; highlighted ones on top so they are never hidden.
    std::sort(all.begin(), all.end(), [&](const Segment &a, const Segment &b) {
        const int ra = rank(a);
        const int rb = rank(b);
        if (ra != rb)
            return ra < rb;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        // std::sort does not keep equal elements in order, so without this last key bones of the
        // same depth could swap between repaints.
        return a.index < b.index;
    });

    for (const Segment &s : qAsConst(all)) {
        const int r = rank(s);
        const bool skeletonSelected = scene && scene->isNodeSelected(s.bone->getSkeleton());
        // The first match wins: the bone's own override colour, primary, selected, skeleton
        // selected, plain. A primary bone with an override colour is still marked by its light
        // outline.
        QColor fill(150, 160, 175);
        if (s.bone->hasManipOverColor())
            fill = s.bone->getManipOverColor();
        else if (r == 2)
            fill = QColor(255, 96, 64);
        else if (r == 1)
            fill = QColor(255, 176, 64);
        else if (skeletonSelected)
            fill = QColor(200, 186, 140);
        const QColor outline = r == 2 ? QColor(255, 240, 220) : QColor(28, 30, 34);

        const QLineF line(s.origin, s.end);
        const qreal length = line.length();
        // Thickness grows with length within limits: 10 pixels give 1.5, 50 give 4 and 100 give 6,
        // plus 0.5 when highlighted.
        const qreal halfWidth = qBound<qreal>(1.5, 0.08 * length, 6.0) + (r ? 0.5 : 0.0);
        painter.setPen(QPen(outline, r == 2 ? 1.5 : 1.0));
        painter.setBrush(fill);
        // A bone seen end-on shrinks to a point; drawing a dot also keeps the division by length
        // below away from zero.
        if (length < 1.0) {
            painter.drawEllipse(s.origin, halfWidth, halfWidth);
            continue;
        }
        // A long thin diamond, widest a little way from the joint.
        const QPointF along = (s.end - s.origin) / length;
        const QPointF across(-along.y(), along.x());
        const QPointF widest = s.origin + along * (0.2 * length);
        // The corners go round the outline. A 50 pixel bone along x from (0,0) has its side
        // corners at (10,4) and (10,-4).
        const QPointF shape[4] = {s.origin, widest + across * halfWidth, s.end, widest - across * halfWidth};
        painter.drawPolygon(shape, 4);
        painter.drawEllipse(s.origin, halfWidth * 0.6, halfWidth * 0.6);
    }
}

void SceneView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !d->scene) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Accepted before the pick, so a click that hits no bone does not travel on to the parent
    // widget either.
    event->accept();
    HxBone *bone = boneAt(event->pos());
    // A click beside every bone keeps the selection, so a missed click does
    // not cost the user what they had selected.
    if (!bone)
        return;
    if (event->modifiers() & Qt::ControlModifier)
        d->scene->selectNode(bone, true);
    else
        d->scene->setSelection(HxNodeList{bone});
}

void SceneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The framed world stays as it is; project() reads the widget's size on each call, so a
    // repaint is enough to rescale.
    update();
}
