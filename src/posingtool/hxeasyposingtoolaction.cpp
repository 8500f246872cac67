/*
 * Passes the posing tool's class name to the view-tool action base and supplies the default key
 * sequence.
 */
#include "hxeasyposingtoolaction.h"

#include <QtGui/QKeySequence>

HxEasyPosingToolAction::HxEasyPosingToolAction()
    : HxViewToolAction(QStringLiteral("HxEasyPosingTool"))
{
}

HxEasyPosingToolAction::~HxEasyPosingToolAction() = default;

QKeySequence HxEasyPosingToolAction::getDefaultAccel() const
{
    return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_P);
}
