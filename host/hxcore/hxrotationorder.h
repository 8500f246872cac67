#pragma once

#include "hxglobal.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

// The order in which a node's three Euler channels are applied. The letters
// name the axes from the one applied first to the one applied last.
class HXCORE_EXPORT HxRotationOrder
{
public:
    enum Order { XYZ = 0, XZY = 1, YXZ = 2, YZX = 3, ZXY = 4, ZYX = 5 };

    constexpr HxRotationOrder() = default;
    constexpr HxRotationOrder(Order order) : m_order(order) {}
    // Values outside 0..5 fall back to XYZ.
    explicit HxRotationOrder(int order);

    int order() const { return m_order; }
    // Axis index (0 = X, 1 = Y, 2 = Z) applied at step 0, 1 or 2.
    int axis(int step) const;
    int firstAxis() const { return axis(0); }
    int secondAxis() const { return axis(1); }
    int thirdAxis() const { return axis(2); }
    // True for XYZ, YZX and ZXY, the cyclic orders.
    bool isCyclic() const;

    // "XYZ" ... "ZYX".
    QString toString() const;
    // Accepts the six letter triples in any letter case; anything else gives
    // XYZ and sets *ok to false.
    static HxRotationOrder fromString(const QString &text, bool *ok = nullptr);

    friend bool operator==(const HxRotationOrder &a, const HxRotationOrder &b) { return a.m_order == b.m_order; }
    friend bool operator!=(const HxRotationOrder &a, const HxRotationOrder &b) { return a.m_order != b.m_order; }

private:
    int m_order = XYZ;
};

Q_DECLARE_METATYPE(HxRotationOrder)
