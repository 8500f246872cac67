#pragma once

#include "hxglobal.h"

#include <QtGui/QIcon>
#include <QtWidgets/QProxyStyle>

// The application style: Fusion with the host's own metrics, point and mouse
// icons and action icons. Installed as the application style, so widgets
// asking their own style() see the same values as callers of hxApp->getStyle().
class HXCORE_EXPORT HxStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Custom pixel metrics.
    static constexpr PixelMetric PM_LayoutMarginSpacing = PixelMetric(0xF0000000);
    static constexpr PixelMetric PM_ControlHeight = PixelMetric(0xF0000001);
    static constexpr PixelMetric PM_CursorHotSpotX = PixelMetric(0xF000003D);
    static constexpr PixelMetric PM_CursorHotSpotY = PixelMetric(0xF000003E);

    // Custom standard pixmaps. The point icons come highlighted when asked
    // with a QStyleOptionButton whose state holds State_On.
    static constexpr StandardPixmap SP_TemplatePoint = StandardPixmap(0xF00000B7);
    static constexpr StandardPixmap SP_NodePoint = StandardPixmap(0xF00000B8);
    static constexpr StandardPixmap SP_PinnedPoint = StandardPixmap(0xF00000B9);
    static constexpr StandardPixmap SP_PinnedDragPoint = StandardPixmap(0xF00000BA);
    static constexpr StandardPixmap SP_GroupPoint = StandardPixmap(0xF00000BB);
    static constexpr StandardPixmap SP_PropertyPoint = StandardPixmap(0xF00000BC);
    static constexpr StandardPixmap SP_RightMouseHorizontal = StandardPixmap(0xF00000C4);
    static constexpr StandardPixmap SP_RightMouseVertical = StandardPixmap(0xF00000C5);
    static constexpr StandardPixmap SP_LeftMouseHorizontal = StandardPixmap(0xF00000CA);
    static constexpr StandardPixmap SP_LeftMouseVertical = StandardPixmap(0xF00000CB);

    HxStyle();
    ~HxStyle() override;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap id, const QStyleOption *option,
                           const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap id, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // The icon of an action class, for its menu entry, tool button or tool
    // cursor; a null icon for a class without one.
    QIcon actionIcon(const QString &className) const;
    // Gives an action class an icon (a null icon removes it).
    void setActionIcon(const QString &className, const QIcon &icon);

private:
    struct Private;
    Private *d;
};
