/*
 * Turns a plain Escape into an empty selection for the whole scene and leaves clicking to the base
 * tool.
 */
#include "hxselecttool.h"

#include "hx3dviewport.h"
#include "hxscene.h"

#include <QtGui/QKeyEvent>

HxSelectTool::HxSelectTool(QObject *parent)
    : HxPickTool(tr("Select"), parent)
{
    setAlwaysUseDefaultPickMode(true);
}

HxSelectTool::~HxSelectTool() = default;

void HxSelectTool::keyPress(Hx3DViewport *viewport, QKeyEvent *event)
{
    if (!event || event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return;
    // Without a viewport the key acts on the global scene.
    HxScene *scene = viewport ? viewport->getScene() : hxScene;
    if (scene)
        scene->selectAllNodes(false);
}
