/*
 * Serves the host's own metrics, drawn icons and per-action icons on top of the Fusion style. Each
 * lookup tests the id first: ids outside the custom set go on to QProxyStyle, while custom icons
 * are painted in code on first request and then kept in a cache. standardIcon() builds on
 * standardPixmap(), so both share that cache. Action icons live in a separate table keyed by class
 * name, which callers may change and which receives one built-in entry on the first query.
 */
#include "hxstyle.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

// Qt 4 numbered the tool-bar icon size 64; Qt 5 dropped two check-list
// metrics before it, so it is 62 and 64 is now PM_IconViewIconSize. Code
// carried over from Qt 4 must ask for the metric by name, never by number.
static_assert(QStyle::PM_ToolBarIconSize == 62, "QStyle::PM_ToolBarIconSize renumbered");
static_assert(QStyle::PM_IconViewIconSize == 64, "QStyle::PM_IconViewIconSize renumbered");

namespace {

constexpr int PointIconSize = 14;
// Wide enough for the mouse body on the left, which ends at x 11.5, and a horizontal arrow from 13
// to 23.5.
constexpr QSize MouseIconSize(24, 16);
constexpr int LayoutMarginSpacing = 4;
constexpr int ControlHeight = 22;
constexpr int CursorHotSpot = 1;

enum class PointShape { Diamond, Circle, PinnedCircle, Square, Triangle };

struct PointLook
{
    PointShape shape;
    QColor color;
};

PointLook pointLook(QStyle::StandardPixmap id)
{
    // The custom ids have the top bit set, so ids are compared as unsigned 32-bit numbers here and
    // in the tests below, whatever signedness the enum has.
    switch (quint32(id)) {
    case quint32(HxStyle::SP_TemplatePoint):
        return {PointShape::Diamond, QColor(0x3a, 0x78, 0xd0)};
    case quint32(HxStyle::SP_NodePoint):
        return {PointShape::Circle, QColor(0x3c, 0xb0, 0x43)};
    case quint32(HxStyle::SP_PinnedPoint):
        return {PointShape::PinnedCircle, QColor(0xd0, 0x3a, 0x3a)};
    case quint32(HxStyle::SP_PinnedDragPoint):
        return {PointShape::PinnedCircle, QColor(0xf0, 0x90, 0x20)};
    case quint32(HxStyle::SP_GroupPoint):
        return {PointShape::Square, QColor(0x90, 0x50, 0xc8)};
    // Callers pass ids accepted by isPointIcon() only, so the one left for this branch is
    // SP_PropertyPoint.
    default:
        return {PointShape::Triangle, QColor(0xe0, 0xc0, 0x20)};
    }
}

bool isPointIcon(quint32 id)
{
    // Relies on the six point ids being consecutive, 0xF00000B7 to 0xF00000BC. A point id outside
    // that run would need its own test here.
    return id >= quint32(HxStyle::SP_TemplatePoint) && id <= quint32(HxStyle::SP_PropertyPoint);
}

bool isMouseIcon(quint32 id)
{
    // The mouse ids have a gap between the right and left pairs, so they are tested one by one.
    return id == quint32(HxStyle::SP_RightMouseHorizontal) || id == quint32(HxStyle::SP_RightMouseVertical)
           || id == quint32(HxStyle::SP_LeftMouseHorizontal) || id == quint32(HxStyle::SP_LeftMouseVertical);
}

// Returns the outline fitted into r. Both circle kinds share one outline; drawPointIcon() adds the
// pin's dot afterwards.
QPainterPath shapePath(PointShape shape, const QRectF &r)
{
    QPainterPath path;
    switch (shape) {
    case PointShape::Diamond:
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.center().x(), r.bottom());
        path.lineTo(r.left(), r.center().y());
        path.closeSubpath();
        break;
    case PointShape::Circle:
    case PointShape::PinnedCircle:
        path.addEllipse(r);
        break;
    case PointShape::Square:
        path.addRoundedRect(r, r.width() / 5, r.height() / 5);
        break;
    case PointShape::Triangle:
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    }
    return path;
}

