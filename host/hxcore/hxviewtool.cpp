/*
 * Gives a viewport tool its do-nothing defaults, so that a subclass overrides just the handlers it
 * needs; storing the name is the one piece of work done here.
 */
#include "hxviewtool.h"

HxViewTool::HxViewTool(const QString &toolName, QObject *parent)
    : HxBase(parent)
{
    // An empty name is allowed: HxViewToolAction::updateState then keeps the text the action
    // already has.
    setName(toolName);
}

HxViewTool::~HxViewTool() = default;

void HxViewTool::activate()
{
}

void HxViewTool::deactivate()
{
}

bool HxViewTool::mousePress(Hx3DViewport *, QMouseEvent *, HxViewportMgr::ViewMouseModifier)
{
    return false;
}

bool HxViewTool::mouseDoubleClick(Hx3DViewport *, QMouseEvent *, HxViewportMgr::ViewMouseModifier)
{
    return false;
}

void HxViewTool::mouseMove(Hx3DViewport *, QMouseEvent *, HxViewportMgr::ViewMouseModifier)
{
}

void HxViewTool::mouseRelease(Hx3DViewport *, QMouseEvent *, HxViewportMgr::ViewMouseModifier)
{
}

void HxViewTool::mouseOver(Hx3DViewport *, QMouseEvent *, HxViewportMgr::ViewMouseModifier)
{
}

void HxViewTool::keyPress(Hx3DViewport *, QKeyEvent *)
{
}

void HxViewTool::keyRelease(Hx3DViewport *, QKeyEvent *)
{
}

void HxViewTool::draw(const HxDrawStyle &, Hx3DViewport *)
{
}

QWidget *HxViewTool::getPane()
{
    return nullptr;
}

void HxViewTool::connectViewportManager(QObject *)
{
}
