#pragma once

// Private state of HxKorrinSelectorWidget, shared by the files that make up
// the widget (view, binding, input, point editing).

#include "selector/hxkorrinselectorwidget.h"
#include "templates/nodegrouppntdata.h"
#include "templates/nodepntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatedata.h"
#include "templates/templatepntdata.h"

#include <hxskeleton.h>

#include <QtCore/QPointer>
#include <QtGui/QPixmap>

class HxDynamicToolTips;

struct HxKorrinSelectorWidget::Private
{
    bool refreshBlocked = false;
    bool dragging = false;
    bool swallowContextMenu = false;
    int dragCursorShape = Qt::ForbiddenCursor;
    bool leftPressed = false;
    bool rightPressed = false;
    bool middlePressed = false;
    bool ctrlCursorOn = false;
    HxDynamicToolTips *toolTips = nullptr;
    RefPtr<TemplateData> templateData;
    RefPtr<BasePntData> currentPoint;
    QPointer<HxSkeleton> boundSkeleton;
    NodeBaseRefList nodeGroupControls;
    QPoint pressPos;
    QPoint anchorPos;
    QPoint lastDelta;
    QPixmap backgroundPicture;
    QPoint pictureOffset;
    double scaleX = 1.0;
    double scaleY = 1.0;

    // Indexed by IconKind; the highlighted variant and the plain one.
    enum IconKind { TemplateIcon, NodeIcon, PinnedIcon, PinnedDragIcon, GroupIcon, PropertyIcon, IconCount };
    QPixmap iconsOn[IconCount];
    QPixmap icons[IconCount];

    bool editMode = false;

    // The fitted picture size of the last fit, and the picture scaled to it,
    // so painting does not rescale the picture on every repaint.
    QSize fittedSize = QSize(1, 1);
    QPixmap scaledPicture;
    // Set when a drag ended without its release (focus or grab lost): moves
    // with the button still held start nothing until the next press.
    bool waitForPress = false;
};

namespace KorrinSelector {

inline NodePntData *asNodePntData(BasePntData *p)
{
    return p && p->getType() == BasePntData::NodePnt ? static_cast<NodePntData *>(p) : nullptr;
}

inline NodeGroupPntData *asNodeGroupPntData(BasePntData *p)
{
    return p && p->getType() == BasePntData::NodeGroupPnt ? static_cast<NodeGroupPntData *>(p) : nullptr;
}

inline PropertyPntData *asPropertyPntData(BasePntData *p)
{
    return p && p->getType() == BasePntData::PropertyPnt ? static_cast<PropertyPntData *>(p) : nullptr;
}

inline TemplatePntData *asTemplatePntData(BasePntData *p)
{
    return p && p->getType() == BasePntData::TemplatePnt ? static_cast<TemplatePntData *>(p) : nullptr;
}

// Every point of a template in the order painting, hit testing and tool tips
// walk them: template, node, node-group, then property points. The callback
// returns false to stop the walk.
template <typename F>
void forEachPoint(const TemplateData *tpl, F &&f)
{
    if (!tpl)
        return;
    for (const auto &p : tpl->templatePoints)
        if (!f(static_cast<BasePntData *>(p.get())))
            return;
    for (const auto &p : tpl->nodePoints)
        if (!f(static_cast<BasePntData *>(p.get())))
            return;
    for (const auto &p : tpl->nodeGroupPoints)
        if (!f(static_cast<BasePntData *>(p.get())))
            return;
    for (const auto &p : tpl->propertyPoints)
        if (!f(static_cast<BasePntData *>(p.get())))
            return;
}

} // namespace KorrinSelector
