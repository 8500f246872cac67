/*
 * Maps an order number to its axis sequence and its name through two tables that share the
 * numbering of the Order enum. axis() and toString() index the tables unchecked, so m_order must
 * stay in 0..5; the int constructor replaces numbers outside that range.
 */
#include "hxrotationorder.h"

namespace {
// Axis applied at each step, per order.
const int s_axes[6][3] = {
    {0, 1, 2}, // XYZ
    {0, 2, 1}, // XZY
    {1, 0, 2}, // YXZ
    {1, 2, 0}, // YZX
    {2, 0, 1}, // ZXY
    {2, 1, 0}, // ZYX
};
const char *const s_names[6] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
} // namespace

HxRotationOrder::HxRotationOrder(int order) : m_order(order >= 0 && order <= 5 ? order : XYZ) {}

int HxRotationOrder::axis(int step) const
{
    // Steps outside 0..2 are clamped, so axis(5) answers like axis(2).
    if (step < 0)
        step = 0;
    else if (step > 2)
        step = 2;
    return s_axes[m_order][step];
}

bool HxRotationOrder::isCyclic() const
{
    // Cyclic orders step X to Y to Z and round to X again, as YZX does with axes 1, 2, 0.
    return m_order == XYZ || m_order == YZX || m_order == ZXY;
}

QString HxRotationOrder::toString() const
{
    return QString::fromLatin1(s_names[m_order]);
}

HxRotationOrder HxRotationOrder::fromString(const QString &text, bool *ok)
{
    const QString upper = text.trimmed().toUpper();
    for (int i = 0; i < 6; ++i) {
        if (upper == QLatin1String(s_names[i])) {
            if (ok)
                *ok = true;
            return HxRotationOrder(i);
        }
    }
    if (ok)
        *ok = false;
    return HxRotationOrder();
}
