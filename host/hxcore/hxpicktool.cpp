/*
 * Turns mouse events in a viewport into node selection and hover feedback. Presses and double
 * clicks go straight to the viewport's selectNodeAt(), while hovering stores the picked node in
 * the scene, where draw() reads it back. The tool keeps no node of its own, so a highlight stays
 * in the scene until another hover or deactivate() replaces it.
 */
#include "hxpicktool.h"

#include "hx3dviewport.h"
#include "hxdrawstyle.h"
#include "hxglutility.h"
#include "hxnode.h"
#include "hxscene.h"

#include <QtGui/QMouseEvent>

struct HxPickTool::Private
{
    bool alwaysDefaultPickMode = false;
};

HxPickTool::HxPickTool(const QString &toolName, QObject *parent)
    : HxViewTool(toolName, parent)
    , d(new Private)
{
}

HxPickTool::~HxPickTool()
{
    delete d;
}

void HxPickTool::setAlwaysUseDefaultPickMode(bool always)
{
    d->alwaysDefaultPickMode = always;
}

bool HxPickTool::alwaysUsesDefaultPickMode() const
{
    return d->alwaysDefaultPickMode;
}

void HxPickTool::deactivate()
{
    if (hxScene)
        hxScene->setHighlightNode(nullptr);
    HxViewTool::deactivate();
}

bool HxPickTool::mousePress(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier)
{
    if (!viewport || !event || event->button() != Qt::LeftButton)
        return false;
    viewport->selectNodeAt(event->pos(), event->modifiers());
    return true;
}

bool HxPickTool::mouseDoubleClick(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier)
{
    if (viewport && event && event->button() == Qt::LeftButton)
        viewport->selectNodeAt(event->pos(), event->modifiers());
    return false;
}

void HxPickTool::mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier)
{
    if (!viewport || !event)
        return;
    // The result of pickNode() is stored as it is, so a null result clears the highlight.
    if (HxScene *scene = viewport->getScene())
        scene->setHighlightNode(viewport->pickNode(event->pos()));
}

void HxPickTool::draw(const HxDrawStyle &style, Hx3DViewport *viewport)
{
    if (style.isPickPass() || !viewport)
        return;
    HxScene *scene = viewport->getScene();
    HxNode *node = scene ? scene->getHighlightNode() : nullptr;
    if (!node || node->isHidden())
        return;
    // The saved groups cover what changes below (colour, line width, lighting switch). No return
    // may come between push and pop, or the attribute stack is left unbalanced.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glColor3f(0.95f, 0.9f, 0.55f);
    HxGLUtility::drawBox(node->getWSOrientedBox(), false);
    glPopAttrib();
}