QPixmap drawPointIcon(QStyle::StandardPixmap id, bool highlighted)
{
    const PointLook look = pointLook(id);
    QPixmap pixmap(PointIconSize, PointIconSize);
    // A new pixmap has undefined content, so it must be cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF full(0, 0, PointIconSize, PointIconSize);

    QColor fill = look.color;
    if (highlighted) {
        // A light ring around a brighter point: readable on dark and light
        // template pictures alike.
        p.setPen(QPen(Qt::white, 1.5));
        // The inset of 0.75 is half the pen width, so the outer edge of the ring just reaches the
        // pixmap border without being cut off.
        p.setBrush(Qt::NoBrush);
        p.drawPath(shapePath(look.shape, full.adjusted(0.75, 0.75, -0.75, -0.75)));
        fill = fill.lighter(150);
    }
    // Leaves a 9 by 9 body in the 14 pixel icon. The size is the same with and without highlight,
    // so a point does not jump when its state changes.
    const QRectF body = full.adjusted(2.5, 2.5, -2.5, -2.5);
    p.setPen(QPen(look.color.darker(170), 1.0));
    p.setBrush(fill);
    p.drawPath(shapePath(look.shape, body));
    if (look.shape == PointShape::PinnedCircle) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(body.center(), body.width() / 5, body.height() / 5);
    }
    if (look.shape == PointShape::Square) {
        p.setPen(QPen(look.color.darker(170), 1.0));
        p.setBrush(Qt::NoBrush);
        // Insets a third on each side: the 9 pixel body gets a 3 pixel square in its middle.
        p.drawRect(body.adjusted(body.width() / 3, body.height() / 3, -body.width() / 3, -body.height() / 3));
    }
    return pixmap;
}

// Draws a double-headed arrow with the painter's current pen and brush. The two ends must differ,
// because the direction is divided by their distance.
void drawArrow(QPainter &p, const QPointF &from, const QPointF &to)
{
    p.drawLine(from, to);
    const QPointF dir = (to - from) / QLineF(from, to).length();
    const QPointF normal(-dir.y(), dir.x());
    const qreal head = 2.5;
    for (const QPointF &tip : {from, to}) {
        // Each head extends from its tip towards the other end. For (13, 8) to (23.5, 8) the right
        // head has its tip at (23.5, 8) and its base corners at (21, 10) and (21, 6).
        const QPointF back = tip == from ? dir : -dir;
        QPolygonF triangle;
        triangle << tip << tip + back * head + normal * head * 0.8 << tip + back * head - normal * head * 0.8;
        p.drawPolygon(triangle);
    }
}

QPixmap drawMouseIcon(quint32 id)
{
    const bool left = id == quint32(HxStyle::SP_LeftMouseHorizontal) || id == quint32(HxStyle::SP_LeftMouseVertical);
    const bool horizontal = id == quint32(HxStyle::SP_LeftMouseHorizontal)
                            || id == quint32(HxStyle::SP_RightMouseHorizontal);
    QPixmap pixmap(MouseIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);

    const QRectF body(1.5, 1.5, 10, 13);
    const qreal split = body.top() + 5.5;
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(body, 4, 4);
    QPainterPath button;
    // A plain rectangle over one upper half of the body; intersecting it with the body path below
    // rounds its outer corner to match.
    button.addRect(left ? QRectF(body.left(), body.top(), body.width() / 2, split - body.top())
                        : QRectF(body.center().x(), body.top(), body.width() / 2, split - body.top()));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(bodyPath);
    p.setBrush(QColor(0xd0, 0x40, 0x40));
    p.drawPath(bodyPath.intersected(button));
    // The outline and button lines come after the fills, so they cover the edges of the coloured
    // areas.
    p.setPen(QPen(ink, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bodyPath);
    p.drawLine(QPointF(body.left(), split), QPointF(body.right(), split));
    p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), split));

    // The pen is still the ink pen of the outline, so with this brush the arrow's shaft and filled
    // heads get one colour.
    p.setBrush(ink);
    if (horizontal)
        drawArrow(p, QPointF(13, 8), QPointF(23.5, 8));
    else
        drawArrow(p, QPointF(18.5, 1.5), QPointF(18.5, 14.5));
    return pixmap;
}

// The posing tool: a pointer whose tip is the cursor's hot spot, and a figure.
QPixmap drawPosingToolIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The tip is not scaled with the icon: it stays at (1, 1) in every size, the position
    // pixelMetric() reports as the hot spot.
    const QPointF tip(CursorHotSpot, CursorHotSpot);

    QPolygonF pointer;
    pointer << tip << tip + QPointF(0, 0.55 * s) << tip + QPointF(0.14 * s, 0.42 * s)
            << tip + QPointF(0.25 * s, 0.62 * s) << tip + QPointF(0.33 * s, 0.58 * s)
            << tip + QPointF(0.23 * s, 0.38 * s) << tip + QPointF(0.40 * s, 0.38 * s);
    p.setPen(QPen(Qt::black, qMax(1.0, s / 24)));
    p.setBrush(Qt::white);
    p.drawPolygon(pointer);

    const QColor figure(0x3a, 0x78, 0xd0);
    // The lower limit keeps the limbs visible in small icons: size 16 uses 1.5 instead of 1.33,
    // size 48 uses 4.
    p.setPen(QPen(figure, qMax(1.5, s / 12), Qt::SolidLine, Qt::RoundCap));
    const QPointF neck(0.72 * s, 0.36 * s);
    const QPointF hip(0.72 * s, 0.66 * s);
    p.drawLine(neck, hip);
    p.drawLine(neck + QPointF(0, 0.06 * s), QPointF(0.52 * s, 0.52 * s));
    p.drawLine(neck + QPointF(0, 0.06 * s), QPointF(0.92 * s, 0.30 * s));
    p.drawLine(hip, QPointF(0.58 * s, 0.94 * s));
    p.drawLine(hip, QPointF(0.86 * s, 0.94 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    p.drawEllipse(QPointF(0.72 * s, 0.22 * s), 0.09 * s, 0.09 * s);
    // The pinned hand.
    p.setBrush(QColor(0xd0, 0x3a, 0x3a));
    p.drawEllipse(QPointF(0.92 * s, 0.30 * s), 0.07 * s, 0.07 * s);
    return pixmap;
}

QIcon makePosingToolIcon()
{
    QIcon icon;
    // Each size is drawn on its own rather than scaled, so the line width limits apply per size
    // and QIcon can choose the closest one.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(drawPosingToolIcon(size));
    return icon;
}

} // namespace

// Caches reached through a pointer, so the const lookup methods can fill them.
struct HxStyle::Private
{
    QHash<quint64, QPixmap> pixmaps;
    QHash<QString, QIcon> actionIcons;
    bool builtInIconsMade = false;
};

// QProxyStyle takes ownership of the Fusion style passed to it.
HxStyle::HxStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , d(new Private)
{
    setObjectName(QStringLiteral("HxStyle"));
}

HxStyle::~HxStyle()
{
    delete d;
}

int HxStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // HxUiMetrics asks for the first two metrics by their numbers, 0xF0000000 and 0xF0000001, so
    // those values must stay in step with the constants in the header.
    switch (quint32(metric)) {
    case quint32(PM_LayoutMarginSpacing):
        return LayoutMarginSpacing;
    case quint32(PM_ControlHeight):
        return ControlHeight;
    case quint32(PM_CursorHotSpotX):
    case quint32(PM_CursorHotSpotY):
        return CursorHotSpot;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QPixmap HxStyle::standardPixmap(StandardPixmap id, const QStyleOption *option, const QWidget *widget) const
{
    const quint32 n = quint32(id);
    if (!isPointIcon(n) && !isMouseIcon(n))
        return QProxyStyle::standardPixmap(id, option, widget);

    // Only point icons have a highlighted form. State_On is ignored for mouse icons, which keeps
    // them to one cache entry each.
    const bool highlighted = isPointIcon(n) && option && (option->state & State_On);
    // The id is widened before the shift so that its top bit survives. SP_TemplatePoint gives
    // 0x1E000016E plain and 0x1E000016F highlighted.
    const quint64 key = (quint64(n) << 1) | (highlighted ? 1 : 0);
    auto it = d->pixmaps.constFind(key);
    if (it != d->pixmaps.constEnd())
        return it.value();
    const QPixmap pixmap = isPointIcon(n) ? drawPointIcon(id, highlighted) : drawMouseIcon(n);
    d->pixmaps.insert(key, pixmap);
    return pixmap;
}

QIcon HxStyle::standardIcon(StandardPixmap id, const QStyleOption *option, const QWidget *widget) const
{
    const quint32 n = quint32(id);
    if (!isPointIcon(n) && !isMouseIcon(n))
        return QProxyStyle::standardIcon(id, option, widget);
    // The caller's option is not used for custom icons: the plain pixmap always serves the off
    // state, and a point icon gets its highlighted one for the on state, as shown by checked
    // buttons.
    QIcon icon(standardPixmap(id, nullptr, widget));
    if (isPointIcon(n)) {
        QStyleOptionButton on;
        on.state = State_On;
        icon.addPixmap(standardPixmap(id, &on, widget), QIcon::Normal, QIcon::On);
    }
    return icon;
}

QIcon HxStyle::actionIcon(const QString &className) const
{
    // Runs once, on the first query. An icon set earlier for the class is kept, and a removal made
    // after this point lasts because the flag stops the entry from being added again.
    if (!d->builtInIconsMade) {
        d->builtInIconsMade = true;
        if (!d->actionIcons.contains(QStringLiteral("HxEasyPosingToolAction")))
            d->actionIcons.insert(QStringLiteral("HxEasyPosingToolAction"), makePosingToolIcon());
    }
    return d->actionIcons.value(className);
}

void HxStyle::setActionIcon(const QString &className, const QIcon &icon)
{
    if (icon.isNull())
        d->actionIcons.remove(className);
    else
        d->actionIcons.insert(className, icon);
}
